#include "taskdb/ImportJournal.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <unistd.h>

namespace DvD20::ImportJournal {

namespace {

const QString kJournal = QStringLiteral(".dvswap-journal");
const QString kWorkPrefix = QStringLiteral(".dvswap-");
const QString kIncomplete = QStringLiteral(".import-incomplete");
const QString kTokenTable = QStringLiteral("tSWAPCOMMIT");
// Work folders the imports used before the journal: they only ever held new material.
const QStringList kOldWorkPrefixes = {QStringLiteral(".boring-new-"), QStringLiteral(".photoimport-")};

struct Record {
    QString token;
    QStringList names;
};

QString WorkFolder(const QString& task, const QString& token) { return task + QLatin1Char('/') + kWorkPrefix + token; }

bool WriteText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool ReadRecord(const QString& task, Record& record) {
    QFile file(task + QLatin1Char('/') + kJournal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("token=")))
            record.token = line.mid(6);
        else if (line.startsWith(QLatin1String("swap=")))
            record.names << line.mid(5);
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

// True when the token's row is committed in the task database.
bool TokenCommitted(const QString& task, const QString& token) {
    dao::Database db = dao::DBEngine::OpenDatabase(DesignDt(task), false, true);
    if (!db) {
        Err::Clear();
        return false;
    }
    QList<QVariantList> rows;
    const bool read =
        db.Execute(QStringLiteral("SELECT Token FROM ") + kTokenTable + QStringLiteral(" WHERE Token = ?"), {token},
                   dao::dbFailOnError, &rows);
    Err::Clear();
    db.Close();
    return read && !rows.isEmpty();
}

void DropTokens(const QString& task) {
    dao::Database db = dao::DBEngine::OpenDatabase(DesignDt(task), false, false);
    if (!db) {
        Err::Clear();
        return;
    }
    db.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + kTokenTable);
    Err::Clear();
    db.Close();
}

// The renames of a committed swap, from wherever a dead run left them. Each step can be repeated.
QString RollForward(const QString& task, const Record& record) {
    const QString work = WorkFolder(task, record.token);
    QDir().mkpath(work + QStringLiteral("/old"));
    for (const QString& name : record.names) {
        const QString incoming = work + QStringLiteral("/new/") + name;
        if (!QFileInfo::exists(incoming) && !QFileInfo(incoming).isSymLink())
            continue;  // already in place
        const QString current = PathRule::FindPath(task + QLatin1Char('/') + name);
        const QString aside = work + QStringLiteral("/old/") + name;
        if (!current.isEmpty()) {
            if (QFileInfo::exists(aside) && !RemoveTree(aside))
                return QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。");
            if (!QDir().rename(current, aside))
                return QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。");
            FaultPoint(QStringLiteral("aside:") + name);
        }
        if (!QDir().rename(incoming, task + QLatin1Char('/') + name))
            return QStringLiteral("新しいファイルまたはフォルダを置けませんでした。");
        FaultPoint(QStringLiteral("placed:") + name);
    }
    // The old entries go to the trash once the new are in place; a trash that refuses leaves them
    // to be removed with the work folder.
    for (const QString& name : record.names) {
        const QString aside = work + QStringLiteral("/old/") + name;
        if (QFileInfo::exists(aside) && !QFile::moveToTrash(aside))
            RemoveTree(aside);
    }
    FaultPoint(QStringLiteral("trashed"));
    if (!QFile::remove(task + QLatin1Char('/') + kJournal))
        return QStringLiteral("作業記録を削除できませんでした。");
    FaultPoint(QStringLiteral("journal-removed"));
    RemoveTree(work);
    FaultPoint(QStringLiteral("work-removed"));
    DropTokens(task);
    return QString();
}

QString NewToken() {
    const quint64 value = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

}  // namespace

QString IncompleteMarkerName() { return kIncomplete; }

bool MarkIncomplete(const QString& taskFolder) {
    return WriteText(taskFolder + QLatin1Char('/') + kIncomplete, QStringLiteral("import\n"));
}

void ClearIncomplete(const QString& taskFolder) { QFile::remove(taskFolder + QLatin1Char('/') + kIncomplete); }

QString IncompleteTaskMessage() {
    return QStringLiteral("この業務データは読み込みが完了していないため、開くことができません。");
}

bool IsIncomplete(const QString& taskFolder) { return QFileInfo::exists(taskFolder + QLatin1Char('/') + kIncomplete); }

NewTask::NewTask(const QString& taskFolder) : m_folder(PathRule::RemoveTrailingSeparators(taskFolder)) {}

NewTask::~NewTask() {
    if (!m_started || m_succeeded)
        return;
    if (m_ours) {
        QDir(m_folder).removeRecursively();
        if (!m_made)
            QDir().mkdir(m_folder);  // the empty folder the user chose stays
    } else {
        ClearIncomplete(m_folder);
    }
}

bool NewTask::Start() {
    if (m_folder.isEmpty())
        return false;
    const QFileInfo info(m_folder);
    m_made = !info.exists();
    m_ours =
        !info.exists() ||
        (info.isDir() && QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    if (!QDir().mkpath(m_folder) || !MarkIncomplete(m_folder))
        return false;
    m_started = true;
    return true;
}

void NewTask::Succeeded() {
    ClearIncomplete(m_folder);
    m_succeeded = true;
}

QStringList Recover(const QString& taskFolder) {
    QStringList done;
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    if (task.isEmpty() || !QFileInfo(task).isDir())
        return done;
    Record record;
    const bool journal = QFileInfo::exists(task + QLatin1Char('/') + kJournal);
    if (journal && ReadRecord(task, record)) {
        if (TokenCommitted(task, record.token)) {
            const QString failed = RollForward(task, record);
            if (failed.isEmpty())
                done << QStringLiteral("中断された読み込みを完了しました: ") + record.names.join(QStringLiteral(", "));
            else
                done << QStringLiteral("中断された読み込みを完了できませんでした: ") + failed;
        } else {
            RemoveTree(WorkFolder(task, record.token));
            QFile::remove(task + QLatin1Char('/') + kJournal);
            done << QStringLiteral("中断された読み込みを取り消し、元のデータに戻しました: ") +
                        record.names.join(QStringLiteral(", "));
        }
    } else if (journal) {
        QFile::remove(task + QLatin1Char('/') + kJournal);
        done << QStringLiteral("読めない作業記録を削除しました。");
    }
    // Work folders of dead runs: every one the journal does not name.
    const QFileInfoList entries =
        QDir(task).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    qint32 removed = 0;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        bool work = name.startsWith(kWorkPrefix) && name != kJournal;
        for (const QString& prefix : kOldWorkPrefixes)
            work = work || name.startsWith(prefix);
        if (work && QFileInfo::exists(task + QLatin1Char('/') + kJournal) && name == kWorkPrefix + record.token)
            continue;
        if (work && RemoveTree(entry.absoluteFilePath()))
            ++removed;
    }
    if (removed > 0)
        done << QStringLiteral("中断された読み込みの作業フォルダを削除しました: ") + QString::number(removed);
    return done;
}

namespace {
QStringList& OpenRepairs() {
    static QStringList lines;
    return lines;
}
}  // namespace

void RecoverAtOpen(const QString& taskFolder) { OpenRepairs() = Recover(taskFolder); }

QStringList RepairsAtOpen() { return OpenRepairs(); }

void FaultPoint(const QString& step) {
    static const QByteArray trace = qgetenv("DV_FAULT_TRACE");
    static const QString stop = QString::fromUtf8(qgetenv("DV_FAULT_STEP"));
    if (!trace.isEmpty()) {
        QFile file(QString::fromLocal8Bit(trace));
        if (file.open(QIODevice::Append))
            file.write(step.toUtf8() + '\n');
    }
    if (!stop.isEmpty() && stop == step)
        ::_exit(86);
}

Swap::Swap(const QString& taskFolder) : m_task(PathRule::RemoveTrailingSeparators(taskFolder)), m_token(NewToken()) {
    m_work = WorkFolder(m_task, m_token);
    m_valid = !m_task.isEmpty() && QDir().mkpath(m_work + QStringLiteral("/new")) &&
              QFile::setPermissions(m_work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

Swap::~Swap() {
    if (m_finished)
        return;
    // Ended without a finish: Recover finishes a committed swap and rolls back one that is not.
    if (m_begun)
        Recover(m_task);
    else
        RemoveTree(m_work);
}

QString Swap::NewFolder() const { return m_work + QStringLiteral("/new"); }

bool Swap::Begin(const QStringList& names) {
    FaultPoint(QStringLiteral("built"));
    m_names = names;
    QString text = QStringLiteral("token=") + m_token + QLatin1Char('\n');
    for (const QString& name : names)
        text += QStringLiteral("swap=") + name + QLatin1Char('\n');
    m_begun = WriteText(m_task + QLatin1Char('/') + kJournal, text);
    if (m_begun)
        FaultPoint(QStringLiteral("journal"));
    return m_begun;
}

bool Swap::MarkCommit(dao::Database& db) {
    if (!db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kTokenTable + QStringLiteral(" (Token TEXT)")) ||
        !db.Execute(QStringLiteral("INSERT INTO ") + kTokenTable + QStringLiteral(" (Token) VALUES (?)"), {m_token}))
        return false;
    return true;
}

bool Swap::Commit() {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(DesignDt(m_task), false, false);
    if (!db) {
        ws.Close();
        return false;
    }
    ws.BeginTrans();
    if (!MarkCommit(db) || !ws.CommitTrans()) {
        ws.Rollback();
        db.Close();
        ws.Close();
        return false;
    }
    db.Close();
    ws.Close();
    return true;
}

QString Swap::Finish() {
    FaultPoint(QStringLiteral("committed"));
    Record record{m_token, m_names};
    const QString failed = RollForward(m_task, record);
    m_finished = failed.isEmpty();
    return failed;
}

}  // namespace DvD20::ImportJournal
