// The runs that own a journal and work folder hold the task while they live, in their own process as
// in another; the swap's steps in order; what killed runs of the earlier release and killed exports
// left, dealt with at the next open; where the old entries of a replace go.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "common/RunTempFolder.h"
#include "taskdb/ExportRun.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

using namespace DvD20;

namespace {

QStringList HiddenEntries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

}  // namespace

// A second open, import or recovery in the process that runs a swap meets the swap's lock as
// another process's would, and touches nothing; once the swap is over the task opens again.
TEST_F(TaskDbTest, ALiveSwapHoldsItsTaskInItsOwnProcess) {
    const QString task = TaskDbTest::NewTask();
    {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        DvTest::WriteFile(QStringLiteral("tasks/task/") + QDir(task).relativeFilePath(swap.NewFolder()) +
                              QStringLiteral("/BORING/LOG/NEW.PDF"),
                          "new");
        ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
        const QStringList before = DvTest::Snapshot(task);

        QString refused;
        EXPECT_TRUE(ImportJournal::Recover(task, &refused).isEmpty());
        EXPECT_TRUE(refused.contains(QStringLiteral("読み込みの実行中"))) << qPrintable(refused);
        EXPECT_TRUE(refused.contains(QStringLiteral("BORING"))) << "the run is named: " << qPrintable(refused);
        EXPECT_FALSE(mdlDBAccess::OpenTask(task));
        EXPECT_EQ(ImportJournal::RefusedAtOpen(), refused);
        EXPECT_EQ(ImportJournal::LiveRun(task), refused);
        ImportJournal::Swap second(task);
        EXPECT_FALSE(second.IsValid());
        EXPECT_EQ(second.Failure(), refused);
        ImportJournal::NewTask newTask(task);
        EXPECT_FALSE(newTask.Start());
        EXPECT_EQ(newTask.Failure(), refused);
        EXPECT_EQ(DvTest::Snapshot(task), before) << "nothing of the live run was touched";
    }
    // Begun and never committed: rolled back by the swap itself, its lock let go.
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
    EXPECT_TRUE(ImportJournal::LiveRun(task).isEmpty());
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    EXPECT_TRUE(ImportJournal::RefusedAtOpen().isEmpty());
}

// An import into a new task holds its folder until it ends; a second one is refused and leaves the
// first's folder as it was.
TEST_F(TaskDbTest, ANewTaskRunHoldsItsFolderUntilItEnds) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/new");
    ImportJournal::NewTask first(folder);
    ASSERT_TRUE(first.Start());
    DvTest::WriteFile(QStringLiteral("new/design.dt"), "db");
    const QStringList before = DvTest::Snapshot(folder);
    {
        ImportJournal::NewTask second(folder);
        EXPECT_FALSE(second.Start());
        EXPECT_TRUE(second.Failure().contains(QStringLiteral("新しい業務データへの読み込み")))
            << qPrintable(second.Failure());
    }
    EXPECT_EQ(DvTest::Snapshot(folder), before);
    EXPECT_FALSE(ImportJournal::LiveRun(folder).isEmpty());
    first.Succeeded();
    EXPECT_TRUE(ImportJournal::LiveRun(folder).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("design.dt")})
        << "no lock and no mark left";
}

