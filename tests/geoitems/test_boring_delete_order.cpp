// Borings: a deletion among twelve renumbers every table of the borings behind it and trashes the log
// files only after the commit; a reorder moves only the borings whose number changes.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/Document.h"
#include "main/items/mdlRuleBoring.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

class BoringTest : public GeoTest {
protected:
    // n borings B1..Bn with one marked row (vno 100 + number) in every table that hangs on a boring.
    void AddBorings(int n) {
        // One transaction: the fixture is written once, not row by row.
        ASSERT_TRUE(mdlDBAccess::BeginTransaction());
        for (int k = 1; k <= n; ++k) {
            ASSERT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, QStringLiteral("B%1").arg(k)), k);
            ASSERT_TRUE(Exec("INSERT INTO tBORING_BRGCOMMENTS (Boringid, Comments, vno, flags1) VALUES (?, ?, 1, 0)",
                             {k, QStringLiteral("c%1").arg(k)}));
            for (qint32 t = tnBORING_DATA_B; t <= tnBORING_DATA_V2_NAME; ++t)
                ASSERT_TRUE(
                    Exec("INSERT INTO " + mdlDBAccess::GetTaskTableName(t) + " (dataid, vno, flags1) VALUES (?, ?, 0)",
                         {k, 100 + k}))
                    << t;
            ASSERT_TRUE(
                Exec("INSERT INTO tBORING_PIC (boringpicid, boringNo, vno, flags1) VALUES (?, ?, 1, 0)", {k, k}));
        }
        ASSERT_TRUE(mdlDBAccess::CommitTransaction());
    }
    // The marked rows of a table as "dataid|vno".
    QStringList Marked(qint32 table) {
        return Rows("SELECT dataid, vno FROM " + mdlDBAccess::GetTaskTableName(table) +
                    " WHERE vno >= 100 ORDER BY dataid");
    }
    // The tree the main window builds under "boring_data".
    void BuildTree(TreeView& tree) {
        tree.AddNode(nullptr, TreeView::tvwLast, "boring_data", "ボーリング柱状図");
        const Documents borings = mdlRuleBoring::GetTreeDocuments();
        for (int i = 1; i <= borings.Count(); ++i) {
            const Document* d = borings.Item(i);
            const QString n = QString::number(d->ID());
            tree.AddNode("boring_data", TreeView::tvwChild, d->Key(), d->Text());
            tree.AddNode(d->Key(), TreeView::tvwChild, "brginfo" + n, "標題情報 <A>");
            tree.AddNode(d->Key(), TreeView::tvwChild, "coreinfo" + n, "コア情報");
            tree.AddNode(d->Key(), TreeView::tvwChild, "corepic" + n, "コア写真");
            mdlRuleBoring::AddBoringTreeNodes(d->ID(), &tree);
        }
        tree.AddNode("boring_data", TreeView::tvwChild, "boring_data_comment", "コメント");
    }
    QString Log(const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("log");
        return f.fileName();
    }
};

}  // namespace

