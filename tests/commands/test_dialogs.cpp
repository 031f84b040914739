// The dialogs on the offscreen platform: find, missing-file list, options, application links.
#include "tests/commands/CommandsTestEnv.h"

#include "common/basRegCtrl2.h"
#include "main/mainwindow/frmAppLinkEdit.h"
#include "main/mainwindow/frmAppLinkList.h"
#include "main/mainwindow/frmOptionD.h"
#include "main/mainwindow/AppLinks.h"
#include "main/search/frmSearch.h"
#include "main/search/frmSearchLinklostD.h"
#include "main/search/mdlSearchD.h"
#include "main/services/mdlOpenFile.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/UpDown.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace DvD20;

namespace {
// Reads the stored value past the dialogs. A value that was never written comes back as an invalid
// QVariant, so no default can pass for a saved setting.
QVariant Setting(const char* section, const char* name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QString::fromLatin1(section), QString::fromLatin1(name),
                                      QVariant());
}
}  // namespace

// Each request carries 1 when something changed since the one before and 0 when the same search is
// simply continued. The numbers collected in requests show this step by step.
TEST(FindDialog, NewDialogHistoryAndTheUpdatedFlag) {
    frmSearch dialog;
    EXPECT_TRUE(dialog.SearchText().isEmpty());
    EXPECT_FALSE(dialog.cmdSearchNext->isEnabled());
    EXPECT_EQ(dialog.SearchTarget(), 1);
    QList<int> requests;
    QObject::connect(&dialog, &frmSearch::SearchNext, [&](qint32 updated) { requests << updated; });
    // The history grows to abc, then xyz abc, then abc xyz, because a repeated text moves to the
    // front instead of being entered twice. ABC is a separate entry, as case counts. The last ABC
    // changes nothing and so requests with 0.
    for (const char* text : {"abc", "xyz", "abc", "ABC", "ABC"}) {
        dialog.SetSearchText(QString::fromLatin1(text));
        dialog.cmdSearchNext_Click();
    }
    EXPECT_EQ(dialog.History(), (QStringList{QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("xyz")}));
    EXPECT_EQ(requests, (QList<int>{1, 1, 1, 1, 0}));
    dialog.cmdSearchNext_Click();  // nothing changed
    dialog.SetFlagUpdate(true);    // the main window handled a tree click
    dialog.cmdSearchNext_Click();
    // The target was 1 until now, so choosing button 0 is a change and the next request carries 1.
    dialog.optSearchTarget[0]->click();
    dialog.cmdSearchNext_Click();
    // The three requests after the first five: unchanged gives 0, the flag set from outside gives
    // 1, the new target gives 1.
    EXPECT_EQ(requests.mid(5), (QList<int>{0, 1, 1}));
    // Targets outside 0 to 1 are brought to the nearer end: 5 becomes 1 and -3 becomes 0.
    dialog.SetSearchTarget(5);
    EXPECT_EQ(dialog.SearchTarget(), 1);
    dialog.SetSearchTarget(-3);
    EXPECT_EQ(dialog.SearchTarget(), 0);
    // Enter in the text asks for the next hit; an empty text asks nothing.
    dialog.SetSearchText(QString());
    dialog.show();
    QTest::keyClick(dialog.cboSearchText->lineEdit(), Qt::Key_Return);
    // Five requests from the loop and three after it; Enter on the empty text added none.
    EXPECT_EQ(requests.size(), 8);
    dialog.SetSearchText(QStringLiteral("q"));
    QTest::keyClick(dialog.cboSearchText->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(requests.size(), 9);
    // The close box only hides; text and history survive.
    int hidden = 0;
    QObject::connect(&dialog, &frmSearch::HideForm, [&] { ++hidden; });
    dialog.close();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(dialog.isVisible());
    // The flag is set after closing, so the next search counts as a new one rather than a
    // continued one.
    EXPECT_TRUE(dialog.FlagUpdate());
    EXPECT_EQ(dialog.SearchText(), QStringLiteral("q"));
}

// Fills a result list by hand with three kinds of entry, one of them without a file name, and
// checks the rows and the jump made from them.
TEST(MissingFileWindow, RowsPaddedNumbersUnregisteredFilesAndTheJump) {
    auto list = std::make_shared<SearchResults>();
    // The tuples deduce their text as const char*, whatever its length, so all three have the one
    // type a braced list needs.
    for (auto [kind, id, file] : {std::tuple{1, 7, "a.pdf"}, std::tuple{3, 12, ""}, std::tuple{9, 105, "c.jpg"}}) {
        SearchResult* entry = list->Add(QString(), kind, id, 0, 0);
        entry->SetText(QStringLiteral("名%1").arg(id));
        entry->SetFileName(QString::fromLatin1(file));
    }
    frmSearchLinklostD window;
    window.SetLists(list);
    ASSERT_EQ(window.lvwList->topLevelItemCount(), 3);
    // Numbers are padded with blanks to three places. Compared as text they then keep their
    // numeric order, where a bare "105" would come before "7".
    EXPECT_EQ(window.lvwList->topLevelItem(0)->text(1), QStringLiteral("  7"));
    EXPECT_EQ(window.lvwList->topLevelItem(1)->text(1), QStringLiteral(" 12"));
    EXPECT_EQ(window.lvwList->topLevelItem(1)->text(3), QStringLiteral("(ファイル未登録)"));
    EXPECT_EQ(window.lvwList->topLevelItem(2)->text(0), QStringLiteral("地質-コア写真"));
    QStringList jumps;
    QObject::connect(&window, &frmSearchLinklostD::Jump, [&](const QString& a, const QString& b, const QString& c) {
        jumps << a + QLatin1Char('|') + b + QLatin1Char('|') + c;
    });
    // Must send no signal; the comparison below allows exactly one jump.
    window.rbnJump_Click();  // nothing selected
    window.lvwList->setCurrentItem(window.lvwList->topLevelItem(1));
    window.rbnJump_Click();
    // The kind 3 arrives as "drawing" and the number keeps its blank from the column, so a
    // receiver has to cope with " 12". The file part is empty for this entry.
    EXPECT_EQ(jumps, QStringList{QStringLiteral("drawing| 12|")});
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Lists(), list);  // the close box keeps the window and its list
}