// An import that adds to a task in place holds it as a swap does: beside a live swap it is refused,
// naming the swap, and touches nothing; while it lives a swap, a second add and an open are refused.
TEST_F(TaskDbTest, AnInPlaceRunHoldsItsTaskAsASwapDoes) {
    const QString task = TaskDbTest::NewTask();
    {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        ASSERT_TRUE(swap.Begin({QStringLiteral("photo.dt"), QStringLiteral("PHOTO")}));
        const QStringList before = DvTest::Snapshot(task);
        ImportJournal::InPlaceRun add(task, QStringLiteral("写真の追加"));
        EXPECT_FALSE(add.IsValid());
        EXPECT_EQ(add.Failure(), ImportJournal::LiveRun(task));
        EXPECT_TRUE(add.Failure().contains(QStringLiteral("photo.dt"))) << qPrintable(add.Failure());
        EXPECT_EQ(DvTest::Snapshot(task), before);
    }
    {
        ImportJournal::InPlaceRun add(task, QStringLiteral("写真の追加"));
        ASSERT_TRUE(add.IsValid()) << qPrintable(add.Failure());
        EXPECT_TRUE(add.Repairs().isEmpty()) << qPrintable(add.Repairs().join('\n'));
        const QString live = ImportJournal::LiveRun(task);
        EXPECT_TRUE(live.contains(QStringLiteral("写真の追加"))) << qPrintable(live);
        EXPECT_EQ(ImportJournal::Swap(task).Failure(), live);
        EXPECT_EQ(ImportJournal::InPlaceRun(task, QStringLiteral("写真の追加")).Failure(), live);
        EXPECT_FALSE(mdlDBAccess::OpenTask(task));
        EXPECT_EQ(ImportJournal::RefusedAtOpen(), live);
    }
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
    EXPECT_TRUE(mdlDBAccess::OpenTask(task));
}

// An export does not read a task a live import holds, and no import writes into a task a live export
// reads; exports read beside each other, and the task opens while they do.
TEST_F(TaskDbTest, ExportsAndImportsOfATaskRefuseEachOther) {
    const QString task = TaskDbTest::NewTask();
    {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid());
        const ExportRun::Guard exporting(task);
        EXPECT_EQ(exporting.Refused(), ImportJournal::LiveRun(task));
        EXPECT_TRUE(exporting.Refused().contains(QStringLiteral("読み込みの実行中")))
            << qPrintable(exporting.Refused());
    }
    const ExportRun::Guard first(task), second(task);
    EXPECT_TRUE(first.Refused().isEmpty()) << qPrintable(first.Refused());
    EXPECT_TRUE(second.Refused().isEmpty()) << qPrintable(second.Refused());
    const QString live = ExportRun::LiveExport(task);
    EXPECT_TRUE(live.contains(QStringLiteral("提出データの作成中"))) << qPrintable(live);
    const QStringList before = DvTest::Snapshot(task);
    TaskDbTools::ExpectWritingRunsRefused(task, live);
    EXPECT_EQ(DvTest::Snapshot(task), before);
    EXPECT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(ImportJournal::RefusedAtOpen());
    mdlDBAccess::CloseTask();
}

// A new task's folder made with missing levels above it: a run that fails (and has removed what it
// made) removes the levels it made, and only those. What it did not make stays, and the mark with it
// where the run left a file of its own: the folder is an unfinished task, never emptied of another's
// file.
TEST_F(TaskDbTest, AFailedNewTaskRemovesTheLevelsItMade) {
    const QString base = DvTest::TempDir() + QStringLiteral("/here");
    ASSERT_TRUE(QDir().mkpath(base));
    {
        ImportJournal::NewTask run(base + QStringLiteral("/a/b/task"));
        ASSERT_TRUE(run.Start());
        DvTest::WriteFile(QStringLiteral("here/a/b/task/design.dt"), "db");
        QFile::remove(base + QStringLiteral("/a/b/task/design.dt"));  // as the run removes what it made
    }
    EXPECT_TRUE(QFileInfo::exists(base));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/a")));

    const QString task = base + QStringLiteral("/c/task");
    {
        ImportJournal::NewTask run(task);
        ASSERT_TRUE(run.Start());
        DvTest::WriteFile(QStringLiteral("here/c/task/notes.txt"), "put there during the run");
    }
    EXPECT_EQ(QDir(task).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{ImportJournal::IncompleteMarkerName(), QStringLiteral("notes.txt")}));
    EXPECT_TRUE(ImportJournal::IsIncomplete(task));

    // A run that removed every file it made leaves the user's file, and no mark: a failed run, not a
    // cut-off one.
    const QString stopped = base + QStringLiteral("/d/task");
    {
        ImportJournal::NewTask run(stopped);
        ASSERT_TRUE(run.Start());
        DvTest::WriteFile(QStringLiteral("here/d/task/notes.txt"), "put in the run's way");
        run.MadeRemoved();
    }
    EXPECT_EQ(QDir(stopped).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.txt")});
}

