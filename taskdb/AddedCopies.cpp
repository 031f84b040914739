#include "taskdb/AddedCopies.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "taskdb/TaskFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace DvD20::AddedCopies {

namespace {

const QString kRecord = QStringLiteral(".dvadd-journal");
// The record's first line: a file of the record's name that does not start so is not an add's.
const QByteArray kHead = QByteArrayLiteral("photo add\n");

struct Identity {
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 bornSec = 0;  // 0 where the file system keeps no birth time
    quint32 bornNsec = 0;
};

bool IdentityOf(int dirfd, const char* name, int flags, Identity* identity, mode_t* mode = nullptr) {
    struct statx info {};
    if (::statx(dirfd, name, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0)
        return false;
    identity->dev = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity->ino = info.stx_ino;
    if (info.stx_mask & STATX_BTIME) {
        identity->bornSec = info.stx_btime.tv_sec;
        identity->bornNsec = info.stx_btime.tv_nsec;
    }
    if (mode)
        *mode = info.stx_mode;
    return true;
}

// Whether what stands at an entry is the one recorded: its device and inode, and its birth time where
// both were given one (an inode freed by a removal may be given to the next file made).
bool Same(const Identity& recorded, const Identity& now) {
    return recorded.dev == now.dev && recorded.ino == now.ino &&
           (recorded.bornSec == 0 || now.bornSec == 0 ||
            (recorded.bornSec == now.bornSec && recorded.bornNsec == now.bornNsec));
}

struct Entry {
    QString path;  // relative to the task folder
    Identity identity;
    bool folder = false;
};

QByteArray Line(const Entry& entry) {
    return (entry.folder ? QByteArrayLiteral("folder\t") : QByteArrayLiteral("file\t")) +
           QByteArray::number(entry.identity.dev) + '\t' + QByteArray::number(entry.identity.ino) + '\t' +
           QByteArray::number(entry.identity.bornSec) + '\t' + QByteArray::number(entry.identity.bornNsec) + '\t' +
           entry.path.toUtf8().toPercentEncoding("/") + '\n';
}

// The entries of the record at path; false when it is no add's record. A line cut short (the run
// killed as it wrote it) names nothing: the entry it was to name never took its name.
bool ReadRecord(const QString& path, QList<Entry>* entries) {
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(kHead))
        return false;
    for (const QByteArray& line : bytes.mid(kHead.size()).split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 6 || (f[0] != "file" && f[0] != "folder"))
            continue;
        bool ok[4] = {};
        Entry entry;
        entry.folder = f[0] == "folder";
        entry.identity.dev = f[1].toULongLong(&ok[0]);
        entry.identity.ino = f[2].toULongLong(&ok[1]);
        entry.identity.bornSec = f[3].toLongLong(&ok[2]);
        entry.identity.bornNsec = f[4].toUInt(&ok[3]);
        entry.path = QString::fromUtf8(QByteArray::fromPercentEncoding(f[5]));
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && !entry.path.isEmpty())
            entries->append(entry);
    }
    return true;
}

// What a file's name is known by among the names the rows give: its name before the first dot (a
// picture's files of other extensions go with it), without regard to case.
QString Stem(const QString& name) {
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).section(QLatin1Char('.'), 0, 0).toUpper();
}

// The names the task's photographs give their files: pictures, figures and reference drawings. False
// when the photo database is there and cannot be read.
bool NamesInUse(const QString& task, QSet<QString>* names) {
    const QString path = PathRule::FindPath(TaskFiles::PhotoDatabaseIn(task));
    if (path.isEmpty())
        return true;  // no photo database: no row names anything
    // Opened for writing, so that the engine rolls back what a killed run's commit left half done.
    dao::Database db = dao::DBEngine::OpenDatabase(path, false, false);
    if (!db) {
        Err::Clear();  // said by the caller: nothing is removed
        return false;
    }
    bool read = true;
    const auto columns = [&](const QString& table, const QStringList& wanted) {
        QList<QVariantList> rows;
        read = read &&
               db.Execute(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}, dao::dbFailOnError, &rows);
        QStringList present;
        for (const QVariantList& row : std::as_const(rows))
            for (const QString& column : wanted)
                if (row.value(0).toString().compare(column, Qt::CaseInsensitive) == 0)
                    present << column;
        return present;
    };
    const auto collect = [&](const QString& table, const QStringList& present) {
        for (const QString& column : present) {
            QList<QVariantList> rows;
            read = read && db.Execute(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + table +
                                          QStringLiteral(" WHERE ") + column + QStringLiteral(" <> ''"),
                                      {}, dao::dbFailOnError, &rows);
            for (const QVariantList& row : std::as_const(rows))
                names->insert(Stem(row.value(0).toString()));
        }
    };
    const QStringList pictures =
        columns(QStringLiteral("tPicInfo"), {QStringLiteral("PicFileName"), QStringLiteral("FigFileName")});
    // A photo database without its photographs' table is not one this can judge by.
    read = read && pictures.contains(QStringLiteral("PicFileName"));
    collect(QStringLiteral("tPicInfo"), pictures);
    collect(QStringLiteral("tPicInfoDra"), columns(QStringLiteral("tPicInfoDra"), {QStringLiteral("DraFileName")}));
    Err::Clear();  // a failed read is said by the caller: nothing is removed
    db.Close();
    return read;
}

