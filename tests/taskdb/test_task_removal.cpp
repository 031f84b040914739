// The removal of a task folder the user asked for: what is the task's goes to the trash, the folder
// with it when nothing else is there, and what is not the task's stays, named.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "taskdb/AddedCopies.h"
#include "taskdb/ExportRun.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskRemoval.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace DvD20;

namespace {

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// What the program and its engine leave in a task folder is the task's: the files the engine wrote
// beside either database (journals, the notes and marks of a commit over both, half written ones), a
// swap's journal and work folder, an add's record of its copies, records that never got their names,
// the incomplete mark, a dead run's lock, the export's lock and list. The rest is the user's, an old
// entry a replace kept under a name of its own among it.
TEST_F(TaskDbTest, TheTaskOwnsWhatItsRunsAndEngineLeaveAndNothingElse) {
    const QString task = NewTask();
    const char* const tasks[] = {"design.dt-journal",
                                 "photo.dt-dvjournal",
                                 "photo.dt-dvjournal.new",
                                 "design.dt-dvgroup",
                                 "design.dt-dvcommit-0123456789abcdef",
                                 "design.dt-dvcommit-0123456789abcdef.new",
                                 ".dvswap-journal",
                                 ".dvswap-journal.Ab12Cd",
                                 ".import-incomplete.Zz09aB",
                                 ".dvadd-journal.Qw12Er",
                                 ".dvtask-lock",
                                 ".dvexport-lock",
                                 "xmlDsgnFileList.log",
                                 "xmlDsgnFileList.log.x1Y2z3"};
    for (const char* name : tasks)
        DvTest::WriteFile(QStringLiteral("tasks/task/") + QLatin1String(name), "");
    ASSERT_TRUE(ImportJournal::MarkIncomplete(task));
    ASSERT_TRUE(QDir().mkpath(task + QStringLiteral("/.dvswap-0123456789abcdef/new")));
    // An add's record of its copies, as the add writes it.
    DvD20::AddedCopies::Record added;
    ASSERT_TRUE(added.Begin(task, nullptr));
    EXPECT_EQ(TaskRemoval::NotTheTasks(task), QStringList());

    const char* const users[] = {"design.dt-journal.bak", "design.dt-dvcommit-xyz", "BORING.置換前-20261218-101010",
                                 "memo.txt"};
    for (const char* name : users)
        DvTest::WriteFile(QStringLiteral("tasks/task/") + QString::fromUtf8(name), "mine");
    ASSERT_TRUE(QDir().mkpath(task + QStringLiteral("/.boring-old-abc/BORING")));
    EXPECT_EQ(TaskRemoval::NotTheTasks(task),
              (QStringList{QStringLiteral(".boring-old-abc/"), QStringLiteral("BORING.置換前-20261218-101010"),
                           QStringLiteral("design.dt-dvcommit-xyz"), QStringLiteral("design.dt-journal.bak"),
                           QStringLiteral("memo.txt")}));

    const TaskRemoval::Outcome removal = TaskRemoval::MoveToTrash(task);
    EXPECT_TRUE(removal.removed);
    EXPECT_EQ(removal.failure, QString());
    EXPECT_EQ(removal.kept, TaskRemoval::NotTheTasks(task));
    EXPECT_EQ(Entries(task),
              (QStringList{QStringLiteral(".boring-old-abc"), QStringLiteral("BORING.置換前-20261218-101010"),
                           QStringLiteral("design.dt-dvcommit-xyz"), QStringLiteral("design.dt-journal.bak"),
                           QStringLiteral("memo.txt")}));
}

// A task a live run holds (an import, another program's open) or a live export reads is not touched:
// the refusal names the run. Once the run has ended the task goes, whole.
TEST_F(TaskDbTest, ATaskALiveRunHoldsIsNotRemoved) {
    const QString task = NewTask();
    const QStringList before = DvTest::Snapshot(task);
    {
        const ImportJournal::InPlaceRun live(task, QStringLiteral("写真の追加"));
        ASSERT_TRUE(live.IsValid()) << live.Failure().toStdString();
        const TaskRemoval::Outcome removal = TaskRemoval::MoveToTrash(task);
        EXPECT_FALSE(removal.removed);
        EXPECT_TRUE(removal.failure.contains(QStringLiteral("写真の追加"))) << removal.failure.toStdString();
    }
    {
        const ExportRun::Guard exporting(task);
        ASSERT_EQ(exporting.Refused(), QString());
        const TaskRemoval::Outcome removal = TaskRemoval::MoveToTrash(task);
        EXPECT_FALSE(removal.removed);
        EXPECT_TRUE(removal.failure.contains(QStringLiteral("提出データの作成中のため、削除できません")))
            << removal.failure.toStdString();
    }
    EXPECT_EQ(DvTest::Snapshot(task), before);
    EXPECT_TRUE(TaskRemoval::MoveToTrash(task).removed);
    EXPECT_FALSE(QFileInfo::exists(task));
}
