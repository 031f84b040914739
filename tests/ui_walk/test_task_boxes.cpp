// The boxes the main window shows when it opens a task that an import left behind, answered through
// their own buttons: the refusal of a task an import into a new task did not finish (with the offer to
// move it to the trash), and the note of what the open repaired.
#include "tests/ui_walk/UiWalk.h"

#include "platform/base/MsgBox.h"
#include "taskdb/ImportJournal.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <sys/stat.h>

using namespace DvD20;
using namespace UiWalk;

namespace {

// Boxes are windows for the length of a test, answered by the clicks of the test.
struct ShownBoxes {
    ShownBoxes() {
        MsgBox::ClearAnswerer();
        MsgBox::SetWindowsOffscreen(true);
    }
    ~ShownBoxes() {
        MsgBox::SetWindowsOffscreen(false);
        DvTest::InstallAnswerer();
    }
};

// What a box showed, and the button clicked on it.
struct Answered {
    QString text;
    QStringList buttons;
    bool seen = false;
};

// Answers the next box by a mouse click on its button of that role.
void ClickWhenBoxOpens(QMessageBox::StandardButton button, Answered& answered) {
    WhenModalOpens([button, &answered](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        answered.seen = true;
        answered.text = box->text();
        for (QAbstractButton* b : box->buttons())
            answered.buttons << b->text();
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(box)));
        EXPECT_TRUE(DvTest::CutTexts(box).isEmpty()) << DvTest::CutTexts(box).join(' ').toStdString();
        QAbstractButton* target = box->button(button);
        ASSERT_NE(target, nullptr);
        Click(target);
    });
}

}  // namespace

// An unfinished task is refused; "No" keeps its folder, "Yes" moves it to the trash. The task the
// window showed before is closed either way, as after any failed open.
TEST_F(UiWalkTest, TheRefusalOfAnUnfinishedTaskOffersTheTrash) {
    OpenTask(5);
    const QString unfinished = DvTest::TempDir() + QStringLiteral("/tasks/unfinished");
    DvTest::CopyFolder(task, unfinished);
    ASSERT_TRUE(ImportJournal::MarkIncomplete(unfinished));
    ShownBoxes windows;

    Answered no;
    ClickWhenBoxOpens(QMessageBox::No, no);
    form->OpenTaskFolder(unfinished);
    Settle();
    ASSERT_TRUE(no.seen);
    EXPECT_TRUE(no.text.startsWith(ImportJournal::IncompleteTaskMessage())) << no.text.toStdString();
    EXPECT_TRUE(no.text.contains(QStringLiteral("削除しますか?"))) << no.text.toStdString();
    EXPECT_EQ(no.buttons.size(), 2);
    EXPECT_TRUE(QFileInfo(unfinished + QStringLiteral("/design.dt")).isFile());
    EXPECT_FALSE(form->TaskShown());

    Answered yes;
    ClickWhenBoxOpens(QMessageBox::Yes, yes);
    form->OpenTaskFolder(unfinished);
    Settle();
    ASSERT_TRUE(yes.seen);
    EXPECT_FALSE(QFileInfo::exists(unfinished));
    EXPECT_FALSE(form->TaskShown());

    // A whole task opens as before, with no box.
    const int shownBefore = int(MsgBox::Log().size());
    form->OpenTaskFolder(task);
    Settle();
    EXPECT_TRUE(form->TaskShown());
    EXPECT_EQ(MsgBox::Log().size(), shownBefore);
}

// What the open repaired (here a dead run's work folder) is told in a box; "OK" goes on to the task.
TEST_F(UiWalkTest, TheOpenSaysWhatItRepaired) {
    OpenTask(5);
    const QString repaired = DvTest::TempDir() + QStringLiteral("/tasks/repaired");
    DvTest::CopyFolder(task, repaired);
    ASSERT_TRUE(QDir().mkpath(repaired + QStringLiteral("/.dvswap-dead/new/BORING")));
    ShownBoxes windows;

    Answered ok;
    ClickWhenBoxOpens(QMessageBox::Ok, ok);
    form->OpenTaskFolder(repaired);
    Settle();
    ASSERT_TRUE(ok.seen);
    EXPECT_EQ(ok.text, QStringLiteral("中断された読み込みの作業フォルダを削除しました: 1"));
    EXPECT_EQ(ok.buttons.size(), 1);
    EXPECT_TRUE(form->TaskShown());
    EXPECT_FALSE(QFileInfo::exists(repaired + QStringLiteral("/.dvswap-dead")));
}

// A lock entry that no run can take (a pipe under the lock file's name) refuses the open with the text
// the open worked out, which names the entry to remove, not with a bare failure.
TEST_F(UiWalkTest, TheRefusalOfALockEntryThatIsNoFileNamesIt) {
    OpenTask(5);
    const QString blocked = DvTest::TempDir() + QStringLiteral("/tasks/blocked");
    DvTest::CopyFolder(task, blocked);
    const QString entry = blocked + QStringLiteral("/.dvtask-lock");
    QFile::remove(entry);  // the copy of the open task's own lock file
    ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    ShownBoxes windows;

    Answered ok;
    ClickWhenBoxOpens(QMessageBox::Ok, ok);
    form->OpenTaskFolder(blocked);
    Settle();
    ASSERT_TRUE(ok.seen);
    EXPECT_TRUE(ok.text.contains(entry)) << ok.text.toStdString();
    EXPECT_TRUE(ok.text.contains(QStringLiteral("ファイルではない"))) << ok.text.toStdString();
    EXPECT_FALSE(form->TaskShown());
}