// The last step of a swap finds its incoming entries gone: it fails with a message, keeps the
// journal, and no open takes the missing entries for ones already in place.
TEST_F(TaskDbTest, ASwapWhoseIncomingEntriesAreGoneFailsLoudly) {
    const QString task = TaskDbTest::NewTask();
    DvTest::WriteFile(QStringLiteral("tasks/task/BORING/LOG/OLD.PDF"), "old");
    {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid());
        ASSERT_TRUE(QDir().mkpath(swap.NewFolder() + QStringLiteral("/BORING/LOG")));
        ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
        ASSERT_TRUE(swap.Commit());
        ASSERT_TRUE(QDir(swap.NewFolder() + QStringLiteral("/BORING")).removeRecursively());
        const QString failed = swap.Finish();
        EXPECT_TRUE(failed.contains(QStringLiteral("見つからない"))) << qPrintable(failed);
        EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/.dvswap-journal")));
    }
    const QStringList lines = ImportJournal::Recover(task);
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("完了できませんでした"))) << qPrintable(lines[0]);
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/.dvswap-journal"))) << "said again at every open";
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/OLD.PDF")));
    // A new import of the same part supersedes the swap that can never finish.
    ImportJournal::Swap again(task);
    EXPECT_TRUE(again.IsValid()) << qPrintable(again.Failure());
}

// A swap whose token's commit the engine could not give is settled by the task database read afresh,
// as the open settles a dead run's: a token that stands has the swap finished, one that does not has
// it rolled back, and a database that cannot be read leaves the journal and the work folder whole, for
// the open that can read it to finish the swap.
TEST_F(TaskDbTest, ASwapWhoseCommitIsUndecidedIsSettledByTheTaskDatabase) {
    const struct {
        const char* name;
        bool committed;
        bool unreadable;
        dao::CommitOutcome outcome;
        const char* says;
        const char* log;  // what BORING/LOG/L.PDF holds once the swap has ended
    } cases[] = {
        {"stands", true, false, dao::CommitOutcome::Committed, "書き込まれていたため", "new"},
        {"undone", false, false, dao::CommitOutcome::NotCommitted, "書き込まれていなかったため", "old"},
        {"unreadable", true, true, dao::CommitOutcome::Unknown, "確かめられませんでした", "old"},
    };
    const auto logOf = [](const QString& task) {
        QFile file(task + QStringLiteral("/BORING/LOG/L.PDF"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString task = TaskDbTest::NewTask(QLatin1String(c.name));
        const QString design = TaskFiles::DatabaseIn(task);
        DvTest::WriteFile(QStringLiteral("tasks/%1/BORING/LOG/L.PDF").arg(QLatin1String(c.name)), "old");
        {
            ImportJournal::Swap swap(task);
            ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
            DvTest::WriteFile(QStringLiteral("tasks/%1/").arg(QLatin1String(c.name)) +
                                  QDir(task).relativeFilePath(swap.NewFolder()) + QStringLiteral("/BORING/LOG/L.PDF"),
                              "new");
            ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
            dao::Workspace ws = dao::DBEngine::CreateWorkspace();
            dao::Database db = ws.OpenDatabase(design);
            ASSERT_TRUE(ws.BeginTrans());
            ASSERT_TRUE(swap.MarkCommit(db));
            ASSERT_TRUE(c.committed ? ws.CommitTrans() : ws.Rollback());
            db.Close();
            ws.Close();
            if (c.unreadable) {
                ASSERT_TRUE(QFile::rename(design, design + QStringLiteral(".away")));
            }
            QString line;
            EXPECT_EQ(swap.Settle(line), c.outcome);
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.says)) && line.endsWith(QStringLiteral("BORING")))
                << qPrintable(line);
            if (c.outcome == dao::CommitOutcome::Committed) {
                EXPECT_EQ(swap.Finish(), QString());
            }
        }
        EXPECT_EQ(logOf(task), QByteArray(c.log));
        if (c.unreadable) {
            EXPECT_TRUE(HiddenEntries(task).contains(QStringLiteral(".dvswap-journal")));
            ASSERT_TRUE(QFile::rename(design + QStringLiteral(".away"), design));
            const QStringList lines = ImportJournal::Recover(task);
            EXPECT_TRUE(lines.value(0).contains(QStringLiteral("完了しました"))) << qPrintable(lines.join('\n'));
            EXPECT_EQ(logOf(task), QByteArray("new"));
        }
        EXPECT_EQ(HiddenEntries(task), QStringList());
    }
}

