#include "xmltools/shared/TargetFolder.h"

#include "common/FileSteps.h"
#include "taskdb/AddedCopies.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"
#include "xmltools/shared/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvXMLD2 {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A path as the target compares it: absolute (a relative one taken from the working folder), without
// "." or ".." levels and without a trailing separator.
QString Clean(const QString& path) {
    QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

// Why an entry of the target could not be opened or made: a link is refused by the run itself, every
// other failure is the system's.
QString LevelReason(const QString& path, int error, bool named) {
    if (error == ELOOP)
        return path + QStringLiteral(" はリンクのため、書き込みません");
    return named ? path + QStringLiteral(": ") + FileSteps::SystemReason(error) : FileSteps::SystemReason(error);
}

// A link where a level of the target should be: the run does not follow it.
bool IsLink(int folder, const QByteArray& name) {
    struct stat info {};
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Test hook: DV_FAULT_ERRNO "STEP=N" makes the copy at that step fail with the system's error N once
// its file is made (a full disc, an I/O error), as a copy cut off by the system does, or the folder of
// that step not be made.
int StepFault(const QString& step) {
    const QString fault = QString::fromUtf8(qgetenv("DV_FAULT_ERRNO"));
    const qsizetype at = fault.lastIndexOf(QLatin1Char('='));
    return at > 0 && !step.isEmpty() && fault.left(at) == step ? fault.mid(at + 1).toInt() : 0;
}

// Renames from to to in folder, never in place of an entry there: 0, or the system's error number.
int RenameNoReplace(int folder, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that does not take the flag: a second link, made only where nothing is, then the
    // first name goes.
    if (::linkat(folder, from.constData(), folder, to.constData(), 0) != 0)
        return errno;
    ::unlinkat(folder, from.constData(), 0);
    return 0;
}

}  // namespace

// What identifies an entry the run made. A folder by its device and inode; a file by its change time
// and size as well, taken once it is written: an inode freed by a removal is soon given to the next
// file made, which may be someone else's under the same name.
TargetFolder::Made TargetFolder::Identify(const struct stat& info, bool folder) {
    Made made;
    made.dev = info.st_dev;
    made.ino = info.st_ino;
    if (!folder) {
        made.ctimeSec = info.st_ctim.tv_sec;
        made.ctimeNsec = info.st_ctim.tv_nsec;
        made.size = info.st_size;
    }
    return made;
}

bool TargetFolder::Identity(int fd, bool folder, Made* made) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    *made = Identify(info, folder);
    return true;
}

TargetFolder::~TargetFolder() { Close(); }

QString TargetFolder::FileKey(const QString& path) const {
    QStringList levels;
    return Levels(path, &levels) ? levels.join(QLatin1Char('/')) : QString();
}

QString TargetFolder::ClaimName() { return QStringLiteral(".dvexport-claim"); }

