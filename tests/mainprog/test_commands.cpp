// The main window's tools: deferred dispatch of the tool keys, menu openings, pane buttons and the
// states of the task commands.
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/ui/CommandBars.h"
#include "tests/support/TestSupport.h"
#include "main/mainwindow/frmMain.h"
#include "taskdb/mdlDBAccess.h"
#include "main/services/mdlHelpDv2.h"
#include "main/mainwindow/ToolKeys.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>

using namespace DvD20;

using namespace MainProgTools;

namespace {
// Closes every modal dialog that opens while it lives and records its class.
class ModalWatcher {
public:
    // Polling with a timer works because a blocking dialog stops the test's own code but its event
    // loop still delivers timer ticks, so the dialog is closed from inside. The lambda captures
    // this, which holds because timer_ is a member and its connection ends together with the
    // watcher.
    ModalWatcher() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Between dialogs this is null and the tick does nothing. A dialog still open at the
            // next tick would be recorded a second time, and tests comparing Seen() with a
            // one-entry list would then fail.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // The form's own name, without the program's namespace.
                seen_ << QString::fromLatin1(modal->metaObject()->className()).section(QStringLiteral("::"), -1);
                // The class name has to be read before this call, because a dialog may delete
                // itself on closing.
                modal->close();
            }
        });
        timer_.start();
    }
    QStringList Seen() const { return seen_; }

private:
    QTimer timer_;
    QStringList seen_;
};

// Processes events while it waits, which lets the program's timers fire. It returns false once the
// cap has passed, so callers wrap it in ASSERT_TRUE instead of running on with an unfinished
// command.
bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, DvTest::kWaitCapMs); }

bool WaitForDispatch(frmMain& form) {
    // Both halves matter: the key says what is still to run, the timer whether a tick is still
    // due. Checked right after a click, before events run, this is false.
    return WaitUntil([&form] { return form.PendingToolKey.isEmpty() && !form.tmrTools->isActive(); });
}

// The result is not checked here and callers dereference it at once, so pass keys that are known
// to exist.
CommandTool* ToolOf(frmMain& form, const char* key) { return form.atbMain->Tool(QString::fromLatin1(key)); }
}  // namespace

