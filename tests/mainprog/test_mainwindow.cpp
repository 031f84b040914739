// The main window frame: placement, first activation, layout, the task commands and shutdown.
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/StatusBarPanels.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"
#include "main/services/TwipsUnits.h"
#include "main/mainwindow/UVertSplitter.h"
#include "platform/base/basScreen.h"
#include "main/startup/frmCreateNewD.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/frmTimer.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlRecent.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

using namespace DvD20;

using namespace MainProgTools;

// Feeds stored bounds and a screen size straight into the static ComputePlacement, so the
// arithmetic is checked without building a window or reading settings. All figures are twips.
TEST(MainWindowPlacement, StoredValuesAreBroughtOntoTheScreen) {
    struct Case {
        long left, top, width, height;
        long wantLeft, wantTop, wantWidth, wantHeight;
    };
    // Screen 19200 x 14400 twips.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 12000, 8010},                   // first start: nothing stored
        {100, 200, 30000, 9000, 100, 200, 12000, 9000},    // too wide
        {9000, 100, 12000, 8010, 7200, 100, 12000, 8010},  // right edge pulled back
        {100, 9000, 12000, 8010, 100, 6390, 12000, 8010},  // bottom edge pulled back
        {20000, -5, 12000, 8010, 0, 0, 12000, 8010},       // outside the screen
        {9000, 0, 19200, 8010, 9000, 0, 19200, 8010},      // as wide as the screen: never pulled back
    };
    // An overhang is taken off the position, not the size: 9000 + 12000 = 21000 passes 19200 by
    // 1800, so the left edge becomes 7200, and 9000 + 8010 = 17010 passes 14400 by 2610, so the
    // top becomes 6390. A width of 30000 falls back to the default 12000, not to the screen width.
    // A left of 20000 lies beyond the screen and sends both coordinates to 0.
    for (const Case& c : cases) {
        const frmMain::Placement p = frmMain::ComputePlacement(c.left, c.top, c.width, c.height, 19200, 14400);
        // The rows have no names, so a failure prints the stored value that went in beside the
        // wanted and actual results.
        EXPECT_EQ(p.Left, c.wantLeft) << c.left;
        EXPECT_EQ(p.Top, c.wantTop) << c.top;
        EXPECT_EQ(p.Width, c.wantWidth) << c.width;
        EXPECT_EQ(p.Height, c.wantHeight) << c.height;
    }
}

// The two windows run one after the other over the same settings. The second starts from the width
// and height the first one stored, with state, left and top overwritten in between.
TEST_F(MainProgTest, FirstStartIsMaximisedAndClosingMaximisedKeepsTheNormalBounds) {
    SaveSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), QStringLiteral("0"));
    {
        frmMain form;
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        // QueryUnload is called directly because no close event is sent here. The stored values
        // read below mean nothing if closing was refused, hence ASSERT.
        ASSERT_TRUE(form.QueryUnload());
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("Window"), QStringLiteral("State")), QStringLiteral("2"));
    const long width = ReadSetting(QStringLiteral("Window"), QStringLiteral("Width")).toLong();
    const long height = ReadSetting(QStringLiteral("Window"), QStringLiteral("Height")).toLong();
    // State 2 must not drag the maximised size into the store: the bounds kept are those the
    // window would return to. One pixel of tolerance covers the trip from twips to whole pixels
    // and back; at 15 twips per pixel, 12000 is 800 pixels and 8010 is 534.
    EXPECT_NEAR(width, 12000, TwipsUnits::PerPixelX());
    EXPECT_NEAR(height, 8010, TwipsUnits::PerPixelY());
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("RecentTask")), QStringLiteral("2"));

    // A normal window is stored with its own bounds and state 0.
    SaveSetting(QStringLiteral("Window"), QStringLiteral("State"), QStringLiteral("0"));
    SaveSetting(QStringLiteral("Window"), QStringLiteral("Left"), QStringLiteral("1500"));
    SaveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("750"));
    {
        frmMain form;
        EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
        ASSERT_TRUE(form.QueryUnload());
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("Window"), QStringLiteral("State")), QStringLiteral("0"));
    // At 15 twips per pixel, 1500 and 750 are exactly 100 and 50 pixels, so the tolerance of 15
    // allows a drift of one pixel.
    EXPECT_NEAR(ReadSetting(QStringLiteral("Window"), QStringLiteral("Left")).toLong(), 1500, 15);
    EXPECT_NEAR(ReadSetting(QStringLiteral("Window"), QStringLiteral("Top")).toLong(), 750, 15);
}