bool TargetFolder::Open(const QString& root, const QStringList& madeForRun, QString* reason) {
    Close();
    m_root = Clean(root);
    QStringList made;
    for (const QString& folder : madeForRun)
        made.append(Clean(folder));
    // The base: the deepest folder of root's path that is there and that the caller did not make for
    // the run. It is opened through the path as the user gave it; every level below it is the run's
    // and is opened without following a link.
    m_base = m_root;
    while (m_base.size() > 1 && (!QFileInfo::exists(m_base) || made.contains(m_base)))
        m_base = QFileInfo(m_base).path();
    m_baseFd = ::open(QFile::encodeName(m_base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_baseFd < 0) {
        if (reason)
            *reason = LevelReason(m_base, errno, true);
        return false;
    }
    QStringList levels;
    Levels(m_root, &levels);
    m_rootLevels = levels.size();
    // The levels the caller made for the run are the run's own, as they stand now.
    for (qsizetype i = 1; i <= levels.size(); ++i) {
        if (!made.contains(PathOf(levels, i)))
            continue;
        const int fd = OpenLevels(levels, i, false, nullptr);
        Made entry;
        if (fd >= 0 && Identity(fd, true, &entry))
            m_folders.insert(levels.mid(0, i).join(QLatin1Char('/')), entry);
        if (fd >= 0)
            ::close(fd);
    }
    const int fd = OpenLevels(levels, levels.size(), true, reason);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool TargetFolder::Levels(const QString& path, QStringList* levels) const {
    const QString clean = Clean(path);
    const auto within = [&clean](const QString& folder) {
        return clean == folder ||
               clean.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    };
    // Only the target and what lies below it are the run's to write.
    if (!within(m_root) || !within(m_base))
        return false;
    const qsizetype skip = m_base.endsWith(QLatin1Char('/')) ? m_base.size() : m_base.size() + 1;
    *levels = clean == m_base ? QStringList() : clean.mid(skip).split(QLatin1Char('/'));
    return std::none_of(levels->cbegin(), levels->cend(), [](const QString& level) {
        return level.isEmpty() || level == QLatin1String(".") || level == QLatin1String("..");
    });
}

// The test hooks' name of the step that makes the entry at levels: a file or folder by its place in
// the target ("export:file:REPORT/REPORT01.PDF", "export:folder:REPORT"), a level of the target's own
// path by its place below the base ("export:target:new/OUT").
QString TargetFolder::StepName(const char* kind, const QStringList& levels, qsizetype count) const {
    if (count <= m_rootLevels)
        return m_stepPrefix + QStringLiteral(":target:") + levels.mid(0, count).join(QLatin1Char('/'));
    return m_stepPrefix + QLatin1Char(':') + QLatin1String(kind) + QLatin1Char(':') +
           levels.mid(m_rootLevels, count - m_rootLevels).join(QLatin1Char('/'));
}

QString TargetFolder::FileStep(const QString& path) const {
    QStringList levels;
    if (!Levels(path, &levels))
        return QString();
    const QString step = StepName("file", levels, levels.size());
    DvD20::ImportJournal::FaultPoint(step);
    return step;
}

QString TargetFolder::PathOf(const QStringList& levels, qsizetype count) const {
    QString path = m_base;
    for (qsizetype i = 0; i < count; ++i)
        path += (path.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + levels[i];
    return path;
}

int TargetFolder::OpenLevels(const QStringList& levels, qsizetype count, bool make, QString* reason) {
    int fd = ::fcntl(m_baseFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0 && reason)
        *reason = LevelReason(m_base, errno, true);
    for (qsizetype i = 0; fd >= 0 && i < count; ++i) {
        const QByteArray name = QFile::encodeName(levels[i]);
        int next = ::openat(fd, name.constData(), kFolderFlags);
        if (next < 0 && errno == ENOENT && make) {
            const QString key = levels.mid(0, i + 1).join(QLatin1Char('/'));
            const QString step = StepName("folder", levels, i + 1);
            DvD20::ImportJournal::FaultPoint(step);
            const int fault = StepFault(step);
            if (fault != 0) {
                errno = fault;
            } else if (::mkdirat(fd, name.constData(), 0777) == 0) {
                next = ::openat(fd, name.constData(), kFolderFlags);
                // A folder the record cannot name goes again: the run does not go on without it.
                if (next >= 0 && m_record && !m_record->Add(RecordedPath(levels.mid(0, i + 1)), next, true)) {
                    const int error = errno;
                    ::close(next);
                    next = -1;
                    ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
                    errno = error;
                }
                Made entry;
                // A folder this run made but can no longer open (a link was put in its place at once)
                // keeps no identity: it is never removed.
                if (next >= 0 && Identity(next, true, &entry)) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_folders.insert(key, entry);
                }
            } else if (errno == EEXIST) {
                next = ::openat(fd, name.constData(), kFolderFlags);  // made meanwhile by another: not ours
            }
        }
        int error = errno;
        if (next < 0 && (error == ELOOP || error == ENOTDIR) && IsLink(fd, name))
            error = ELOOP;
        ::close(fd);
        fd = next;
        if (fd < 0 && reason)
            *reason = LevelReason(PathOf(levels, i + 1), error, true);
    }
    return fd;
}

TargetFolder::Claim TargetFolder::TakeClaim(const QString& what, QString* detail) {
    if (m_claim.Held())
        return Claim::Taken;
    const QString mark = m_root + (m_root.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + ClaimName();
    // A mark that is there when no live run holds it is a killed run's, when it holds what a run
    // writes into its mark; a file of its name that holds anything else is not a run's, and stays as
    // it is (the lock taken on it changes nothing of it).
    const bool markThere = QFileInfo(mark).isFile();
    m_claim = RunLock::Take(mark, RunLock::Kind::Exclusive);
    if (m_claim.Held()) {
        if (markThere && !m_claim.InOwnForm()) {
            m_claim.LetGo();
            return Claim::NotAMark;
        }
        m_claimTakenOver = markThere;
        m_claim.Describe(what);
        return Claim::Taken;
    }
    if (m_claim.Foreign())
        return Claim::Foreign;
    if (m_claim.Busy()) {
        if (detail) {
            *detail = RunLock::Description(mark);
            if (detail->isEmpty())
                *detail = QStringLiteral("別のプロセス");
        }
        return Claim::Busy;
    }
    if (detail)
        *detail = FileSteps::SystemReason(m_claim.OpenError() != 0   ? m_claim.OpenError()
                                          : m_claim.StepError() != 0 ? m_claim.StepError()
                                                                     : EIO);
    return Claim::Failed;
}

bool TargetFolder::MakeFolder(const QString& folder, QString* reason) {
    QStringList levels;
    if (m_baseFd < 0 || !Levels(folder, &levels)) {
        if (reason)
            *reason = LevelReason(folder, EXDEV, false);
        return false;
    }
    const int fd = OpenLevels(levels, levels.size(), true, reason);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

int TargetFolder::CreateFile(const QString& path, QString* reason) {
    QStringList levels;
    if (m_baseFd < 0 || !Levels(path, &levels) || levels.size() <= m_rootLevels) {
        if (reason)
            *reason = LevelReason(path, EXDEV, false);
        return -1;
    }
    const int folder = OpenLevels(levels, levels.size() - 1, false, reason);
    if (folder < 0)
        return -1;
    const QString key = levels.join(QLatin1Char('/'));
    const QByteArray name = QFile::encodeName(levels.last());
    int fd = -1;
    int error = 0;
    if (m_record) {
        fd = CreateRecorded(folder, name, levels, &error);
    } else {
        do
            fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          0600);
        while (fd < 0 && errno == EINTR);
        error = errno;
    }
    ::close(folder);
    if (fd < 0) {
        if (reason)
            *reason = LevelReason(path, error, false);
        return -1;
    }
    Settle(key, fd);
    return fd;
}

QString TargetFolder::RecordedPath(const QStringList& levels) const {
    return levels.mid(m_rootLevels).join(QLatin1Char('/'));
}

int TargetFolder::CreateRecorded(int folder, const QByteArray& name, const QStringList& levels, int* error) {
    const QString recorded = RecordedPath(levels);
    // Made without a name and named in the record before it takes its name: a run killed at any
    // moment leaves no file of its own that the record does not name.
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (!m_record->Add(recorded, fd, false)) {
            *error = errno;
            ::close(fd);
            return -1;
        }
        const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
        // Never in place of anything there: a file in its way fails it (EEXIST).
        if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        *error = errno;
        ::close(fd);
        if (*error != ENOENT)
            return -1;
        // No /proc to name it through: made by its name as below.
    }
    // A file system that makes no file without a name: made by its name, then named in the record
    // at once (a run killed between the two leaves that one file unnamed in it, and so kept).
    do
        fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    while (fd < 0 && errno == EINTR);
    *error = errno;
    if (fd >= 0 && !m_record->Add(recorded, fd, false)) {
        *error = errno;
        ::close(fd);
        ::unlinkat(folder, name.constData(), 0);
        return -1;
    }
    return fd;
}

void TargetFolder::Settle(const QString& key, int fd) {
    Made entry;
    if (!Identity(fd, false, &entry))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.insert(key, entry);
}

bool TargetFolder::Copy(const QString& source, const QString& target, QString* reason, QString* failed,
                        bool keepSource) {
    const auto fail = [reason](int error) {
        if (reason)
            *reason = FileSteps::SystemReason(error);
        return false;
    };
    if (failed)
        *failed = target;
    const QString step = FileStep(target);
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int error = errno;
        if (failed)
            *failed = source;
        return fail(error);
    }
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL;
        ::close(in);
        if (failed)
            *failed = source;
        return fail(error);
    }
    const int out = CreateFile(target, reason);
    if (out < 0) {
        ::close(in);
        return false;
    }
    // A mode or time not given leaves the file as made: the owner's to read and write, dated now.
    ::fchmod(out, keepSource ? (info.st_mode & 0777) | S_IWUSR : 0644);
    int error = FileCopy::CopyBytes(in, out) ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0)
        error = StepFault(step);
    if (error == 0 && keepSource) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        ::futimens(out, times);
    }
    ::close(in);
    Settle(FileKey(target), out);  // as it stands now, for its removal when the copy failed
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return true;
    RemoveFile(target);
    return fail(error);
}