TEST_F(MainProgTest, EveryKeyPlacedOnAMenuOrBarIsATool) {
    frmMain form;
    for (const ToolKeys::MenuSpec& menu : ToolKeys::Menus()) {
        // A missing menu stops the test here, while missing entries below are collected with
        // EXPECT, so one run lists every absent key of the tables.
        ASSERT_NE(form.atbMain->Tool(menu.Key), nullptr) << qPrintable(menu.Key);
        for (const QString& key : menu.Items) {
            // "-" marks a separator in the key tables and has no tool behind it.
            if (key != QLatin1String("-")) {
                EXPECT_TRUE(form.atbMain->Exists(key)) << qPrintable(menu.Key + " " + key);
            }
        }
    }
    for (const ToolKeys::BarSpec& bar : ToolKeys::Bars()) {
        ASSERT_NE(form.atbMain->Bar(bar.Name), nullptr);
        for (const QString& key : bar.Items) {
            if (key != QLatin1String("-")) {
                EXPECT_TRUE(form.atbMain->Exists(key)) << qPrintable(key);
            }
        }
    }
    // The fixed count catches a key dropped from or added to the list, which the loop below cannot
    // notice. Changing the list means changing this number.
    EXPECT_EQ(ToolKeys::TaskToolKeys().size(), 35);
    for (const QString& key : ToolKeys::TaskToolKeys())
        EXPECT_TRUE(form.atbMain->Exists(key)) << qPrintable(key);

    // The file menu as the user sees it, and the texts by place.
    QStringList fileMenu;
    // Separators are written as "-", the notation of the key tables, so the real menu can be
    // compared as a plain list of names.
    for (QAction* action : ToolOf(form, "MENU_FILE")->MenuWidget()->actions())
        fileMenu << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    // The first five entries and the last one are pinned; entries between them may change without
    // failing this test.
    EXPECT_EQ(fileMenu.mid(0, 5), (QStringList{"FILE_NEW", "FILE_OPEN", "FILE_CLOSE", "-", "DATA_STANDARD"}));
    EXPECT_EQ(fileMenu.last(), QStringLiteral("FILE_QUIT"));
    CommandTool* newTool = ToolOf(form, "FILE_NEW");
    // One tool carries several texts: the menu text has the access key and the dots, while the
    // icon text and the tool tip have neither.
    EXPECT_EQ(newTool->Action()->text(), QStringLiteral("新規作成(&N)..."));
    EXPECT_EQ(newTool->Action()->iconText(), QStringLiteral("新規作成"));
    EXPECT_EQ(newTool->ToolTip(), QStringLiteral("新規作成"));
    EXPECT_EQ(newTool->Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(ToolOf(form, "DATA_STANDARD")->ToolTip(), QStringLiteral("適用する要領・基準(案)の選択"));
    EXPECT_EQ(ToolOf(form, "EDITROW_DELETE")->ToolTip(), QStringLiteral("行削除"));
    // The pop-up menus are on the bar but hidden there.
    EXPECT_FALSE(ToolOf(form, "POPUP_GRID")->Visible());
    EXPECT_TRUE(ToolOf(form, "MENU_HELP")->Visible());
}

TEST_F(MainProgTest, FileOpenRunsTheStartDialogOnlyAfterTheClickReturns) {
    frmMain form;
    ModalWatcher watcher;
    // The click just stores the key and starts tmrTools. No events run between here and the next
    // three checks, so they see exactly the state the click left behind.
    ToolOf(form, "FILE_OPEN")->Action()->trigger();
    EXPECT_EQ(form.PendingToolKey, QStringLiteral("FILE_OPEN"));
    EXPECT_TRUE(form.tmrTools->isActive());
    EXPECT_TRUE(watcher.Seen().isEmpty());
    // The tick, the dialog and its closing by the watcher happen inside this wait, because it is
    // what processes the events.
    ASSERT_TRUE(WaitUntil([&watcher] { return !watcher.Seen().isEmpty(); }));
    ASSERT_TRUE(WaitForDispatch(form));
    // Comparing the whole list also proves that one click opened one dialog.
    EXPECT_EQ(watcher.Seen(), QStringList{QStringLiteral("frmSelectTask")});
}

TEST_F(MainProgTest, TaskCommandsFollowTheOpenTaskAndFileCloseClosesIt) {
    const QString folder = NewTask(QStringLiteral("states"), QStringLiteral("業務"));
    frmMain form;
    const QStringList alwaysOn = {"FILE_NEW",     "FILE_OPEN",   "FILE_QUIT",  "HELP_CONTENTS",
                                  "HELP_VERSION", "TOOL_OPTION", "EDITROW_ADD"};
    // With a task open, the selection-dependent tools follow the state rules of the selected node.
    const QStringList bySelection = {"DATA_DOCADD", "DATA_FILEADD",      "DATA_TEMPLATE", "EDIT_DELETE",
                                     "EDIT_CUT",    "EDIT_COPY",         "EDIT_PASTE",    "MOVE_UP",
                                     "MOVE_DOWN",   "COMMIT_SORT_ORDER", "EDIT_SELALL",   "DATA_FILEINFO",
                                     "SHELL_OPEN",  "SHELL_PROPERTIES",  "FILE_SENDMAIL"};
    // With enabled false, every task tool must be off, the selection-dependent ones included. With
    // true, those are skipped, since their state depends on the node that opening the task
    // selected. The alwaysOn tools are checked in both cases.
    auto expectTaskTools = [&form, &alwaysOn, &bySelection](bool enabled) {
        for (const QString& key : ToolKeys::TaskToolKeys())
            if (!enabled || !bySelection.contains(key)) {
                EXPECT_EQ(form.atbMain->Tool(key)->Enabled(), enabled) << qPrintable(key);
            }
        for (const QString& key : alwaysOn)
            EXPECT_TRUE(form.atbMain->Tool(key)->Enabled()) << qPrintable(key);
    };
    expectTaskTools(false);

    form.OpenTaskFolder(folder);
    ASSERT_TRUE(form.TaskShown());
    expectTaskTools(true);

    ToolOf(form, "FILE_CLOSE")->Action()->trigger();
    EXPECT_TRUE(form.TaskShown());  // not inside the click
    ASSERT_TRUE(WaitForDispatch(form));
    EXPECT_FALSE(form.TaskShown());
    // Closing must reach the database module too, not just the window, or the old folder would
    // still count as the open task.
    EXPECT_TRUE(mdlDBAccess::GetTaskFolder().isEmpty());
    expectTaskTools(false);
}

TEST_F(MainProgTest, DataStandardOpensTheStandardsDialog) {
    const QString folder = NewTask(QStringLiteral("standards"), QStringLiteral("業務"));
    frmMain form;
    form.OpenTaskFolder(folder);
    // Created after the task is open, so that Seen() covers the tool command alone.
    ModalWatcher watcher;
    ToolOf(form, "DATA_STANDARD")->Action()->trigger();
    ASSERT_TRUE(WaitUntil([&watcher] { return !watcher.Seen().isEmpty(); }));
    ASSERT_TRUE(WaitForDispatch(form));
    EXPECT_EQ(watcher.Seen(), QStringList{QStringLiteral("frmSelectStandardD")});
    EXPECT_TRUE(form.TaskShown());
}

TEST_F(MainProgTest, OnlyTheLastClickBeforeTheTickRunsAndUnknownKeysRunNothing) {
    const QString folder = NewTask(QStringLiteral("twice"), QStringLiteral("業務"));
    frmMain form;
    form.OpenTaskFolder(folder);
    ModalWatcher watcher;
    // There is one PendingToolKey, so the second click overwrites the first. The closed task
    // proves FILE_CLOSE ran; the empty Seen() at the end proves FILE_OPEN did not.
    form.HandleToolClick(QStringLiteral("FILE_OPEN"));
    form.HandleToolClick(QStringLiteral("FILE_CLOSE"));
    ASSERT_TRUE(WaitForDispatch(form));
    EXPECT_FALSE(form.TaskShown());

    for (const char* key : {"MOVE_LEFT", "WEB_LINK", "DATA_DOCEDIT", "NO_SUCH_TOOL"}) {
        // FILE_OPEN is queued first as a marker: if the following key were ignored instead of
        // replacing it, the start dialog would open and the watcher would record it.
        form.HandleToolClick(QStringLiteral("FILE_OPEN"));
        form.HandleToolClick(QString::fromLatin1(key));
        ASSERT_TRUE(WaitForDispatch(form)) << key;
    }
    EXPECT_TRUE(watcher.Seen().isEmpty());
}

// Edit shortcuts belong to the menus while no pane has the focus. The test switches them off by a
// pane focus and a grid pop-up, and on again by opening a main menu.
TEST_F(MainProgTest, MenuOpeningsSwitchEditShortcutsAndFollowThePaneButtons) {
    frmMain form;
    CommandTool* copy = ToolOf(form, "EDIT_COPY");
    EXPECT_EQ(copy->Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));  // on from the start

    form.vfaDetailView_GotFocus();  // a pane with the focus takes its keys
    for (const auto& [key, keys] : ToolKeys::EditShortcuts())
        EXPECT_TRUE(form.atbMain->Tool(key)->Shortcut().isEmpty()) << qPrintable(key);
    // The menu is not really shown, so its opening signal is sent by hand.
    emit ToolOf(form, "MENU_VIEW")->MenuWidget()->aboutToShow();
    for (const auto& [key, keys] : ToolKeys::EditShortcuts())
        EXPECT_EQ(form.atbMain->Tool(key)->Shortcut(), keys);
    form.HandleToolClick(QStringLiteral("POPUP_GRID"));
    EXPECT_TRUE(copy->Shortcut().isEmpty());
    form.HandleToolClick(QStringLiteral("MENU_EDIT"));
    EXPECT_EQ(copy->Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(form.PendingToolKey.isEmpty());  // opening a menu runs no command

    // The code-picker entry follows its button; the row entries are off while their buttons are hidden.
    form.rbnFile[13]->setVisible(true);
    form.rbnFile[13]->setEnabled(true);
    form.HandleToolClick(QStringLiteral("MENU_EDIT"));
    EXPECT_TRUE(ToolOf(form, "DATA_SELCODE")->Enabled());
    form.rbnFile[13]->setEnabled(false);
    // The entry's state is worked out when the menu opens, so the opening has to be repeated after
    // the button has changed.
    form.HandleToolClick(QStringLiteral("MENU_EDIT"));
    EXPECT_FALSE(ToolOf(form, "DATA_SELCODE")->Enabled());
    for (int i : {7, 8, 9})
        form.rbnFile[i]->setVisible(false);
    form.HandleToolClick(QStringLiteral("MENU_ROW"));
    for (const char* key : {"EDITROW_ADD", "EDITROW_INSERT", "EDITROW_DELETE"})
        EXPECT_FALSE(ToolOf(form, key)->Enabled()) << key;
}

TEST_F(MainProgTest, PaneButtonsDeferTheirToolsLikeTheMenus) {
    frmMain form;
    form.rbnFile[0]->click();
    EXPECT_EQ(form.PendingToolKey, QStringLiteral("DATA_DOCADD"));
    // Replaces the pending DATA_DOCADD before any tick, so the wait below runs just the collapse.
    form.rbnFolder[1]->click();
    EXPECT_EQ(form.PendingToolKey, QStringLiteral("VIEW_COLLAPSE"));
    ASSERT_TRUE(WaitForDispatch(form));
    form.rbnFile[7]->click();  // a grid button acts at once, never through the dispatch
    EXPECT_TRUE(form.PendingToolKey.isEmpty());
    // Button 16 shares its tool's tip, while button 9 has a longer text of its own than the tool
    // EDITROW_DELETE.
    EXPECT_EQ(form.rbnFile[16]->toolTip(), ToolOf(form, "SHELL_PROPERTIES")->ToolTip());
    EXPECT_EQ(form.rbnFile[9]->toolTip(), QStringLiteral("選択行を削除します"));
}

TEST_F(MainProgTest, HelpCommandsOpenTheContentsAndVersionBoxAndQuitRunsTheShutdown) {
    QList<QUrl> opened;
    // Stands in for the browser. The opener is set for the whole program, so it has to be cleared
    // at the end or later tests would inherit it.
    mdlHelpDv2::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // A known start value, so that the change to 2 checked at the end can be put down to this run.
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("1"));
    {
        // The inner block destroys the window before the setting is read back.
        frmMain form;
        form.HandleToolClick(QStringLiteral("HELP_CONTENTS"));
        ASSERT_TRUE(WaitForDispatch(form));
        // Must stop the test on failure, because first() on an empty list is not allowed.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("/help/index.html")));
        // Without a browser the command says so, as the desktop's other opens do.
        mdlHelpDv2::SetUrlOpener([](const QUrl&) { return false; });
        // Messages add up over the test; mid(shown) below keeps those that came after this point.
        const qsizetype shown = DvTest::ShownMessages().size();
        form.HandleToolClick(QStringLiteral("HELP_CONTENTS"));
        ASSERT_TRUE(WaitForDispatch(form));
        EXPECT_EQ(
            DvTest::ShownMessages().mid(shown),
            QStringList{QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。")});

        ModalWatcher watcher;
        form.HandleToolClick(QStringLiteral("HELP_VERSION"));
        ASSERT_TRUE(WaitUntil([&watcher] { return !watcher.Seen().isEmpty(); }));
        ASSERT_TRUE(WaitForDispatch(form));
        EXPECT_EQ(watcher.Seen(), QStringList{QStringLiteral("frmSplash")});

        form.HandleToolClick(QStringLiteral("FILE_QUIT"));
        ASSERT_TRUE(WaitForDispatch(form));
    }
    mdlHelpDv2::SetUrlOpener({});
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("RecentTask")), QStringLiteral("2"));
}
