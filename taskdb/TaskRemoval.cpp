#include "taskdb/TaskRemoval.h"

#include "common/PathRule.h"
#include "common/Trash.h"
#include "common/basFileIO.h"
#include "taskdb/ExportRun.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace DvD20::TaskRemoval {

namespace {

// The task's entries in the order they go: its own (the databases, each with the files the engine
// wrote beside it, and its folders and workbook), then what the runs and exports keep there, the
// incomplete mark last, so that a folder a removal left half done still shows the task as cut off.
// The run lock the removal holds is not among them: it goes when the removal lets go of it.
QStringList TasksEntries(const QString& folder, QStringList* kept) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList own, records, databases;
    for (const TaskFiles::OwnEntry& ownEntry : TaskFiles::OwnEntries()) {
        for (const QFileInfo& entry : entries) {
            const bool kind = ownEntry.isFile ? entry.isFile() : entry.isDir();
            if (!kind || entry.isSymLink() || entry.fileName().compare(ownEntry.name, Qt::CaseInsensitive) != 0 ||
                own.contains(entry.fileName()))
                continue;
            own << entry.fileName();
            if (ownEntry.name == TaskFiles::DatabaseName() || ownEntry.name == TaskFiles::PhotoDatabaseName())
                databases << entry.fileName();
        }
    }
    const QString mark = ImportJournal::IncompleteMarkerName();
    bool marked = false;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (own.contains(name))
            continue;
        const bool sideFile = entry.isFile() && !entry.isSymLink() &&
                              std::any_of(databases.cbegin(), databases.cend(), [&](const QString& database) {
                                  return TaskFiles::IsSideFileOf(database, name);
                              });
        if (sideFile || (entry.isFile() && !entry.isSymLink() && ExportRun::IsExportEntry(name)))
            own << name;
        else if (name == mark && ImportJournal::IsRunRecord(folder, name))
            marked = true;
        else if (ImportJournal::IsRunRecord(folder, name))
            records << name;
        else if (kept)
            *kept << (entry.isDir() && !entry.isSymLink() ? name + QLatin1Char('/') : name);
    }
    records.removeAll(ImportJournal::RunLockName());
    return own + records + (marked ? QStringList{mark} : QStringList());
}

}  // namespace

Outcome MoveToTrash(const QString& taskFolder) {
    Outcome outcome;
    const QString folder = PathRule::RemoveTrailingSeparators(taskFolder);
    // A live run's folder is its own; one this process has open too (another window or library).
    if (const QString live = ImportJournal::LiveRun(folder); !live.isEmpty()) {
        outcome.failure = live;
        return outcome;
    }
    if (const QString exporting = ExportRun::LiveExportHolder(folder); !exporting.isEmpty()) {
        outcome.failure = QStringLiteral("この業務データは提出データの作成中のため、削除できません。作成が終わってから"
                                         "やり直してください: ") +
                          exporting;
        return outcome;
    }
    QString refused;
    ImportJournal::WriteHold hold = ImportJournal::TakeForWriting(folder, QStringLiteral("業務データの削除"), refused);
    if (!hold.Held()) {
        outcome.failure =
            refused.isEmpty() ? QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。") : refused;
        return outcome;
    }
    // Judged with the lock held: no run adds to the folder meanwhile.
    const QStringList entries = TasksEntries(folder, &outcome.kept);
    if (entries.isEmpty()) {
        outcome.failure = QStringLiteral("削除するファイルが見つかりません。");
        outcome.kept.clear();  // nothing of the task: nothing was kept from it either
        return outcome;
    }
    if (outcome.kept.isEmpty() && !basFileIO::IsRootPath(folder)) {
        // The whole folder in one entry of the trash, the lock held in it going with it.
        if (!Trash::MoveToTrash(folder)) {
            outcome.failure =
                QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。 (") + folder + QLatin1Char(')');
            return outcome;
        }
        outcome.removed = true;
        return outcome;
    }
    for (const QString& name : entries) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!Trash::MoveToTrash(path)) {
            outcome.failure =
                QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。 (") + path + QLatin1Char(')');
            return outcome;
        }
    }
    outcome.removed = true;
    return outcome;  // the lock goes with the hold
}

QStringList NotTheTasks(const QString& folder) {
    QStringList kept;
    TasksEntries(PathRule::RemoveTrailingSeparators(folder), &kept);
    return kept;
}

QString KeptMessage(const QString& folder, const QStringList& kept) {
    return QStringLiteral("業務データをごみ箱に移動しました。次のファイル/フォルダは業務データのものではないため、") +
           PathRule::RemoveTrailingSeparators(folder) + QStringLiteral(" に残しました: ") +
           kept.join(QStringLiteral(", "));
}

}  // namespace DvD20::TaskRemoval
