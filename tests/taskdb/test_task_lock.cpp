// A task open in a window holds the task's run lock, shared, until it closes: a run that writes in
// the window's process takes it over, exports go on, and its close writes back only what it changed. Lock entries
// that are no lock file are named, never waited on. The swap's and the new-task mark's file steps
// come in the order that makes each of them last before the step that relies on it.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "common/FileSteps.h"
#include "common/RunLock.h"
#include "taskdb/ExportRun.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskSettings.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DvD20;

namespace {

// The applied-standards record as another run writes it: straight into the file.
void WriteStandardsElsewhere(const QString& task, const AppliedStandards& standards) {
    dao::Database db = TaskDbTools::OpenFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE tSYSOPTION SET DataSource = ? WHERE DataType = 2"),
                           {TaskSettingsBytes::ToBytes(standards)}));
    db.Close();
}

AppliedStandards StoredStandards(const QString& task) { return mdlDBAccess::ReadTaskStandards(task); }

}  // namespace

// A task open in a window (here, through the open the window uses) is held until the window closes
// it, once for the process however many of its states open it. A run that writes, started in the
// window's process, takes the task over from the window's hold for its life: a second run and an open
// of the same process meet it as another process's would; once it ends, in any way, the hold is the
// window's again, shared. (Other processes beside the window and its runs: see the import tests.)
TEST_F(TaskDbTest, AnOpenTaskIsHeldUntilItClosesAndItsOwnRunsTakeItOver) {
    const QString task = TaskDbTest::NewTask();
    const QString entry = task + QStringLiteral("/.dvtask-lock");
    ASSERT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(mdlDBAccess::RefusedAtOpen());
    const QString open = ImportJournal::LiveRun(task);
    EXPECT_TRUE(open.contains(QStringLiteral("別のプログラムで開かれている"))) << qPrintable(open);
    EXPECT_TRUE(open.contains(QString::number(QCoreApplication::applicationPid()))) << qPrintable(open);
    // A library of the window's own process opens the task beside it, and its close leaves the
    // window's hold; an export is not refused.
    mdlDBAccess::State library(false);
    {
        mdlDBAccess::StateScope scope(library);
        mdlDBAccess::InitDatabaseEngine(false);
        EXPECT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(mdlDBAccess::RefusedAtOpen());
        mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
    }
    EXPECT_EQ(ImportJournal::LiveRun(task), open);
    {
        const ExportRun::Guard exporting(task);
        EXPECT_TRUE(exporting.Refused().isEmpty()) << qPrintable(exporting.Refused());
    }

    // Runs that end each way: finished, failed before the commit, never begun.
    for (const char* end : {"finished", "failed", "abandoned"}) {
        SCOPED_TRACE(end);
        {
            ImportJournal::Swap swap(task);
            ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
            ASSERT_TRUE(QDir().mkpath(swap.NewFolder() + QStringLiteral("/BORING/LOG")));
            if (qstrcmp(end, "abandoned") != 0) {
                ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
            }
            const QString live = ImportJournal::LiveRun(task);
            EXPECT_TRUE(live.contains(QStringLiteral("読み込みの実行中"))) << qPrintable(live);
            EXPECT_EQ(ImportJournal::LiveImport(task), live);
            TaskDbTools::ExpectWritingRunsRefused(task, live);
            mdlDBAccess::StateScope scope(library);
            mdlDBAccess::InitDatabaseEngine(false);
            EXPECT_FALSE(mdlDBAccess::OpenTask(task));
            EXPECT_EQ(mdlDBAccess::RefusedAtOpen(), live);
            mdlDBAccess::ReleaseDatabases();
            if (qstrcmp(end, "finished") == 0) {
                ASSERT_TRUE(swap.Commit());
                EXPECT_TRUE(swap.Finish().isEmpty());
            }
        }
        EXPECT_EQ(RunLock::HolderOf(entry), RunLock::Holder::Shared);
        EXPECT_EQ(ImportJournal::LiveRun(task), open);
        EXPECT_TRUE(ImportJournal::LiveImport(task).isEmpty());
        EXPECT_TRUE(QDir(task).entryList({QStringLiteral(".dvswap-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG")));

    mdlDBAccess::CloseTask();
    EXPECT_TRUE(ImportJournal::LiveRun(task).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(entry));
    ImportJournal::Swap swap(task);
    EXPECT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
}

// The window closes its task while its run writes: the run keeps the task until it ends.
TEST_F(TaskDbTest, ARunKeepsTheTaskItTookOverWhenTheWindowCloses) {
    const QString task = TaskDbTest::NewTask();
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    {
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        mdlDBAccess::CloseTask();
        const QString live = ImportJournal::LiveImport(task);
        EXPECT_TRUE(live.contains(QStringLiteral("置き換えの準備"))) << qPrintable(live);
        EXPECT_FALSE(mdlDBAccess::OpenTask(task));
        EXPECT_EQ(mdlDBAccess::RefusedAtOpen(), live);
    }
    EXPECT_TRUE(ImportJournal::LiveRun(task).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/.dvtask-lock")));
    EXPECT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(mdlDBAccess::RefusedAtOpen());
}

// The close (and every save of a settings record) writes a record only when the window changed it
// since its open: a record another run wrote meanwhile stays, one the window changed is written.
TEST_F(TaskDbTest, AWindowWritesBackOnlyTheRecordsItChanged) {
    const QString task = TaskDbTest::NewTask();
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    AppliedStandards elsewhere = mdlDBAccess::GetAppliedStandards();
    elsewhere.Boring = elsewhere.Boring == 1 ? 2 : 1;
    WriteStandardsElsewhere(task, elsewhere);
    TaskOptions options = mdlDBAccess::GetTaskOptions();
    options.BackupCurrentOff = 1;
    mdlDBAccess::SetTaskOptions(options);
    mdlDBAccess::SaveAppliedStandards();
    mdlDBAccess::CloseTask();
    EXPECT_EQ(StoredStandards(task), elsewhere) << "the other run's record is not undone";
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    EXPECT_EQ(mdlDBAccess::GetTaskOptions().BackupCurrentOff, 1) << "the window's change is written";

    // A record the window changed is written over the other run's: the user's last word.
    AppliedStandards mine = mdlDBAccess::GetAppliedStandards();
    mine.Survey = mine.Survey == 1 ? 2 : 1;
    WriteStandardsElsewhere(task, elsewhere);
    mdlDBAccess::SetAppliedStandards(mine);
    mdlDBAccess::CloseTask();
    EXPECT_EQ(StoredStandards(task), mine);
}

// A lock entry that is no lock file (a pipe, a folder, a link) is never waited on: the probes answer
// at once, and every run and open is refused with a message that names the entry and what to do.
TEST_F(TaskDbTest, ALockEntryThatIsNoFileIsNamed) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"folder", [](const QString& p) { return QDir().mkpath(p); }},
        {"link", [](const QString& p) { return QFile::link(QStringLiteral("elsewhere"), p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString task = TaskDbTest::NewTask(QLatin1String(c.name));
        const QString entry = task + QStringLiteral("/.dvtask-lock");
        ASSERT_TRUE(c.make(entry));
        // A pipe opened for reading waits for a writer: a probe that opens it so never returns, so
        // the probe runs in a child that is killed when it hangs.
        const pid_t child = ::fork();
        if (child == 0) {
            const bool quiet = !RunLock::HeldElsewhere(entry) && RunLock::Description(entry).isEmpty() &&
                               ImportJournal::LiveRun(task).isEmpty();
            ::_exit(quiet ? 0 : 1);
        }
        int status = -1;
        if (!DvTest::PollUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; },
                               "the probe of the lock entry to answer")) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const RunLock lock = RunLock::Take(entry, RunLock::Kind::Exclusive);
        EXPECT_FALSE(lock.Held());
        EXPECT_FALSE(lock.Busy());
        EXPECT_TRUE(lock.Foreign());
        ImportJournal::Swap swap(task);
        EXPECT_FALSE(swap.IsValid());
        EXPECT_TRUE(swap.Failure().contains(entry)) << qPrintable(swap.Failure());
        EXPECT_TRUE(swap.Failure().contains(QStringLiteral("削除してから"))) << qPrintable(swap.Failure());
        EXPECT_FALSE(mdlDBAccess::OpenTask(task));
        EXPECT_EQ(mdlDBAccess::RefusedAtOpen(), swap.Failure()) << "what the window shows";
        ImportJournal::NewTask newTask(task);
        EXPECT_FALSE(newTask.Start());
        EXPECT_EQ(newTask.Failure(), swap.Failure());
    }
}

// A folder that holds only a lock file no live run holds (a run killed before it made anything)
// holds nothing of a task; a live run's lock is its own.
TEST_F(TaskDbTest, ADeadLockFileIsNoTasksFile) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/left");
    DvTest::WriteFile(QStringLiteral("left/.dvtask-lock"), "");
    EXPECT_TRUE(ImportJournal::IsDeadRemains(folder, QStringLiteral(".dvtask-lock")));
    EXPECT_FALSE(ImportJournal::IsDeadRemains(folder, QStringLiteral("design.dt")));
    {
        ImportJournal::NewTask live(folder);
        ASSERT_TRUE(live.Start()) << qPrintable(live.Failure());
        EXPECT_FALSE(ImportJournal::IsDeadRemains(folder, QStringLiteral(".dvtask-lock")));
    }
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << "the failed run removed what it took for its own";
}

