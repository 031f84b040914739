#include "taskdb/ExportRun.h"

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

}  // namespace

QString TempFolderPrefix() { return QStringLiteral("DvExport"); }

Guard::Guard(const QString& taskFolder) {
    if (taskFolder.isEmpty())
        return;
    m_lock = RunLock::Take(ExportLockOf(taskFolder), RunLock::Kind::Shared, kCleanUpWaitMs);
    m_lock.Describe(RunLock::ThisRun(QStringLiteral("提出データの作成")));
    // Looked at once this lock is held, as an import looks at this one once it holds its own.
    m_refused = ImportJournal::LiveImport(taskFolder);
}

QString LiveExport(const QString& taskFolder) {
    const QString lock = ExportLockOf(PathRule::RemoveTrailingSeparators(taskFolder));
    if (!RunLock::HeldElsewhere(lock))
        return QString();
    QString holder = RunLock::Description(lock);
    if (holder.isEmpty())
        holder = QStringLiteral("別のプロセス");
    return QStringLiteral("この業務データは提出データの作成中のため、読み込めません。作成が終わってから"
                          "やり直してください: ") +
           holder;
}

QStringList RemoveLeftovers(const QString& taskFolder) {
    RunTempFolder::RemoveDead(TempFolderPrefix());
    QStringList done;
    if (taskFolder.isEmpty())
        return done;
    // The file list log is written beside its place under its name, a dot and six letters, and
    // renamed over it at the end of a run.
    static const QRegularExpression partial(QLatin1Char('^') +
                                            QRegularExpression::escape(TaskFiles::FileListLogName()) +
                                            QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QStringList partials =
        QDir(taskFolder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks).filter(partial);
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