TEST(OptionsDialog, WithoutATaskThePerTaskBoxesAreOffAndOkWritesTheRegistry) {
    frmOptionD dialog;
    EXPECT_FALSE(dialog.DataOpen());
    EXPECT_FALSE(dialog.chkAutoConvertCurrentOff->isEnabled());
    EXPECT_FALSE(dialog.cmdStartBackup->isEnabled());
    // The interval shown when nothing is stored. Its box stays locked until automatic backup is
    // switched on.
    EXPECT_EQ(dialog.txtBackupInterval->text(), QStringLiteral("20"));
    EXPECT_FALSE(dialog.txtBackupInterval->isEnabled());
    // Typing a single 1 shows 10 at once.
    dialog.chkBackup->click();
    EXPECT_TRUE(dialog.txtBackupInterval->isEnabled());
    // Emptied first, as the typed digit would otherwise join the 20 already there.
    dialog.txtBackupInterval->clear();
    QTest::keyClicks(dialog.txtBackupInterval, QStringLiteral("1"));
    EXPECT_EQ(dialog.txtBackupInterval->text(), QStringLiteral("10"));
    QTest::keyClicks(dialog.txtAttachmentSize, QStringLiteral("x"));  // not a digit: dropped
    EXPECT_EQ(dialog.txtAttachmentSize->text(), QStringLiteral("500"));
    dialog.SetSelectedTabKey(QStringLiteral("VirusCheck"));
    EXPECT_EQ(dialog.SelectedTabKey(), QStringLiteral("VirusCheck"));
    // The dialog is never shown here, so isVisible would be false for every button; isVisibleTo
    // tells whether this one would appear with the dialog.
    EXPECT_FALSE(dialog.cmdReset->isVisibleTo(&dialog));
    dialog.txtVirusCheckCommand->setText(QStringLiteral("/usr/bin/clamscan"));
    dialog.cmdOK_Click();
    EXPECT_TRUE(dialog.Edit());
    EXPECT_EQ(VbVal::LongOf(Setting("Options", "BackupAuto")), 1);
    // The completed 10 is stored, not the single digit that was typed.
    EXPECT_EQ(VbVal::LongOf(Setting("Options", "BackupInterval")), 10);
    EXPECT_EQ(Setting("Options", "VirusChkCommand").toString(), QStringLiteral("/usr/bin/clamscan"));
    EXPECT_EQ(VbVal::LongOf(Setting("Options", "MailToAttach")), 500);
}