TEST_F(BoringTest, DeletingOneOfTwelveRenumbersEveryTableAndTrashesAfterTheCommit) {
    AddBorings(12);
    const QString log = Log(mdlDBAccess::GetBoringLogFolder(), "L2.PDF");
    const QString simple = Log(mdlDBAccess::GetBoringDraFolder(), "S2.PDF");
    ASSERT_TRUE(Exec("UPDATE tBORING SET PillarFile='L2.PDF', PillarSFile='S2.PDF' WHERE boringid=2"));
    TreeView tree;
    BuildTree(tree);
    ListView list;
    mdlRuleBoring::FillDocumentList(&list);

    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_FALSE(mdlRuleBoring::DeleteItems(2, &tree, &list));
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(mdlRuleBoring::GetItemCount(), 12);

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoring::DeleteItems(2, &tree, &list));
    EXPECT_EQ(DvTest::ShownMessages().last(),
              "選択されたボーリングデータ 'B2' "
              "を削除してもよろしいですか?\r\n\r\n(このボーリングデータに関連付けられた 2 個のファイルは"
              "ごみ箱へ移動します。)");
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_FALSE(QFile::exists(simple));

    QStringList borings, marked, comments, pictures, titles;
    for (int k = 1; k <= 11; ++k) {
        const int old = k == 1 ? 1 : k + 1;
        borings << QStringLiteral("%1|%1|B%2|BED%3.XML|%1|0").arg(k).arg(old).arg(k, 4, 10, QLatin1Char('0'));
        marked << QStringLiteral("%1|%2").arg(k).arg(100 + old);
        comments << QStringLiteral("%1|c%2").arg(k).arg(old);
        pictures << QStringLiteral("%1|%2").arg(old).arg(k);
        titles << QStringLiteral("%1|%1|B%2").arg(k).arg(old);
    }
    EXPECT_EQ(Rows("SELECT boringid, boringNo, Boringname, boringFile, vno, flags1 FROM tBORING ORDER BY boringid"),
              borings);
    EXPECT_EQ(Rows("SELECT Boringid, Comments FROM tBORING_BRGCOMMENTS ORDER BY Boringid"), comments);
    EXPECT_EQ(Rows("SELECT dataid, boringNo, Boringname FROM tBORING_DATA_A ORDER BY dataid"), titles);
    for (qint32 t = tnBORING_DATA_B; t <= tnBORING_DATA_V2_NAME; ++t)
        EXPECT_EQ(Marked(t), marked) << t;
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tBORING_DATA_V2_NAME WHERE vno < 100"), QStringList{"22"});
    EXPECT_EQ(Rows("SELECT boringpicid, boringNo FROM tBORING_PIC ORDER BY boringNo"), pictures);

    // The tree and the list follow: keys renamed, captions kept.
    EXPECT_EQ(tree.Node("dirboring12"), nullptr);
    ASSERT_NE(tree.Node("dirboring11"), nullptr);
    EXPECT_EQ(tree.Node("dirboring11")->Text(), "B12");
    EXPECT_EQ(tree.Node("core_z11")->Parent()->Key(), "coreinfo11");
    EXPECT_EQ(tree.Node("dirboring2")->Text(), "B3");
    EXPECT_EQ(list.ItemCount(), 11);
    EXPECT_EQ(list.Item("docboring2")->Text(), "B3");
    EXPECT_EQ(list.Item("docboring11")->SubItem(QStringLiteral("boringNo")), "11");
    EXPECT_EQ(list.Item("docboring12"), nullptr);

    // The last boring: nothing is renumbered; a boring without files gets the question alone.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoring::DeleteItems(11, &tree, &list));
    EXPECT_EQ(DvTest::ShownMessages().last(), "選択されたボーリングデータ 'B12' を削除してもよろしいですか?\r\n");
    EXPECT_EQ(mdlRuleBoring::GetItemCount(), 10);
    EXPECT_EQ(tree.Node("dirboring11"), nullptr);
    EXPECT_FALSE(mdlRuleBoring::DeleteItems(11, nullptr, nullptr));
}

TEST_F(BoringTest, DeletionKeepsNumbersBeyondTheRenumberedBoringsAndNamesOneFile) {
    AddBorings(3);
    // Rows an import left or a number typed by the user: they keep their number.
    ASSERT_TRUE(Exec("INSERT INTO tBORING_PIC (boringpicid, boringNo, vno, flags1) VALUES (50, 50, 1, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO tBORING_DATA_C (dataid, vno, flags1) VALUES (40, 140, 0)"));
    Log(mdlDBAccess::GetBoringLogFolder(), "L1.PDF");
    ASSERT_TRUE(Exec("UPDATE tBORING SET PillarFile='L1.PDF', PillarSFile='../x' WHERE boringid=1"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoring::DeleteItems(1, nullptr, nullptr));
    EXPECT_TRUE(DvTest::ShownMessages().last().endsWith(
        "(このボーリングデータに関連付けられたファイル 'L1.PDF' はごみ箱へ移動します。)"));
    EXPECT_EQ(Rows("SELECT boringNo FROM tBORING_PIC ORDER BY boringNo"), (QStringList{"1", "2", "50"}));
    EXPECT_EQ(Marked(tnBORING_DATA_C), (QStringList{"1|102", "2|103", "40|140"}));
}

// A title no boring owns (an older import kept such, with its core rows) stands in the way of neither
// a new boring, whose key passes above it, nor the renumbering after a deletion, which passes over its
// key; it keeps its key and rows. (Before, the new boring's title took the stray title's key and the
// addition failed; a deletion whose renumbering met the key failed whole.)
TEST_F(BoringTest, ATitleOfNoBoringBlocksNeitherAnAdditionNorADeletion) {
    AddBorings(2);
    ASSERT_TRUE(Exec("INSERT INTO tBORING_DATA_A (dataid, boringNo, Boringname, vno) VALUES (3, '1', 'stray', 3)"));
    ASSERT_TRUE(Exec("INSERT INTO tBORING_DATA_C (dataid, vno, flags1) VALUES (3, 150, 0)"));
    EXPECT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, QStringLiteral("B4")), 4);
    EXPECT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, QStringLiteral("B5")), 5);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoring::DeleteItems(1, nullptr, nullptr));
    EXPECT_EQ(Rows("SELECT boringid, boringNo, BoringFile, Boringname FROM tBORING ORDER BY boringid"),
              (QStringList{"1|1|BED0001.XML|B2", "2|2|BED0002.XML|B4", "4|4|BED0004.XML|B5"}));
    EXPECT_EQ(Rows("SELECT dataid, Boringname FROM tBORING_DATA_A ORDER BY dataid"),
              (QStringList{"1|B2", "2|B4", "3|stray", "4|B5"}));
    EXPECT_EQ(Marked(tnBORING_DATA_C), (QStringList{"1|102", "3|150"}));
}

