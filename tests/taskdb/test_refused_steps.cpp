// A step of the lock and journal code that the system refuses (a file that cannot be removed, a sync
// that fails, a lock the system has no room for or another holds) is never taken for done: the run
// or the open fails with the system's reason, and what a later open does with what stays is right.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "common/FileSteps.h"
#include "common/RunLock.h"
#include "taskdb/ExportRun.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>

using namespace DvD20;

namespace {

QString Reason(int error) { return FileSteps::SystemReason(error); }

QStringList DotEntries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

bool Named(const QString& path, const QString& name) { return QFileInfo(path).fileName() == name; }

// A swap of BORING whose token is committed, its incoming folder built.
void CommittedSwap(ImportJournal::Swap& swap) {
    ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
    ASSERT_TRUE(QDir().mkpath(swap.NewFolder() + QStringLiteral("/BORING/LOG")));
    ASSERT_TRUE(swap.Begin({QStringLiteral("BORING")}));
    ASSERT_TRUE(swap.Commit());
}

// The lock changes the system refuses (ENOLCK: no room for one more lock): one kind of change on the
// lock's own byte or on a mark's.
struct LockFault {
    short type = -1;
    bool onMark = false;
};

LockFault& CurrentLockFault() {
    static LockFault fault;
    return fault;
}

int FaultyByteStep(int fd, short type, qint64 at) {
    const LockFault& fault = CurrentLockFault();
    if (type == fault.type && (at > 0) == fault.onMark)
        return ENOLCK;
    return RunLock::SystemByteStep(fd, type, at);
}

}  // namespace

// A new task's mark that cannot be removed, or whose removal cannot be made lasting, leaves the run
// not succeeded with the reason; the run then removes what it made, as any failed run does, instead
// of leaving a finished task that looks unfinished.
TEST_F(TaskDbTest, ANewTasksMarkThatCannotBeRemovedFailsTheRun) {
    const QString mark = ImportJournal::IncompleteMarkerName();
    const struct {
        const char* what;
        std::function<bool(const QString&, const QString&)> fails;
        int error;
    } cases[] = {
        {"the removal refused",
         [&](const QString& step, const QString& path) { return step == "unlink" && Named(path, mark); }, EACCES},
        {"the removal not made lasting",
         [&](const QString& step, const QString& path) {
             return step == "sync" && !QFileInfo::exists(path + QLatin1Char('/') + mark);
         },
         EIO},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder =
            QFileInfo(DvTest::TempDir() + QStringLiteral("/made%1/task").arg(++n)).absoluteFilePath();
        {
            ImportJournal::NewTask run(folder);
            ASSERT_TRUE(run.Start()) << qPrintable(run.Failure());
            DvTest::WriteFile(QStringLiteral("made%1/task/design.dt").arg(n), "db");
            {
                const DvTest::FileStepFault fault(c.fails, c.error);
                EXPECT_FALSE(run.Succeeded());
                EXPECT_EQ(fault.Failed(), 1);
            }
            EXPECT_TRUE(run.Failure().contains(folder + QLatin1Char('/') + mark)) << qPrintable(run.Failure());
            EXPECT_TRUE(run.Failure().endsWith(QStringLiteral(" (") + Reason(c.error) + QLatin1Char(')')))
                << qPrintable(run.Failure());
            EXPECT_FALSE(ImportJournal::LiveRun(folder).isEmpty()) << "held until the run has removed its task";
            QFile::remove(folder + QStringLiteral("/design.dt"));  // as the run removes what it made
        }
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the failed run removed the task it made";
    }
}