// The swap's steps in order: a commit carries a token only once the journal names it, and the renames
// follow that commit.
TEST_F(TaskDbTest, SwapStepsOutOfOrderAreCaught) {
    const QString task = TaskDbTest::NewTask();
    EXPECT_DEATH(
        {
            ImportJournal::Swap swap(task);
            swap.Commit();
        },
        "the journal record names the token before a commit carries it");
    EXPECT_DEATH(
        {
            ImportJournal::Swap swap(task);
            swap.Begin({QStringLiteral("BORING")});
            swap.Finish();
        },
        "the renames follow the commit of the token the journal names");
    EXPECT_DEATH(
        {
            ImportJournal::Swap swap(task);
            swap.Begin({QStringLiteral("BORING")});
            swap.Begin({QStringLiteral("PHOTO")});
        },
        "one journal record");
}

// The old geology an earlier release set aside before a kill: put back where the task has none, else
// said where it lies at every open; an empty one is litter.
TEST_F(TaskDbTest, OldGeologySetAsideIsPutBackOrSaidWhereItLies) {
    const struct {
        const char* name;
        bool taskHasGeology;
        bool asideEmpty;
    } cases[] = {{"gone", false, false}, {"replaced", true, false}, {"empty", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString task = TaskDbTest::NewTask(QLatin1String(c.name));
        const QString aside = task + QStringLiteral("/.boring-old-Ab12Cd");
        ASSERT_TRUE(QDir().mkpath(aside));
        if (!c.asideEmpty)
            DvTest::WriteFile(QStringLiteral("tasks/") + QLatin1String(c.name) +
                                  QStringLiteral("/.boring-old-Ab12Cd/BORING/LOG/OLD.PDF"),
                              "old");
        ASSERT_TRUE(QDir(task + QStringLiteral("/BORING")).removeRecursively());
        if (c.taskHasGeology)
            DvTest::WriteFile(QStringLiteral("tasks/") + QLatin1String(c.name) + QStringLiteral("/BORING/LOG/NEW.PDF"),
                              "new");
        ASSERT_TRUE(mdlDBAccess::OpenTask(task));
        const QStringList repairs = ImportJournal::RepairsAtOpen();
        mdlDBAccess::CloseTask();
        if (c.asideEmpty) {
            EXPECT_TRUE(repairs.isEmpty()) << qPrintable(repairs.join('\n'));
            EXPECT_FALSE(QFileInfo::exists(aside));
        } else if (c.taskHasGeology) {
            ASSERT_EQ(repairs.size(), 1);
            EXPECT_TRUE(repairs[0].endsWith(aside + QStringLiteral("/BORING"))) << qPrintable(repairs[0]);
            EXPECT_TRUE(QFileInfo::exists(aside + QStringLiteral("/BORING/LOG/OLD.PDF")));
            EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/NEW.PDF")));
        } else {
            ASSERT_EQ(repairs.size(), 1);
            EXPECT_TRUE(repairs[0].contains(QStringLiteral("元に戻しました"))) << qPrintable(repairs[0]);
            EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/OLD.PDF")));
            EXPECT_FALSE(QFileInfo::exists(aside));
        }
    }
}

// What a killed export left goes at the next open: its half-written list of delivered files and its
// temporary folders; a live export's stay.
TEST_F(TaskDbTest, AKilledExportsLeftoversGoAtTheNextOpen) {
    const QString task = TaskDbTest::NewTask();
    const QString partial = task + QStringLiteral("/") + TaskFiles::FileListLogName() + QStringLiteral(".Xy12Z9");
    DvTest::WriteFile(QStringLiteral("tasks/task/") + QFileInfo(partial).fileName(), "half");
    // A dead export's folder: its lock file is there, and free.
    const QString dead = QDir::tempPath() + QLatin1Char('/') + ExportRun::TempFolderPrefix() + QStringLiteral("-dead");
    ASSERT_TRUE(QDir().mkpath(dead));
    DvTest::WriteFile(QDir(DvTest::TempDir()).relativeFilePath(dead) + QStringLiteral("/~tm1.TMP"), "x");
    DvTest::WriteFile(QDir(DvTest::TempDir()).relativeFilePath(dead) + QStringLiteral(".lock"), "");
    {
        ExportRun::Guard live(task);
        RunTempFolder liveFolder(ExportRun::TempFolderPrefix());
        ASSERT_TRUE(liveFolder.IsValid());
        ASSERT_TRUE(mdlDBAccess::OpenTask(task));
        mdlDBAccess::CloseTask();
        EXPECT_TRUE(QFileInfo::exists(partial)) << "an export runs: the list may be its own";
        EXPECT_TRUE(QFileInfo(liveFolder.Path()).isDir());
        EXPECT_FALSE(QFileInfo::exists(dead));
    }
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(ImportJournal::RepairsAtOpen().join('\n').contains(QStringLiteral("一時ファイル")));
    mdlDBAccess::CloseTask();  // its lock file goes with it
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({ExportRun::TempFolderPrefix() + QLatin1Char('*')}).isEmpty());
}

