#pragma once
// Whether a path exists and as what. No member fails: a path that cannot be examined counts as
// missing. Paths are taken exactly as given (letter case counts); to look a name up on a medium or
// in a task folder without regard to case, resolve it first with basFileIO::ResolvePathIgnoreCase.
#include <QString>

namespace basFileExist {

// True when the trimmed text is not empty and the (untrimmed) path is a file or folder.
bool PathExists(const QString& path);
// The same test as PathExists.
bool FileOrFolderExists(const QString& path);
// True when the text is not empty and names an existing file (not a folder).
bool FileExists(const QString& path);
// True when the text is not empty and names an existing folder.
bool FolderExists(const QString& path);
// Attribute tests; False for a path that cannot be examined. Read-only: the owner may not write it.
// Hidden: its name begins with ".". System: it is neither a regular file nor a folder (a device,
// socket or pipe).
bool IsReadOnly(const QString& path);
bool IsHidden(const QString& path);
bool IsSystem(const QString& path);

// The names some deliverables use.
inline bool IsFile(const QString& path) { return FileExists(path); }
inline bool IsFolder(const QString& path) { return FolderExists(path); }
inline bool GetFileExist(const QString& path) { return PathExists(path); }

}  // namespace basFileExist