// A dead run's unnamed record that cannot be removed is said by the open's repairs, and keeps an
// import into a new task from starting there (the folder would not be the run's, and a failed run
// would leave what it made).
TEST_F(TaskDbTest, ADeadRecordThatCannotBeRemovedIsSaidAndKeepsANewTaskFromStarting) {
    const QString record = ImportJournal::IncompleteMarkerName() + QStringLiteral(".Ab12Cd");
    const QString task = TaskDbTest::NewTask();
    DvTest::WriteFile(QStringLiteral("tasks/task/") + record, "import\n");
    const QString folder = QFileInfo(DvTest::TempDir() + QStringLiteral("/left")).absoluteFilePath();
    DvTest::WriteFile(QStringLiteral("left/") + record, "import\n");
    const QStringList before = DvTest::Snapshot(folder);
    {
        const DvTest::FileStepFault fault(
            [&](const QString& step, const QString& path) { return step == "unlink" && Named(path, record); }, EPERM);
        const QStringList lines = ImportJournal::Recover(task);
        EXPECT_EQ(lines,
                  QStringList{QStringLiteral("中断された読み込みの書きかけの作業記録を削除できませんでした: ") + task +
                              QLatin1Char('/') + record + QStringLiteral(" (") + Reason(EPERM) + QLatin1Char(')')});

        ImportJournal::NewTask run(folder);
        EXPECT_FALSE(run.Start());
        EXPECT_TRUE(run.Failure().contains(folder + QLatin1Char('/') + record)) << qPrintable(run.Failure());
        EXPECT_TRUE(run.Failure().contains(Reason(EPERM))) << qPrintable(run.Failure());
    }
    EXPECT_EQ(DvTest::Snapshot(folder), before) << "the folder as it was, no lock file left";
    ImportJournal::NewTask run(folder);
    ASSERT_TRUE(run.Start()) << qPrintable(run.Failure());
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + record));
}

// A swap whose journal's removal is not made lasting is not reported done. A rolled-back swap whose
// journal stays says so, and the next open rolls it back again.
TEST_F(TaskDbTest, ASwapJournalWhoseRemovalFailsIsNeverTakenForGone) {
    const QString task = QFileInfo(TaskDbTest::NewTask()).absoluteFilePath();
    const QString journal = task + QStringLiteral("/.dvswap-journal");
    {
        ImportJournal::Swap swap(task);
        CommittedSwap(swap);
        const DvTest::FileStepFault fault(
            [&](const QString& step, const QString& path) {
                return step == "sync" && path == task && !QFileInfo::exists(journal);
            },
            EIO);
        const QString failed = swap.Finish();
        EXPECT_TRUE(failed.contains(Reason(EIO))) << qPrintable(failed);
        EXPECT_TRUE(failed.contains(QStringLiteral("次に開くときに完了します"))) << qPrintable(failed);
    }
    EXPECT_TRUE(QFileInfo(task + QStringLiteral("/BORING/LOG")).isDir());
    EXPECT_TRUE(DotEntries(task).isEmpty()) << qPrintable(DotEntries(task).join(' '));

    // A dead run's journal of a swap never committed.
    DvTest::WriteFile(QStringLiteral("tasks/task/.dvswap-journal"), "token=0123456789abcdef\nswap=BORING\n");
    DvTest::WriteFile(QStringLiteral("tasks/task/.dvswap-0123456789abcdef/new/BORING/LOG/NEW.PDF"), "new");
    {
        const DvTest::FileStepFault fault(
            [&](const QString& step, const QString& path) { return step == "unlink" && path == journal; }, EACCES);
        const QStringList lines = ImportJournal::Recover(task);
        ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
        EXPECT_TRUE(lines[0].startsWith(
            QStringLiteral("中断された読み込みを取り消しましたが、作業記録を削除できませんでした。")))
            << qPrintable(lines[0]);
        EXPECT_TRUE(lines[0].endsWith(journal + QStringLiteral(" (") + Reason(EACCES) + QLatin1Char(')')))
            << qPrintable(lines[0]);
    }
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_EQ(ImportJournal::Recover(task),
              QStringList{QStringLiteral("中断された読み込みを取り消し、元のデータに戻しました: BORING")});
    EXPECT_TRUE(DotEntries(task).isEmpty()) << qPrintable(DotEntries(task).join(' '));
}

// Incoming entries found gone after the commit are recorded in the journal; where that record cannot
// be written, the incoming part is set aside, so that no later open takes the missing entries for
// placed ones and calls the swap finished.
TEST_F(TaskDbTest, LostEntriesAreNeverTakenForPlacedWhenTheirRecordCannotBeWritten) {
    const QString task = QFileInfo(TaskDbTest::NewTask()).absoluteFilePath();
    DvTest::WriteFile(QStringLiteral("tasks/task/BORING/LOG/OLD.PDF"), "old");
    const QString journal = task + QStringLiteral("/.dvswap-journal");
    {
        ImportJournal::Swap swap(task);
        CommittedSwap(swap);
        ASSERT_TRUE(QDir(swap.NewFolder() + QStringLiteral("/BORING")).removeRecursively());
        const DvTest::FileStepFault fault(
            [&](const QString& step, const QString& path) { return step == "rename" && path == journal; }, ENOSPC);
        EXPECT_TRUE(swap.Finish().contains(QStringLiteral("見つからない"))) << "the run says what is lost";
    }
    const QStringList lines = ImportJournal::Recover(task);
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("中断された読み込みを完了できませんでした: 読み込んだ新しいファイル")))
        << qPrintable(lines[0]);
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/OLD.PDF"))) << "the old geology stays";
}

