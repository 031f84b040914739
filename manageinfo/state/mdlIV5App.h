#pragma once
// The library's view of the program: the program folder every master path is built from, the data
// folder beside it and the application title. Both texts come from the shared settings (Common:
// Path and Title) through the shared utility library, which caches them.
#include <QString>

namespace DvMNINF2::mdlIV5App {

// The program folder without a trailing separator.
QString GetAppPath();
// GetAppPath() + "/Data".
QString GetDataPath();
// The application title ("Delvane 2.0" unless Common: Title says otherwise).
QString GetTitle();

}  // namespace DvMNINF2::mdlIV5App