// Why the window's open was refused, for the window to show: an import into a new task that never
// ended; and nothing after an open that went on.
TEST_F(TaskDbTest, TheOpensRefusalIsSaidForTheWindow) {
    const QString task = TaskDbTest::NewTask();
    ASSERT_TRUE(ImportJournal::MarkIncomplete(task));
    EXPECT_FALSE(mdlDBAccess::OpenTask(task));
    EXPECT_EQ(mdlDBAccess::RefusedAtOpen(), ImportJournal::IncompleteTaskMessage());
    ImportJournal::ClearIncomplete(task);
    EXPECT_TRUE(mdlDBAccess::OpenTask(task));
    EXPECT_TRUE(mdlDBAccess::RefusedAtOpen().isEmpty());
    mdlDBAccess::CloseTask();
}

namespace {

// The file steps in the order they were asked for, done for real but for the syncs.
QStringList& Recorded() {
    static QStringList steps;
    return steps;
}

const FileSteps::Table kRecorder = {
    [](const QString& path) {
        Recorded() << QStringLiteral("sync ") + QFileInfo(path).absoluteFilePath();
        return true;
    },
    [](const QString& from, const QString& to) {
        Recorded() << QStringLiteral("rename ") + QFileInfo(from).absoluteFilePath() + QLatin1Char(' ') +
                          QFileInfo(to).absoluteFilePath();
        return FileSteps::SystemSteps().rename(from, to);
    },
    [](const QString& path) {
        Recorded() << QStringLiteral("unlink ") + QFileInfo(path).absoluteFilePath();
        return FileSteps::SystemSteps().unlink(path);
    },
    [](const QString&) {
        Recorded() << QStringLiteral("syncfs");
        return true;
    },
    FileSteps::SystemSteps().create,
    FileSteps::SystemSteps().write,
};

// The index of the first step at or after from that is what, -1 when none is.
qsizetype Find(const QStringList& steps, const QString& what, qsizetype from = 0) {
    for (qsizetype i = from; i < steps.size(); ++i)
        if (steps[i] == what)
            return i;
    return -1;
}

// Each rename before the step at index until is lasting by then: its two folders are synced after it
// and before until.
void ExpectRenamesSyncedBefore(const QStringList& steps, qsizetype until) {
    for (qsizetype i = 0; i < until; ++i) {
        if (!steps[i].startsWith(QLatin1String("rename ")))
            continue;
        const QStringList parts = steps[i].split(QLatin1Char(' '));
        for (const QString& path : {parts[1], parts[2]}) {
            const qsizetype synced = Find(steps, QStringLiteral("sync ") + QFileInfo(path).absolutePath(), i + 1);
            EXPECT_TRUE(synced > i && synced < until) << "the folder of " << qPrintable(path) << " is not synced after "
                                                      << qPrintable(steps[i]) << " before step " << until << ":\n"
                                                      << qPrintable(steps.join('\n'));
        }
    }
}

}  // namespace

