#include "common/FileSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileSteps {

namespace {

bool SystemSync(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int result = 0;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // A file system that cannot sync a folder (EINVAL) keeps nothing of it to write back.
    const bool synced = result == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

bool SystemRename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SystemUnlink(const QString& path) { return ::unlink(QFile::encodeName(path).constData()) == 0; }

bool SystemSyncAll(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

bool SystemCreate(const QString& path, QString* reason) {
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (reason)
            *reason = SystemReason(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool SystemWrite(const QString& path, const QByteArray& bytes, QString* reason) {
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    int error = fd < 0 ? errno : WriteBytes(fd, bytes);
    if (fd >= 0 && ::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0 && reason)
        *reason = SystemReason(error);
    return error == 0;
}

const Table kSystem = {&SystemSync, &SystemRename, &SystemUnlink, &SystemSyncAll, &SystemCreate, &SystemWrite};
const Table* g_current = &kSystem;

}  // namespace

const Table& SystemSteps() { return kSystem; }

int WriteBytes(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

const Table& Steps() { return *g_current; }

Replaced::Replaced(const Table& table) : m_before(g_current) { g_current = &table; }

Replaced::~Replaced() { g_current = m_before; }

bool SyncFolderOf(const QString& path) { return Sync(QFileInfo(path).absolutePath()); }

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    QTemporaryFile part(path + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return false;
    part.setAutoRemove(true);
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    const bool written = part.write(bytes) == bytes.size() && part.flush();
    part.close();
    if (!written || !Sync(part.fileName()) || !Rename(part.fileName(), path))
        return false;
    part.setAutoRemove(false);
    return SyncFolderOf(path);
}

bool UnlinkSynced(const QString& path, QString* reason) {
    if (Unlink(path) && SyncFolderOf(path))
        return true;
    if (reason)
        *reason = SystemReason(errno);
    return false;
}

}  // namespace FileSteps
