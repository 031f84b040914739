#include "common/RunLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The lock itself is the file's first byte; mark n is the byte 1 + n.
constexpr off_t kMarkBase = 1;
constexpr int kMarkCount = 8;
// What holders write into the file stays far below this; a larger file is none of theirs.
constexpr off_t kMaxLinesBytes = 64 * 1024;

struct flock Range(short type, off_t start) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    return lock;
}

RunLock::ByteStep g_byteStep = &RunLock::SystemByteStep;

// The lock's byte, read or write, without waiting: 0, or the system's error number. The system
// checks a change of a held lock against the other holders before it makes it, so a refused change
// leaves the lock as it was.
int LockMain(int fd, short type) { return g_byteStep(fd, type, 0); }

// The kind of the first lock of another descriptor that a write lock on byte at would meet.
short ProbeByte(int fd, off_t at) {
    struct flock probe = Range(F_WRLCK, at);  // meets every holder, and says which kind it met
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 ? probe.l_type : short(F_UNLCK);
}

bool ValidMark(int mark) { return mark >= 0 && mark < kMarkCount; }

// A described holder: its process and what it said.
struct Line {
    qint64 pid = 0;
    QString text;
};

bool Alive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

QList<Line> ReadLines(int fd) {
    QByteArray bytes(8192, '\0');
    const ssize_t read = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    QList<Line> lines;
    if (read <= 0)
        return lines;
    for (const QString& row : QString::fromUtf8(bytes.left(qsizetype(read))).split(QLatin1Char('\n'))) {
        const qsizetype tab = row.indexOf(QLatin1Char('\t'));
        bool number = false;
        const qint64 pid = tab > 0 ? row.left(tab).toLongLong(&number) : 0;
        if (number && Alive(pid))
            lines.append({pid, row.mid(tab + 1).trimmed()});
    }
    return lines;
}

void WriteLines(int fd, const QList<Line>& lines) {
    QByteArray bytes;
    for (const Line& line : lines)
        bytes += QByteArray::number(line.pid) + '\t' + line.text.toUtf8() + '\n';
    // Lines that could not be written only make a message say less (RunLock::Describe).
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0);
}

// The lines of the live holders but this process's.
QList<Line> OthersLines(int fd) {
    QList<Line> lines = ReadLines(fd);
    lines.removeIf([](const Line& line) { return line.pid == ::getpid(); });
    return lines;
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

// Removes the lock file at path when no one holds it: taken alone for a moment, so that a holder
// that opened it meanwhile finds it no longer named and takes the file anew.
void RemoveUnheld(const QByteArray& path) {
    const int fd = OpenRegular(path, O_RDWR);
    if (fd < 0)
        return;
    // A lock file that stays is a dead run's, which every taker takes and every new run clears.
    if (LockMain(fd, F_WRLCK) == 0 && StillNamed(fd, path))
        ::unlink(path.constData());
    ::close(fd);
}

}  // namespace

RunLock::~RunLock() { Release(); }