TEST_F(BoringTest, AFailedDeletionRollsBackAndTrashesNothing) {
    AddBorings(3);
    const QString log = Log(mdlDBAccess::GetBoringLogFolder(), "L1.PDF");
    ASSERT_TRUE(Exec("UPDATE tBORING SET PillarFile='L1.PDF' WHERE boringid=1"));
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE UPDATE ON tBORING_PIC BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_FALSE(mdlRuleBoring::DeleteItems(1, nullptr, nullptr));
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(Rows("SELECT boringid, Boringname FROM tBORING ORDER BY boringid"),
              (QStringList{"1|B1", "2|B2", "3|B3"}));
    EXPECT_EQ(Marked(tnBORING_DATA_Z), (QStringList{"1|101", "2|102", "3|103"}));
}

TEST_F(BoringTest, ReorderMovesOnlyTheBoringsWhoseNumberChanges) {
    AddBorings(4);
    TreeView tree;
    BuildTree(tree);
    ListView list;
    mdlRuleBoring::FillDocumentList(&list);
    // The list shows 1, 4, 3, 2: borings 2 and 4 swap, 1 and 3 keep their numbers.
    QVector<qint32> order{0, 1, 4, 3, 2};
    mdlRuleBoring::ApplyItemOrder(order, &list, &tree);
    EXPECT_EQ(order, (QVector<qint32>{0, 0, 4, 0, 2}));
    EXPECT_EQ(
        Rows("SELECT boringid, boringNo, Boringname, boringFile, vno FROM tBORING ORDER BY boringid"),
        (QStringList{"1|1|B1|BED0001.XML|1", "2|2|B4|BED0002.XML|2", "3|3|B3|BED0003.XML|3", "4|4|B2|BED0004.XML|4"}));
    const QStringList marked{"1|101", "2|104", "3|103", "4|102"};
    for (qint32 t = tnBORING_DATA_B; t <= tnBORING_DATA_V2_NAME; ++t)
        EXPECT_EQ(Marked(t), marked) << t;
    EXPECT_EQ(Rows("SELECT dataid, boringNo, Boringname FROM tBORING_DATA_A ORDER BY dataid"),
              (QStringList{"1|1|B1", "2|2|B4", "3|3|B3", "4|4|B2"}));
    EXPECT_EQ(Rows("SELECT Boringid, Comments FROM tBORING_BRGCOMMENTS ORDER BY Boringid"),
              (QStringList{"1|c1", "2|c4", "3|c3", "4|c2"}));
    EXPECT_EQ(Rows("SELECT boringpicid FROM tBORING_PIC ORDER BY boringNo"), (QStringList{"1", "4", "3", "2"}));
    int marks = 0;
    for (const char* table : {"tBORING", "tBORING_BRGCOMMENTS", "tBORING_DATA_A", "tBORING_PIC",
                              "tBORING_DATA_T1S_NAME", "tBORING_DATA_V2_NAME", "tBORING_DATA_Z"})
        marks += Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE flags1<>0").arg(table)).value(0).toInt();
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(tree.Node("dirboring2")->Text(), "B4");  // captions stay, keys move
    EXPECT_EQ(tree.Node("dirboring4")->Text(), "B2");
    EXPECT_EQ(tree.Node("core_v24")->Parent()->Key(), "coreinfo4");
    EXPECT_EQ(list.Item("docboring2")->Text(), "B4");
    EXPECT_EQ(list.Item("docboring2")->SubItem(QStringLiteral("boringNo")), "2");
    EXPECT_EQ(list.Item("docboring1")->SubItem(QStringLiteral("boringNo")), "   1");  // untouched row keeps its padding
}

TEST_F(BoringTest, ReorderTemporaryNumbersStayClearOfANumberBeyondTheCount) {
    AddBorings(3);
    // A number typed by the user, where a reorder counting only the borings would park boring 2.
    ASSERT_TRUE(Exec("UPDATE tBORING SET boringid=10002 WHERE boringid=3"));
    ASSERT_TRUE(Exec("UPDATE tBORING_DATA_C SET dataid=10002 WHERE dataid=3"));
    QVector<qint32> order{0, 2, 1};
    mdlRuleBoring::ApplyItemOrder(order, nullptr, nullptr);
    EXPECT_EQ(Rows("SELECT boringid, Boringname FROM tBORING ORDER BY boringid"),
              (QStringList{"1|B2", "2|B1", "10002|B3"}));
    EXPECT_EQ(Marked(tnBORING_DATA_C), (QStringList{"1|102", "2|101", "10002|103"}));
}
