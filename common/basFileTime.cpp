#include "common/basFileTime.h"

#include <QFile>
#include <QFileInfo>

namespace basFileTime {

namespace {
QDateTime ToSecond(const QDateTime& time) {
    if (!time.isValid())
        return time;
    const QDateTime local = time.toLocalTime();
    return local.addMSecs(-(local.time().msec()));
}
}  // namespace

int GetFileTimes(const QString& path, QDateTime& created, QDateTime& lastAccessed, QDateTime& lastWritten) {
    if (path.isEmpty())
        return 0;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return 0;
    const QDateTime birth = file.fileTime(QFileDevice::FileBirthTime);
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    const QDateTime accessed = file.fileTime(QFileDevice::FileAccessTime);
    const QDateTime changed = file.fileTime(QFileDevice::FileMetadataChangeTime);
    file.close();
    if (!written.isValid() || !accessed.isValid())
        return 0;
    created = ToSecond(birth.isValid() ? birth : changed);
    lastAccessed = ToSecond(accessed);
    lastWritten = ToSecond(written);
    return 1;
}

int SetFileTimes(const QString& path, const QDateTime& created, const QDateTime& lastAccessed,
                 const QDateTime& lastWritten) {
    Q_UNUSED(created);
    if (path.isEmpty())
        return 0;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return 0;
    bool ok = true;
    if (lastAccessed.isValid())
        ok = file.setFileTime(ToSecond(lastAccessed), QFileDevice::FileAccessTime) && ok;
    if (lastWritten.isValid())
        ok = file.setFileTime(ToSecond(lastWritten), QFileDevice::FileModificationTime) && ok;
    file.close();
    return ok ? 1 : 0;
}

}  // namespace basFileTime
