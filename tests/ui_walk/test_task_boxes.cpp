// The boxes the main window shows when it opens a task that an import left behind, answered through
// their own buttons: the refusal of a task an import into a new task did not finish (with the offer to
// move it to the trash), and the note of what the open repaired; and the task list's delete of such a
// task, driven by mouse and keys.
#include "tests/ui_walk/UiWalk.h"

#include "main/startup/frmSelectTask.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlRecent.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <vector>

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

// Answers the next box by a mouse click on its button of that role; then, when given, runs after it.
void ClickWhenBoxOpens(QMessageBox::StandardButton button, Answered& answered, const std::function<void()>& then = {}) {
    WhenModalOpens([button, &answered, then](QWidget* modal) {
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
        if (then)
            then();
    });
}

// Answers the boxes that open one after another, each by a click on its button of the role given; the
// next is waited for once the one before is answered.
void ClickWhenBoxesOpen(const QList<QMessageBox::StandardButton>& buttons, std::vector<Answered>& answered,
                        qsizetype at = 0) {
    if (at < buttons.size())
        ClickWhenBoxOpens(buttons[at], answered[size_t(at)],
                          [buttons, &answered, at] { ClickWhenBoxesOpen(buttons, answered, at + 1); });
}

// A task an import into a new task was cut off in, as such a run leaves it: its folders and
// databases, its incomplete mark, the lock file of the dead run and the journal of the commit that
// failed.
QString CutOffTask(const QString& from, const QString& name) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/tasks/") + name;
    DvTest::CopyFolder(from, folder);
    EXPECT_TRUE(ImportJournal::MarkIncomplete(folder));
    DvTest::WriteFile(QStringLiteral("tasks/") + name + QStringLiteral("/.dvtask-lock"), "");
    DvTest::WriteFile(QStringLiteral("tasks/") + name + QStringLiteral("/photo.dt-journal"), "journal");
    return folder;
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

// The removal the refusal offers keeps a file of the user's in the folder, and names it; the task's
// own entries (its databases and folders, its mark, the dead run's lock and journal) go. (Before, the
// whole folder went to the trash, the user's file with it.)
TEST_F(UiWalkTest, TheRemovalOfAnUnfinishedTaskKeepsAndNamesTheUsersFile) {
    OpenTask(5);
    const QString unfinished = CutOffTask(task, QStringLiteral("unfinished"));
    DvTest::WriteFile(QStringLiteral("tasks/unfinished/memo.txt"), "mine");
    ShownBoxes windows;

    std::vector<Answered> answered(2);
    ClickWhenBoxesOpen({QMessageBox::Yes, QMessageBox::Ok}, answered);
    form->OpenTaskFolder(unfinished);
    Settle();
    ASSERT_TRUE(answered[1].seen);
    EXPECT_TRUE(answered[1].text.contains(unfinished + QStringLiteral(" に残しました: memo.txt")))
        << answered[1].text.toStdString();
    EXPECT_EQ(QDir(unfinished).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("memo.txt")});
    EXPECT_FALSE(form->TaskShown());
}

