// The main window's geology data grid offscreen: its row and column commands, the column titles, the
// calendar and the block's save when the grid is left.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/ItemHost.h"
#include "main/items/frmSetColTitle.h"
#include "main/mainwindow/frmMain.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/PopupEditor.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QToolButton>

using namespace DvD20;

namespace {

// Keeps the first activation (and its start dialog) away from the shown window.
class NoActivation : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
};

// Answers the column-title dialog with fixed titles.
class TitleHost : public IItemHost {
public:
    QStringList titles;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        if (auto* d = qobject_cast<frmSetColTitle*>(dialog)) {
            listed = d->Titles();
            emit d->Click(titles);
        }
    }
    QStringList listed;
};

class DataGridWindowTest : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringName) VALUES (1, 'B-1')")));
        mdlDBAccess::CloseTask();
        form = std::make_unique<frmMain>();
        form->installEventFilter(new NoActivation(form.get()));
        form->show();
        form->OpenTaskFolder(task);
        ASSERT_TRUE(form->TaskShown());
    }
    void TearDown() override {
        ItemHost::SetHost(nullptr);
        form.reset();
        GeoTest::TearDown();
    }
    // Clicks a node and puts the focus into the data grid.
    FlexGrid* Open(const QString& key) {
        TreeNode* node = form->tvwFolderView->Node(key);
        EXPECT_NE(node, nullptr);
        form->tvwFolderView->SetSelectedItem(node);
        node->SetSelected(true);
        form->tvwFolderView_NodeClick(node);
        form->tmrTreeClick_Timer();
        EXPECT_EQ(form->PaneSet(), 8);
        DvTest::RunQueuedSteps({form->tmrTools, form->tmrTreeClick});
        form->vfaBRGDataDetailView->setFocus();
        EXPECT_TRUE(DvTest::WaitUntil([this] { return form->IsActiveControl(form->vfaBRGDataDetailView); },
                                      "the data grid to take the focus"));
        return form->vfaBRGDataDetailView;
    }
    // Marks column 1 of each data row with its row number, to follow rows through the commands.
    static void MarkRows(FlexGrid* g) {
        for (int r = 3; r < g->Rows(); ++r)
            g->SetTextMatrix(r, 1, QString::number(r));
    }
    static QStringList FirstColumn(FlexGrid* g) {
        QStringList out;
        for (int r = 3; r < g->Rows(); ++r)
            out << g->TextMatrix(r, 1);
        return out;
    }
    std::unique_ptr<frmMain> form;
};

}  // namespace

