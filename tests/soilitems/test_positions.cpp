// Soil-test positions: adding, deleting with the cascade below them, and reordering.
#include "main/items/mdlRuleBoringTest.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

using namespace DvD20;

namespace {

// Runs the soil-test position operations against a task database, a list and a tree together, then
// reads all three back. The fixture seeds the tree with a root and three kind nodes. The first
// test adds four positions, hangs tests, comments and pictures below them by SQL, deletes position
// 2 and swaps two others; each stage relies on the ids the previous one left. The second test
// drives the same operations through the command-line tool on a task of its own and checks return
// codes and printed text.
class PositionsTest : public SoilTaskTest {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in, so this wrapper is what stops
        // the setup here when the base part failed.
        ASSERT_NO_FATAL_FAILURE(SoilTaskTest::SetUp());
        tree.AddNode(QString(), TreeView::tvwLast, QStringLiteral("boring_gtst"),
                     QStringLiteral("土質試験及び地盤調査ファイル"));
        for (const char* key : {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"})
            tree.AddNode(QStringLiteral("boring_gtst"), TreeView::tvwChild, QString::fromLatin1(key),
                         QString::fromLatin1(key));
        MsgBox::ClearLog();
        Err::Clear();
    }
    // Keeps only keys starting with "dir", which leaves out the four nodes added in SetUp. The
    // result follows the order of tree.Nodes(), so comparing it also checks node order.
    QStringList NodeKeys() {
        QStringList keys;
        for (TreeNode* node : tree.Nodes())
            if (node->Key().startsWith(QLatin1String("dir")))
                keys << node->Key() + QLatin1Char('=') + node->text(0);
        return keys;
    }
    TreeView tree;
};

}  // namespace

TEST_F(PositionsTest, AddingDeletingAndReorderingKeepIdsDenseAndVnoPerKind) {
    ListView list;
    // The list shows kind 1, so the kind 3 additions below pass nullptr in its place.
    mdlRuleBoringTest::FillDocumentList(1, &list);
    // Kinds 1, 3, 1, 3: ids 1 to 4 over all kinds, vno within the kind.
    for (qint32 kind : {1, 3, 1, 3})
        mdlRuleBoringTest::AddNewItem(kind, &tree, kind == 1 ? &list : nullptr);
    // Kind 4 yields 0 and no row, as the four rows in the next query show.
    EXPECT_EQ(mdlRuleBoringTest::AddNewItem(4, &tree, &list), 0);
    // The third addition is the second of kind 1, so it gets testid 3 but vno 2; the generated
    // name follows testid.
    EXPECT_EQ(Rows("SELECT testid, TestType, posname, vno FROM tBORING_GTST ORDER BY testid"),
              (QStringList{"1|1|新しい地点1|1", "2|3|新しい地点2|1", "3|1|新しい地点3|2", "4|3|新しい地点4|2"}));
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Key(), QStringLiteral("docbrgtestinfo3"));
    // Position 2 has two tests (ids 2 and 3 of 1..4), one with a comment, photograph file and reference.
    Exec("INSERT INTO tBORING_GTST_POSCOMMENTS (testid, Comments, vno) VALUES (2, 'pc2', 1), (4, 'pc4', 1)");
    // Tests 1 and 4 belong to positions that stay, so they show whether the survivors are
    // renumbered along with their parents.
    Exec("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, vno) VALUES (1, 1, 't1', 1), (2, 2, 't2', 1), "
         "(3, 2, 't3', 2), (4, 4, 't4', 1)");
    Exec("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments, vno) VALUES (3, 'c3', 1), (4, 'c4', 1)");
    Exec("INSERT INTO tBORING_GTST_ANYPIC (id, anyid, FileName, vno) VALUES (7, 2, 'a.jpg', 1), (8, 3, 'b.jpg', 1), "
         "(9, 4, 'c.jpg', 1)");
    // The files must really exist first, or the checks after the deletion that a.jpg and b.jpg are
    // gone would prove nothing.
    const QString a = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/TESTPIC/a.jpg"), "a");
    const QString b = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/TESTPIC/b.jpg"), "b");
    const QString c = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/TESTPIC/c.jpg"), "c");
    mdlRuleBoringTest::FillDocumentList(3, &list);
    EXPECT_EQ(list.Item(1)->SubItem(4), QStringLiteral("  2"));  // its two tests

