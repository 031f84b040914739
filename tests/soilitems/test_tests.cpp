// The tests of soil-test positions: adding, deleting and reordering with their child rows.
#include "main/items/mdlRuleBoringTestAny.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>

using namespace DvD20;

namespace {

// Sets up four soil tests over two positions, each with a comment, a photograph and a reference
// row, and checks that these child rows follow when tests are deleted or reordered. Test ids run
// over all positions together, whereas `vno` counts within one position, so a change at one
// position can renumber tests at another. `Children` reads the three child tables into one list
// that is compared as a whole, and `Keys` does the same for the list view.
class SoilTestsTest : public SoilTaskTest {
protected:
    void SetUp() override {
        // The base fixture opens the task; without this check a failure there would not stop the
        // inserts below.
        ASSERT_NO_FATAL_FAILURE(SoilTaskTest::SetUp());
        // Tests 1, 2 at position 1; 3, 4 at position 2; each with a comment, a photograph and a reference.
        for (int id = 1; id <= 4; ++id) {
            // Ids 1 and 2 go to position 1 as `vno` 1 and 2; ids 3 and 4 go to position 2, again
            // as 1 and 2.
            Exec("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, vno) VALUES (?, ?, ?, ?)",
                 {id, id <= 2 ? 1 : 2, QStringLiteral("T%1").arg(id), id <= 2 ? id : id - 2});
            Exec("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments, vno) VALUES (?, ?, 1)",
                 {id, QStringLiteral("c%1").arg(id)});
            // Photograph ids are 10 to 40, distinct from the test ids 1 to 4, so mixing up `id`
            // and `anyid` would show in the results.
            Exec("INSERT INTO tBORING_GTST_ANYPIC (id, anyid, FileName, vno) VALUES (?, ?, ?, 1)",
                 {id * 10, id, QStringLiteral("p%1.jpg").arg(id)});
            Exec("INSERT INTO tBORING_GTST_ANYORGREF (anyid, FileName, Path) VALUES (?, ?, ?)",
                 {id, QStringLiteral("r%1.jpg").arg(id), QStringLiteral("R%1").arg(id)});
        }
        // Setting up must leave no message or error behind, as the tests read the last log entry.
        MsgBox::ClearLog();
        Err::Clear();
    }
    QStringList Children() {
        return Rows("SELECT anyid, Comments FROM tBORING_GTST_ANYCOMMENTS ORDER BY anyid") +
               Rows("SELECT anyid, FileName FROM tBORING_GTST_ANYPIC ORDER BY anyid") +
               Rows("SELECT anyid, FileName FROM tBORING_GTST_ANYORGREF ORDER BY anyid");
    }
};

// List items are counted from 1, and the result keeps the order in which they are shown.
QStringList Keys(const ListView& list) {
    QStringList keys;
    for (int i = 1; i <= list.ItemCount(); ++i)
        keys << list.Item(i)->Key() + QLatin1Char('=') + list.Item(i)->Text();
    return keys;
}

}  // namespace

TEST_F(SoilTestsTest, ANewTestCountsItsIdOverAllPositions) {
    // Position 3 now holds the highest id, 5. The next id must be 6 although position 1 has just
    // two tests.
    Exec("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, vno) VALUES (5, 3, 'x', 1)");
    ListView list;
    mdlRuleBoringTestAny::FillDocumentList(1, &list);
    EXPECT_EQ(mdlRuleBoringTestAny::AddNewItem(1, nullptr, &list), 6);
    // The default name carries the id, 6, while `vno` is the place within position 1, 3.
    EXPECT_EQ(Rows("SELECT testid, TestName, vno FROM tBORING_GTST_ANY WHERE anyid=6"),
              QStringList{QStringLiteral("1|新しい試験6|3")});
    EXPECT_EQ(mdlRuleBoringTestAny::GetItemCount(1), 3);
    EXPECT_EQ(mdlRuleBoringTestAny::GetItemCount(9), 0);
    ASSERT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(list.SelectedItem()->Key(), QStringLiteral("docbrgtstany6"));
    // Column 6 is displayed first, though its index does not change.
    EXPECT_EQ(list.Column(6)->Position(), 1);
    // The number is padded with spaces to three places.
    EXPECT_EQ(list.Item(3)->SubItem(5), QStringLiteral("  3"));
}

