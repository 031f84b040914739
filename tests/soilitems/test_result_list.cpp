// The result list's header file: registering, replacing and clearing it.
#include "main/items/mdlRuleBoringTestList.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace DvD20;

// Covers the header file of the result list twice, first by calling the module directly and then
// through `dvtool`. Both tests need a row in `tBORING_ST` before a file can be registered, because
// the file name is stored in that row while the file itself is copied to the boring test folder.
// The direct test follows one file name through registering, replacing and clearing, comparing
// folder, grid cell and database field. The tool test continues with the data rows of the same
// list.
TEST(ResultListHeader, TheFileIsRegisteredReplacedAndCleared) {
    ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::UseProgramFolder());
    QString task;
    ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::OpenNewTask(task));
    MsgBox::ClearLog();
    // Both sources are called L.PDF but differ in length, one byte against two, so the size of the
    // registered file tells which one is in place.
    const QString a = DvTest::WriteFile(QStringLiteral("src/L.PDF"), "a");
    const QString b = DvTest::WriteFile(QStringLiteral("src/b/L.PDF"), "bb");
    // Without a header row nothing is registered; other rows never.
    EXPECT_FALSE(mdlRuleBoringTestList::RegisterItemFile(5, a, nullptr));
    ASSERT_TRUE(
        mdlDBAccess::GetTaskDatabase().Execute(QStringLiteral("INSERT INTO tBORING_ST (INVName) VALUES ('x')")));
    EXPECT_FALSE(mdlRuleBoringTestList::RegisterItemFile(4, a, nullptr));
    // Cell (5, 2) must exist before the call, hence six rows and three columns; the first two
    // columns are fixed and column 2 holds the value.
    FlexGrid grid;
    grid.SetRows(6);
    grid.SetCols(3);
    grid.SetFixedCols(2);
    grid.SetFixedRows(0);
    ASSERT_TRUE(mdlRuleBoringTestList::RegisterItemFile(5, a, &grid));
    EXPECT_EQ(grid.TextMatrix(5, 2), QStringLiteral("L.PDF"));
    const QString folder = mdlDBAccess::GetBoringTestFolder();
    // The same file again is refused; another of the same name replaces it under that name.
    EXPECT_FALSE(mdlRuleBoringTestList::RegisterItemFile(5, folder + "/L.PDF", &grid));
    EXPECT_EQ(MsgBox::Log().last().Title, QStringLiteral("登録中止"));
    // The answer has to be queued before the call, since replacing an existing file asks first.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(mdlRuleBoringTestList::RegisterItemFile(5, b, &grid));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"L.PDF"});
    EXPECT_EQ(QFileInfo(folder + "/L.PDF").size(), 2);
    // Clearing asks; No keeps it, Yes clears field and cell.
    EXPECT_FALSE(mdlRuleBoringTestList::DeleteItemFile(5, &grid));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoringTestList::DeleteItemFile(5, &grid));
    EXPECT_FALSE(QFileInfo::exists(folder + "/L.PDF"));
    EXPECT_EQ(grid.TextMatrix(5, 2), QString());
    // The header row itself survives the clearing; its file name field alone becomes empty.
    dao::Recordset rs = mdlDBAccess::GetTaskDatabase().OpenRecordset(QStringLiteral("SELECT FileName FROM tBORING_ST"));
    ASSERT_TRUE(rs && !rs.Eof());
    EXPECT_EQ(mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))), QString());
    SoilTaskEnv::CloseTask();
}

TEST(ResultListHeader, DvToolItemFile) {
    if (!SoilTaskEnv::ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const auto run = SoilTaskEnv::RunTool;
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    QString out;
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("create"), task}, &out), 0);
    const QString a = DvTest::WriteFile(QStringLiteral("src/L.PDF"), "a");
    const QStringList file = {QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("boring_list_title"),
                              QStringLiteral("0"),    QStringLiteral("5"),    a};
    EXPECT_EQ(run(file, &out), 1);  // no header row yet
    ASSERT_EQ(run({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
                   QStringLiteral("INSERT INTO tBORING_ST (INVName) VALUES ('x')")},
                  &out),
              0);
    // The identical command now succeeds, which shows that the missing header row caused the first
    // exit code 1.
    EXPECT_EQ(run(file, &out), 0);
    EXPECT_EQ(out, QStringLiteral("BORING/TEST/L.PDF"));

    // The data rows.
    const QString item = QStringLiteral("item"), kind = QStringLiteral("boring_list_result");
    for (const char* expected : {"1", "2"}) {
        EXPECT_EQ(run({item, QStringLiteral("add"), task, kind}, &out), 0);
        EXPECT_EQ(out, QString::fromLatin1(expected));
    }
    // After the reordering 新しい地点2 has key 1 and 新しい地点1 has key 2. Deleting key 1 then removes
    // 新しい地点2, and the remaining row moves down to key 1, as the listing confirms.
    EXPECT_EQ(run({item, QStringLiteral("order"), task, kind, QStringLiteral("2"), QStringLiteral("1")}, &out), 0);
    EXPECT_EQ(run({item, QStringLiteral("delete"), task, kind, QStringLiteral("1"), QStringLiteral("--yes")}, &out), 0);
    EXPECT_EQ(run({item, QStringLiteral("list"), task, kind}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("key\ttag\tNo\t地点名\t"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\ndocbrglstany1\t\t  1\t新しい地点1"))) << out.toStdString();
}
