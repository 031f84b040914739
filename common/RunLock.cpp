#include "common/RunLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The whole file, read or write, without waiting.
bool LockWhole(int fd, short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The descriptor's file is the one under the name (not removed or replaced since it was opened).
bool StillNamed(int fd, const QByteArray& path) {
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The file at path opened without waiting (a pipe never blocks the open), when it is a regular file.
int OpenRegular(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

RunLock::~RunLock() { Release(); }

RunLock::RunLock(RunLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_kind(other.m_kind), m_fd(std::exchange(other.m_fd, -1)), m_busy(other.m_busy),
      m_foreign(other.m_foreign), m_openError(other.m_openError) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_kind = other.m_kind;
        m_fd = std::exchange(other.m_fd, -1);
        m_busy = other.m_busy;
        m_foreign = other.m_foreign;
        m_openError = other.m_openError;
    }
    return *this;
}

RunLock RunLock::Take(const QString& path, Kind kind, int waitMs) {
    RunLock lock;
    lock.m_path = path;
    lock.m_kind = kind;
    const QByteArray native = QFile::encodeName(path);
    const QDeadlineTimer deadline(waitMs);
    // Each new round follows a conflict waited out or a file that another holder removed meanwhile.
    for (int round = 0; round < 1000; ++round) {
        const int fd = OpenRegular(native, O_RDWR | O_CREAT);
        if (fd < 0) {
            lock.m_openError = errno;
            lock.m_foreign = NotAFile(path);
            lock.m_busy = !lock.m_foreign && HeldElsewhere(path);
            return lock;
        }
        if (!LockWhole(fd, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK)) {
            const int error = errno;
            ::close(fd);
            const bool conflict = error == EAGAIN || error == EACCES;
            if (conflict && !deadline.hasExpired()) {
                QThread::msleep(10);
                continue;
            }
            lock.m_busy = conflict;
            return lock;
        }
        if (StillNamed(fd, native)) {
            lock.m_fd = fd;
            return lock;
        }
        ::close(fd);
    }
    lock.m_busy = true;
    return lock;
}

RunLock::Holder RunLock::HolderOf(const QString& path) {
    const int fd = OpenRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return Holder::None;
    struct flock probe = {};
    probe.l_type = F_WRLCK;  // meets every holder, and says which kind it met
    probe.l_whence = SEEK_SET;
    const bool probed = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);  // an open-file-description lock survives the close of another descriptor
    if (!probed || probe.l_type == F_UNLCK)
        return Holder::None;
    return probe.l_type == F_RDLCK ? Holder::Shared : Holder::Exclusive;
}

bool RunLock::NotAFile(const QString& path) {
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

QString RunLock::Description(const QString& path) {
    const int fd = OpenRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return QString();
    QByteArray bytes(4096, '\0');
    const ssize_t read = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    ::close(fd);
    return read > 0 ? QString::fromUtf8(bytes.left(qsizetype(read))).trimmed() : QString();
}

bool RunLock::Share() {
    if (m_fd < 0 || !LockWhole(m_fd, F_RDLCK))
        return false;
    m_kind = Kind::Shared;
    return true;
}

void RunLock::Describe(const QString& text) {
    if (m_fd < 0)
        return;
    const QByteArray bytes = text.toUtf8();
    // Only ever read for a message: one that could not be written, or is met half written, says less.
    if (::ftruncate(m_fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, bytes.constData(), size_t(bytes.size()), 0);
}

QString RunLock::ThisRun(const QString& what) {
    return QStringLiteral("%1 (プロセス %2) %3")
        .arg(QCoreApplication::applicationName())
        .arg(QCoreApplication::applicationPid())
        .arg(what);
}

void RunLock::Release() {
    if (m_fd < 0)
        return;
    const QByteArray native = QFile::encodeName(m_path);
    // An exclusive holder is alone; a shared one removes the file only when it can have it alone (the
    // change of its read lock into a write lock is refused, leaving it as it was, while others read).
    if ((m_kind == Kind::Exclusive || LockWhole(m_fd, F_WRLCK)) && StillNamed(m_fd, native))
        ::unlink(native.constData());
    ::close(m_fd);
    m_fd = -1;
}
