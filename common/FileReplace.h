#pragma once
// Replacing a file in place. The new content is written beside the target under a name of its own
// and renamed over the target in one step, so that there is never a moment without the old file or
// the new one under the target's name, and two runs never share a temporary name.
#include <QString>

namespace FileReplace {

// Renames from over to, replacing a file already there in one step. False when the rename failed
// (from is left where it was).
bool RenameOver(const QString& from, const QString& to);
// Copies source over target through a temporary file beside target. False when source cannot be
// read or the copy cannot be written: target stays as it was and no temporary file is left.
bool CopyOver(const QString& source, const QString& target);

}  // namespace FileReplace
