// The result list's data rows: adding, deleting and reordering with their sub-table rows.
#include "main/items/mdlRuleBoringTestListAny.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace DvD20;

namespace {

using SoilTaskEnv::Rows;

}  // namespace

// Checks that the data rows in `tBORING_ST_INFO` keep gapless ids from 1 and that rows of the
// sub-tables, tied to them by `infoid`, are removed or renumbered along with them. Three rows are
// added, the middle one is deleted and the remaining two are exchanged, with database and list
// view compared after each change. The choice lists and the joining of seconds are checked at the
// end.
TEST(ResultRows, AddDeleteAndOrderKeepIdsDenseWithTheirSubRows) {
    ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::UseProgramFolder());
    QString task;
    ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::OpenNewTask(task));
    {
        // The list sits in an inner block, so it is destroyed before the task is closed.
        ListView list;
        mdlRuleBoringTestListAny::FillDocumentList(&list);
        EXPECT_EQ(mdlRuleBoringTestListAny::FolderNameList(), QStringLiteral("|"));
        for (qint32 expected : {1, 2, 3})
            EXPECT_EQ(mdlRuleBoringTestListAny::AddNewItem(nullptr, &list), expected);
        EXPECT_EQ(mdlRuleBoringTestListAny::GetItemCount(), 3);
        auto exec = [](const char* sql) {
            ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(QString::fromUtf8(sql))) << sql;
        };
        // The press row belongs to the data row to be deleted and must vanish. The CBR row belongs
        // to data row 3 and must follow it, first to id 2 and, after the exchange, to id 1.
        exec("INSERT INTO tBORING_ST_INFOPRESS (infoid, vno) VALUES (2, 1)");
        exec("INSERT INTO tBORING_ST_INFOCBR (infoid, vno) VALUES (3, 1)");
        exec("INSERT INTO tBORING_GTST (testid, TestType, posname, path, vno) VALUES (1, 1, 'A', 'BRG0001', 1)");

        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
        ASSERT_TRUE(mdlRuleBoringTestListAny::DeleteItems(2, nullptr, &list));
        EXPECT_EQ(MsgBox::Log().last().Prompt,
                  QStringLiteral("選択された地点 '新しい地点2' を削除してもよろしいですか?\r\n"));
        EXPECT_EQ(Rows("SELECT id, PosName, vno, flags1 FROM tBORING_ST_INFO ORDER BY id"),
                  (QStringList{"1|新しい地点1|1|0", "2|新しい地点3|2|0"}));
        EXPECT_EQ(Rows("SELECT infoid FROM tBORING_ST_INFOPRESS"), QStringList());
        EXPECT_EQ(Rows("SELECT infoid FROM tBORING_ST_INFOCBR"), QStringList{"2"});
        ASSERT_EQ(list.ItemCount(), 2);
        EXPECT_EQ(list.Item(2)->Key() + list.Item(2)->Text(), QStringLiteral("docbrglstany2新しい地点3"));

        // Element 0 is a filler, so that the elements from 1 on line up with the row ids.
        mdlRuleBoringTestListAny::ApplyItemOrder({0, 2, 1}, &list);
        EXPECT_EQ(Rows("SELECT id, PosName, vno FROM tBORING_ST_INFO ORDER BY id"),
                  (QStringList{"1|新しい地点3|1", "2|新しい地点1|2"}));
        EXPECT_EQ(Rows("SELECT infoid FROM tBORING_ST_INFOCBR"), QStringList{"1"});
        // The list row stays where it was and takes the new number in its key: the first row still
        // shows 新しい地点1, now under key 2.
        EXPECT_EQ(list.Item(1)->Key() + list.Item(1)->Text(), QStringLiteral("docbrglstany2新しい地点1"));

        mdlRuleBoringTestListAny::FillDocumentList(&list);
        // The leading separator gives an empty first choice; a list without names is therefore "|"
        // and not an empty string.
        EXPECT_EQ(mdlRuleBoringTestListAny::FolderNameList(), QStringLiteral("|BRG0001"));
        EXPECT_EQ(mdlRuleBoringTestListAny::LocationNameList(), QStringLiteral("|A"));
        EXPECT_EQ(mdlRuleBoringTestListAny::SampleNumberList(), QStringLiteral("|"));
        EXPECT_FALSE(mdlRuleBoringTestListAny::DeleteItems(1, nullptr, &list));  // No
    }
    EXPECT_EQ(mdlRuleBoringTestListAny::JoinSeconds(QStringLiteral("12"), QStringLiteral("3456")),
              QStringLiteral("12.3456"));
    // An empty whole part still gets the point, but two empty parts give an empty text rather than
    // a lone point.
    EXPECT_EQ(mdlRuleBoringTestListAny::JoinSeconds(QString(), QStringLiteral("5")), QStringLiteral(".5"));
    EXPECT_EQ(mdlRuleBoringTestListAny::JoinSeconds(QString(), QString()), QString());
    SoilTaskEnv::CloseTask();
}