TEST_F(DataGridWindowTest, RowCommandsFollowTheSelectionAndHeaderRows) {
    FlexGrid* g = Open(QStringLiteral("core_b1"));
    MarkRows(g);
    // Rows 5 to 3 selected from the bottom: three rows go in front of row 3 and take the edit kinds.
    g->Select(5, 2, 3, 2);
    form->InsertGridRows();
    EXPECT_EQ(FirstColumn(g), (QStringList{"", "", "", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(g->CellData(3, 4), QStringLiteral("2"));
    EXPECT_EQ(g->RowHeight(4), 270);
    // Deleting rows 3 to 5 removes them after the question; Cancel removes nothing.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel, MsgBox::vbOK});
    g->Select(3, 2, 5, 2);
    form->DeleteGridRows();
    EXPECT_EQ(g->Rows(), 16);
    form->DeleteGridRows();
    EXPECT_EQ(FirstColumn(g), (QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(DvTest::ShownMessages().value(0), QStringLiteral("選択された行を削除してもよろしいですか?"));
    // In a header row: insertion appends, deletion asks nothing and removes nothing.
    g->Select(1, 2, 2, 2);
    form->InsertGridRows();
    EXPECT_EQ(FirstColumn(g).mid(8), (QStringList{"11", "12", "", ""}));
    EXPECT_EQ(g->CellData(14, 1), QStringLiteral("2"));
    const int shown = DvTest::ShownMessages().size();
    form->DeleteGridRows();
    EXPECT_EQ(g->Rows(), 15);
    EXPECT_EQ(DvTest::ShownMessages().size(), shown);
    // Adding takes as many rows as are selected.
    g->Select(4, 2, 6, 2);
    form->AddGridRows();
    EXPECT_EQ(g->Rows(), 18);
    EXPECT_EQ(g->CellData(17, 4), QStringLiteral("2"));
}

TEST_F(DataGridWindowTest, LeavingTheGridWritesTheBlockAndACommandWritesItFirst) {
    FlexGrid* g = Open(QStringLiteral("core_s11"));
    g->Select(3, 2);
    QApplication::clipboard()->setText(QStringLiteral("８５"));
    form->PasteCells();
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("85"));
    // Nothing is stored before the grid is left.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM tBORING_DATA_S1")).isEmpty());
    form->HandleToolClick(QStringLiteral("MOVE_LEFT"));
    form->tmrTools_Timer();
    EXPECT_EQ(Rows(QStringLiteral("SELECT vno, ExtRate FROM tBORING_DATA_S1 WHERE dataid = 1 AND vno = 1")),
              QStringList{"1|85"});

    g->Select(4, 1);
    g->SetTextMatrix(4, 1, QStringLiteral("2.50"));
    form->tvwFolderView->setFocus();
    const QString written = QStringLiteral("SELECT vno, bottomdepth FROM tBORING_DATA_S1 WHERE dataid = 1 AND vno = 2");
    DvTest::WaitUntil([&] { return Rows(written) == QStringList{"2|2.50"}; }, "leaving the grid to write the block");
    EXPECT_EQ(Rows(written), QStringList{"2|2.50"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tBORING_DATA_S1")), QStringList{"10"});
}

TEST_F(DataGridWindowTest, CalendarDateIsCheckedIntoTheCell) {
    FlexGrid* g = Open(QStringLiteral("core_p1"));
    g->Select(4, 1);
    form->vfaBRGDataDetailView_CellButtonClick(4, 1);
    auto* calendar = qobject_cast<MonthViewPopup*>(form->mCalender2.data());
    ASSERT_NE(calendar, nullptr);
    emit calendar->DateClick(QDate(2024, 5, 6));
    EXPECT_EQ(g->TextMatrix(4, 1), QStringLiteral("2024-05-06"));
    // Other cells open nothing.
    form->mCalender2_Hide();
    form->vfaBRGDataDetailView_CellButtonClick(4, 2);
    EXPECT_EQ(form->PopupTargetRow, -1);
}

TEST_F(DataGridWindowTest, ItemColumnsAreInsertedDeletedAndRenamedThenStored) {
    FlexGrid* g = Open(QStringLiteral("core_t1s1"));
    ASSERT_EQ(g->Cols(), 4);
    g->Select(3, 3);
    form->AddGridColumn();
    form->AddGridColumn();
    form->AddGridColumn();
    form->AddGridColumn();
    ASSERT_EQ(g->Cols(), 8);
    for (int c = 3; c < 8; ++c) {
        g->SetTextMatrix(1, c, QStringLiteral("n%1").arg(c));
        g->SetTextMatrix(3, c, QStringLiteral("v%1").arg(c));
    }
    // Columns 7 to 5 selected: deleting removes 5, 6 and 7.
    g->Select(3, 7, 3, 5);
    form->DeleteGridColumns();
    ASSERT_EQ(g->Cols(), 5);
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("n4"));
    // Two columns inserted in front of column 4; the old last column keeps its title.
    g->Select(3, 4, 3, 3);
    form->InsertGridColumns();
    ASSERT_EQ(g->Cols(), 7);
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("n3"));
    EXPECT_EQ(g->TextMatrix(3, 4), QString());
    EXPECT_EQ(g->TextMatrix(3, 6), QStringLiteral("v4"));
    EXPECT_EQ(g->ColData(5).toLongLong(), 12430);

    TitleHost host;
    host.titles = QStringList{"A", "B", "C", "D"};
    ItemHost::SetHost(&host);
    form->EditColumnTitles();
    EXPECT_EQ(host.listed.size(), 4);
    EXPECT_EQ(g->TextMatrix(1, 6), QStringLiteral("D"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("A"));
    // Another node is clicked: the block was saved with its new names.
    form->tvwFolderView->setFocus();
    const QString names =
        QStringLiteral("SELECT vno, komokuname FROM tBORING_DATA_T1S_NAME WHERE dataid = 1 ORDER BY vno");
    const QStringList renamed{"1|A", "2|B", "3|C", "4|D"};
    DvTest::WaitUntil([&] { return Rows(names) == renamed; }, "leaving the grid to write the new names");
    EXPECT_EQ(Rows(names), renamed);
}
