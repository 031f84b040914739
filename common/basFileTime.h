#pragma once
// The three time stamps of a file, read and set in local time to the second. An invalid QDateTime
// stands for "no date".
#include <QDateTime>
#include <QString>

namespace basFileTime {

// 1 when the file could be opened for reading and its creation, last-access and last-write times
// were read (milliseconds dropped); else 0 and the outputs keep their values. Where the file system
// keeps no creation time, the time of the last change of the file's status stands in for it.
int GetFileTimes(const QString& path, QDateTime& created, QDateTime& lastAccessed, QDateTime& lastWritten);

// 1 when the file could be opened for writing and the given times were set; 0 otherwise. An invalid
// date leaves that time unchanged. The creation time cannot be set on this platform and is left as
// it is.
int SetFileTimes(const QString& path, const QDateTime& created, const QDateTime& lastAccessed,
                 const QDateTime& lastWritten);

}  // namespace basFileTime
