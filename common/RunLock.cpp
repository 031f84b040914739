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

}  // namespace

RunLock::~RunLock() { Release(); }

RunLock::RunLock(RunLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_kind(other.m_kind), m_fd(std::exchange(other.m_fd, -1)), m_busy(other.m_busy) {
}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_kind = other.m_kind;
        m_fd = std::exchange(other.m_fd, -1);
        m_busy = other.m_busy;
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
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            lock.m_busy = HeldElsewhere(path);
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

bool RunLock::HeldElsewhere(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);  // an open-file-description lock survives the close of another descriptor
    return held;
}

QString RunLock::Description(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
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
