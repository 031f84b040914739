#include "taskdb/ImportJournal.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/Trash.h"
#include "platform/base/Contract.h"
#include "platform/base/ErrObject.h"
#include "taskdb/AddedCopies.h"
#include "taskdb/ExportRun.h"
#include "taskdb/FailedCommit.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/WriteProtection.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <map>
#include <unistd.h>
#include <utility>

namespace DvD20::ImportJournal {

namespace {

const QString kJournal = QStringLiteral(".dvswap-journal");
const QString kWorkPrefix = QStringLiteral(".dvswap-");
const QString kRunLock = QStringLiteral(".dvtask-lock");
const QString kIncomplete = QStringLiteral(".import-incomplete");
// What a run writes into its incomplete mark: a file of the mark's name that holds anything else is
// not a run's.
const QByteArray kIncompleteText = QByteArrayLiteral("import\n");
const QString kTokenTable = QStringLiteral("tSWAPCOMMIT");
// Work folders the imports used before the journal: they only ever held new material.
const QStringList kOldWorkPrefixes = {QStringLiteral(".boring-new-"), QStringLiteral(".photoimport-")};
// Where the geology replace of the earlier release set the old BORING folder aside.
const QString kOldGeologyPrefix = QStringLiteral(".boring-old-");

struct Record {
    QString token;
    QStringList names;
    QStringList lost;               // incoming entries found gone after the commit
    QMap<QString, QString> keptAs;  // old entries the trash refused: the names they keep in the task
};

QString WorkFolder(const QString& task, const QString& token) { return task + QLatin1Char('/') + kWorkPrefix + token; }
QString JournalOf(const QString& task) { return task + QLatin1Char('/') + kJournal; }
QString RunLockOf(const QString& task) { return task + QLatin1Char('/') + kRunLock; }

// The system's reason for an error number, as the messages end with it.
QString ReasonOf(int error) { return QStringLiteral(" (") + FileSteps::SystemReason(error) + QLatin1Char(')'); }

// Written whole and lasting before the step it guards.
bool WriteText(const QString& path, const QString& text) { return FileSteps::WriteWhole(path, text.toUtf8()); }

QString RecordText(const Record& record) {
    QString text = QStringLiteral("token=") + record.token + QLatin1Char('\n');
    for (const QString& name : record.names)
        text += QStringLiteral("swap=") + name + QLatin1Char('\n');
    for (const QString& name : record.lost)
        text += QStringLiteral("lost=") + name + QLatin1Char('\n');
    for (auto kept = record.keptAs.cbegin(); kept != record.keptAs.cend(); ++kept)
        text += QStringLiteral("kept=") + kept.key() + QLatin1Char('\t') + kept.value() + QLatin1Char('\n');
    return text;
}

bool ReadRecord(const QString& task, Record& record) {
    QFile file(JournalOf(task));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("token=")))
            record.token = line.mid(6);
        else if (line.startsWith(QLatin1String("swap=")))
            record.names << line.mid(5);
        else if (line.startsWith(QLatin1String("lost=")))
            record.lost << line.mid(5);
        else if (line.startsWith(QLatin1String("kept=")) && line.contains(QLatin1Char('\t')))
            record.keptAs.insert(line.mid(5).section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1));
    }
    // A record is only ever written whole; one without a plain token is not ours.
    static const QRegularExpression plain(QStringLiteral("^[0-9a-f]{16}$"));
    return plain.match(record.token).hasMatch();
}

bool RemoveTree(const QString& path) {
    QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

QString DesignDt(const QString& task) {
    const QString found = PathRule::FindPath(TaskFiles::DatabaseIn(task));
    return found.isEmpty() ? TaskFiles::DatabaseIn(task) : found;
}

// What the task database says of a token. Unknown when it cannot be read: a swap is then neither
// finished nor rolled back, since either could be wrong.
enum class TokenState {
    Committed,
    NotCommitted,
    Unknown
};

TokenState ReadToken(const QString& task, const QString& token) {
    dao::Database db = dao::DBEngine::OpenDatabase(DesignDt(task), false, true);
    if (!db) {
        Err::Clear();  // said as "unknown" by the caller
        return TokenState::Unknown;
    }
    QList<QVariantList> tables, rows;
    const bool listed = db.Execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                   {kTokenTable}, dao::dbFailOnError, &tables);
    const bool read = listed && (tables.isEmpty() || db.Execute(QStringLiteral("SELECT Token FROM ") + kTokenTable +
                                                                    QStringLiteral(" WHERE Token = ?"),
                                                                {token}, dao::dbFailOnError, &rows));
    Err::Clear();  // a failed read is said as "unknown" by the caller
    db.Close();
    if (!read)
        return TokenState::Unknown;
    return rows.isEmpty() ? TokenState::NotCommitted : TokenState::Committed;
}

void DropTokens(const QString& task) {
    dao::Database db = dao::DBEngine::OpenDatabase(DesignDt(task), false, false);
    if (!db) {
        Err::Clear();  // the table only keeps tokens no journal names any more; the next swap drops it
        return;
    }
    db.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + kTokenTable);
    Err::Clear();  // as above
    db.Close();
}

// The incoming entries of a committed swap that are gone without having been put in place: the
// ones Finish found missing, or all of them when the work folder's incoming part is gone while the
// journal still stands (the renames remove it only after the journal).
QStringList LostEntries(const QString& task, const Record& record) {
    if (!record.lost.isEmpty())
        return record.lost;
    return QFileInfo(WorkFolder(task, record.token) + QStringLiteral("/new")).isDir() ? QStringList() : record.names;
}

QString LostMessage(const QStringList& lost) {
    return QStringLiteral("読み込んだ新しいファイルまたはフォルダが見つからないため、読み込みを完了できません。"
                          "もう一度読み込んでください: ") +
           lost.join(QStringLiteral(", "));
}

// The folders of a swap's renames synced: the task folder and the work folder's two sides, and in each
// the folders that hold a swapped name deeper than its first level (a name such as "BORING/LOG").
bool SyncFolders(const QStringList& roots, const QStringList& names) {
    QStringList folders;
    for (const QString& root : roots) {
        folders << root;
        for (const QString& name : names) {
            const QString up = QFileInfo(root + QLatin1Char('/') + name).absolutePath();
            if (!folders.contains(up))
                folders << up;
        }
    }
    // Every folder is synced; the first refusal's error stays in errno for the message.
    int error = 0;
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir() && !FileSteps::Sync(folder) && error == 0)
            error = errno != 0 ? errno : EIO;
    }
    errno = error;
    return error == 0;
}

bool Occupied(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink() || !PathRule::FindPath(path).isEmpty();
}