// A lock of the task's run lock that the system refuses (its take, a mark, a change of kind) refuses the run
// that writes or the open with the system's reason, and leaves no hold behind but the window's own,
// shared as before: a run whose mark is not shown would run unseen by an export beside it, an open
// that cannot show the task sound or share it would keep every other open waiting for nothing.
TEST_F(TaskDbTest, ALockChangeTheSystemRefusesRefusesTheRunOrTheOpen) {
    const struct {
        const char* what;
        bool openFirst;  // the window has the task open before: the run takes its hold over
        bool runs;       // a run that writes, else an open
        LockFault fault;
    } cases[] = {
        {"a run's own lock, its take", false, true, {F_WRLCK, false}},
        {"a run's own lock, its mark", false, true, {F_RDLCK, true}},
        {"a run that takes the window's hold over, its mark", true, true, {F_RDLCK, true}},
        {"a run that takes the window's hold over, the change to exclusive", true, true, {F_WRLCK, false}},
        {"an open, its take", false, false, {F_WRLCK, false}},
        {"an open, its mark", false, false, {F_RDLCK, true}},
        {"an open, the change to shared", false, false, {F_RDLCK, false}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString task = TaskDbTest::NewTask(QStringLiteral("task%1").arg(++n));
        const QString entry = task + QStringLiteral("/.dvtask-lock");
        if (c.openFirst) {
            ASSERT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(mdlDBAccess::RefusedAtOpen());
        }
        QString failure;
        {
            CurrentLockFault() = c.fault;
            const RunLock::StepReplaced refusing(&FaultyByteStep);
            if (c.runs) {
                ImportJournal::Swap swap(task);
                EXPECT_FALSE(swap.IsValid());
                failure = swap.Failure();
            } else {
                EXPECT_FALSE(mdlDBAccess::OpenTask(task));
                failure = mdlDBAccess::RefusedAtOpen();
            }
        }
        EXPECT_TRUE(failure.contains(entry)) << qPrintable(failure);
        EXPECT_TRUE(failure.endsWith(QStringLiteral(" (") + Reason(ENOLCK) + QLatin1Char(')'))) << qPrintable(failure);
        EXPECT_TRUE(ImportJournal::LiveImport(task).isEmpty());
        EXPECT_EQ(RunLock::HolderOf(entry), c.openFirst ? RunLock::Holder::Shared : RunLock::Holder::None);
        if (c.openFirst)
            mdlDBAccess::CloseTask();
        EXPECT_TRUE(mdlDBAccess::OpenTask(task)) << qPrintable(mdlDBAccess::RefusedAtOpen());
        mdlDBAccess::CloseTask();
    }
}

// An export that cannot hold its lock (a clean-up that outlasts the wait, an entry that is no file
// under the lock's name, a lock the system refuses) is refused: an import starting beside it would
// not see it.
TEST_F(TaskDbTest, AnExportThatCannotHoldItsLockIsRefused) {
    const QString task = TaskDbTest::NewTask();
    const QString entry = task + QStringLiteral("/.dvexport-lock");
    {
        const RunLock cleaning = RunLock::Take(entry, RunLock::Kind::Exclusive);
        ASSERT_TRUE(cleaning.Held());
        const ExportRun::Guard exporting(task);
        EXPECT_TRUE(exporting.Refused().contains(QStringLiteral("後片付け"))) << qPrintable(exporting.Refused());
    }
    ASSERT_TRUE(QDir().mkpath(entry));
    const ExportRun::Guard exporting(task);
    EXPECT_TRUE(exporting.Refused().contains(entry)) << qPrintable(exporting.Refused());
    ASSERT_TRUE(QDir().rmdir(entry));
    {
        CurrentLockFault() = {F_RDLCK, false};
        const RunLock::StepReplaced refusing(&FaultyByteStep);
        const ExportRun::Guard refused(task);
        EXPECT_TRUE(refused.Refused().contains(entry)) << qPrintable(refused.Refused());
        EXPECT_TRUE(refused.Refused().endsWith(QStringLiteral(" (") + Reason(ENOLCK) + QLatin1Char(')')));
    }
    EXPECT_TRUE(ExportRun::Guard(task).Refused().isEmpty());
}
