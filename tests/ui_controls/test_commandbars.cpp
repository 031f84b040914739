// Menus, bars and pop-ups keyed by tool ID.
#include "platform/ui/CommandBars.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs a CommandBars on a real main window: tools are registered by ID, menus and bars are filled
// from lists of those IDs, and the tests check the Qt actions, widgets and signals that result.
// Each test builds its own Fixture, so no tool state and no click passes from one test to the
// next. IDs reported by ToolClick gather in clicks in the order they arrive. Some lists hold
// separators and IDs that no tool has, so the tests run on bars built from partly unknown input.
struct Fixture {
    QMainWindow window;
    // Declared after window because members are built in this order and destroyed in reverse: bars
    // is given a window that already exists and is gone before that window is.
    CommandBars bars{&window};
    QStringList clicks;
    Fixture() {
        // The lambda keeps this, so a Fixture has to stay at the address where it was built; the
        // tests use it as a local.
        QObject::connect(&bars, &CommandBars::ToolClick, [this](const QString& id) { clicks << id; });
        bars.AddTool("MENU_EDIT", QStringLiteral("編集(&E)"), CommandTool::Menu);
        bars.AddTool("POPUP_GRID", "POPUP_GRID", CommandTool::Menu);
        // Has a button text besides its caption, so the tests can tell the menu's wording from the
        // bar's.
        bars.AddTool("FILE_NEW", QStringLiteral("新規作成(&N)..."))->SetButtonText(QStringLiteral("新規作成ボタン"));
        bars.AddTool("EDIT_COPY", QStringLiteral("コピー(&C)"))->SetShortcut(QKeySequence("Ctrl+C"));
        bars.AddTool("EDITROW_ADD", QStringLiteral("追加(&A)"))->SetToolTip(QStringLiteral("行追加"));
        bars.AddTool("IDM_MNUFMTROCK", QStringLiteral("ロック(&L)"), CommandTool::CheckButton);
        // Five entries give four actions: the separator counts as one, and NO_SUCH_TOOL adds
        // nothing.
        bars.SetMenuItems("MENU_EDIT", {"FILE_NEW", "-", "EDIT_COPY", "NO_SUCH_TOOL", "EDITROW_ADD"});
        bars.SetMenuItems("POPUP_GRID", {"EDIT_COPY", "-", "FILE_NEW"});
        bars.AddMenuBarItems({"MENU_EDIT", "POPUP_GRID", "MISSING_MENU"});
        // Hidden on the menu bar; the pop-up test relies on the menu opening all the same.
        bars.Tool("POPUP_GRID")->SetVisible(false);
        bars.AddBar(QStringLiteral("標準"), {"FILE_NEW", "-", "EDIT_COPY", "IDM_MNUFMTROCK", "NOPE"});
        bars.AddBar(QStringLiteral("整列"), {"EDITROW_ADD"});
    }
};

}  // namespace

// Compares QAction pointers, not texts: menu, pop-up and bar must hold the same object, which is
// why one SetEnabled reaches all three.
TEST(CommandBars, OneActionPerToolSharedByEveryPlace) {
    Fixture f;
    QMenu* edit = f.bars.Tool("MENU_EDIT")->MenuWidget();
    QMenu* popup = f.bars.Tool("POPUP_GRID")->MenuWidget();
    QAction* copy = f.bars.Tool("EDIT_COPY")->Action();
    EXPECT_TRUE(edit->actions().contains(copy));
    EXPECT_TRUE(popup->actions().contains(copy));
    EXPECT_TRUE(f.bars.Bar(QStringLiteral("標準"))->actions().contains(copy));
    EXPECT_EQ(edit->actions().size(), 4);  // the missing ID was skipped
    // FILE_NEW, the separator, EDIT_COPY and IDM_MNUFMTROCK; NOPE is left out.
    EXPECT_EQ(f.bars.Bar(QStringLiteral("標準"))->actions().size(), 4);
    EXPECT_EQ(f.bars.Tool("NO_SUCH_TOOL"), nullptr);

    f.bars.Tool("EDIT_COPY")->SetEnabled(false);
    EXPECT_FALSE(copy->isEnabled());  // one switch for menu, bar and pop-up
    auto* button = qobject_cast<QToolButton*>(f.bars.Bar(QStringLiteral("標準"))->widgetForAction(copy));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
}