// A name for an old entry of the task kept beside its successor: its own name, the mark of what it
// was and when, and a number where that is taken. No task uses such a name and nothing reads it.
QString FreeKeptName(const QString& task, const QString& name) {
    const QString base =
        name + QStringLiteral(".置換前-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = base;
    for (int n = 2; Occupied(task + QLatin1Char('/') + kept); ++n)
        kept = base + QLatin1Char('-') + QString::number(n);
    return kept;
}

QString KeptNote(const QString& task, const QString& name, const QString& kept) {
    return QStringLiteral("古い ") + name + QStringLiteral(" をごみ箱に移せなかったため、業務データのフォルダに ") +
           kept + QStringLiteral(" として残しました: ") + task + QLatin1Char('/') + kept;
}

// An old entry the trash refused, set aside at aside, kept in the task under a name of its own, never
// over anything there. The name is in the journal before the rename, so that a run killed after it
// still says where the entry is, and the rename lasts before the journal goes. Empty when it is kept,
// else why not: it stays set aside, and the journal with it, for the next open to try again.
QString KeepInTask(const QString& task, const QString& aside, const QString& name, Record& record) {
    const QString refused =
        QStringLiteral("古い ") + name + QStringLiteral(" をごみ箱にも業務データのフォルダにも移せませんでした。");
    QString kept = record.keptAs.value(name);
    if (kept.isEmpty() || Occupied(task + QLatin1Char('/') + kept)) {
        kept = FreeKeptName(task, name);
        record.keptAs.insert(name, kept);
        if (!WriteText(JournalOf(task), RecordText(record)))
            return refused;
    }
    FaultPoint(QStringLiteral("keep:") + name);
    // The run holds the task: nothing else of the program puts an entry there meanwhile.
    const QString place = task + QLatin1Char('/') + kept;
    if (!FileSteps::Rename(aside, place))
        return refused + ReasonOf(errno);
    if (!FileSteps::Sync(QFileInfo(place).absolutePath()) || !FileSteps::Sync(QFileInfo(aside).absolutePath()))
        return refused + ReasonOf(errno);
    FaultPoint(QStringLiteral("kept:") + name);
    return QString();
}

// The renames of a committed swap, from wherever a dead run left them. Each step can be repeated.
// notes takes a line for each old entry kept in the task: no failure, but the user has to know.
QString RollForward(const QString& task, Record& record, QStringList& notes) {
    const QString work = WorkFolder(task, record.token);
    if (!QDir().mkpath(work + QStringLiteral("/old")))
        return QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。");
    // The swap's commit over the task database and an incoming one is finished in each, where it
    // left them, before anything moves: its mark may lie in the work folder, and a note beside an
    // incoming database may be what keeps the mark (a file rolled back for want of its mark would
    // undo its part of a commit that stands).
    QStringList databases{DesignDt(task)};
    for (const QString& name : record.names)
        databases << work + QStringLiteral("/new/") + name;
    for (const QString& database : std::as_const(databases)) {
        if (QFileInfo(database).isFile() && !dao::DBEngine::FinishCommit(database))
            return QStringLiteral("データベースへの書き込みを完了できませんでした: ") + QFileInfo(database).fileName();
    }
    for (const QString& name : record.names) {
        const QString incoming = work + QStringLiteral("/new/") + name;
        if (!QFileInfo::exists(incoming) && !QFileInfo(incoming).isSymLink())
            continue;  // already in place
        const QString current = PathRule::FindPath(task + QLatin1Char('/') + name);
        const QString aside = work + QStringLiteral("/old/") + name;
        if (!current.isEmpty()) {
            if (QFileInfo::exists(aside) && !RemoveTree(aside))
                return QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。");
            if (!FileSteps::Rename(current, aside))
                return QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。");
            FaultPoint(QStringLiteral("aside:") + name);
        }
        if (!FileSteps::Rename(incoming, task + QLatin1Char('/') + name))
            return QStringLiteral("新しいファイルまたはフォルダを置けませんでした。");
        FaultPoint(QStringLiteral("placed:") + name);
    }
    // The renames last before the journal that could redo them goes: every folder they took an
    // entry from or put one into.
    if (!SyncFolders({task, work + QStringLiteral("/new"), work + QStringLiteral("/old")}, record.names))
        return QStringLiteral("置き換えたファイルまたはフォルダをディスクに書き込めませんでした。") + ReasonOf(errno);
    // The old entries go to the trash once the new are in place, each with the place it had in the
    // task as the one the trash puts it back to (the work folder is gone by then). One the trash
    // refuses (none on its file system) is the user's all the same: it stays in the task.
    for (const QString& name : record.names) {
        const QString aside = work + QStringLiteral("/old/") + name;
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) {
            if (!Trash::MoveToTrash(aside, task + QLatin1Char('/') + name)) {
                if (const QString failed = KeepInTask(task, aside, name, record); !failed.isEmpty())
                    return failed;
            }
        }
        const QString kept = record.keptAs.value(name);
        if (!kept.isEmpty() && Occupied(task + QLatin1Char('/') + kept))
            notes << KeptNote(task, name, kept);
    }
    FaultPoint(QStringLiteral("trashed"));
    if (!FileSteps::Unlink(JournalOf(task)))
        return QStringLiteral("作業記録を削除できませんでした。") + ReasonOf(errno);
    // The swap is over only once the journal's removal lasts too: a journal that came back without
    // its work folder would call the entries lost. A removal that cannot be made lasting is said, and
    // the work folder is left to whoever looks at the task next.
    if (!FileSteps::Sync(task))
        return QStringLiteral("作業記録の削除をディスクに書き込めませんでした。") + ReasonOf(errno);
    FaultPoint(QStringLiteral("journal-removed"));
    // A work folder that no journal names is a dead run's: what stays of it goes at the next open.
    RemoveTree(work);
    FaultPoint(QStringLiteral("work-removed"));
    DropTokens(task);
    return QString();
}

