// Specimen photographs of a test: registering, deleting and reordering.
#include "main/items/mdlRuleBoringTestAnyPic.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace DvD20;

namespace {

// Checks that three things stay in step for the photographs of a test: the rows of
// tBORING_GTST_ANYPIC, the files in the photograph folder and the list on screen. The id counts
// the photographs of all tests together without gaps, while vno counts within one test, named by
// anyid. Deleting and reordering rewrite both numbers, so each step works with the ids the step
// before left behind. A second test goes through the same operations with dvtool.
class PhotosTest : public SoilTaskTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function. Without this wrapper
        // the lines below would run on without a prepared task.
        ASSERT_NO_FATAL_FAILURE(SoilTaskTest::SetUp());
        folder = mdlDBAccess::GetBoringTestPicFolder();
        list.SetSmallIcons(ImageList::CreateFileTypeList(&list));
        // The message log and the error object are static and shared between tests, so earlier
        // entries are cleared.
        MsgBox::ClearLog();
        Err::Clear();
    }
    // Gives each row as key=name/number. The number column is padded with spaces, hence the
    // trimming.
    QStringList Keys() {
        QStringList keys;
        for (ListItem* item : list.Items())
            keys << item->Key() + QLatin1Char('=') + item->Text() + QLatin1Char('/') + item->SubItem(1).trimmed();
        return keys;
    }
    // Returns how many files were registered, which can be fewer than were passed.
    qint32 Register(qint32 anyid, const QStringList& paths) {
        CString files;
        for (const QString& p : paths)
            files.Add(p);
        return mdlRuleBoringTestAnyPic::RegisterItemFile(anyid, files, &list);
    }
    QString folder;
    ListView list;
};

}  // namespace

