#pragma once
// The compaction of a data file, without dialogs: the name test, the free-space test and the
// compaction itself, which leaves the file either compacted or untouched.
#include <QString>

namespace DvD20::TaskCompaction {

enum Result {
    Done,
    NotRecognised,
    NoSpace,
    Failed
};

// True when the name ends in "DT" or "IVG" (upper case compared).
bool IsDataFileName(const QString& path);
// The first "~dv<n>.bak" (n from 1) that does not exist in the folder, with its number.
QString BackupCopyName(const QString& folder, int& number);
// True when the free space of the folder's drive is greater than the file's size.
bool EnoughSpace(const QString& file, const QString& workFolder);
// Compacts the file through a copy "~dv<n>.bak" in the work folder and renames the copy over the
// file in one step; on failure the copy is removed, the file untouched and the error pending. A task's
// data file is refused while another program has the task open or a run writes into it (the error
// then says so).
Result CompactFile(const QString& file, const QString& workFolder);

}  // namespace DvD20::TaskCompaction