// What the geology replace of the earlier release left after a kill: the task's old BORING folder
// in ".boring-old-XXXXXX". Where the task has no geology folder, that was the user's geology and
// it goes back; else it is said where it lies (whether it or the task's folder matches the task's
// rows cannot be told), at every open until the user deals with it.
QStringList OldGeology(const QString& task) {
    QStringList done;
    const QFileInfoList asides = QDir(task).entryInfoList(
        {kOldGeologyPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDir::Time);  // the newest first
    for (const QFileInfo& aside : asides) {
        const QString folder = aside.absoluteFilePath();
        const QFileInfoList inside =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (inside.isEmpty()) {
            QDir().rmdir(folder);  // holds nothing of the user's
            continue;
        }
        const QFileInfo& old = inside.first();
        const bool geology = inside.size() == 1 && old.isDir() && !old.isSymLink() &&
                             old.fileName().compare(QLatin1String("BORING"), Qt::CaseInsensitive) == 0;
        if (geology && PathRule::FindPath(task + QStringLiteral("/BORING")).isEmpty() &&
            FileSteps::Rename(old.absoluteFilePath(), task + QLatin1Char('/') + old.fileName())) {
            // Put back for good before the folder that says where it was goes; where that cannot be
            // made sure of, the folder stays, empty, and goes at the next open.
            if (FileSteps::Sync(task) && FileSteps::Sync(folder))
                QDir().rmdir(folder);
            done << QStringLiteral("中断された読み込みが退避した地質データを元に戻しました: ") + old.fileName();
            continue;
        }
        done << QStringLiteral("中断された読み込みが退避した地質データが残っています: ") +
                    (geology ? old.absoluteFilePath() : folder);
    }
    return done;
}

// A marker or journal written under a name of its own (FileSteps::WriteWhole: the name, a dot and
// six letters) and never renamed into place: a dead run's, unless a live run holds the task.
bool IsUnnamedRecord(const QString& name) {
    static const QRegularExpression unnamed(
        QLatin1Char('^') + QRegularExpression::escape(kIncomplete) + QStringLiteral("\\.[A-Za-z0-9]{6}$|^") +
        QRegularExpression::escape(kJournal) + QStringLiteral("\\.[A-Za-z0-9]{6}$|^") +
        QRegularExpression::escape(AddedCopies::RecordName()) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    return unnamed.match(name).hasMatch();
}

// Removes the markers and journals that never got their names; the number removed, and in stayed a
// line for the user for each one that could not be. Only with the task's run lock held (or none to be
// had), as Recover's work.
qint32 RemoveUnnamedRecords(const QString& task, QStringList& stayed) {
    qint32 removed = 0;
    for (const QString& name :
         QDir(task).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!IsUnnamedRecord(name))
            continue;
        const QString path = task + QLatin1Char('/') + name;
        if (FileSteps::Unlink(path)) {
            ++removed;
            continue;
        }
        const int error = errno;
        stayed << QStringLiteral("中断された読み込みの書きかけの作業記録を削除できませんでした: ") + path +
                      ReasonOf(error);
    }
    return removed;
}

// Recover's work, with the task's run lock held (or none to be had: a folder this user may not
// write holds no live run of this user either).
QStringList RecoverUnlocked(const QString& task) {
    QStringList done;
    Record record;
    const bool journal = QFileInfo::exists(JournalOf(task));
    bool keepWork = false;
    if (journal && ReadRecord(task, record)) {
        keepWork = true;
        const TokenState state = ReadToken(task, record.token);
        if (state == TokenState::Unknown) {
            done << QStringLiteral("業務データファイルを読めないため、中断された読み込みを確認できませんでした。"
                                   "次に開くときにもう一度確認します: ") +
                        record.names.join(QStringLiteral(", "));
        } else if (state == TokenState::Committed) {
            const QStringList lost = LostEntries(task, record);
            QStringList notes;
            const QString failed = lost.isEmpty() ? RollForward(task, record, notes) : LostMessage(lost);
            keepWork = !failed.isEmpty();
            if (failed.isEmpty())
                done << QStringLiteral("中断された読み込みを完了しました: ") + record.names.join(QStringLiteral(", "));
            else
                done << QStringLiteral("中断された読み込みを完了できませんでした: ") + failed;
            done << notes;
        } else {
            // Nothing was renamed before the commit: the task holds its old entries. What stays of
            // the work folder once the journal is gone is a dead run's, removed below or at the next
            // open; a journal that stays rolls back again at the next open.
            RemoveTree(WorkFolder(task, record.token));
            keepWork = false;
            QString reason;
            if (FileSteps::UnlinkSynced(JournalOf(task), &reason))
                done << QStringLiteral("中断された読み込みを取り消し、元のデータに戻しました: ") +
                            record.names.join(QStringLiteral(", "));
            else
                done << QStringLiteral("中断された読み込みを取り消しましたが、作業記録を削除できませんでした。"
                                       "次に開くときにもう一度取り消します: ") +
                            JournalOf(task) + QStringLiteral(" (") + reason + QLatin1Char(')');
        }
    } else if (journal) {
        if (FileSteps::UnlinkSynced(JournalOf(task)))
            done << QStringLiteral("読めない作業記録を削除しました。");
        else
            done << QStringLiteral("読めない作業記録を削除できませんでした: ") + JournalOf(task);
    }
    // Work folders of dead runs: every one the journal that stays does not name.
    const QFileInfoList entries =
        QDir(task).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    qint32 removed = 0;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        bool work = name.startsWith(kWorkPrefix) && name != kJournal;
        for (const QString& prefix : kOldWorkPrefixes)
            work = work || name.startsWith(prefix);
        if (work && keepWork && name == kWorkPrefix + record.token)
            continue;
        if (work && RemoveTree(entry.absoluteFilePath()))
            ++removed;
    }
    if (removed > 0)
        done << QStringLiteral("中断された読み込みの作業フォルダを削除しました: ") + QString::number(removed);
    QStringList stayed;
    // What a dead add copied that no photograph names.
    done << AddedCopies::Repair(task);
    if (const qint32 records = RemoveUnnamedRecords(task, stayed); records > 0)
        done << QStringLiteral("中断された読み込みの書きかけの作業記録を削除しました: ") + QString::number(records);
    done << stayed << OldGeology(task);
    return done;
}