TEST_F(PhotosTest, RegisteringDeletingAndReordering) {
    const QString p = DvTest::WriteFile(QStringLiteral("src/P.JPG"), "p");
    const QString q = DvTest::WriteFile(QStringLiteral("src/Q.JPG"), "q");
    // Photographs 1 (test 1), 2, 3 (test 2), 4 (test 1), 5 (test 2).
    EXPECT_EQ(Register(1, {p}), 1);
    // The missing file in the middle is passed over and uses up no number: P gets id 2 and Q gets
    // id 3.
    EXPECT_EQ(Register(2, {p, DvTest::TempDir() + "/src/none.JPG", q}), 2);
    EXPECT_EQ(Register(1, {q}), 1);
    EXPECT_EQ(Register(2, {p}), 1);
    // Both tests share one folder, so a name already in use gets a suffix: the second P.JPG
    // becomes P-1.JPG, the third P-2.JPG. The vno runs separately, 1 to 2 for test 1 and 1 to 3
    // for test 2.
    EXPECT_EQ(Rows("SELECT id, anyid, FileName, vno FROM tBORING_GTST_ANYPIC ORDER BY id"),
              (QStringList{"1|1|P.JPG|1", "2|2|P-1.JPG|1", "3|2|Q.JPG|2", "4|1|Q-1.JPG|2", "5|2|P-2.JPG|3"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 5);
    EXPECT_EQ(mdlRuleBoringTestAnyPic::GetItemCount(2), 3);
    // The sum is 1 + 0: an empty file list registers nothing, even without a list view.
    EXPECT_EQ(Register(2, {p}) + mdlRuleBoringTestAnyPic::RegisterItemFile(2, CString(), nullptr), 1);
    // Takes the extra photograph 6 away again by hand, row and file, so that the deletion below
    // starts from the five above.
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(QStringLiteral("DELETE FROM tBORING_GTST_ANYPIC WHERE id=6")));
    QFile::remove(folder + "/P-3.JPG");

    // Deleting photograph 2: 3, 4, 5 become 2, 3, 4; only test 2's vno change.
    mdlRuleBoringTestAnyPic::FillFileList(2, &list);
    // The test selects no row itself; the prompt shows that the refill left the first one,
    // P-1.JPG, selected.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoringTestAnyPic::DeleteItems(2, &list));
    EXPECT_EQ(MsgBox::Log().last().Prompt,
              QStringLiteral("選択されたファイル 'P-1.JPG' を削除してもよろしいですか?\r\n\r\n"
                             "(削除したファイルはごみ箱へ移動します。)"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/P-1.JPG"));
    // Q-1.JPG of test 1 moves from id 4 to 3 but keeps vno 2. In test 2, Q.JPG goes from vno 2 to
    // 1 and P-2.JPG from 3 to 2.
    EXPECT_EQ(Rows("SELECT id, anyid, FileName, vno FROM tBORING_GTST_ANYPIC ORDER BY id"),
              (QStringList{"1|1|P.JPG|1", "2|2|Q.JPG|1", "3|1|Q-1.JPG|2", "4|2|P-2.JPG|2"}));
    // The keys contain the ids, so the list has to follow the renumbering or its rows would point
    // to other photographs.
    EXPECT_EQ(Keys(), (QStringList{"filetestpic2=Q.JPG/1", "filetestpic4=P-2.JPG/2"}));

    // Test 1's photographs 1, 3 shown as 3, 1: they exchange ids, vno follows the new ids.
    mdlRuleBoringTestAnyPic::FillFileList(1, &list);
    // The order is indexed by photograph id: entry 1 holds 3 and entry 3 holds 1. Entry 2 is 0,
    // because photograph 2 belongs to test 2 and keeps its id.
    mdlRuleBoringTestAnyPic::ApplyItemOrder(1, {0, 3, 0, 1}, &list);
    EXPECT_EQ(Rows("SELECT id, anyid, FileName, vno, flags1 FROM tBORING_GTST_ANYPIC ORDER BY id"),
              (QStringList{"1|1|Q-1.JPG|1|0", "2|2|Q.JPG|1|0", "3|1|P.JPG|2|0", "4|2|P-2.JPG|2|0"}));
    // The rows keep their places in the list; their keys and numbers change.
    EXPECT_EQ(Keys(), (QStringList{"filetestpic3=P.JPG/2", "filetestpic1=Q-1.JPG/1"}));

    // No keeps the photograph.
    EXPECT_FALSE(mdlRuleBoringTestAnyPic::DeleteItems(1, &list));
    EXPECT_EQ(mdlRuleBoringTestAnyPic::GetItemCount(1), 2);
}

TEST(PhotosTool, FileOrderDeleteAndListThroughTheTestDriver) {
    // Without the tool this test fails instead of being skipped.
    if (!SoilTaskEnv::ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const auto run = SoilTaskEnv::RunTool;
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    QString out;
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("create"), task}, &out), 0);
    const QString p = DvTest::WriteFile(QStringLiteral("src/P.JPG"), "p");
    // Same file name from another folder, so the second copy has to be stored as P-1.JPG.
    const QString p2 = DvTest::WriteFile(QStringLiteral("src/sub/P.JPG"), "p2");
    const QString item = QStringLiteral("item"), kind = QStringLiteral("testpic");
    EXPECT_EQ(run({item, QStringLiteral("file"), task, kind, QStringLiteral("1"), p, p2}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("BORING/TEST/TESTPIC/P.JPG\nBORING/TEST/TESTPIC/P-1.JPG"));
    EXPECT_EQ(run({item, QStringLiteral("file"), task, kind, QStringLiteral("1"), task + "/none.JPG"}, &out), 1);
    // Exchanges the two: P-1.JPG is now photograph 1 and P.JPG photograph 2, which gets the text
    // next.
    EXPECT_EQ(
        run({item, QStringLiteral("order"), task, kind, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")},
            &out),
        0);
    EXPECT_EQ(run({item, QStringLiteral("fileinfo"), task, kind, QStringLiteral("2"), QStringLiteral("全景")}, &out),
              0);
    EXPECT_EQ(out, QStringLiteral("2"));
    // The same text once more changes nothing, which the tool reports with exit code 1.
    EXPECT_EQ(run({item, QStringLiteral("fileinfo"), task, kind, QStringLiteral("2"), QStringLiteral("全景")}, &out),
              1);
    // Removes P-1.JPG. P.JPG moves up from 2 to 1 and takes its text along, as the list below
    // shows.
    EXPECT_EQ(run({item, QStringLiteral("delete"), task, kind, QStringLiteral("1"), QStringLiteral("--yes")}, &out), 0);
    EXPECT_EQ(run({item, QStringLiteral("list"), task, kind, QStringLiteral("1")}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("key\ttag\tNo\t"))) << out.toStdString();
    // Section 1 onwards drops the heading line. The file of one byte is listed as 1 KB.
    EXPECT_TRUE(out.section(QLatin1Char('\n'), 1)
                    .startsWith(QStringLiteral("filetestpic1\tBORING/TEST/TESTPIC/P.JPG\t  1\tP.JPG\t1 KB\t")))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("\t全景"))) << out.toStdString();
}
