// Start-up dialogs: splash clicks, Escape in the start dialog, the wizard's last-page refusals and the start
// dialog's delete questions and refusals.
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/ui/ListView.h"
#include "platform/base/MsgBox.h"
#include "main/startup/StandardChooser.h"
#include "tests/support/TestSupport.h"
#include "main/startup/frmCreateNewD.h"
#include "main/startup/frmSelectTask.h"
#include "main/startup/frmSplash.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlRecent.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace DvD20;

using namespace MainProgTools;

namespace {
// Has no trailing slash. The relative paths given to DvTest::WriteFile, such as
// tasks/emptied/memo.txt, must lead into this same folder.
QString TasksDir() { return DvTest::TempDir() + QStringLiteral("/tasks"); }

// sendEvent delivers the press straight to the widget and returns after it has been handled, so
// callers can check the result at once. It does not take ownership, which is why the event can
// live on the stack.
void Press(QWidget* target) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// With an empty log this gives a default Request, so a box that never appeared fails the
// comparison instead of calling last() on an empty list.
MsgBox::Request LastBox() { return MsgBox::Log().isEmpty() ? MsgBox::Request() : MsgBox::Log().last(); }

// Finds an entry by its shown text and gives the first match. A null result is a valid answer: the
// delete test uses it to prove that a row has gone.
ListItem* ItemNamed(ListView* list, const QString& name) {
    for (ListItem* item : list->Items())
        if (item->Text() == name)
            return item;
    return nullptr;
}
}  // namespace

TEST(ReviewSplash, OnlyTheNamedPartsHideTheStartUpSplash) {
    struct Case {
        // A pointer to member lets the table name a label before a splash exists; it is applied to
        // the splash of the current row.
        QLabel* frmSplash::*label;
        bool hides;
    };
    const Case cases[] = {
        {&frmSplash::lblSystemType, false}, {&frmSplash::lblURLDammy, false},  {&frmSplash::lblEMailDammy, false},
        {&frmSplash::lblCopyright, true},   {&frmSplash::imgBackground, true}, {&frmSplash::lblCorporation, true},
    };
    for (const Case& c : cases) {
        // Each row needs a new splash, because a label that hides it would leave the next row
        // nothing to hide.
        frmSplash splash;
        splash.show();
        Press(splash.*c.label);
        EXPECT_EQ(splash.isVisible(), !c.hides) << (splash.*c.label)->text().toStdString();
    }
}

TEST_F(MainProgTest, ReviewWizardFinishRefusals) {
    const QString place = DvTest::TempDir() + QStringLiteral("/place");
    QDir().mkpath(place);
    // Gets past the first page with a writable place and swaps in the place under test afterwards,
    // so a refusal comes from the second Next and not from the first. ASSERT_EQ leaves just this
    // lambda, not the test.
    auto secondPage = [&place](frmCreateNewD& wizard, const QString& saveTo) {
        wizard.SetSaveTo(place);
        wizard.txtName->setText(QStringLiteral("task"));
        wizard.cmdNext_Click();
        ASSERT_EQ(wizard.Page(), 1);
        wizard.SetSaveTo(saveTo);
    };

    // The wizard names the survey and geology editions as standards, unlike the standards dialog.
    const char* missing[] = {
        "業務管理等に使用する要領(案)を選択してください。", "図面管理に使用する基準(案)を選択してください。",
        "写真管理に使用する基準(案)を選択してください。",   "測量成果に使用する基準(案)を選択してください。",
        "地質調査に使用する基準(案)を選択してください。",
    };
    for (int list = 0; list < 5; ++list) {
        frmCreateNewD wizard;
        secondPage(wizard, place);
        // Index -1 leaves this list without a choice while the others keep theirs, so the message
        // must be the one for this list. The wizard is new in each round, so an earlier gap cannot
        // answer first.
        wizard.Chooser()->List(list)->setCurrentIndex(-1);
        wizard.cmdNext_Click();
        EXPECT_FALSE(wizard.Create());
        EXPECT_EQ(LastBox().Prompt, QString::fromUtf8(missing[list]));
        EXPECT_EQ(LastBox().Title, QStringLiteral("新しい業務データの作成"));
        EXPECT_EQ(LastBox().Buttons & MsgBox::vbExclamation, MsgBox::vbExclamation);
    }

    const QString readOnly = DvTest::TempDir() + QStringLiteral("/readonly");
    QDir().mkpath(readOnly);
    // Reading and entering the folder stay allowed; writing is what is taken away.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    struct Case {
        QString saveTo;
        const char* message;
    };
    // The two places fail differently: the first exists but refuses writing, the second was never
    // created. Each has its own message.
    const Case places[] = {
        {readOnly, "作成場所は読み取り専用です。書き込み可能な場所を選択してください。"},
        {DvTest::TempDir() + QStringLiteral("/gone"), "指定された作成場所にデータの書き込みを行なうことができませんでし"
                                                      "た。\nデータを作成可能な場所を選択してください。"},
    };
    for (const Case& c : places) {
        frmCreateNewD wizard;
        secondPage(wizard, c.saveTo);
        wizard.cmdNext_Click();
        EXPECT_FALSE(wizard.Create());
        // The wizard stays on its second page, where another place can be chosen, and must not
        // leave a half-made task folder behind.
        EXPECT_EQ(wizard.Page(), 1);
        EXPECT_EQ(LastBox().Prompt, QString::fromUtf8(c.message));
        EXPECT_FALSE(QFileInfo::exists(c.saveTo + QStringLiteral("/task")));
    }
    // The permission sits on the folder itself and outlives the wizards, so it is put back before
    // the test ends.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The dialog reads the place while all three tasks are intact. Two of them are damaged afterwards,