// Holding the redraw holds the bars alone (the window's other widgets draw on), and a bar added
// meanwhile is held with them until the redraw is let go.
TEST(CommandBars, RedrawHoldsTheBarsOnly) {
    Fixture f;
    QWidget* central = new QWidget;
    f.window.setCentralWidget(central);
    f.bars.SetRedraw(false);
    EXPECT_FALSE(f.bars.Redraw());
    QToolBar* added = f.bars.AddBar(QStringLiteral("追加"), {"FILE_NEW"});
    // The list needs one element type, so the tool bar pointers are cast to match what
    // menuWidget() returns.
    for (QWidget* held : {static_cast<QWidget*>(f.bars.Bar(QStringLiteral("標準"))), static_cast<QWidget*>(added),
                          f.window.menuWidget()})
        EXPECT_FALSE(held->updatesEnabled());
    // Qt switches updates off for the children of a held widget too, so a hold set on the window
    // itself would show here and in central.
    EXPECT_TRUE(f.window.updatesEnabled());
    EXPECT_TRUE(central->updatesEnabled());
    f.bars.SetRedraw(true);
    EXPECT_TRUE(f.bars.Bar(QStringLiteral("標準"))->updatesEnabled());
    EXPECT_TRUE(added->updatesEnabled());
    EXPECT_TRUE(f.window.menuWidget()->updatesEnabled());
}

// One tool shows different texts. FILE_NEW was given no tooltip, so its caption serves in plain
// form, while EDITROW_ADD returns the tooltip that was set.
TEST(CommandBars, TextsDifferByPlace) {
    Fixture f;
    CommandTool* tool = f.bars.Tool("FILE_NEW");
    EXPECT_EQ(tool->Action()->text(), QStringLiteral("新規作成(&N)..."));
    EXPECT_EQ(tool->ToolTip(), QStringLiteral("新規作成"));
    auto* button = qobject_cast<QToolButton*>(f.bars.Bar(QStringLiteral("標準"))->widgetForAction(tool->Action()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("新規作成ボタン"));
    EXPECT_EQ(f.bars.Tool("EDITROW_ADD")->ToolTip(), QStringLiteral("行追加"));
    // The plain caption loses the closing dots and a bracketed mnemonic such as (&C) or (&+). (S)
    // stays because it has no ampersand, and in &File just the ampersand goes.
    struct Case {
        QString caption, plain;
    } cases[] = {
        {QStringLiteral("データの最適化/修復(&C)..."), QStringLiteral("データの最適化/修復")},
        {QStringLiteral("フォルダ展開(&+)"), QStringLiteral("フォルダ展開")},
        {QStringLiteral("ソフトウェア登録(S)..."), QStringLiteral("ソフトウェア登録(S)")},
        {QStringLiteral("&File"), QStringLiteral("File")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandTool::PlainCaption(c.caption), c.plain);
}

TEST(CommandBars, ToolClickForCommandsAndMenuOpeningsButNotForCodeStates) {
    Fixture f;
    f.bars.Tool("FILE_NEW")->Action()->trigger();
    // Emitted by hand in place of opening the menu, so the test needs no visible window.
    emit f.bars.Tool("MENU_EDIT")->MenuWidget()->aboutToShow();
    CommandTool* lock = f.bars.Tool("IDM_MNUFMTROCK");
    // Sets the state without a report: the lock tool changes twice in this test, yet its ID stands
    // in clicks once, from the trigger below.
    lock->SetState(1);
    EXPECT_EQ(lock->State(), 1);
    lock->Action()->trigger();  // the user's click switches it and is reported
    EXPECT_EQ(lock->State(), 0);
    EXPECT_EQ(f.clicks, (QStringList{"FILE_NEW", "MENU_EDIT", "IDM_MNUFMTROCK"}));
}

TEST(CommandBars, PopupMenuReturnsWhenClosedAndReportsItsOpening) {
    Fixture f;
    f.window.show();
    // Has to be set up before PopupMenuAt, which does not return while the menu is open. The
    // lambda gives false until a pop-up is active and true once it has closed one.
    DvTest::PollingAction closeMenu([] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
        return popup != nullptr;
    });
    f.bars.PopupMenuAt("POPUP_GRID", QPoint(10, 10));
    EXPECT_TRUE(closeMenu.Done());  // the call returned only after the menu was closed
    EXPECT_EQ(f.clicks, QStringList{"POPUP_GRID"});
    EXPECT_FALSE(f.bars.Tool("POPUP_GRID")->Visible());  // hidden on the bar, still shown as a pop-up
    // An unknown ID must open nothing and return by itself.
    f.bars.PopupMenu("NO_SUCH_MENU");
}

TEST(CommandBars, ShortcutsChangeAtRunTime) {
    Fixture f;
    f.window.show();
    f.window.activateWindow();
    // Qt matches these shortcuts for the active window, so a key sent earlier might trigger
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window, DvTest::kWaitCapMs));
    QTest::keyClick(&f.window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.clicks, QStringList{"EDIT_COPY"});
    // An empty sequence takes the shortcut away; the next Ctrl+C leaves the count at 1.
    f.bars.Tool("EDIT_COPY")->SetShortcut(QKeySequence());
    QTest::keyClick(&f.window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.clicks.size(), 1);
    f.bars.Tool("EDIT_COPY")->SetShortcut(QKeySequence("Ctrl+C"));
    QTest::keyClick(&f.window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.clicks.size(), 2);
}