// A replace's old entries go to the trash with the places they had in the task, so that the trash
// puts them back there: the run's work folder is gone by then. (Before, each entry's origin in the
// trash was the work folder's ".dvswap-…/old/NAME".)
TEST_F(TaskDbTest, AReplacesOldEntriesGoToTheTrashFromTheirPlacesInTheTask) {
    const QString task = TaskDbTest::NewTask();
    DvTest::WriteFile(QStringLiteral("tasks/task/BORING/LOG/OLD.PDF"), "old log");
    DvTest::WriteFile(QStringLiteral("tasks/task/PHOTO/PIC/OLD.JPG"), "old picture");
    const QStringList names{QStringLiteral("BORING"), QStringLiteral("PHOTO"), TaskFiles::PhotoDatabaseName()};
    {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        const QString built = QStringLiteral("tasks/task/") + QDir(task).relativeFilePath(swap.NewFolder());
        DvTest::WriteFile(built + QStringLiteral("/BORING/LOG/NEW.PDF"), "new log");
        DvTest::WriteFile(built + QStringLiteral("/PHOTO/PIC/NEW.JPG"), "new picture");
        DvTest::WriteFile(built + QLatin1Char('/') + TaskFiles::PhotoDatabaseName(), "new photo database");
        ASSERT_TRUE(swap.Begin(names));
        ASSERT_TRUE(swap.Commit()) << qPrintable(swap.Failure());
        ASSERT_EQ(swap.Finish(), QString());
    }
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/NEW.PDF")));
    const QString trash = DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/BORING/LOG/OLD.PDF")));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/PHOTO/PIC/OLD.JPG")));
    static const QRegularExpression pathLine(QStringLiteral("^Path=(.*)$"), QRegularExpression::MultilineOption);
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        QFile info(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(info.readAll());
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Trash Info]\n"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("\nDeletionDate="))) << qPrintable(text);
        const QRegularExpressionMatch path = pathLine.match(text);
        ASSERT_TRUE(path.hasMatch()) << qPrintable(text);
        EXPECT_EQ(QUrl::fromPercentEncoding(path.captured(1).toUtf8()), task + QLatin1Char('/') + name);
    }
}