// so their rows are stale when Delete is pressed, which is how the refusals after Yes are reached.
TEST_F(MainProgTest, ReviewDeleteAsksThenRefusesWhatItCannotDelete) {
    const QString whole = NewTask(QStringLiteral("whole"), QStringLiteral("丸ごと"));
    const QString vanished = NewTask(QStringLiteral("vanished"), QStringLiteral("消えた"));
    const QString emptied = NewTask(QStringLiteral("emptied"), QStringLiteral("空の"));
    mdlRecent::AddRecentFolder(TasksDir());
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("2"));
    frmSelectTask dialog;
    const QString title = mdlAppCommon::GetTitle();

    // The question: its text, its title and No as the default answer.
    dialog.lvwList->SetSelectedItem(ItemNamed(dialog.lvwList, QStringLiteral("丸ごと")));
    // The answer has to be queued before the click, since the box asks for it while
    // scmdDelete_Click is still running.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    dialog.scmdDelete_Click();
    EXPECT_EQ(LastBox().Prompt, QStringLiteral("'丸ごと' を削除してもよろしいですか?\n"
                                               "(削除された業務データは 'ごみ箱' へ移動されます)"));
    EXPECT_EQ(LastBox().Title, QStringLiteral("業務の削除"));
    EXPECT_EQ(LastBox().Buttons, MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2);
    // After No the task must be untouched; it is also the one deleted for real at the end.
    EXPECT_TRUE(QFile::exists(whole + QStringLiteral("/design.dt")));

    // The new-task entry is no task to delete.
    dialog.lvwList->SetSelectedItem(dialog.lvwList->Item(QStringLiteral("NEW")));
    dialog.scmdDelete_Click();
    EXPECT_EQ(LastBox().Prompt, QStringLiteral("業務が選択されていません。"));
    EXPECT_EQ(LastBox().Title, dialog.windowTitle());

    // Refusals after Yes carry the application title.
    ASSERT_TRUE(QDir(vanished).removeRecursively());
    // The first task's folder is now gone altogether. This one is made again without its task
    // files, so the folder is found but holds nothing to delete.
    QDir(emptied).removeRecursively();
    QDir().mkpath(emptied);
    DvTest::WriteFile(QStringLiteral("tasks/emptied/memo.txt"), "keep");
    struct Case {
        QString name;
        const char* message;
    };
    const Case refusals[] = {
        {QStringLiteral("消えた"), "削除するフォルダが見つかりません。"},
        {QStringLiteral("空の"), "削除するファイルが見つかりません。"},
    };
    for (const Case& c : refusals) {
        dialog.lvwList->SetSelectedItem(ItemNamed(dialog.lvwList, c.name));
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
        dialog.scmdDelete_Click();
        EXPECT_EQ(LastBox().Prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(LastBox().Title, title);
    }
    // The refusal must also leave the user's own file where it was.
    EXPECT_TRUE(QFile::exists(emptied + QStringLiteral("/memo.txt")));

    // A folder holding nothing but the task goes whole, and the place is read again.
    dialog.lvwList->SetSelectedItem(ItemNamed(dialog.lvwList, QStringLiteral("丸ごと")));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // The row whose folder vanished earlier disappears along with the deleted one, although Delete
    // refused it. That shows the place was read again rather than a single row being removed.
    dialog.scmdDelete_Click();
    EXPECT_FALSE(QFileInfo::exists(whole));
    EXPECT_EQ(ItemNamed(dialog.lvwList, QStringLiteral("丸ごと")), nullptr);
    EXPECT_EQ(ItemNamed(dialog.lvwList, QStringLiteral("消えた")), nullptr);
}

TEST_F(MainProgTest, ReviewEscapeCancelsTheStartDialog) {
    frmSelectTask dialog;
    // Starts from a view other than 0, so that the 0 expected below must come from Escape. The
    // dialog is shown for the same reason: isVisible() would be false anyway if it had never been.
    dialog.SetSelectMode(4);
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectMode(), 0);
    EXPECT_EQ(dialog.SelTask(), 0);
}