// A swap: what it built lasts before its journal, the journal before the commit, the renames before
// the journal goes, and the journal's removal once it returns; the new task's mark lasts before
// anything relies on it and its removal once the run says it is done.
TEST_F(TaskDbTest, TheFileStepsLastInTheirOrder) {
    const QString task = QFileInfo(TaskDbTest::NewTask()).absoluteFilePath();
    const QString journal = task + QStringLiteral("/.dvswap-journal");
    DvTest::WriteFile(QStringLiteral("tasks/task/BORING/LOG/OLD.PDF"), "old");
    Recorded().clear();
    {
        const FileSteps::Replaced recording(kRecorder);
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        ASSERT_TRUE(QDir().mkpath(swap.NewFolder() + QStringLiteral("/BORING/LOG")));
        ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
        const QStringList begun = Recorded();
        const qsizetype placed = begun.indexOf(
            QRegularExpression(QStringLiteral("^rename .* ") + QRegularExpression::escape(journal) + '$'));
        ASSERT_GE(placed, 0) << qPrintable(begun.join('\n'));
        EXPECT_EQ(Find(begun, QStringLiteral("syncfs")), 0) << "what was built lasts before the journal";
        EXPECT_TRUE(begun.mid(0, placed).filter(QStringLiteral("sync ")).size() == 1)
            << "the journal's own bytes are synced before it is put in place";
        EXPECT_GT(Find(begun, QStringLiteral("sync ") + task, placed), placed) << "and its name after";
        ASSERT_TRUE(swap.Commit());
        Recorded().clear();
        ASSERT_TRUE(swap.Finish().isEmpty());
    }
    QStringList steps = Recorded();
    const qsizetype removed = Find(steps, QStringLiteral("unlink ") + journal);
    ASSERT_GE(removed, 0) << qPrintable(steps.join('\n'));
    EXPECT_EQ(steps.mid(0, removed).filter(QStringLiteral("rename ")).size(), 2) << qPrintable(steps.join('\n'));
    ExpectRenamesSyncedBefore(steps, removed);
    EXPECT_GT(Find(steps, QStringLiteral("sync ") + task, removed), removed) << qPrintable(steps.join('\n'));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG")));

    // An old entry the trash refuses (a file in its place) is kept in the task: its name is in the
    // journal before it takes it, and that rename lasts before the journal goes.
    ASSERT_TRUE(QDir(DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash")).removeRecursively());
    DvTest::WriteFile(QStringLiteral("home/.local/share/Trash"), "not a folder");
    Recorded().clear();
    {
        const FileSteps::Replaced recording(kRecorder);
        ImportJournal::Swap swap(task);
        ASSERT_TRUE(QDir().mkpath(swap.NewFolder() + QStringLiteral("/BORING/LOG")));
        ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
        ASSERT_TRUE(swap.Commit());
        Recorded().clear();
        ASSERT_TRUE(swap.Finish().isEmpty());
        ASSERT_EQ(swap.Notes().size(), 1);
    }
    steps = Recorded();
    const qsizetype gone = Find(steps, QStringLiteral("unlink ") + journal);
    ASSERT_GE(gone, 0) << qPrintable(steps.join('\n'));
    const qsizetype kept =
        steps.indexOf(QRegularExpression(QStringLiteral("^rename \\S+/old/BORING ") + QRegularExpression::escape(task) +
                                         QStringLiteral("/BORING\\.置換前-[0-9-]+$")));
    ASSERT_GE(kept, 0) << qPrintable(steps.join('\n'));
    const qsizetype named =
        steps.indexOf(QRegularExpression(QStringLiteral("^rename .* ") + QRegularExpression::escape(journal) + '$'));
    EXPECT_TRUE(named >= 0 && named < kept) << qPrintable(steps.join('\n'));
    EXPECT_LT(kept, gone);
    ExpectRenamesSyncedBefore(steps, gone);

    // The new task's mark.
    const QString folder = QFileInfo(DvTest::TempDir() + QStringLiteral("/fresh")).absoluteFilePath();
    const QString mark = folder + QLatin1Char('/') + ImportJournal::IncompleteMarkerName();
    Recorded().clear();
    {
        const FileSteps::Replaced recording(kRecorder);
        ImportJournal::NewTask run(folder);
        ASSERT_TRUE(run.Start());
        steps = Recorded();
        const qsizetype put =
            steps.indexOf(QRegularExpression(QStringLiteral("^rename .* ") + QRegularExpression::escape(mark) + '$'));
        ASSERT_GT(put, 0) << qPrintable(steps.join('\n'));
        EXPECT_TRUE(steps[put - 1].startsWith(QLatin1String("sync "))) << "the mark's bytes before its name";
        EXPECT_EQ(steps.value(put + 1), QStringLiteral("sync ") + folder) << "its name before the run goes on";
        Recorded().clear();
        run.Succeeded();
    }
    steps = Recorded();
    const qsizetype cleared = Find(steps, QStringLiteral("unlink ") + mark);
    ASSERT_GE(cleared, 0) << qPrintable(steps.join('\n'));
    EXPECT_EQ(steps.value(cleared + 1), QStringLiteral("sync ") + folder) << qPrintable(steps.join('\n'));
}
