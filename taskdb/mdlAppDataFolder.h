#pragma once
// Where new tasks are proposed to go.
#include <QString>

namespace DvD20::mdlAppDataFolder {

// DataPath of Common when it exists; else the documents folder (or the program folder) with
// "業務データ" appended and created when create is True.
QString GetDataFolder(bool create);
// The program folder's "define" sub-folder; "" when the program folder is unknown.
QString GetDefineFolder();

}  // namespace DvD20::mdlAppDataFolder