bool TargetFolder::Write(const QString& path, const QByteArray& bytes, QString* reason) {
    FileStep(path);
    const int out = CreateFile(path, reason);
    if (out < 0)
        return false;
    int error = FileSteps::WriteBytes(out, bytes);
    Settle(FileKey(path), out);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return true;
    RemoveFile(path);
    if (reason)
        *reason = FileSteps::SystemReason(error);
    return false;
}

bool TargetFolder::Place(const QString& made, const QString& path, QString* reason) {
    QStringList from, to;
    if (m_baseFd < 0 || !Levels(made, &from) || !Levels(path, &to) || from.size() != to.size() ||
        to.size() <= m_rootLevels || from.mid(0, from.size() - 1) != to.mid(0, to.size() - 1)) {
        if (reason)
            *reason = LevelReason(path, EXDEV, false);
        return false;
    }
    const QString key = from.join(QLatin1Char('/'));
    Made entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_files.constFind(key);
        if (it == m_files.cend()) {
            if (reason)
                *reason = FileSteps::SystemReason(ENOENT);
            return false;
        }
        entry = *it;
    }
    DvD20::ImportJournal::FaultPoint(StepName("place", to, to.size()));
    const int folder = OpenLevels(from, from.size() - 1, false, reason);
    if (folder < 0)
        return false;
    const QByteArray oldName = QFile::encodeName(from.last()), newName = QFile::encodeName(to.last());
    struct stat info {};
    int error = 0;
    if (::fstatat(folder, oldName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode) || !entry.Is(Identify(info, false)))
        error = ENOENT;  // no longer the file the run made
    else
        error = RenameNoReplace(folder, oldName, newName);
    // The record follows the file to its name (a rename changes its change time).
    if (error == 0 && ::fstatat(folder, newName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files.remove(key);
        m_files.insert(to.join(QLatin1Char('/')), Identify(info, false));
    }
    ::close(folder);
    if (error == 0)
        return true;
    if (reason)
        *reason = LevelReason(path, error, false);
    return false;
}