// A new task's folder that holds only what an import killed once it had marked the folder left (its
// run lock and its incomplete mark, as a run writes them) is taken over by the next import into a new
// task, which leaves it empty if it fails. A mark beside anything else, or one that holds what no run
// writes, is refused, saying that an import was cut off there and naming what the folder holds, and
// stays as it is. (Before, every such folder was refused as one holding the user's files.)
TEST_F(TaskDbTest, ANewTaskTakesOverAFolderHoldingOnlyADeadRunsMark) {
    const QString mark = ImportJournal::IncompleteMarkerName();
    const QString alone = DvTest::TempDir() + QStringLiteral("/alone");
    DvTest::WriteFile(QStringLiteral("alone/.dvtask-lock"), "12345\tdead run\n");
    DvTest::WriteFile(QStringLiteral("alone/") + mark, "import\n");
    EXPECT_EQ(ImportJournal::NewTaskFolderRefusal(alone), QString());
    EXPECT_TRUE(ImportJournal::IsDeadRemains(alone, mark));
    {
        ImportJournal::NewTask run(alone);
        ASSERT_TRUE(run.Start()) << qPrintable(run.Failure());
        EXPECT_FALSE(ImportJournal::LiveImport(alone).isEmpty());
        EXPECT_FALSE(ImportJournal::IsDeadRemains(alone, mark)) << "the live run's own";
    }
    EXPECT_TRUE(QFileInfo(alone).isDir());
    EXPECT_TRUE(QDir(alone).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    const struct {
        const char* folder;
        QByteArray markBytes;
        QStringList beside;
        QString named;
    } refused[] = {
        {"cut",
         "import\n",
         {QStringLiteral("design.dt"), QStringLiteral("REPORT/ORG/R.PDF")},
         QStringLiteral("(.import-incomplete, REPORT/, design.dt)")},
        {"users", "my notes\n", {}, QStringLiteral("(.import-incomplete)")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.folder);
        const QString folder = DvTest::TempDir() + QLatin1Char('/') + QLatin1String(c.folder);
        DvTest::WriteFile(QLatin1String(c.folder) + QLatin1Char('/') + mark, c.markBytes);
        for (const QString& name : c.beside)
            DvTest::WriteFile(QLatin1String(c.folder) + QLatin1Char('/') + name, "the dead run's");
        const QStringList before = DvTest::Snapshot(folder);
        const QString says = folder +
                             QStringLiteral(" には途中で中断された読み込みが残したファイル/フォルダがあります。別の空の"
                                            "フォルダを選択するか、中断された業務データのフォルダを削除してから、"
                                            "やり直してください。\r\n") +
                             c.named;
        EXPECT_EQ(ImportJournal::NewTaskFolderRefusal(folder), says);
        {
            ImportJournal::NewTask run(folder);
            EXPECT_FALSE(run.Start());
            EXPECT_EQ(run.Failure(), says);
        }
        EXPECT_EQ(DvTest::Snapshot(folder), before);
        QFile kept(folder + QLatin1Char('/') + mark);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.markBytes);
    }
}

namespace {

// Every file below folder with its bytes, by its path in it.
QMap<QString, QByteArray> Contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    if (QFileInfo(folder).isFile()) {
        QFile file(folder);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QString(), file.readAll());
        return files;
    }
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// The trash refuses every entry: the user's data folder holds a file of its name.
void RefuseTheTrash() { DvTest::WriteFile(QStringLiteral("home/.local/share/Trash"), "not a folder"); }