TEST(CommandBars, TagMasksPicturesAndFields) {
    Fixture f;
    f.bars.Tool("FILE_NEW")->SetTag("14");
    f.bars.Tool("EDIT_COPY")->SetTag("4");
    f.bars.Tool("EDITROW_ADD")->SetTag("");
    // Tags are bit masks: 14 is 8 + 4 + 2 and shares bit 8 with the mask, so FILE_NEW is enabled;
    // 4 shares no bit with 8, so EDIT_COPY is disabled.
    f.bars.EnableByTagMask(8);
    EXPECT_TRUE(f.bars.Tool("FILE_NEW")->Enabled());
    EXPECT_FALSE(f.bars.Tool("EDIT_COPY")->Enabled());
    EXPECT_FALSE(f.bars.Tool("EDITROW_ADD")->Enabled());  // empty: disabled in every state

    QPixmap red(16, 16);
    red.fill(Qt::red);
    f.bars.AddPicture("copy", QIcon(red));
    f.bars.SetToolPicture("EDIT_COPY", "copy");
    f.bars.SetToolPicture("FILE_NEW", "copy");
    // An unknown picture key leaves both the earlier key and the earlier icon in place.
    f.bars.SetToolPicture("FILE_NEW", "no such picture");
    EXPECT_EQ(f.bars.Tool("FILE_NEW")->PictureKey(), QStringLiteral("copy"));
    EXPECT_FALSE(f.bars.Tool("FILE_NEW")->Action()->icon().isNull());

    // A list field shown on two bars keeps both in step and reports the user's change.
    CommandTool* size =
        f.bars.AddTool("IDM_FONTSIZE", QStringLiteral("フォントサイズ(&S)"), CommandTool::EditableListField);
    f.bars.AddBar(QStringLiteral("フォント"), {"IDM_FONTSIZE"});
    f.bars.AddBar(QStringLiteral("位置"), {"IDM_FONTSIZE"});
    for (const char* s : {"9", "10.5", "12"})
        size->AddItem(s);
    size->SetText("10.5");
    // List positions count from 0, so 10.5 is 1 in the list 9, 10.5, 12.
    EXPECT_EQ(size->ListIndex(), 1);
    auto* first = qobject_cast<QComboBox*>(f.bars.Bar(QStringLiteral("フォント"))->widgetForAction(size->Action()));
    auto* second = qobject_cast<QComboBox*>(f.bars.Bar(QStringLiteral("位置"))->widgetForAction(size->Action()));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->currentText(), QStringLiteral("10.5"));
    QStringList changes;
    QObject::connect(&f.bars, &CommandBars::ToolChange, [&](const QString& id) { changes << id; });
    // A combo box sends activated for the user's choice and not for changes by code; emitted here,
    // it stands for picking row 2, the text 12.
    emit first->activated(2);
    EXPECT_EQ(size->Text(), QStringLiteral("12"));
    EXPECT_EQ(second->currentText(), QStringLiteral("12"));
    EXPECT_EQ(changes, QStringList{"IDM_FONTSIZE"});
    int seenKey = -1;
    QObject::connect(&f.bars, &CommandBars::ToolKeyDown, [&](const QString&, int& key, int) {
        seenKey = key;
        key = 0;
    });
    QTest::keyClick(first, Qt::Key_Return);
    // 13 is the VB code for Enter, so the handler gets a translated key and not Qt's own value.
    EXPECT_EQ(seenKey, 13);
}

TEST(CommandBars, LayoutSavedAndLoadedThroughAFileOfOurs) {
    const QString path = DvTest::TempDir() + "/toolbars.dat";
    {
        // The first fixture is gone before the second one loads, so g can get the saved layout
        // from the file alone.
        Fixture f;
        f.window.show();
        f.bars.SetBarVisible(QStringLiteral("整列"), false);
        f.bars.SetButtonCaptions(false);
        f.bars.Tool("IDM_MNUFMTROCK")->SetState(1);
        ASSERT_TRUE(f.bars.SaveLayout(path));
    }
    Fixture g;
    g.window.show();
    EXPECT_TRUE(g.bars.BarVisible(QStringLiteral("整列")));
    ASSERT_TRUE(g.bars.LoadLayout(path));
    EXPECT_FALSE(g.bars.BarVisible(QStringLiteral("整列")));
    EXPECT_FALSE(g.bars.ButtonCaptions());
    EXPECT_EQ(g.bars.Bar(QStringLiteral("標準"))->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(g.bars.Tool("IDM_MNUFMTROCK")->State(), 1);
    // Loading set the lock tool to 1 without reporting a click.
    EXPECT_TRUE(g.clicks.isEmpty());

    // A damaged or foreign file changes nothing.
    DvTest::WriteFile("bad.dat", "not a layout");
    EXPECT_FALSE(g.bars.LoadLayout(DvTest::TempDir() + "/bad.dat"));
    EXPECT_FALSE(g.bars.LoadLayout(DvTest::TempDir() + "/missing.dat"));
    EXPECT_FALSE(g.bars.BarVisible(QStringLiteral("整列")));
}