bool TargetFolder::Sync(const QString& path, QString* reason) {
    QStringList levels;
    if (m_baseFd < 0 || !Levels(path, &levels)) {
        if (reason)
            *reason = LevelReason(path, EXDEV, false);
        return false;
    }
    // A folder is opened as the run's folders are; a file by its name in its folder, never a link.
    int fd = OpenLevels(levels, levels.size(), false, nullptr);
    int error = 0;
    if (fd < 0) {
        const int folder = OpenLevels(levels, levels.size() - 1, false, reason);
        if (folder < 0)
            return false;
        const QByteArray name = QFile::encodeName(levels.last());
        fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        error = fd < 0 ? errno : 0;
        if (fd < 0 && (error == ELOOP || error == ENOTDIR) && IsLink(folder, name))
            error = ELOOP;
        ::close(folder);
    }
    if (fd >= 0) {
        error = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
    }
    if (error == 0)
        return true;
    if (reason)
        *reason = LevelReason(path, error, false);
    return false;
}

bool TargetFolder::RemoveMadeEntry(const QStringList& levels, const Made& made, bool folder, bool* stays) {
    if (stays)
        *stays = false;
    if (levels.isEmpty())
        return false;
    const int parent = OpenLevels(levels, levels.size() - 1, false, nullptr);
    if (parent < 0)
        return false;  // a level above it is gone or is no longer what the run found: not there to remove
    const QByteArray name = QFile::encodeName(levels.last());
    struct stat info {};
    bool removed = false;
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISDIR(info.st_mode) == folder) &&
        made.Is(Identify(info, folder))) {
        removed = ::unlinkat(parent, name.constData(), folder ? AT_REMOVEDIR : 0) == 0;
        if (stays)
            *stays = !removed;
    }
    ::close(parent);
    return removed;
}