TEST_F(MainProgTest, OnlyTheFirstActivationOpensTheStartDialog) {
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("1"));
    frmMain form;
    int opened = 0;
    // The handler has to be in place before Form_Activate, because a modal dialog holds that call
    // until something closes it.
    WhenModalOpens([&opened](QWidget* modal) {
        ++opened;
        modal->close();
    });
    form.Form_Activate();
    EXPECT_EQ(opened, 1);
    form.Form_Activate();
    EXPECT_EQ(opened, 1);

    SaveSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), QStringLiteral("0"));
    // A new window has not used up its first activation, so the setting alone has to keep the
    // dialog away here.
    frmMain quiet;
    quiet.Form_Activate();  // would wait for the dialog if it opened one
    SUCCEED();
}

TEST_F(MainProgTest, OpeningAndClosingATaskSwitchesPanesAndWatch) {
    const QString folder = NewTask(QStringLiteral("open"), QStringLiteral("業務A"));
    frmMain form;
    EXPECT_TRUE(form.CloseCurrentTask());  // no task open: still True
    EXPECT_FALSE(form.DBWatchEnabled());

    // The task is opened with a trailing slash, yet GetTaskFolder below must give the folder
    // without one.
    form.OpenTaskFolder(folder + QStringLiteral("/"));
    EXPECT_TRUE(form.TaskShown());
    EXPECT_EQ(form.PaneSet(), 0);
    EXPECT_TRUE(form.DBWatchEnabled());
    EXPECT_EQ(mdlDBAccess::GetTaskFolder(), folder);

    // The test never shows the window, so the client area gets its size by hand and panes are
    // checked with isVisibleTo, which tells whether a widget would be visible if the client were.
    // SetPaneSet and then LayoutPanes must run before geometry is read.
    form.client->resize(900, 600);
    form.SetPaneSet(1);
    form.LayoutPanes();
    EXPECT_TRUE(form.lvwDocView->isVisibleTo(form.client));
    EXPECT_FALSE(form.vfaDetailView->isVisibleTo(form.client));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge that
    // should meet the status bar.
    EXPECT_NEAR(form.lvwDocView->geometry().bottom() + 1, form.sbrMain->y(), 1);

    // The pane set is a bit mask. Here 2 brings up the detail grid, and 4 makes it end above the
    // file pane instead of at the status bar.
    form.SetPaneSet(2 | 4);
    form.LayoutPanes();
    // FilePaneHeight is in twips, so the one-pixel separator is added in twips too and the sum is
    // converted once. The tolerance of 2 absorbs rounding.
    const double gap = form.FilePaneHeight + TwipsUnits::PerPixelY();
    EXPECT_NEAR(form.vfaDetailView->geometry().bottom() + 1, form.sbrMain->y() - TwipsUnits::ToPixelsY(gap), 2);

    // Narrower than the left pane: the right side gets no width.
    form.client->resize(200, 600);
    form.LayoutPanes();
    EXPECT_EQ(form.fraDocView->width(), 0);

    // Closing has to clear both sides: the window's own panes and watch, and the folder
    // mdlDBAccess holds outside the window.
    EXPECT_TRUE(form.CloseCurrentTask());
    EXPECT_FALSE(form.TaskShown());
    EXPECT_FALSE(form.DBWatchEnabled());
    EXPECT_FALSE(form.fraFolderView->isVisibleTo(form.client));
    EXPECT_TRUE(mdlDBAccess::GetTaskFolder().isEmpty());
}

TEST_F(MainProgTest, FailedOpenShowsTheMessageAndLeavesNoTask) {
    frmMain form;
    form.OpenTaskFolder(DvTest::TempDir() + QStringLiteral("/missing"));
    // Calling last() on an empty list is not allowed, so the test stops here if no message was
    // shown.
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_FALSE(form.TaskShown());
}

TEST_F(MainProgTest, StartDialogChoiceOpensTheTaskAndRecordsIt) {
    const QString folder = NewTask(QStringLiteral("listed"), QStringLiteral("業務B"));
    // What gets registered is the place that holds the task, not the task folder. With RecentTask
    // at 2 the dialog starts on that place's list with the task already selected, so pressing Open
    // is enough.
    mdlRecent::AddRecentFolder(DvTest::TempDir() + QStringLiteral("/tasks"));
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("2"));
    frmMain form;
    // The slot is looked up by name at run time. After a rename this still compiles, but the
    // dialog is left open.
    WhenModalOpens([](QWidget* modal) { QMetaObject::invokeMethod(modal, "scmdOpen_Click"); });
    form.ShowStartDialog();
    EXPECT_TRUE(form.TaskShown());
    EXPECT_EQ(mdlDBAccess::GetTaskFolder(), folder);
    ASSERT_FALSE(mdlRecent::GetRecentTasks().isEmpty());
    // The recent list keeps the folder with a trailing slash, while GetTaskFolder gives it
    // without; the two forms are not interchangeable in a comparison.
    EXPECT_EQ(mdlRecent::GetRecentTasks().first(), folder + QStringLiteral("/"));
    EXPECT_EQ(mdlRecent::GetRecentFolders().first(), DvTest::TempDir() + QStringLiteral("/tasks"));
    EXPECT_TRUE(form.centralWidget()->isEnabled());
}