TEST_F(SoilTestsTest, DeletingATestClosesTheGapAndItsChildRowsFollow) {
    // Test 3 takes over id 2 once test 2 is gone. Its picture p3.jpg must survive, so the file to
    // remove has to be chosen by the id as it was before the renumbering.
    const QString pic = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/TESTPIC/p2.jpg"), "p");
    const QString kept = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/TESTPIC/p3.jpg"), "p");
    ListView list;
    // The list shows position 2 although the deleted test 2 belongs to position 1. Its rows
    // remain, but their keys must drop from 3 and 4 to 2 and 3.
    mdlRuleBoringTestAny::FillDocumentList(2, &list);
    // No keeps everything.
    EXPECT_FALSE(mdlRuleBoringTestAny::DeleteItems(2, nullptr, &list));
    EXPECT_EQ(MsgBox::Log().last().Prompt,
              QStringLiteral("選択された試験情報 'T2' を削除してもよろしいですか?\r\n\r\n"
                             "(この試験情報に関連付けられたファイル 'p2.jpg' はごみ箱へ移動します。)"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoringTestAny::DeleteItems(2, nullptr, &list));
    EXPECT_FALSE(QFileInfo::exists(pic));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(Rows("SELECT anyid, testid, TestName, vno FROM tBORING_GTST_ANY ORDER BY anyid"),
              (QStringList{"1|1|T1|1", "2|2|T3|1", "3|2|T4|2"}));
    EXPECT_EQ(Children(), (QStringList{"1|c1", "2|c3", "3|c4", "1|p1.jpg", "2|p3.jpg", "3|p4.jpg", "1|r1.jpg",
                                       "2|r3.jpg", "3|r4.jpg"}));
    // Photograph ids keep their gaps.
    EXPECT_EQ(Rows("SELECT id FROM tBORING_GTST_ANYPIC ORDER BY id"), (QStringList{"10", "30", "40"}));
    EXPECT_EQ(Keys(list), (QStringList{"docbrgtstany2=T3", "docbrgtstany3=T4"}));
}

TEST_F(SoilTestsTest, ReorderingExchangesIdsAndChildRows) {
    // Photograph ids far above the test ids do not meet the temporary range.
    Exec("UPDATE tBORING_GTST_ANYPIC SET id = id + 20000");
    ListView list;
    mdlRuleBoringTestAny::FillDocumentList(1, &list);
    // Element n belongs to test id n, with element 0 unused. Tests 1 and 2 change places; the
    // zeros for 3 and 4, which belong to the other position, leave those tests as they are.
    mdlRuleBoringTestAny::ApplyItemOrder({0, 2, 1, 0, 0}, &list);
    EXPECT_EQ(Rows("SELECT anyid, TestName, vno, flags1 FROM tBORING_GTST_ANY ORDER BY anyid"),
              (QStringList{"1|T2|1|0", "2|T1|2|0", "3|T3|1|0", "4|T4|2|0"}));
    EXPECT_EQ(Children(), (QStringList{"1|c2", "2|c1", "3|c3", "4|c4", "1|p2.jpg", "2|p1.jpg", "3|p3.jpg", "4|p4.jpg",
                                       "1|r2.jpg", "2|r1.jpg", "3|r3.jpg", "4|r4.jpg"}));
    EXPECT_EQ(Keys(list), (QStringList{"docbrgtstany2=T1", "docbrgtstany1=T2"}));
}

TEST(SoilTestsGrid, CodePickerRowsAreTheFourCodeRowsAlone) {
    FlexGrid grid;
    grid.SetRows(16);
    grid.SetCols(3);
    grid.SetFixedCols(2);
    grid.SetFixedRows(0);
    for (int row = 0; row < 16; ++row) {
        grid.SetRow(row);
        EXPECT_EQ(mdlRuleBoringTestAny::IsCodePickerRow(&grid), row >= 4 && row <= 7) << row;
    }
    grid.SetRow(5);
    // Rows 5 to 7 are all code rows, yet a selection spanning several rows does not count as a
    // picker row.
    grid.SetRowSel(7);
    EXPECT_FALSE(mdlRuleBoringTestAny::IsCodePickerRow(&grid));
    EXPECT_FALSE(mdlRuleBoringTestAny::IsCodePickerRow(nullptr));
}