void TargetFolder::RemoveSideFiles(const QStringList& levels) {
    const int parent = OpenLevels(levels, levels.size() - 1, false, nullptr);
    if (parent < 0)
        return;
    // Listed through a description of its own: a copy of the level's descriptor would share its place.
    const int listed = ::openat(parent, ".", kFolderFlags);
    DIR* folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!folder && listed >= 0)
        ::close(listed);
    QList<QByteArray> sideFiles;
    for (const dirent* entry = folder ? ::readdir(folder) : nullptr; entry; entry = ::readdir(folder)) {
        if (DvD20::TaskFiles::IsSideFileOf(levels.last(), QFile::decodeName(entry->d_name)))
            sideFiles.append(QByteArray(entry->d_name));
    }
    if (folder)
        ::closedir(folder);
    for (const QByteArray& name : std::as_const(sideFiles)) {
        struct stat info {};
        if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(parent, name.constData(), 0);
    }
    ::close(parent);
}

bool TargetFolder::KeepsWriting(const QString& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_files.find(FileKey(path));
    if (it == m_files.end())
        return false;
    it->byInode = true;
    return true;
}

bool TargetFolder::RemoveFile(const QString& path) { return RemoveRecorded(path, false); }

bool TargetFolder::RemoveFolder(const QString& path) { return RemoveRecorded(path, true); }

bool TargetFolder::RemoveRecorded(const QString& path, bool folder) {
    QStringList levels;
    if (m_baseFd < 0 || !Levels(path, &levels))
        return false;
    QHash<QString, Made>& records = folder ? m_folders : m_files;
    const QString key = levels.join(QLatin1Char('/'));
    Made made;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = records.constFind(key);
        if (it == records.cend())
            return false;
        made = *it;
    }
    if (!RemoveMadeEntry(levels, made, folder))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    records.remove(key);
    return true;
}

bool TargetFolder::RemoveMade() {
    if (m_baseFd < 0)
        return true;
    QHash<QString, Made> files, folders;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        files.swap(m_files);
        folders.swap(m_folders);
    }
    bool allGone = true;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QStringList levels = it.key().split(QLatin1Char('/'));
        // A database the run wrote: what the engine wrote beside it (the journal of a commit that
        // failed) is the run's too, and goes with it, once no connection of the run holds it.
        const bool database = it->byInode && !DvD20::TaskFiles::IsOpenHere(PathOf(levels, levels.size()));
        bool stays = false;
        if (RemoveMadeEntry(levels, *it, false, &stays) && database)
            RemoveSideFiles(levels);
        allGone = allGone && !stays;
    }
    QList<QStringList> deepestFirst;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        deepestFirst.append(it.key().split(QLatin1Char('/')));
    std::stable_sort(deepestFirst.begin(), deepestFirst.end(), [](const QStringList& a, const QStringList& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    bool claimReleased = false;
    for (const QStringList& levels : std::as_const(deepestFirst)) {
        // The claim is in the target: it goes once everything below the target is gone.
        if (!claimReleased && levels.size() <= m_rootLevels) {
            DropClaim();
            claimReleased = true;
        }
        // A folder that holds what is not the run's stays (the removal is refused), and so do those above
        // it; they stay the run's, for a removal after the rest is gone.
        const QString key = levels.join(QLatin1Char('/'));
        const Made made = folders.value(key);
        if (!RemoveMadeEntry(levels, made, true) && made.dev != 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_folders.insert(key, made);
        }
    }
    return allGone;
}

void TargetFolder::ReleaseClaim() { m_claim.Release(); }

// A run that gives up removes its own mark; a killed run's mark it took over stays as it found it,
// so that the next run into the target still learns that a run was cut off there.
void TargetFolder::DropClaim() {
    if (m_claimTakenOver)
        m_claim.LetGo();
    else
        m_claim.Release();
}

void TargetFolder::Close() {
    DropClaim();
    m_claimTakenOver = false;
    if (m_baseFd >= 0)
        ::close(m_baseFd);
    m_baseFd = -1;
    m_rootLevels = 0;
    m_record = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.clear();
    m_folders.clear();
}

}  // namespace DvXMLD2
