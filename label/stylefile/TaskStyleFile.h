#pragma once
// The task's style file as the designer opens and saves it, without windows: the target in the
// work folder's style folder (found without regard to case, made as style/Glblstl.tld or
// style/Klblstl.tld), the seed copied from the program folder when the task has none, the check,
// the read, the defaults written back into a new file, and the refresh from the task database.
#include <QString>

namespace DvLBL2::TaskStyleFile {

// The seed of the edition in the program folder ("Style/GDefault.tld" or "KDefault.tld"), found
// without regard to case; empty when missing.
QString SeedFile();
// The template file ("Style/Tempstl.tld"), found without regard to case; empty when missing.
QString TemplateFile();
// The task's style file for the work folder: the existing one, else the path to make.
QString Target();
// Copies the seed to path with the folders it needs; false with the error reported when it cannot.
bool CopySeed(const QString& path);

// The opening steps in order; created tells whether the seed had to be copied. False when the file
// could not be made, checked or read (its message has been shown).
bool Open(bool& created);
// The save: the take-from-database flags, the write, LayoutChanged cleared on success.
bool Save();

}  // namespace DvLBL2::TaskStyleFile