TEST_F(MainProgTest, NewTaskCommandOpensAndRecordsTheCreatedTask) {
    const QString place = DvTest::TempDir() + QStringLiteral("/place");
    QDir().mkpath(place);
    frmMain form;
    WhenModalOpens([place](QWidget* modal) {
        auto* wizard = qobject_cast<frmCreateNewD*>(modal);
        // Some other modal window is closed at once, so that CreateNewTask returns and the checks
        // below fail instead of the test waiting.
        if (!wizard) {
            modal->close();
            return;
        }
        wizard->SetSaveTo(place);
        wizard->txtName->setText(QStringLiteral("newtask"));
        // The first Next leads from the name page to the second page, and the second Next finishes
        // the wizard with its preselected standards.
        wizard->cmdNext_Click();
        wizard->cmdNext_Click();
    });
    form.CreateNewTask();
    EXPECT_TRUE(form.TaskShown());
    EXPECT_EQ(mdlDBAccess::GetTaskFolder(), place + QStringLiteral("/newtask"));
    ASSERT_FALSE(mdlRecent::GetRecentTasks().isEmpty());
    EXPECT_EQ(mdlRecent::GetRecentTasks().first(), place + QStringLiteral("/newtask/"));
    EXPECT_EQ(mdlRecent::GetRecentFolders().first(), place);
}

TEST_F(MainProgTest, PaneButtonsFollowTheSelectedNodeAndGeologyEdition) {
    const QString folder = NewTask(QStringLiteral("buttons"), QStringLiteral("業務"));
    frmMain form;
    form.OpenTaskFolder(folder);
    ASSERT_TRUE(form.TaskShown());
    form.client->resize(900, 600);
    // Collects the indices of the visible buttons in ascending order. Asking relative to the
    // direct parent reads the button's own state, so it works although the window is not shown.
    auto shown = [&form] {
        QList<int> visible;
        for (int i = 0; i < 20; ++i)
            if (form.rbnFile[i]->isVisibleTo(form.rbnFile[i]->parentWidget()))
                visible << i;
        return visible;
    };
    const QList<int> common = {0, 1, 2, 3, 4, 5, 6};
    const QList<int> fileStrip = {15, 16, 17, 18, 19};

    TreeNode* node = form.tvwFolderView->Node(QStringLiteral("boring_list_result"));
    ASSERT_NE(node, nullptr);
    form.tvwFolderView->SetSelectedItem(node);

    struct Case {
        int paneSet;
        qint32 boring;
        QList<int> extra;  // shown besides the common buttons
    };
    // With the same node selected throughout, Boring 2 adds 7, 9 and 13, Boring 1 leaves just 13,
    // and pane set 1 drops that as well. The first row therefore wants 0 to 7, 9, 13 and 15 to 19.
    const Case cases[] = {
        {2 | 4, 2, {7, 9, 13}}, {2 | 4, 1, {13}}, {1, 2, {}},  // the node counts only while the detail grid is shown
    };
    for (const Case& c : cases) {
        // The record is read, changed in one field and written back, so the other standards stay
        // as the task has them. The buttons are compared after LayoutPanes has run with the new
        // values.
        AppliedStandards record = mdlDBAccess::GetAppliedStandards();
        record.Boring = c.boring;
        mdlDBAccess::SetAppliedStandards(record);
        form.SetPaneSet(c.paneSet);
        form.LayoutPanes();
        QList<int> want = common + c.extra + fileStrip;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown(), want) << c.paneSet << " " << c.boring;
    }

    // The geology data grid has its own set; the column-name button follows "core_t1s" nodes.
    TreeNode* core = form.tvwFolderView->AddNode(nullptr, 0, QStringLiteral("core_t1s_1"), QStringLiteral("y"));
    form.tvwFolderView->SetSelectedItem(core);
    form.SetPaneSet(8);
    form.LayoutPanes();
    EXPECT_EQ(shown(), (QList<int>{7, 8, 9, 10, 11, 12, 13, 14}));
    // Packed from the left without gaps.
    EXPECT_EQ(form.rbnFile[7]->x(), 2);
    // Button 7 is the first visible one here, so it takes the left margin of 2 even though 0 to 6
    // come before it in the array; hidden buttons must not reserve room.
    EXPECT_EQ(form.rbnFile[8]->x(), form.rbnFile[7]->x() + form.rbnFile[7]->width());
}
