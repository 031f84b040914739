#pragma once
// The library's file copies and syncs: the bytes of a copy (the target folder's), and the syncs that
// make what a run wrote durable. The imports make all they copied into a task durable with one
// SyncFileSystem before they commit the rows that name them (a sync a file would wait for the disk
// once a photograph); the export syncs each file of a medium on its own (SyncPath), so that a
// medium's index file is written only once all it names is on the disk.
#include <QString>

namespace DvXMLD2::FileCopy {

// Copies the file's bytes from the open descriptor in to the open descriptor out; false on a read or
// write error.
bool CopyBytes(int in, int out);

// Makes everything written to the file system that holds path durable; false when it could not.
bool SyncFileSystem(const QString& path);

// Makes what was written to the file or folder at path durable (fsync); false when it could not.
bool SyncPath(const QString& path);

}  // namespace DvXMLD2::FileCopy