// The task list's delete of a task an import was cut off in, or of one beside whose files a dead run
// left its lock, moves the folder whole to the trash, as the main window's removal does; one holding a
// file of the user's keeps that file and names it; one a live import holds is refused, naming the
// run, and stays as it is. Driven as a user does: the view button and the rows clicked, delete pressed
// by its key or clicked, each box answered by a click. (Before, the delete left such a folder holding
// the mark, the lock and the journal, no longer listed, and an import into it was refused as cut off.)
TEST_F(UiWalkTest, TheTaskListsDeleteRemovesACutOffTaskWhole) {
    OpenTask(5);
    const QString tasks = DvTest::TempDir() + QStringLiteral("/tasks");
    const QString cut = CutOffTask(task, QStringLiteral("cut"));
    const QString mixed = CutOffTask(task, QStringLiteral("mixed"));
    DvTest::WriteFile(QStringLiteral("tasks/mixed/memo.txt"), "mine");
    const QString locked = tasks + QStringLiteral("/locked");
    DvTest::CopyFolder(task, locked);
    DvTest::WriteFile(QStringLiteral("tasks/locked/.dvtask-lock"), "");
    const QString live = tasks + QStringLiteral("/live");
    DvTest::CopyFolder(task, live);
    ASSERT_TRUE(ImportJournal::MarkIncomplete(live));
    const ImportJournal::InPlaceRun running(live, QStringLiteral("読み込み"));
    ASSERT_TRUE(running.IsValid()) << running.Failure().toStdString();
    const QStringList liveBefore = DvTest::Snapshot(live);
    mdlRecent::AddRecentFolder(tasks);

    frmSelectTask dialog;
    dialog.show();
    WaitUntilActive(&dialog);
    Click(dialog.rbnView[1]);
    ShownBoxes windows;
    const auto rowOf = [&dialog](const QString& folder) -> ListItem* {
        for (ListItem* item : dialog.lvwList->Items())
            if (item->Tag() == folder + QLatin1Char('/'))
                return item;
        return nullptr;
    };
    ASSERT_NE(rowOf(cut), nullptr);
    EXPECT_TRUE(rowOf(cut)->Text().endsWith(QStringLiteral("（読み込み中断）")));
    struct Case {
        QString folder;
        QList<QMessageBox::StandardButton> buttons;  // the question, then the box after it, if any
        bool byKey;
    };
    const Case cases[] = {
        {cut, {QMessageBox::Yes}, true},
        {locked, {QMessageBox::Yes}, false},
        {mixed, {QMessageBox::Yes, QMessageBox::Ok}, true},
        {live, {QMessageBox::Yes, QMessageBox::Ok}, false},
    };
    std::vector<std::vector<Answered>> said;
    said.reserve(std::size(cases));  // each case's answers stay where the waits for its boxes look
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ListItem* row = rowOf(c.folder);
        ASSERT_NE(row, nullptr);
        dialog.lvwList->scrollToItem(row);
        Settle();
        Click(dialog.lvwList->viewport(), dialog.lvwList->visualItemRect(row).center());
        ASSERT_EQ(dialog.lvwList->SelectedItem(), row);
        said.emplace_back(size_t(c.buttons.size()));
        ClickWhenBoxesOpen(c.buttons, said.back());
        // Alt+D presses the button as a click of the mouse does, which it lets go a moment later.
        if (c.byKey)
            Key(Qt::Key_D, Qt::AltModifier);
        else
            Click(dialog.scmdDelete);
        DvTest::WaitUntil(
            [&] {
                return std::all_of(said.back().cbegin(), said.back().cend(),
                                   [](const Answered& box) { return box.seen; });
            },
            "the delete's boxes to be answered");
        Settle();
        WaitUntilActive(&dialog);
        for (const Answered& box : said.back())
            EXPECT_TRUE(box.seen);
    }
    EXPECT_FALSE(QFileInfo::exists(cut));
    EXPECT_FALSE(QFileInfo::exists(locked));
    EXPECT_EQ(QDir(mixed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("memo.txt")});
    EXPECT_TRUE(said[2].back().text.contains(mixed + QStringLiteral(" に残しました: memo.txt")))
        << said[2].back().text.toStdString();
    EXPECT_TRUE(said[3].back().text.contains(QStringLiteral("読み込みの実行中"))) << said[3].back().text.toStdString();
    EXPECT_EQ(DvTest::Snapshot(live), liveBefore);
    QStringList listed;
    for (ListItem* item : dialog.lvwList->Items())
        listed << item->Tag();
    EXPECT_EQ(listed.filter(QRegularExpression(QStringLiteral("/(cut|locked|mixed)/$"))), QStringList());
    EXPECT_TRUE(listed.contains(live + QLatin1Char('/')));
}
