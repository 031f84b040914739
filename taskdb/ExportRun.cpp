#include "taskdb/ExportRun.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/RunTempFolder.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace DvD20::ExportRun {

namespace {

const QString kExportLock = QStringLiteral(".dvexport-lock");
// A shared taker meets an exclusive holder only while a clean-up runs, which takes a moment.
constexpr int kCleanUpWaitMs = 2000;

QString ExportLockOf(const QString& task) { return task + QLatin1Char('/') + kExportLock; }

// The file list log is written beside its place under its name, a dot and six letters, and renamed
// over it at the end of a run.
const QRegularExpression& PartialFileList() {
    static const QRegularExpression partial(QLatin1Char('^') +
                                            QRegularExpression::escape(TaskFiles::FileListLogName()) +
                                            QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    return partial;
}

}  // namespace

QString TempFolderPrefix() { return QStringLiteral("DvExport"); }

Guard::Guard(const QString& taskFolder) {
    if (taskFolder.isEmpty())
        return;
    const QString path = ExportLockOf(taskFolder);
    m_lock = RunLock::Take(path, RunLock::Kind::Shared, kCleanUpWaitMs);
    // An export that does not hold its lock is not seen by an import that starts beside it: it is
    // refused. A lock file that cannot be made at all (a task this user may not write) is no holder
    // either: no import of this user writes into such a task.
    if (m_lock.Busy()) {
        m_refused = QStringLiteral("この業務データは中断された提出データ作成の後片付けが続いているため、"
                                   "提出データを作成できません。しばらくしてからやり直してください。");
        return;
    }
    if (m_lock.Foreign()) {
        m_refused =
            QStringLiteral("業務データのフォルダにある '") + path +
            QStringLiteral("' がファイルではない (フォルダ、リンクまたはパイプ) ため、提出データを作成できません。"
                           "この項目を削除してからやり直してください。");
        return;
    }
    if (!m_lock.Held() && m_lock.StepError() != 0) {
        m_refused = QStringLiteral("提出データ作成のロック '") + path + QStringLiteral("' を設定できませんでした。 (") +
                    FileSteps::SystemReason(m_lock.StepError()) + QLatin1Char(')');
        return;
    }
    m_lock.Describe(RunLock::ThisRun(QStringLiteral("提出データの作成")));
    // Looked at once this lock is held, as an import looks at this one once it holds its own.
    m_refused = ImportJournal::LiveImport(taskFolder);
}

QString LiveExportHolder(const QString& taskFolder) {
    const QString lock = ExportLockOf(PathRule::RemoveTrailingSeparators(taskFolder));
    if (!RunLock::HeldElsewhere(lock))
        return QString();
    const QString holder = RunLock::Description(lock);
    return holder.isEmpty() ? QStringLiteral("別のプロセス") : holder;
}

QString LiveExport(const QString& taskFolder) {
    const QString holder = LiveExportHolder(taskFolder);
    if (holder.isEmpty())
        return QString();
    return QStringLiteral("この業務データは提出データの作成中のため、読み込めません。作成が終わってから"
                          "やり直してください: ") +
           holder;
}

bool IsExportEntry(const QString& name) {
    return name == kExportLock || name == TaskFiles::FileListLogName() || PartialFileList().match(name).hasMatch();
}

QStringList RemoveLeftovers(const QString& taskFolder) {
    RunTempFolder::RemoveDead(TempFolderPrefix());
    QStringList done;
    if (taskFolder.isEmpty())
        return done;
    const QStringList partials = QDir(taskFolder)
                                     .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)
                                     .filter(PartialFileList());
    if (partials.isEmpty() && !QFile::exists(ExportLockOf(taskFolder)))
        return done;
    // Listed before the lock is taken: a list an export starts later has a name of its own.
    RunLock lock = RunLock::Take(ExportLockOf(taskFolder), RunLock::Kind::Exclusive);
    if (lock.Busy())
        return done;  // a live export's
    qint32 removed = 0;
    for (const QString& name : partials)
        removed += QFile::remove(taskFolder + QLatin1Char('/') + name) ? 1 : 0;
    if (removed > 0)
        done << QStringLiteral("中断された提出データ作成の一時ファイルを削除しました: ") + QString::number(removed);
    return done;
}

}  // namespace DvD20::ExportRun