RunLock::RunLock(RunLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_kind(other.m_kind), m_fd(std::exchange(other.m_fd, -1)), m_busy(other.m_busy),
      m_foreign(other.m_foreign), m_openError(other.m_openError), m_stepError(other.m_stepError) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_kind = other.m_kind;
        m_fd = std::exchange(other.m_fd, -1);
        m_busy = other.m_busy;
        m_foreign = other.m_foreign;
        m_openError = other.m_openError;
        m_stepError = other.m_stepError;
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
        int fd = OpenRegular(native, O_RDWR | O_CREAT);
        // Another user's lock file that this user may only read: a shared hold needs no more.
        if (fd < 0 && errno == EACCES && kind == Kind::Shared)
            fd = OpenRegular(native, O_RDONLY);
        if (fd < 0) {
            lock.m_openError = errno;
            lock.m_foreign = NotAFile(path);
            lock.m_busy = !lock.m_foreign && HeldElsewhere(path);
            return lock;
        }
        if (const int error = LockMain(fd, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK); error != 0) {
            ::close(fd);
            const bool conflict = IsConflict(error);
            if (conflict && !deadline.hasExpired()) {
                QThread::msleep(10);
                continue;
            }
            lock.m_busy = conflict;
            lock.m_stepError = error;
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
    const short met = ProbeByte(fd, 0);
    ::close(fd);  // an open-file-description lock survives the close of another descriptor
    if (met == F_UNLCK)
        return Holder::None;
    return met == F_RDLCK ? Holder::Shared : Holder::Exclusive;
}

bool RunLock::Marked(const QString& path, int mark) {
    if (!ValidMark(mark))
        return false;
    const int fd = OpenRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return false;
    const short met = ProbeByte(fd, kMarkBase + mark);
    ::close(fd);
    return met != F_UNLCK;
}

bool RunLock::NotAFile(const QString& path) {
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

QString RunLock::Description(const QString& path) {
    const int fd = OpenRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return QString();
    const QList<Line> lines = ReadLines(fd);
    ::close(fd);
    // Another process's holder where one described itself: the one a run of this process meets.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->pid != ::getpid())
            return line->text;
    }
    return lines.isEmpty() ? QString() : lines.last().text;
}

bool RunLock::IsConflict(int error) { return error == EAGAIN || error == EACCES; }

int RunLock::SystemByteStep(int fd, short type, qint64 at) {
    struct flock lock = Range(type, off_t(at));
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

RunLock::StepReplaced::StepReplaced(ByteStep step) : m_before(g_byteStep) { g_byteStep = step; }

RunLock::StepReplaced::~StepReplaced() { g_byteStep = m_before; }

bool RunLock::Step(short type, qint64 at) {
    if (m_fd < 0) {
        m_stepError = EBADF;
        return false;
    }
    m_stepError = g_byteStep(m_fd, type, at);
    return m_stepError == 0;
}

bool RunLock::Share() {
    if (!Step(F_RDLCK, 0))
        return false;
    m_kind = Kind::Shared;
    return true;
}

bool RunLock::MakeExclusive() {
    if (!Step(F_WRLCK, 0))
        return false;
    m_kind = Kind::Exclusive;
    return true;
}

bool RunLock::SetMark(int mark) {
    if (!ValidMark(mark)) {
        m_stepError = EINVAL;
        return false;
    }
    return Step(F_RDLCK, kMarkBase + mark);
}

bool RunLock::ClearMark(int mark) {
    if (!ValidMark(mark)) {
        m_stepError = EINVAL;
        return false;
    }
    return Step(F_UNLCK, kMarkBase + mark);
}

bool RunLock::MarkedElsewhere(int mark) const {
    // A probe through this descriptor never meets this descriptor's own locks.
    return m_fd >= 0 && ValidMark(mark) && ProbeByte(m_fd, kMarkBase + mark) != F_UNLCK;
}

void RunLock::Describe(const QString& text) {
    if (m_fd < 0)
        return;
    // An exclusive holder is alone; a shared one keeps the lines of the others that still live. Two
    // shared holders that describe themselves at once may lose a line: a message then says less.
    QList<Line> lines = m_kind == Kind::Exclusive ? QList<Line>() : OthersLines(m_fd);
    lines.append({qint64(::getpid()), text.simplified()});
    WriteLines(m_fd, lines);
}

bool RunLock::InOwnForm() const {
    if (m_fd < 0)
        return false;
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0 || info.st_size > kMaxLinesBytes)
        return false;
    QByteArray bytes(qsizetype(info.st_size), '\0');
    if (!bytes.isEmpty() && ::pread(m_fd, bytes.data(), size_t(bytes.size()), 0) != ssize_t(bytes.size()))
        return false;
    if (bytes.isEmpty())
        return true;
    if (!bytes.endsWith('\n'))
        return false;
    // Each line as WriteLines writes it: the text simplified, so without a tab or a line break of its own.
    static const QRegularExpression line(QStringLiteral("^[1-9][0-9]*\t[^\t\n]*$"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return false;
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    return std::all_of(lines.cbegin(), lines.cend(), [](const QString& l) { return line.match(l).hasMatch(); });
}

QString RunLock::ThisRun(const QString& what) {
    return QStringLiteral("%1 (プロセス %2) %3")
        .arg(QCoreApplication::applicationName())
        .arg(QCoreApplication::applicationPid())
        .arg(what);
}

void RunLock::LetGo() {
    if (m_fd < 0)
        return;
    ::close(m_fd);  // its locks go with its open file description
    m_fd = -1;
}

void RunLock::Release() {
    if (m_fd < 0)
        return;
    const QByteArray native = QFile::encodeName(m_path);
    // An exclusive holder is alone; a shared one removes the file only when it can have it alone (the
    // change of its read lock into a write lock is refused, leaving it as it was, while others read).
    bool removed = false;
    if ((m_kind == Kind::Exclusive || LockMain(m_fd, F_WRLCK) == 0) && StillNamed(m_fd, native)) {
        // One that stays is a dead run's lock file, which every taker takes and every new run clears.
        ::unlink(native.constData());
        removed = true;
    } else if (m_kind == Kind::Shared) {
        WriteLines(m_fd, OthersLines(m_fd));  // the others stay named, this one no longer
    }
    ::close(m_fd);
    m_fd = -1;
    // Shared holders that let go together each meet the other's read lock and leave the file; once
    // this one is gone, the last of them can have it alone, so this one tries again afterwards.
    if (!removed && m_kind == Kind::Shared)
        RemoveUnheld(native);
}
