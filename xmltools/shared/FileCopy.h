#pragma once
// The library's file copies. Files of a medium copied into a task, one after the other, each without
// a sync of its own: a run makes all it wrote durable with one SyncFileSystem before it commits the
// rows that name them (a sync a file would wait for the disk once a photograph). The export copies
// a task's files onto a medium through its target folder, each synced on its own (SyncPath), so that
// a medium's index file is written only once all it names is on the disk.
#include <QString>

namespace DvXMLD2::FileCopy {

enum class Result {
    Failed,       // nothing is left at the target
    Copied,       // with the source's permissions and the owner's write permission
    NotWritable,  // copied, but the owner's write permission could not be given
};

// Copies the file at source into a new file at target (nothing may be there yet), by the kernel where
// it can. A copy that fails half way is removed.
Result Copy(const QString& source, const QString& target);

// Copies the file's bytes from the open descriptor in to the open descriptor out; false on a read or
// write error.
bool CopyBytes(int in, int out);

// Makes everything written to the file system that holds path durable; false when it could not.
bool SyncFileSystem(const QString& path);

// Makes what was written to the file or folder at path durable (fsync); false when it could not.
bool SyncPath(const QString& path);

}  // namespace DvXMLD2::FileCopy