TEST(OptionsDialog, ResetThenCancelChangesNothing) {
    // 1000 differs from the default of 500, so the loaded, the reset and the stored value can be
    // told apart below.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("MailToAttach"), 1000);
    frmOptionD dialog;
    dialog.SetSelectedTabKey(QStringLiteral("Mail"));
    EXPECT_EQ(dialog.txtAttachmentSize->text(), QStringLiteral("1000"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    dialog.cmdReset_Click();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("メールの設定を初期値に戻します。\r\nよろしいですか？"));
    // The reset changes only the box; the registry still holds 1000, which is what Cancel relies
    // on.
    EXPECT_EQ(dialog.txtAttachmentSize->text(), QStringLiteral("500"));
    dialog.cmdCancel_Click();
    EXPECT_FALSE(dialog.Edit());
    EXPECT_EQ(VbVal::LongOf(Setting("Options", "MailToAttach")), 1000);
}

// With a task open the per-task boxes can be used, and their state goes back into the task options
// at OK.
TEST_F(TaskTest, OptionsHandTheTaskSwitchesBackAtOk) {
    frmOptionD dialog;
    EXPECT_TRUE(dialog.DataOpen());
    EXPECT_TRUE(dialog.cmdStartBackup->isEnabled());
    EXPECT_FALSE(dialog.chkBackupCurrentOff->isEnabled());
    // The order matters: the per-task box is disabled until automatic backup is on, and click()
    // does nothing on a disabled button.
    dialog.chkBackup->click();
    dialog.chkBackupCurrentOff->click();
    int started = 0;
    QObject::connect(&dialog, &frmOptionD::StartBackup, [&] { ++started; });
    dialog.cmdStartBackup->click();
    EXPECT_EQ(started, 1);
    dialog.cmdOK_Click();
    EXPECT_EQ(mdlDBAccess::GetTaskOptions().BackupCurrentOff, 1);
    EXPECT_EQ(mdlDBAccess::GetTaskOptions().AutoConvertCurrentOff, 0);
}

// Saves a list, reads it back unchanged, then edits it in the dialog and checks what OK stores.
TEST_F(TaskTest, AppLinksSaveInListOrderAndTheListDialogEdits) {
    using AppLinks::AppLink;
    // Covers the special rows: one disabled, one without an extension, and some with empty texts.
    const QList<AppLink> links{
        {true, QStringLiteral("PDF"), QStringLiteral("A社"), QStringLiteral("Reader"), QStringLiteral("1"), QString()},
        {false, QStringLiteral("DOC"), QString(), QStringLiteral("Writer"), QString(), QString()},
        {true, QString(), QString(), QStringLiteral("無拡張子"), QString(), QString()}};
    ASSERT_TRUE(AppLinks::SaveAppLinks(links));
    EXPECT_EQ(AppLinks::LoadAppLinks(), links);
    // The extension is found whatever its case, and the parts of the entry are joined with single
    // blanks.
    EXPECT_EQ(mdlDBAccess::GetSoftwareText(QStringLiteral("pdf"), mdlDBAccess::spAll), QStringLiteral("A社 Reader 1"));

    frmAppLinkList dialog;
    ASSERT_EQ(dialog.lvwList->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.lvwList->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // The caption names what the button will do. One link is off, so it offers to enable all; once
    // all are on it offers to disable them.
    EXPECT_EQ(dialog.cmdEnableAll->text(), QStringLiteral("全て有効(&L)"));
    dialog.SelectRow(0);
    EXPECT_FALSE(dialog.cmdUp->isEnabled());
    EXPECT_TRUE(dialog.cmdDown->isEnabled());
    // PDF moves from row 0 to the end, giving DOC, the entry without extension, PDF. The selection
    // goes along with it.
    dialog.cmdBottom_Click();
    EXPECT_EQ(dialog.SelectedRow(), 2);
    EXPECT_FALSE(dialog.cmdDown->isEnabled());
    dialog.cmdCopy_Click();
    EXPECT_EQ(dialog.lvwList->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.SelectedRow(), 2);
    dialog.cmdDelete_Click();
    // After the delete three rows remain, so index 2 is now the last row and stays selected.
    EXPECT_EQ(dialog.SelectedRow(), 2);
    dialog.cmdEnableAll_Click();
    EXPECT_EQ(dialog.cmdEnableAll->text(), QStringLiteral("全て無効(&L)"));
    // The edit window: no OK without an extension; typed letters become capitals.
    frmAppLinkEdit* edit = dialog.EditWindow();
    edit->SetFileExt(QString());
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("'(拡張子なし)' の設定"));
    EXPECT_FALSE(edit->cmdOK->isEnabled());
    QTest::keyClicks(edit->txtFileExt, QStringLiteral("dwg"));
    EXPECT_EQ(edit->FileExt(), QStringLiteral("DWG"));
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("'DWG' の設定"));
    dialog.cmdOK_Click();
    const QList<AppLink> saved = AppLinks::LoadAppLinks();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].FileExt, QStringLiteral("DOC"));
    // DOC was saved as disabled; it comes back enabled through the button that switches all links
    // on.
    EXPECT_TRUE(saved[0].Enabled);
    EXPECT_EQ(saved[2].FileExt, QStringLiteral("PDF"));
}