    // The question is asked inside DeleteItems, so its answer has to be queued before the call.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoringTest::DeleteItems(2, &tree, &list));
    // The count covers a.jpg and b.jpg; c.jpg hangs on test 4 of position 4 and is left out.
    EXPECT_EQ(MsgBox::Log().last().Prompt,
              QStringLiteral("選択された試験情報 '新しい地点2' を削除してもよろしいですか?\r\n\r\n"
                             "(この試験情報に関連付けられた 2 個のファイルはごみ箱へ移動します。)"));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(c));
    // Ids close up over all kinds, 3 to 2 and 4 to 3, while vno closes up within the kind: the
    // remaining kind 3 position goes from 2 to 1.
    EXPECT_EQ(Rows("SELECT testid, TestType, posname, vno FROM tBORING_GTST ORDER BY testid"),
              (QStringList{"1|1|新しい地点1|1", "2|1|新しい地点3|2", "3|3|新しい地点4|1"}));
    EXPECT_EQ(Rows("SELECT testid, Comments FROM tBORING_GTST_POSCOMMENTS"), QStringList{"3|pc4"});
    EXPECT_EQ(Rows("SELECT anyid, testid, TestName FROM tBORING_GTST_ANY ORDER BY anyid"),
              (QStringList{"1|1|t1", "2|3|t4"}));
    // Comment c3 went with test 3; c4 followed its test from anyid 4 to 2.
    EXPECT_EQ(Rows("SELECT anyid, Comments FROM tBORING_GTST_ANYCOMMENTS"), QStringList{"2|c4"});
    // A picture row keeps its own id, 9, and only its anyid is renumbered.
    EXPECT_EQ(Rows("SELECT id, anyid FROM tBORING_GTST_ANYPIC"), QStringList{"9|2"});
    EXPECT_EQ(NodeKeys(),
              (QStringList{"dirbrgtest1=新しい地点1", "dirbrgtstany1=各種試験情報", "dirbrgtest2=新しい地点3",
                           "dirbrgtstany2=各種試験情報", "dirbrgtest3=新しい地点4", "dirbrgtstany3=各種試験情報"}));
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.Item(1)->Key(), QStringLiteral("docbrgtestinfo3"));

    // Kind 1 reordered: 1 <-> 2, with the tests following.
    mdlRuleBoringTest::FillDocumentList(1, &list);
    // Places count from 1, so the entry at index 0 is filler.
    mdlRuleBoringTest::ApplyItemOrder(1, {0, 2, 1}, &list, &tree);
    EXPECT_EQ(Rows("SELECT testid, posname, vno, flags1 FROM tBORING_GTST ORDER BY testid"),
              (QStringList{"1|新しい地点3|1|0", "2|新しい地点1|2|0", "3|新しい地点4|1|0"}));
    // Test 1 follows its position from testid 1 to 2; test 2 belongs to the kind 3 position, which
    // the reordering leaves alone.
    EXPECT_EQ(Rows("SELECT anyid, testid FROM tBORING_GTST_ANY ORDER BY anyid"), (QStringList{"1|2", "2|3"}));
    EXPECT_EQ(list.Item(1)->Key() + list.Item(1)->Text(), QStringLiteral("docbrgtestinfo2新しい地点1"));
    EXPECT_EQ(tree.Node(QStringLiteral("dirbrgtest2"))->text(0), QStringLiteral("新しい地点1"));

    // No keeps everything.
    EXPECT_FALSE(mdlRuleBoringTest::DeleteItems(1, &tree, &list));
    // Only one Yes was queued and the first deletion took it, so the second one is declined.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tBORING_GTST"), QStringList{"3"});
}

TEST(PositionsTool, AddOrderDeleteAndListThroughTheTestDriver) {
    // A missing tool fails the test instead of skipping it, and GTEST_FAIL also leaves the
    // function.
    if (!SoilTaskEnv::ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const auto run = SoilTaskEnv::RunTool;
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    QString out;
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("create"), task}, &out), 0);
    const QString item = QStringLiteral("item");
    for (const char* expected : {"1", "2", "3"}) {
        EXPECT_EQ(run({item, QStringLiteral("add"), task, QStringLiteral("boring_gtst_sit")}, &out), 0);
        EXPECT_EQ(out, QString::fromLatin1(expected));
    }
    EXPECT_EQ(run({item, QStringLiteral("add"), task, QStringLiteral("dirbrgtstany3")}, &out), 0);
    // The key names the tests of position 3, so this adds a test, not a position; it is the first
    // in the task and gets id 1.
    EXPECT_EQ(out, QStringLiteral("1"));
    // The arguments list old positions in their new order: 3 becomes 1, 1 becomes 2 and 2 becomes
    // 3. The test added to position 3 is therefore listed under dirbrgtstany1 below.
    EXPECT_EQ(run({item, QStringLiteral("order"), task, QStringLiteral("boring_gtst_sit"), QStringLiteral("3"),
                   QStringLiteral("1"), QStringLiteral("2")},
                  &out),
              0);
    EXPECT_EQ(run({item, QStringLiteral("list"), task, QStringLiteral("dirbrgtstany1")}, &out), 0);
    // The key, tag and caption line first, the columns in display order.
    EXPECT_TRUE(out.startsWith(QStringLiteral("key\ttag\tNo\t"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\ndocbrgtstany1\t\t  1\t新しい試験1"))) << out.toStdString();
    // Without --yes the question's default is No.
    EXPECT_EQ(run({item, QStringLiteral("delete"), task, QStringLiteral("boring_gtst_sit"), QStringLiteral("1")}, &out),
              1);
    EXPECT_EQ(run({item, QStringLiteral("delete"), task, QStringLiteral("boring_gtst_sit"), QStringLiteral("1"),
                   QStringLiteral("--yes")},
                  &out),
              0);
    EXPECT_EQ(run({item, QStringLiteral("list"), task, QStringLiteral("boring_gtst_sit")}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("key\ttag\tNo\t地点名\t"))) << out.toStdString();
    // Two line breaks are the header and two rows, with none after the last row.
    EXPECT_EQ(out.count(QLatin1Char('\n')), 2) << out.toStdString();
    // After the reordering, position 1 was the one named 新しい地点3. Deleting it moves 新しい地点1 and
    // 新しい地点2 back to ids 1 and 2.
    EXPECT_TRUE(out.contains(QStringLiteral("\ndocbrgtestinfo1\t\t  1\t新しい地点1\t"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\ndocbrgtestinfo2\t\t  2\t新しい地点2\t"))) << out.toStdString();
}
