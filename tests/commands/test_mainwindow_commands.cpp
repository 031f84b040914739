// The commands as the main window runs them: the missing-file list, the find dialog, compaction,
// the file list without an export and the options dialog's backup button.
#include "tests/commands/CommandsTestEnv.h"

#include "main/mainwindow/frmMain.h"
#include "main/search/SearchDriver.h"
#include "main/search/frmSearch.h"
#include "main/search/frmSearchLinklostD.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QTreeWidget>

using namespace DvD20;

TEST_F(TaskTest, MissingFileCommandShowsTheMessageOrTheList) {
    frmMain form;
    form.OpenTaskFolder(task);
    form.SearchLinkLostFiles();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("リンク切れのファイルは見つかりませんでした。"));
    // The window object is made even when nothing is missing, but it stays hidden and only the
    // message is shown.
    ASSERT_TRUE(form.mSearchLinklost);
    EXPECT_FALSE(form.mSearchLinklost->isVisible());
    // No file z.dwg is made, so this row is the single entry of the list.
    Exec(QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName) VALUES (1, '図', 'z.dwg')"));
    form.SearchLinkLostFiles();
    EXPECT_TRUE(form.mSearchLinklost->isVisible());
    EXPECT_EQ(form.mSearchLinklost->lvwList->topLevelItemCount(), 1);
    // Running it again while the window shows hides it, scans again and shows the new list.
    Exec(QStringLiteral("DELETE FROM tDRAWING"));
    // With the row gone nothing is missing any more, so the window hidden for the new scan is not
    // shown again.
    form.SearchLinkLostFiles();
    EXPECT_FALSE(form.mSearchLinklost->isVisible());
}

TEST_F(TaskTest, FindDialogRequestRunsTheSearchAndAStaleListRunsAgain) {
    Exec(QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName) VALUES (3, '測量.pdf')"));
    frmMain form;
    form.OpenTaskFolder(task);
    form.FindNextHit();  // no search yet: the dialog opens
    ASSERT_TRUE(form.mSearch);
    EXPECT_TRUE(form.mSearch->isVisible());
    // Target and text are set before the button's handler is called directly, as the request takes
    // both from the dialog.
    form.mSearch->SetSearchTarget(0);
    form.mSearch->SetSearchText(QStringLiteral("測量"));
    form.mSearch->cmdSearchNext_Click();
    EXPECT_EQ(form.Search()->mHitStep, 35);
    // The hit carries the id of the row inserted above. It is the only match, so the next step has
    // nowhere to go and reports the end of the search.
    EXPECT_EQ(form.Search()->mHitID, 3);
    form.FindNextHit();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("検索が終了しました。"));
    form.MarkSearchStale();
    EXPECT_TRUE(form.Search()->mNeedResearch);
}

TEST_F(TaskTest, CompactionOfTheOpenTaskAsksClosesAndOpensItAgain) {
    frmMain form;
    form.OpenTaskFolder(task);
    // After a no the question is still the last message and no ~dv1.bak has been made.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    form.CompactDatabaseFile();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("この作業には時間がかかることがあります。\r\n\r\n最適化/修復を開始しますか?"));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/~dv1.bak")));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    form.CompactDatabaseFile();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("データの最適化/修復が完了しました。"));
    // Compaction needs the database closed, so these checks make sure that both the window and
    // mdlDBAccess have the task again afterwards and that the backup copy is gone.
    EXPECT_TRUE(form.TaskShown());
    EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/~dv1.bak")));

    // Beside another program that has the task open the compaction is refused, naming it, and the
    // window has its task back.
    DvTest::PausedRun beside({QStringLiteral("task"), QStringLiteral("open"), task}, QStringLiteral("open:held"));
    // The other process must really be holding the task at this point, or the refusal below would
    // not be put to the test.
    ASSERT_TRUE(beside.Paused());
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    form.CompactDatabaseFile();
    EXPECT_TRUE(DvTest::ShownMessages().last().contains(beside.Pid())) << qPrintable(DvTest::ShownMessages().last());
    EXPECT_TRUE(form.TaskShown());
    EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));
    // Lets the paused process go on to its end, and its exit code 0 shows that the refused
    // compaction did not disturb it.
    EXPECT_EQ(beside.Finish(), 0);
}

TEST_F(TaskTest, FileListWithoutAnExportSaysSo) {
    frmMain form;
    form.OpenTaskFolder(task);
    form.ExportFileList();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"));
}

TEST_F(TaskTest, CompactionWithoutATaskTakesTheChosenFile) {
    // With no task open the command has to ask for a file, which the answerer then supplies.
    mdlDBAccess::CloseTask();
    frmMain form;
    // The answerer captures this variable by reference, so giving it a new value further down
    // changes the next answer without setting a new answerer.
    QString chosen = task + QStringLiteral("/photo.dt");
    FileDialogs::SetAnswerer([&](const FileDialogs::Request& request, bool save) {
        EXPECT_FALSE(save);
        EXPECT_TRUE(
            request.Filter.startsWith(QStringLiteral("業務データファイル (design.dt;photo.dt)|design.dt;photo.dt|")));
        return QStringList{chosen};
    });
    form.CompactDatabaseFile();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("データの最適化/修復が完了しました。"));
    // A file that is not a task database is turned down, and the message starts with its path.
    chosen = DvTest::WriteFile(QStringLiteral("notes.txt"), "x");
    form.CompactDatabaseFile();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              chosen + QStringLiteral(" :\r\n\r\n選択されたファイルを認識できませんでした。作業を中断します。"));
    // The answerer refers to a local variable and has to be cleared before the test ends. The task
    // closed at the start is then opened again.
    FileDialogs::ClearAnswerer();
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
}