// The entries of task kept there as the old name under a name of its own.
QStringList KeptEntries(const QString& task, const QString& name) {
    return QDir(task).entryList({name + QStringLiteral(".置換前-*")},
                                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

// A replace whose old entries the trash refuses (none can be made for this user) keeps each in the task
// folder under a name of its own, byte for byte, and says where, without failing: the swap succeeded.
// Two replaces within one second keep two entries, neither over the other; a dead run's committed swap
// that the open finishes says the same in its repairs. (Before, each old entry was removed for good;
// and the trash of a user without one was taken to be the current folder's "files", out of sight.)
TEST_F(TaskDbTest, OldEntriesTheTrashRefusesStayInTheTaskUnderNamesOfTheirOwn) {
    const QString task = TaskDbTest::NewTask();
    RefuseTheTrash();
    const QStringList names{QStringLiteral("BORING"), QStringLiteral("PHOTO"), TaskFiles::PhotoDatabaseName()};
    // One replace of the three, each new entry holding its version's bytes.
    const auto replace = [&](const QByteArray& version, QStringList& notes) {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        const QString built = QStringLiteral("tasks/task/") + QDir(task).relativeFilePath(swap.NewFolder());
        DvTest::WriteFile(built + QStringLiteral("/BORING/LOG/A.PDF"), "log " + version);
        DvTest::WriteFile(built + QStringLiteral("/PHOTO/PIC/A.JPG"), "picture " + version);
        DvTest::WriteFile(built + QLatin1Char('/') + TaskFiles::PhotoDatabaseName(), "photo database " + version);
        ASSERT_TRUE(swap.Begin(names));
        ASSERT_TRUE(swap.Commit()) << qPrintable(swap.Failure());
        ASSERT_EQ(swap.Finish(), QString());
        notes = swap.Notes();
    };
    DvTest::WriteFile(QStringLiteral("tasks/task/BORING/LOG/OLD.PDF"), "old log");
    DvTest::WriteFile(QStringLiteral("tasks/task/PHOTO/PIC/OLD.JPG"), "old picture");
    QMap<QString, QMap<QString, QByteArray>> first;
    for (const QString& name : names)
        first.insert(name, Contents(task + QLatin1Char('/') + name));
    QStringList notes;
    replace("1", notes);
    ASSERT_EQ(notes.size(), 3) << qPrintable(notes.join('\n'));
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(qPrintable(names[i]));
        const QStringList kept = KeptEntries(task, names[i]);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(Contents(task + QLatin1Char('/') + kept[0]), first[names[i]]);
        EXPECT_EQ(notes[i], QStringLiteral("古い ") + names[i] +
                                QStringLiteral(" をごみ箱に移せなかったため、業務データのフォルダに ") + kept[0] +
                                QStringLiteral(" として残しました: ") + task + QLatin1Char('/') + kept[0]);
    }
    EXPECT_EQ(Contents(task + QStringLiteral("/BORING")).keys(), QStringList{QStringLiteral("LOG/A.PDF")});
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/files")));

    replace("2", notes);
    ASSERT_EQ(notes.size(), 3) << qPrintable(notes.join('\n'));
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        const QStringList kept = KeptEntries(task, name);
        ASSERT_EQ(kept.size(), 2);
        QList<QMap<QString, QByteArray>> held{Contents(task + QLatin1Char('/') + kept[0]),
                                              Contents(task + QLatin1Char('/') + kept[1])};
        EXPECT_TRUE(held.contains(first[name]));
        EXPECT_NE(held[0], held[1]);
    }

    // A dead run's committed swap, as a kill after its commit leaves it: the open finishes it.
    const QString token = QStringLiteral("0123456789abcdef");
    DvTest::WriteFile(QStringLiteral("tasks/task/.dvswap-") + token + QStringLiteral("/new/BORING/LOG/B.PDF"), "log 3");
    DvTest::WriteFile(QStringLiteral("tasks/task/.dvswap-journal"), "token=" + token.toUtf8() + "\nswap=BORING\n");
    {
        dao::Database db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE tSWAPCOMMIT (Token TEXT)")));
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO tSWAPCOMMIT (Token) VALUES ('") + token + QStringLiteral("')")));
        db.Close();
    }
    const QStringList before = KeptEntries(task, QStringLiteral("BORING"));
    ASSERT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(ImportJournal::RefusedAtOpen());
    const QStringList repairs = ImportJournal::RepairsAtOpen();
    mdlDBAccess::CloseTask();
    QStringList kept = KeptEntries(task, QStringLiteral("BORING"));
    ASSERT_EQ(kept.size(), 3);
    for (const QString& name : before)
        kept.removeOne(name);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(Contents(task + QLatin1Char('/') + kept[0]).keys(), QStringList{QStringLiteral("LOG/A.PDF")});
    EXPECT_TRUE(repairs.contains(QStringLiteral("古い BORING をごみ箱に移せなかったため、業務データのフォルダに ") +
                                 kept[0] + QStringLiteral(" として残しました: ") + task + QLatin1Char('/') + kept[0]))
        << qPrintable(repairs.join('\n'));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/B.PDF")));
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
}