TEST_F(TaskTest, OpeningAFileUsesItsLinkedProgramWithTheFileAsOneArgument) {
    const QString program = DvTest::WriteFile(QStringLiteral("bin/viewer"), "#!/bin/sh\n");
    // The execute right makes the file count as a program. It is never run, because the starter
    // set below takes the call.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(AppLinks::SaveAppLinks({{true, QStringLiteral("PDF"), {}, {}, {}, program}}));
    // The blank, the semicolon and $(x) would be split or expanded by a shell. The name must
    // arrive whole as a single argument.
    const QString file = DvTest::WriteFile(QStringLiteral("docs/a b;$(x).pdf"), "%PDF");
    QStringList started;
    mdlOpenFile::SetStarter([&](const QString& p, const QStringList& args, const QString& folder) {
        started << p << args << folder;
        return true;
    });
    EXPECT_EQ(mdlOpenFile::OpenWithLinkedApp(file, nullptr), 42);
    // Program, argument and working folder in this order; the folder is the one that holds the
    // document.
    EXPECT_EQ(started, (QStringList{program, file, DvTest::TempDir() + QStringLiteral("/docs")}));
    // The added letter makes the extension "pdfx", which has no link, and no such file was
    // written.
    EXPECT_EQ(mdlOpenFile::OpenWithLinkedApp(file + QStringLiteral("x"), nullptr), 0);
    // The starter outlives this test and refers to the local list, so it has to be taken out
    // before the list is destroyed.
    mdlOpenFile::SetStarter({});
}
