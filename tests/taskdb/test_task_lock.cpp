// A task open in a window holds the task's run lock, shared, until it closes: every run that writes is
// refused beside it, exports are not, and its close writes back only what it changed. Lock entries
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

// Beside a task open in a window (here, through the open the window uses) every run that writes into
// the task is refused, naming the window (another program's open is refused too: see the import
// tests); an export reads. Once the window closes the task, the lock is gone with it.
TEST_F(TaskDbTest, AnOpenTaskIsHeldUntilItCloses) {
    const QString task = TaskDbTest::NewTask();
    ASSERT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(ImportJournal::RefusedAtOpen());
    {
        const QString live = ImportJournal::LiveRun(task);
        EXPECT_TRUE(live.contains(QStringLiteral("別のプログラムで開かれている"))) << qPrintable(live);
        EXPECT_TRUE(live.contains(QString::number(QCoreApplication::applicationPid()))) << qPrintable(live);
        TaskDbTools::ExpectWritingRunsRefused(task, live);
        // A library of the window's own process opens the task beside it, and its close leaves the
        // window's hold; an export is not refused.
        mdlDBAccess::State library(false);
        {
            mdlDBAccess::StateScope scope(library);
            mdlDBAccess::InitDatabaseEngine(false);
            EXPECT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(ImportJournal::RefusedAtOpen());
            mdlDBAccess::CloseTask();
            mdlDBAccess::ReleaseDatabases();
        }
        EXPECT_EQ(ImportJournal::LiveRun(task), live);
        const ExportRun::Guard exporting(task);
        EXPECT_TRUE(exporting.Refused().isEmpty()) << qPrintable(exporting.Refused());
    }
    mdlDBAccess::CloseTask();
    EXPECT_TRUE(ImportJournal::LiveRun(task).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/.dvtask-lock")));
    ImportJournal::Swap swap(task);
    EXPECT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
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
        for (int waited = 0; waited < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
            ::usleep(50000);
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the probe of the lock entry waits";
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
        EXPECT_EQ(ImportJournal::RefusedAtOpen(), swap.Failure());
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
    EXPECT_TRUE(ImportJournal::IsDeadRunLock(folder, QStringLiteral(".dvtask-lock")));
    EXPECT_FALSE(ImportJournal::IsDeadRunLock(folder, QStringLiteral("design.dt")));
    {
        ImportJournal::NewTask live(folder);
        ASSERT_TRUE(live.Start()) << qPrintable(live.Failure());
        EXPECT_FALSE(ImportJournal::IsDeadRunLock(folder, QStringLiteral(".dvtask-lock")));
    }
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << "the failed run removed what it took for its own";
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