// The folder of the entry at path below the task, opened level by level without following a link:
// a descriptor, or -1 when a level is gone or no folder.
int OpenParent(const QString& task, const QString& path) {
    int fd = ::open(QFile::encodeName(task).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QStringList levels = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; fd >= 0 && i + 1 < levels.size(); ++i) {
        const int next = levels[i] == QLatin1String("..") || levels[i].isEmpty()
                             ? -1
                             : ::openat(fd, QFile::encodeName(levels[i]).constData(),
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

// Removes the entry at path when it is still the one recorded; a folder only when it is empty.
bool RemoveRecorded(const QString& task, const Entry& entry) {
    const int parent = OpenParent(task, entry.path);
    if (parent < 0)
        return false;
    const QByteArray name = QFile::encodeName(entry.path.section(QLatin1Char('/'), -1));
    Identity now;
    mode_t mode = 0;
    bool removed = false;
    if (name != ".." && IdentityOf(parent, name.constData(), AT_SYMLINK_NOFOLLOW, &now, &mode) &&
        (entry.folder ? S_ISDIR(mode) : S_ISREG(mode)) && Same(entry.identity, now))
        removed = ::unlinkat(parent, name.constData(), entry.folder ? AT_REMOVEDIR : 0) == 0;
    ::close(parent);
    return removed;
}

// Repair's work, for a dead run's record (deadRun) or at the end of the run that wrote it.
QStringList Settle(const QString& taskFolder, bool deadRun) {
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    const QString path = task + QLatin1Char('/') + kRecord;
    QList<Entry> entries;
    if (!ReadRecord(path, &entries))
        return {};  // none, or a file of the user's under its name: not the repair's
    QSet<QString> names;
    if (!NamesInUse(task, &names))
        return {QStringLiteral("写真データベースを読めないため、") +
                (deadRun ? QStringLiteral("中断された写真の追加がコピーしたファイル")
                         : QStringLiteral("コピーした写真ファイル")) +
                QStringLiteral("を確認できませんでした。業務データを次に開くときにもう一度確認します: ") +
                TaskFiles::PhotoDatabaseName()};
    qint32 removed = 0;
    for (const Entry& entry : std::as_const(entries)) {
        if (!entry.folder && !names.contains(Stem(entry.path)) && RemoveRecorded(task, entry))
            ++removed;
    }
    // The folders deepest first; one that holds anything stays.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.path.count(QLatin1Char('/')) > b.path.count(QLatin1Char('/'));
    });
    for (const Entry& entry : std::as_const(entries)) {
        if (entry.folder)
            RemoveRecorded(task, entry);
    }
    QStringList done;
    if (removed > 0)
        done << (deadRun ? QStringLiteral("中断された写真の追加がコピーした、どの写真にも使われていないファイルを"
                                          "削除しました: ")
                         : QStringLiteral("登録されなかった写真のためにコピーしたファイルを削除しました: ")) +
                    QString::number(removed);
    if (!FileSteps::Unlink(path)) {
        done << QStringLiteral("写真の追加の作業記録を削除できませんでした: ") + path + QStringLiteral(" (") +
                    FileSteps::SystemReason(errno) + QLatin1Char(')');
        return done;
    }
    // A removal the disc did not make lasting is no failure: a record that came back would name only
    // files that are gone or that rows name, and the repair that met it would remove just itself.
    FileSteps::SyncFolderOf(path);
    return done;
}

}  // namespace

QString RecordName() { return kRecord; }

bool IsRecord(const QString& taskFolder, const QString& name) {
    if (name != kRecord)
        return false;
    const QString path = taskFolder + QLatin1Char('/') + name;
    QFile file(path);
    return !QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly) && file.read(kHead.size()) == kHead;
}

Record::~Record() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Record::Begin(const QString& taskFolder, QString* failure) {
    m_task = PathRule::RemoveTrailingSeparators(taskFolder);
    const QString path = m_task + QLatin1Char('/') + kRecord;
    const auto refused = [&](const QString& why) {
        if (failure)
            *failure = QStringLiteral("写真の追加の作業記録 '") + path +
                       QStringLiteral("' を書き込めないため、読み込みを開始できませんでした。 (") + why +
                       QLatin1Char(')');
        return false;
    };
    // A record the repair left (the photo database could not be read) is taken up: its entries stay for
    // the repair at this run's end. Anything else of the record's name is not the run's to write over.
    const bool there = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (there && !IsRecord(m_task, kRecord))
        return refused(FileSteps::SystemReason(EEXIST));
    errno = 0;
    if (!there && !FileSteps::WriteWhole(path, kHead)) {
        const int error = errno != 0 ? errno : EIO;
        // A record that took its name before its folder's sync failed names nothing yet: it goes.
        if (IsRecord(m_task, kRecord))
            FileSteps::Unlink(path);
        return refused(FileSteps::SystemReason(error));
    }
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    return m_fd >= 0 || refused(FileSteps::SystemReason(errno));
}

bool Record::Add(const QString& path, int fd, bool folder) {
    if (path.compare(QLatin1String("PHOTO"), Qt::CaseInsensitive) != 0 &&
        !path.startsWith(QLatin1String("PHOTO/"), Qt::CaseInsensitive))
        return true;
    Entry entry;
    entry.path = path;
    entry.folder = folder;
    if (!IdentityOf(fd, "", AT_EMPTY_PATH, &entry.identity))
        return false;
    const QMutexLocker locked(&m_mutex);
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    // Written before the file takes its name: the run's death after this write cannot lose it. The
    // record is made lasting with the copies, before the commit of the rows that name them.
    const int error = FileSteps::WriteBytes(m_fd, Line(entry));
    errno = error;
    return error == 0;
}

QStringList Record::End() {
    {
        const QMutexLocker locked(&m_mutex);
        if (m_fd < 0)
            return {};
        ::close(m_fd);
        m_fd = -1;
    }
    return Settle(m_task, false);
}

QStringList Repair(const QString& taskFolder) { return Settle(taskFolder, true); }

}  // namespace DvD20::AddedCopies
