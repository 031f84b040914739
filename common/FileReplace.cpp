#include "common/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace FileReplace {

bool RenameOver(const QString& from, const QString& to) {
    // rename(2) replaces an existing file atomically; QFile::rename refuses to.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool CopyOver(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile partial(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!partial.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (partial.write(buffer, read) != read)
            return false;
    }
    if (!partial.flush())
        return false;
    partial.setPermissions(in.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    partial.close();
    if (!RenameOver(partial.fileName(), target))
        return false;
    partial.setAutoRemove(false);  // it is the target now
    return true;
}

}  // namespace FileReplace