// Whether a run, live or dead, left anything in the task folder: without, there is nothing to do and
// no live run (a run takes the lock before it makes anything and lets go after the rest is gone).
bool AnyLeft(const QString& task) {
    const QStringList names = QDir(task).entryList(
        {QStringLiteral(".dvswap-*"), QStringLiteral(".dvtask-*"), kOldGeologyPrefix + QLatin1Char('*'),
         QStringLiteral(".boring-new-*"), QStringLiteral(".photoimport-*"), kIncomplete + QStringLiteral(".*")},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An add's record of its copies, or one that never got its name.
    return !names.isEmpty() ||
           !QDir(task).entryList({AddedCopies::RecordName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden).isEmpty();
}

// The marks a holder of the task's run lock shows: a run that writes, and an open that made sure the
// task holds nothing of a dead run (it repaired what it found alone, or opened beside one that did).
constexpr int kWritingMark = 0;
constexpr int kSoundMark = 1;

const QString kOpenDescription = QStringLiteral("業務データを開いています");

RunLock TakeRunLock(const QString& task) { return RunLock::Take(RunLockOf(task), RunLock::Kind::Exclusive); }

QString LiveRunMessage(const QString& task) {
    const RunLock::Holder kind = RunLock::HolderOf(RunLockOf(task));
    QString holder = RunLock::Description(RunLockOf(task));
    if (holder.isEmpty())
        holder = QStringLiteral("別のプロセス");
    if (kind == RunLock::Holder::Shared)
        return QStringLiteral("この業務データは別のプログラムで開かれているため、使用できません。開いているプログラムで"
                              "業務データを閉じてからやり直してください: ") +
               holder;
    return QStringLiteral("この業務データは読み込みの実行中のため、使用できません。読み込みが終わってから"
                          "やり直してください: ") +
           holder;
}

// A change of the task's run lock (a mark, a change of kind) that the system refused, with its reason.
QString LockStepMessage(const QString& task, int error) {
    return QStringLiteral("業務データのロック '") + RunLockOf(task) + QStringLiteral("' を設定できませんでした。") +
           ReasonOf(error);
}

// Why a change of kind of the task's run lock was refused: another holder, or the system.
QString NotChangedMessage(const QString& task, const RunLock& lock) {
    return RunLock::IsConflict(lock.StepError()) ? LiveRunMessage(task) : LockStepMessage(task, lock.StepError());
}

// A lock entry that no run can take: the user has to remove it.
QString ForeignLockMessage(const QString& task) {
    return QStringLiteral("業務データのフォルダにある '") + RunLockOf(task) +
           QStringLiteral("' がファイルではない (フォルダ、リンクまたはパイプ) ため、業務データを使用できません。"
                          "この項目を削除してからやり直してください。");
}

// Why a run lock could not be had: a live holder, an entry that is not a lock file, or the system's
// refusal of the lock ("" when the file could not be made at all).
QString NotTakenMessage(const QString& task, const RunLock& lock) {
    if (lock.Busy())
        return LiveRunMessage(task);
    if (lock.Foreign())
        return ForeignLockMessage(task);
    return lock.StepError() != 0 ? LockStepMessage(task, lock.StepError()) : QString();
}

// A file or folder of the task that an import would have to write, and cannot.
QString ReadOnlyMessage(const QString& path) {
    return (QFileInfo(path).isDir() ? QStringLiteral("業務データのフォルダ '")
                                    : QStringLiteral("業務データのファイル '")) +
           path +
           QStringLiteral("' は読み取り専用のため、読み込めません。書き込みできる場所に置いてからやり直してください。");
}

// The nearest level of path that exists (path itself when it does).
QString ExistingLevel(const QString& path) {
    QString level = path;
    while (!QFileInfo::exists(level)) {
        const QString up = QFileInfo(level).path();
        if (up == level)
            break;
        level = up;
    }
    return level;
}

// Why a run cannot write into the task: the task folder, its database or one of the entries the run
// writes (names relative to the task folder) is write-protected, by the rule the opens judge by.
// Empty when all can be written.
QString WriteProtection(const QString& task, const QStringList& writes) {
    if (!QFileInfo(task).isWritable())
        return ReadOnlyMessage(task);
    for (const QString& name : QStringList{TaskFiles::DatabaseName()} + writes) {
        const QString path = PathRule::FindPath(task + QLatin1Char('/') + name);
        if (path.isEmpty())
            continue;
        const bool writable =
            QFileInfo(path).isDir() ? QFileInfo(path).isWritable() : !WriteProtection::IsWriteProtectedDatabase(path);
        if (!writable)
            return ReadOnlyMessage(path);
    }
    return QString();
}

// The tasks this process has open, by folder: the one hold of the task's run lock that all of its
// opens of the task share, how many opens have it, and whether a run that writes has taken it over.
struct OpenEntry {
    RunLock lock;
    int opens = 0;
    bool writing = false;
};

struct OpenTable {
    std::map<QString, OpenEntry> entries;
    QMutex guard;  // opens and runs of several threads meet the table one at a time
};

// Made once and never freed: an open kept by an object that lives until the process ends (a state
// of static storage, destroyed after the table's first use) still finds the table when it lets go.
// The locks themselves go at exit as before, when the holds made after the table's first use go.
OpenTable& Opens() {
    static OpenTable* const table = new OpenTable;
    static const struct ReleaseAtExit {
        ~ReleaseAtExit() {
            const QMutexLocker locked(&table->guard);
            table->entries.clear();
        }
    } releaseAtExit;
    return *table;
}

std::map<QString, OpenEntry>& OpenHere() { return Opens().entries; }

QMutex& OpenHereGuard() { return Opens().guard; }

QString OpenKey(const QString& task) {
    const QString canonical = QFileInfo(task).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(task).absoluteFilePath() : canonical;
}

// The process's hold of the task taken over by a run that writes (false, with failure saying why,
// the hold left as it was), or given back.
bool TakeOver(const QString& task, OpenEntry& entry, QString& failure) {
    if (entry.writing) {
        failure = LiveRunMessage(task);
        return false;
    }
    if (!entry.lock.MakeExclusive()) {
        failure = NotChangedMessage(task, entry.lock);
        return false;
    }
    // Without the mark an export would not see the run: it is refused, and the hold is the opens'
    // again (where even that is refused, it stays exclusive: stricter than the opens need, never
    // looser, until the window closes the task).
    if (!entry.lock.SetMark(kWritingMark)) {
        failure = LockStepMessage(task, entry.lock.StepError());
        entry.lock.Share();
        return false;
    }
    entry.writing = true;
    return true;
}

void GiveBack(const QString& key) {
    const QMutexLocker locked(&OpenHereGuard());
    const auto found = OpenHere().find(key);
    if (found == OpenHere().end())
        return;
    OpenEntry& entry = found->second;
    entry.writing = false;
    if (entry.opens <= 0) {
        OpenHere().erase(found);  // the opens closed while the run wrote: the lock goes with the run
        return;
    }
    entry.lock.Describe(RunLock::ThisRun(kOpenDescription));
    // A change the system refuses leaves the hold marked or exclusive: stricter than the opens need,
    // never looser, so other programs are refused the task until the window closes it, and nothing
    // the run wrote is at stake; the run has ended and has no one left to tell.
    if (entry.lock.ClearMark(kWritingMark))
        entry.lock.Share();
}

// What a run that changes an existing task does first: takes the task for writing and finishes or
// rolls back what dead runs left. False, the lock let go, when the task is held or cannot be written,
// or when a dead run's journal stays (its database unreadable, a rename refused) that a later open
// could still act on over this run's work; a journal whose incoming entries are gone can never be
// finished and is superseded.
bool HoldTask(const QString& task, const QString& what, const QStringList& writes, WriteHold& lock,
              QStringList& repairs, QString& failure) {
    if (const QString readOnly = WriteProtection(task, writes); !readOnly.isEmpty()) {
        failure = readOnly;
        return false;
    }
    lock = TakeForWriting(task, what, failure);
    if (!lock.Held())
        return false;
    repairs = RecoverUnlocked(task);
    Record left;
    if (QFileInfo::exists(JournalOf(task)) && ReadRecord(task, left) && LostEntries(task, left).isEmpty()) {
        failure = repairs.value(0, QStringLiteral("中断された読み込みの作業記録を処理できませんでした。"));
        lock.Release();
        return false;
    }
    return true;
}

QString NewToken() {
    const quint64 value = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

// What the open repaired, and why it was refused, until the next open.
QStringList& OpenRepairs() {
    static QStringList lines;
    return lines;
}
QString& OpenRefusal() {
    static QString text;
    return text;
}

// How long an open waits for a holder that has the task alone for a moment: an open that repairs
// what dead runs left, an open that lets go. A run that writes is not waited for.
constexpr int kOpenWaitMs = 10000;

// Recover's work at an open that has the task alone: what killed exports left too.
QStringList RepairAtOpen(const QString& task) {
    QStringList lines = RecoverUnlocked(task);
    lines << ExportRun::RemoveLeftovers(task);
    return lines;
}

// The first open of the task in this process: the task's run lock, shared, in held. Where the open
// can have the task alone it repairs first, then shows that the task is sound and shares the lock
// with no moment between in which a run could start. Beside a holder that showed the task sound
// there is nothing to repair: no run that writes runs beside a holder. Beside holders that have not
// shown it yet (opens that started together with this one) each lets go and tries again, so that
// one of them has the task alone, and no needed repair is skipped by all.
bool OpenFirst(const QString& task, RunLock& held, QString& refused) {
    const QString path = RunLockOf(task);
    const QDeadlineTimer deadline(kOpenWaitMs);
    for (;;) {
        RunLock lock = RunLock::Take(path, RunLock::Kind::Exclusive);
        if (!lock.Held() && !lock.Busy()) {
            if (const QString why = NotTakenMessage(task, lock); !why.isEmpty()) {
                refused = why;
                return false;
            }
            // The lock file cannot be made (a task this user may not write): no run of this user
            // holds the task either.
            OpenRepairs() = RepairAtOpen(task);
            return true;
        }
        bool alone = lock.Held();
        if (!alone) {
            lock = RunLock::Take(path, RunLock::Kind::Shared);
            if (!lock.Held() && !lock.Busy() && lock.StepError() != 0) {
                refused = LockStepMessage(task, lock.StepError());
                return false;
            }
            if (lock.Held() && !lock.MarkedElsewhere(kSoundMark)) {
                alone = lock.MakeExclusive();
                if (!alone && !RunLock::IsConflict(lock.StepError())) {
                    refused = LockStepMessage(task, lock.StepError());
                    return false;
                }
                if (!alone)
                    lock.Release();
            }
        }
        if (lock.Held()) {
            if (alone)
                OpenRepairs() = RepairAtOpen(task);
            // An open that cannot show the task sound, or share it, would keep every other open
            // waiting and then refused for a run that is not there: it is refused itself, and says why.
            if (!lock.SetMark(kSoundMark)) {
                refused = LockStepMessage(task, lock.StepError());
                return false;
            }
            lock.Describe(RunLock::ThisRun(kOpenDescription));
            if (alone && !lock.Share()) {
                refused = LockStepMessage(task, lock.StepError());
                return false;
            }
            held = std::move(lock);
            return true;
        }
        // An exclusive holder: a live run that writes is refused at once.
        if (RunLock::Marked(path, kWritingMark) || deadline.hasExpired()) {
            refused = RunLock::NotAFile(path) ? ForeignLockMessage(task) : LiveRunMessage(task);
            return false;
        }
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    }
}

// Whether name in the task folder is what a dead run left before it made anything: the task's run
// lock that no live run holds, or a marker or journal that never got its name beside no live run.
bool IsEarlyRemains(const QString& task, const QString& name) {
    const QString lock = RunLockOf(task);
    if (name == kRunLock)
        return !RunLock::NotAFile(lock) && QFileInfo::exists(lock) && !RunLock::HeldElsewhere(lock);
    return IsUnnamedRecord(name) && !RunLock::HeldElsewhere(lock) && !RunLock::NotAFile(lock);
}

// Whether the task folder's incomplete mark is a file as a run writes it, byte for byte.
bool IsOwnMark(const QString& task) {
    const QString mark = task + QLatin1Char('/') + kIncomplete;
    const QFileInfo info(mark);
    if (info.isSymLink() || !info.isFile() || info.size() != kIncompleteText.size())
        return false;
    QFile file(mark);
    return file.open(QIODevice::ReadOnly) && file.readAll() == kIncompleteText;
}

// Whether the folder's incomplete mark is all that a dead run left: the mark as a run writes it, no
// live run holding the folder, and nothing beside it but what the run left before it made anything.
// A run killed once it had marked the folder and before it made anything else leaves just that.
bool IsMarkAlone(const QString& task) {
    const QString lock = RunLockOf(task);
    if (RunLock::HeldElsewhere(lock) || RunLock::NotAFile(lock) || !IsOwnMark(task))
        return false;
    const QStringList entries =
        QDir(task).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(entries.cbegin(), entries.cend(),
                       [&](const QString& name) { return name == kIncomplete || IsEarlyRemains(task, name); });
}

// Why an import into a new task refuses the task folder, which holds entries (none of them a dead
// run's remains), for the user: each is named, a folder with a trailing separator. A folder an
// import was cut off in (its incomplete mark stays) is said to be one, with the ways on.
QString FolderRefusal(const QString& task, const QStringList& entries) {
    bool anyFile = false;
    QStringList shown;
    for (const QString& name : entries) {
        const QFileInfo info(task + QLatin1Char('/') + name);
        const bool isFolder = info.isDir() && !info.isSymLink();
        anyFile = anyFile || !isFolder;
        shown.append(isFolder ? name + QLatin1Char('/') : name);
    }
    constexpr qsizetype kNamed = 5;
    QString names = shown.mid(0, kNamed).join(QStringLiteral(", "));
    if (shown.size() > kNamed)
        names += QStringLiteral(" ほか ") + QString::number(shown.size() - kNamed) + QStringLiteral(" 個");
    names = QStringLiteral("\r\n(") + names + QLatin1Char(')');
    if (entries.contains(kIncomplete))
        return task +
               QStringLiteral(" には途中で中断された読み込みが残したファイル/フォルダがあります。別の空のフォルダを"
                              "選択するか、中断された業務データのフォルダを削除してから、やり直してください。") +
               names;
    // Where a file (or a link) is among them, the refusal speaks of files.
    return task +
           (anyFile ? QStringLiteral(" にはファイルが存在しています。")
                    : QStringLiteral(" にはフォルダが存在しています。")) +
           QStringLiteral("空のフォルダを選択してください。") + names;
}

}  // namespace

QString IncompleteMarkerName() { return kIncomplete; }

QString RunLockName() { return kRunLock; }

bool MarkIncomplete(const QString& taskFolder, QString* failure) {
    const QString mark = taskFolder + QLatin1Char('/') + kIncomplete;
    errno = 0;
    if (FileSteps::WriteWhole(mark, kIncompleteText))
        return true;
    const int error = errno != 0 ? errno : EIO;
    if (failure)
        *failure = QStringLiteral("読み込み中の印 '") + mark +
                   QStringLiteral("' を書き込めないため、新しい業務データへの読み込みを開始できませんでした。") +
                   ReasonOf(error);
    return false;
}

bool ClearIncomplete(const QString& taskFolder, QString* failure) {
    // The run's data are lasting by now (its last commit); the task is whole once the mark's removal is.
    const QString mark = taskFolder + QLatin1Char('/') + kIncomplete;
    QString reason;
    if (FileSteps::UnlinkSynced(mark, &reason))
        return true;
    if (failure)
        *failure = QStringLiteral("読み込み中の印 '") + mark +
                   QStringLiteral("' を削除できないため、新しい業務データへの読み込みを完了できませんでした。 (") +
                   reason + QLatin1Char(')');
    return false;
}

QString IncompleteTaskMessage() {
    return QStringLiteral("この業務データは読み込みが途中で中断されたため、開くことができません。別の空のフォルダに"
                          "読み込み直すか、中断された業務データのフォルダを削除してから読み込み直してください。");
}

bool IsIncomplete(const QString& taskFolder) { return QFileInfo::exists(taskFolder + QLatin1Char('/') + kIncomplete); }

QString LiveRun(const QString& taskFolder) {
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    if (task.isEmpty() || !RunLock::HeldElsewhere(RunLockOf(task)))
        return QString();
    return LiveRunMessage(task);
}

QString LiveImport(const QString& taskFolder) {
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    if (task.isEmpty() || !RunLock::Marked(RunLockOf(task), kWritingMark))
        return QString();
    return LiveRunMessage(task);
}

bool IsDeadRemains(const QString& folder, const QString& name) {
    const QString task = PathRule::RemoveTrailingSeparators(folder);
    return name == kIncomplete ? IsMarkAlone(task) : IsEarlyRemains(task, name);
}

bool IsRunRecord(const QString& folder, const QString& name) {
    const QString task = PathRule::RemoveTrailingSeparators(folder);
    const QFileInfo entry(task + QLatin1Char('/') + name);
    if (entry.isSymLink())
        return false;
    if (entry.isDir()) {
        // Work folders a swap builds in, or the imports built in before the journal.
        bool work = name.startsWith(kWorkPrefix) && name != kJournal;
        for (const QString& prefix : kOldWorkPrefixes)
            work = work || name.startsWith(prefix);
        return work;
    }
    if (!entry.isFile())
        return false;
    if (name == kIncomplete)
        return IsOwnMark(task);
    return name == kRunLock || name == kJournal || IsUnnamedRecord(name) || AddedCopies::IsRecord(task, name);
}

QStringList EntriesBesideDeadRemains(const QString& folder) {
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeIf([&](const QString& name) { return IsDeadRemains(folder, name); });
    return entries;
}

QString NewTaskFolderRefusal(const QString& folder) {
    const QString task = PathRule::RemoveTrailingSeparators(folder);
    const QStringList entries = EntriesBesideDeadRemains(task);
    if (entries.isEmpty())
        return QString();
    // A live run's folder is its own: the run is named, not what it has made so far.
    if (RunLock::HeldElsewhere(RunLockOf(task)))
        return LiveRunMessage(task);
    return FolderRefusal(task, entries);
}

WriteHold::~WriteHold() { Release(); }

WriteHold::WriteHold(WriteHold&& other) noexcept
    : m_own(std::move(other.m_own)), m_takenOver(std::exchange(other.m_takenOver, QString())) {}

WriteHold& WriteHold::operator=(WriteHold&& other) noexcept {
    if (this != &other) {
        Release();
        m_own = std::move(other.m_own);
        m_takenOver = std::exchange(other.m_takenOver, QString());
    }
    return *this;
}

bool WriteHold::Held() const { return m_own.Held() || !m_takenOver.isEmpty(); }

void WriteHold::Describe(const QString& text) {
    if (m_takenOver.isEmpty()) {
        m_own.Describe(text);
        return;
    }
    const QMutexLocker locked(&OpenHereGuard());
    const auto found = OpenHere().find(m_takenOver);
    if (found != OpenHere().end())
        found->second.lock.Describe(text);
}

void WriteHold::Release() {
    m_own.Release();
    if (!m_takenOver.isEmpty())
        GiveBack(std::exchange(m_takenOver, QString()));
}

WriteHold TakeForWriting(const QString& task, const QString& what, QString& failure) {
    WriteHold hold;
    {
        const QMutexLocker locked(&OpenHereGuard());
        const QString key = OpenKey(task);
        const auto found = OpenHere().find(key);
        if (found != OpenHere().end() && found->second.lock.Held()) {
            // This process has the task open: the run takes the task over from its opens, unless
            // another run of this process writes already or another process has the task open too.
            if (!TakeOver(task, found->second, failure))
                return hold;
            hold.m_takenOver = key;
        }
    }
    if (hold.m_takenOver.isEmpty()) {
        RunLock lock = TakeRunLock(task);
        if (!lock.Held()) {
            if (const QString why = NotTakenMessage(task, lock); !why.isEmpty())
                failure = why;
            else if (const QString level = ExistingLevel(task); !QFileInfo(level).isWritable())
                failure = ReadOnlyMessage(level);
            return hold;
        }
        // Shown before the export is looked at, as an export shows its lock before it looks at this;
        // a run that cannot show it is refused, since an export would not see it.
        if (!lock.SetMark(kWritingMark)) {
            failure = LockStepMessage(task, lock.StepError());
            return hold;
        }
        hold.m_own = std::move(lock);
    }
    if (const QString exporting = ExportRun::LiveExport(task); !exporting.isEmpty()) {
        failure = exporting;
        hold.Release();
        return hold;
    }
    hold.Describe(RunLock::ThisRun(what));
    return hold;
}

bool MakeFolderLevels(const QString& folder, QStringList* made) {
    QStringList missing;
    for (QString level = PathRule::RemoveTrailingSeparators(folder); !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString up = QFileInfo(level).path();
        if (up == level)
            break;
        level = up;
    }
    for (const QString& level : std::as_const(missing)) {
        if (!QDir().mkdir(level))
            return false;
        made->append(level);
    }
    return true;
}

void RemoveEmptyLevels(const QStringList& made) {
    for (auto level = made.crbegin(); level != made.crend(); ++level)
        QDir().rmdir(*level);
}

NewTask::NewTask(const QString& taskFolder, const QStringList& madeForRun)
    : m_folder(PathRule::RemoveTrailingSeparators(taskFolder)), m_madeForRun(madeForRun) {}

NewTask::~NewTask() {
    if (!m_started || m_succeeded)
        return;
    // The run has failed and said so, and has removed what it made (each file and folder as it
    // recorded it). Nothing else is removed here. Where the run removed every file it made, what stays
    // beside the lock and the mark is the user's (a file put in the run's way): a failed run leaves a
    // folder that is not empty, never a cut-off task. Beside a file the run left (one it could not
    // remove, or keeps for the next open to settle), the mark stays, showing part of a task. The
    // folder goes once the lock is let go, when the run made it, it is empty and no other run has
    // taken it.
    QStringList left = QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeAll(kRunLock);
    left.removeAll(kIncomplete);
    if (m_madeRemoved || left.isEmpty())
        ClearIncomplete(m_folder);
    m_lock.Release();
    RemoveMadeLevels();
}

bool NewTask::Start() {
    if (m_folder.isEmpty())
        return false;
    m_madeLevels.clear();
    // Levels of the folder's path made for the run before it started are its own, as those made here.
    for (const QString& given : std::as_const(m_madeForRun)) {
        const QString level = PathRule::RemoveTrailingSeparators(given);
        if (level == m_folder || m_folder.startsWith(level + QLatin1Char('/')))
            m_madeLevels.append(level);
    }
    std::sort(m_madeLevels.begin(), m_madeLevels.end(),
              [](const QString& a, const QString& b) { return a.size() < b.size(); });
    if (!MakeFolderLevels(m_folder, &m_madeLevels)) {
        const int error = errno;
        if (const QString level = ExistingLevel(m_folder); !QFileInfo(level).isWritable())
            m_failure = ReadOnlyMessage(level);
        else if (error != 0)
            m_failure += ReasonOf(error);
        RemoveMadeLevels();
        return false;
    }
    m_lock = TakeForWriting(m_folder, QStringLiteral("新しい業務データへの読み込み"), m_failure);
    if (!m_lock.Held()) {
        RemoveMadeLevels();
        return false;
    }
    // Judged once the lock is held: what another run left or made meanwhile is not taken for ours,
    // what a dead run left before it made anything is nothing. One such that stays would make the
    // folder not the run's, and a failed run would leave what it made: the run does not start.
    QStringList stayed;
    RemoveUnnamedRecords(m_folder, stayed);
    if (!stayed.isEmpty()) {
        m_failure = stayed.first();
        m_lock.Release();
        RemoveMadeLevels();
        return false;
    }
    // A dead run's incomplete mark, alone, is taken over: the run's own takes its place. Anything else
    // is not the run's to write beside, nor to remove if it fails.
    QStringList entries =
        QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeAll(kRunLock);
    if (entries == QStringList{kIncomplete} && IsOwnMark(m_folder))
        entries.clear();
    if (!entries.isEmpty()) {
        m_failure = FolderRefusal(m_folder, entries);
        m_lock.Release();
        RemoveMadeLevels();
        return false;
    }
    if (!MarkIncomplete(m_folder, &m_failure)) {
        // A mark that took its name before its folder's sync failed is the run's: it goes with the run.
        FileSteps::Unlink(m_folder + QLatin1Char('/') + kIncomplete);
        m_lock.Release();
        RemoveMadeLevels();
        return false;
    }
    m_started = true;
    return true;
}

void NewTask::RemoveMadeLevels() {
    // Only the empty ones: what another run put there meanwhile stays.
    RemoveEmptyLevels(m_madeLevels);
    m_madeLevels.clear();
}

bool NewTask::Succeeded() {
    // A mark that stays would show the finished task as one whose import never ended: the run fails
    // instead, and removes what it made as any failed run does.
    if (!ClearIncomplete(m_folder, &m_failure))
        return false;
    m_succeeded = true;
    m_lock.Release();
    return true;
}

InPlaceRun::InPlaceRun(const QString& taskFolder, const QString& what, const QStringList& writes) {
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    // Said when not even the lock file can be made there.
    m_failure = QStringLiteral("業務データのフォルダに書き込めません。");
    if (!task.isEmpty() && QFileInfo(task).isDir() && HoldTask(task, what, writes, m_lock, m_repairs, m_failure))
        m_failure.clear();
}

QString CommitFailure() {
    return QStringLiteral("読み込んだデータを業務データに書き込めませんでした。読み込みを中止します。 (") +
           Err::Take().Description + QLatin1Char(')');
}

QString CommitUndecided() {
    return QStringLiteral("読み込んだデータを業務データに書き込む最後にディスクのエラーが起きたため、"
                          "書き込まれたかどうかを業務データを読み直して確かめます。 (") +
           Err::Take().Description + QLatin1Char(')');
}

QStringList Recover(const QString& taskFolder, QString* refused) {
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    if (task.isEmpty() || !QFileInfo(task).isDir() || !AnyLeft(task))
        return QStringList();
    RunLock lock = TakeRunLock(task);
    if (const QString why = NotTakenMessage(task, lock); !lock.Held() && !why.isEmpty()) {
        // A live run's journal and work folder are its own: nothing here is touched.
        if (refused)
            *refused = why;
        return QStringList();
    }
    return RecoverUnlocked(task);
}

OpenHold::~OpenHold() { Release(); }

OpenHold::OpenHold(OpenHold&& other) noexcept : m_key(std::exchange(other.m_key, QString())) {}

OpenHold& OpenHold::operator=(OpenHold&& other) noexcept {
    if (this != &other) {
        Release();
        m_key = std::exchange(other.m_key, QString());
    }
    return *this;
}

void OpenHold::Release() {
    if (m_key.isEmpty())
        return;
    const QMutexLocker locked(&OpenHereGuard());
    const auto found = OpenHere().find(std::exchange(m_key, QString()));
    if (found == OpenHere().end())
        return;
    // The last open lets go of the lock, unless a run that writes has it (it lets go when it ends).
    if (--found->second.opens <= 0 && !found->second.writing)
        OpenHere().erase(found);
}

bool RecoverAtOpen(const QString& taskFolder, OpenHold& held) {
    held.Release();
    OpenRefusal().clear();
    OpenRepairs().clear();
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    const QString key = OpenKey(task);
    const QMutexLocker locked(&OpenHereGuard());
    const auto found = OpenHere().find(key);
    if (found != OpenHere().end()) {
        // The task is open here already: nothing to repair, and the hold is shared, unless a run of
        // this process writes into the task.
        if (found->second.writing) {
            OpenRefusal() = LiveRunMessage(task);
            return false;
        }
        ++found->second.opens;
    } else {
        RunLock lock;
        if (!OpenFirst(task, lock, OpenRefusal()))
            return false;
        OpenHere()[key] = OpenEntry{std::move(lock), 1, false};
    }
    held.m_key = key;
    FaultPoint(QStringLiteral("open:held"));
    return true;
}

QStringList RepairsAtOpen() { return OpenRepairs(); }

QString RefusedAtOpen() { return OpenRefusal(); }

void FaultPoint(const QString& step) {
    static const QByteArray trace = qgetenv("DV_FAULT_TRACE");
    static const QString stop = QString::fromUtf8(qgetenv("DV_FAULT_STEP"));
    static const QString pause = QString::fromUtf8(qgetenv("DV_FAULT_PAUSE"));
    static const QString resume = QString::fromLocal8Bit(qgetenv("DV_FAULT_RESUME"));
    if (!trace.isEmpty()) {
        QFile file(QString::fromLocal8Bit(trace));
        if (file.open(QIODevice::Append))
            file.write(step.toUtf8() + '\n');
    }
    if (!stop.isEmpty() && stop == step)
        ::_exit(86);
    if (!pause.isEmpty() && pause == step) {
        if (resume.isEmpty()) {
            ::pause();
        } else {
            while (!QFileInfo::exists(resume))
                QThread::msleep(20);
        }
    }
}

Swap::Swap(const QString& taskFolder) : m_task(PathRule::RemoveTrailingSeparators(taskFolder)), m_token(NewToken()) {
    m_work = WorkFolder(m_task, m_token);
    m_failure = QStringLiteral("作業フォルダの作成に失敗しました。");
    if (m_task.isEmpty() || !QFileInfo(m_task).isDir())
        return;
    // A dead run's journal is dealt with before this swap writes its own over it.
    if (!HoldTask(m_task, QStringLiteral("置き換えの準備"), {}, m_lock, m_repairs, m_failure))
        return;
    m_valid = QDir().mkpath(m_work + QStringLiteral("/new")) &&
              QFile::setPermissions(m_work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!m_valid) {
        RemoveTree(m_work);  // what stays, with no journal naming it, goes at the next open
        m_lock.Release();
        return;
    }
    m_failure.clear();
}

Swap::~Swap() {
    // An undecided swap is the next open's: its journal and work folder stay as they are.
    if (!m_valid || m_stage == Stage::Finished || m_stage == Stage::Undecided)
        return;
    // Ended without a finish: a committed swap is finished and one that is not rolled back, with the
    // lock still held (the lines are the caller's no more: what it had to say it said).
    if (m_stage == Stage::Made)
        RemoveTree(m_work);  // what stays, with no journal naming it, goes at the next open
    else
        RecoverUnlocked(m_task);
}

QString Swap::NewFolder() const { return m_work + QStringLiteral("/new"); }

bool Swap::Begin(const QStringList& names) {
    DV_ASSERT(m_valid, "a swap is begun only with its work folder made and the task's lock held");
    DV_ASSERT(m_stage == Stage::Made, "a swap writes one journal record, before its commit");
    FaultPoint(QStringLiteral("built"));
    m_names = names;
    // What the run built lasts before the journal and the commit that make it the task's: the
    // copies into the work folder were written without a sync each.
    if (!FileSteps::SyncFileSystem(NewFolder())) {
        m_failure = QStringLiteral("読み込んだファイルをディスクに書き込めませんでした。読み込みを中止します。") +
                    ReasonOf(errno);
        return false;
    }
    if (!WriteText(JournalOf(m_task), RecordText({m_token, names, {}, {}}))) {
        m_failure =
            QStringLiteral("置き換えの作業記録を書き込めませんでした。読み込みを中止します。") + ReasonOf(errno);
        // A journal that took its name before its folder's sync failed is the run's: it goes with the
        // run, which leaves nothing for the next open to roll back.
        Record written;
        if (ReadRecord(m_task, written) && written.token == m_token)
            FileSteps::Unlink(JournalOf(m_task));
        return false;
    }
    m_stage = Stage::Begun;
    m_lock.Describe(RunLock::ThisRun(QStringLiteral("置き換え: ") + names.join(QStringLiteral(", "))));
    FaultPoint(QStringLiteral("journal"));
    return true;
}

bool Swap::MarkCommit(dao::Database& db) {
    // A token committed without a journal record naming it would leave a committed swap that no
    // open can finish.
    DV_ASSERT(m_stage == Stage::Begun, "the journal record names the token before a commit carries it");
    if (!db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kTokenTable + QStringLiteral(" (Token TEXT)")) ||
        !db.Execute(QStringLiteral("INSERT INTO ") + kTokenTable + QStringLiteral(" (Token) VALUES (?)"), {m_token})) {
        m_failure = QStringLiteral("置き換えの記録を業務データに書き込めませんでした。読み込みを中止します。 (") +
                    Err::Take().Description + QLatin1Char(')');
        return false;
    }
    m_stage = Stage::Marked;
    return true;
}

bool Swap::Commit() {
    DV_ASSERT(m_stage == Stage::Begun, "the journal record names the token before a commit carries it");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(DesignDt(m_task), false, false);
    if (!db) {
        m_failure = CommitFailure();
        ws.Close();
        return false;
    }
    // Outside a transaction of its own the token would be committed by its own statement, though a
    // failure after it would say it was not.
    if (!ws.BeginTrans()) {
        m_failure = CommitFailure();
        db.Close();
        ws.Close();
        return false;
    }
    const bool marked = MarkCommit(db);
    if (!marked || !ws.CommitTrans()) {
        FailedCommit failed(ws, marked);  // unmarked, the failure is said already
        if (marked)
            m_failure = failed.Failure();
        if (ws.TransactionLevel() > 0)
            ws.Rollback();
        db.Close();
        ws.Close();
        if (failed.Undecided()) {
            failed.ReadBack([this](QString& line) { return Settle(line); });
            m_failure += QLatin1Char('\n') + failed.Holds();
        } else {
            m_stage = Stage::Begun;  // nothing of the token was committed
        }
        return false;
    }
    db.Close();
    ws.Close();
    return true;
}

dao::CommitOutcome Swap::Settle(QString& line) {
    DV_ASSERT(m_stage == Stage::Marked, "a swap settles the commit of the token its journal names");
    const QString names = m_names.join(QStringLiteral(", "));
    switch (ReadToken(m_task, m_token)) {
    case TokenState::Committed:
        line = QStringLiteral("業務データを読み直したところ、読み込んだデータは書き込まれていたため、"
                              "置き換えを完了します: ") +
               names;
        return dao::CommitOutcome::Committed;
    case TokenState::NotCommitted:
        m_stage = Stage::Begun;  // rolled back when the swap ends
        line = QStringLiteral("業務データを読み直したところ、読み込んだデータは書き込まれていなかったため、"
                              "元のデータのままです: ") +
               names;
        return dao::CommitOutcome::NotCommitted;
    case TokenState::Unknown: break;
    }
    m_stage = Stage::Undecided;
    line = QStringLiteral("業務データを読めないため、置き換えが書き込まれたかどうかを確かめられませんでした。"
                          "業務データを次に開くときに確かめて、置き換えを完了するか元に戻します: ") +
           names;
    return dao::CommitOutcome::Unknown;
}

QString Swap::Finish() {
    DV_ASSERT(m_stage == Stage::Marked, "the renames follow the commit of the token the journal names");
    // Read only where invariants are checked: a definite answer that the token is not committed is a
    // caller that finishes a swap whose commit failed (a database it cannot read says nothing).
    DV_ASSERT(ReadToken(m_task, m_token) != TokenState::NotCommitted, "a swap is finished only once committed");
    FaultPoint(QStringLiteral("committed"));
    // Nothing is in place yet: every incoming entry must be there. One that is gone is never taken
    // for one already placed; the journal keeps it, so every later open says so.
    QStringList lost;
    for (const QString& name : m_names) {
        const QString incoming = NewFolder() + QLatin1Char('/') + name;
        if (!QFileInfo::exists(incoming) && !QFileInfo(incoming).isSymLink())
            lost << name;
    }
    if (!lost.isEmpty()) {
        // Without the record of what is lost, a later open would take the missing entries for placed
        // ones; the incoming part set aside says every entry is lost instead.
        if (!WriteText(JournalOf(m_task), RecordText({m_token, m_names, lost, {}})) &&
            !FileSteps::Rename(NewFolder(), m_work + QStringLiteral("/lost"))) {
            const int error = errno;
            return LostMessage(lost) + QStringLiteral(" 作業記録に書き込めませんでした。") + ReasonOf(error);
        }
        return LostMessage(lost);
    }
    Record record{m_token, m_names, {}, {}};
    const QString failed = RollForward(m_task, record, m_notes);
    if (!failed.isEmpty())
        return failed + QStringLiteral("業務データを次に開くときに完了します。");
    m_stage = Stage::Finished;
    return QString();
}

}  // namespace DvD20::ImportJournal
