// The designer's small dialogs driven through their widgets: zoom, picture format, move palette,
// duplicate, the import of a layout from another style file, the stored placement, and a longer
// `dvtool label design` script through the tool fields, the property window, drops and dialogs.
#include "common/basRegCtrl2.h"
#include "label/designer/DesignerState.h"
#include "label/designer/frmFukusha.h"
#include "label/designer/frmMoveBar.h"
#include "label/designer/frmPictureProperty.h"
#include "label/designer/frmViewZoom.h"
#include "label/state/LibraryState.h"
#include "label/designer/frmProperty.h"
#include "label/stylefile/TaskStyleFile.h"
#include "label/stylefile/frmCreateLayout.h"
#include "label/stylefile/frmReferSelectLayout.h"
#include "label/stylefile/frmSelectLayout.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "tests/label/DesignerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

using namespace DvLBL2;
using DesignerTest::AddLabel;
using DesignerTest::Designer;

namespace {

// Sends real key events, because setText emits no textEdited signal and code waiting for user
// input would not run. The old text is selected and deleted first, so the new text replaces it.
// The box keeps the focus afterwards; a caller that needs the check made on leaving the box must
// move the focus itself.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST_F(Designer, TheZoomDialogTakes75To500AndStaysOpenOtherwise) {
    OpenLayout([](CDesignPage&) {});
    frmViewZoom dialog(form);
    EXPECT_EQ(dialog.cboZoom->currentText(), QStringLiteral("100"));
    // 501 is one past the upper limit, so the handler returns false and the message names the
    // range, while 500 is the limit itself and is taken. The handler is called directly because
    // its return value is what gets checked; a button click would drop it.
    dialog.cboZoom->setEditText(QStringLiteral("501"));
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("75 ～ 500%の間で入力してください"));
    dialog.cboZoom->setEditText(QStringLiteral("500"));
    EXPECT_TRUE(dialog.cmdOK_Click());
    EXPECT_EQ(form->ToolText(QStringLiteral("IDM_MNUFMTZOOM")), QStringLiteral("500%"));
    EXPECT_FLOAT_EQ(form->ViewZoomFactor(), 5.0f);
}

TEST_F(Designer, ThePictureFormatHoldsItsRangesAndDeletesThePicture) {
    OpenLayout([](CDesignPage& p) {
        p.PicFilePath = QStringLiteral("/x.bmp");
        p.PicFileZoom = 50;
        // 567 twips are 10 mm, which the first margin box must show as 10.0.
        p.PicFileOffX = 567;
    });
    frmPictureProperty dialog(form);
    dialog.show();
    // Focus events reach the widgets of the active window, and the range checks below depend on a
    // box losing the focus.
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.txtZoom->text(), QStringLiteral("50.0"));
    EXPECT_EQ(dialog.txtMargin[0]->text(), QStringLiteral("10.0"));
    // The typed -150 is below the range and is corrected when the focus moves on to the zoom box,
    // where it becomes -99.9. The zoom works the same way: 0 turns into 1.0 once the second margin
    // box takes the focus.
    TypeInto(dialog.txtMargin[0], QStringLiteral("-150"));
    dialog.txtZoom->setFocus();
    EXPECT_EQ(dialog.txtMargin[0]->text(), QStringLiteral("-99.9"));
    TypeInto(dialog.txtZoom, QStringLiteral("0"));
    dialog.txtMargin[1]->setFocus();
    EXPECT_EQ(dialog.txtZoom->text(), QStringLiteral("1.0"));
    dialog.cmdOK->click();
    // -99.9 mm at 56.7 twips each gives -5664.33, stored as the whole number -5664.
    EXPECT_EQ(Page().PicFileOffX, -5664);
    EXPECT_FLOAT_EQ(Page().PicFileZoom, 1.0f);
    frmPictureProperty again(form);
    // The box is asked inside the click, so its answer has to be queued before it. Deleting clears
    // the path and also puts the zoom back to 100 and the offset to 0, so the next picture does
    // not start with the old one's values.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    again.cmdDelete->click();
    EXPECT_TRUE(Page().PicFilePath.isEmpty());
    EXPECT_FLOAT_EQ(Page().PicFileZoom, 100.0f);
    EXPECT_EQ(Page().PicFileOffX, 0);
}

TEST_F(Designer, TheMovePaletteMovesBySheetDistanceAtEveryZoom) {
    std::shared_ptr<CLabelPrintStyle> label;
    // The pointer is kept outside the lambda, so the test can read the page's own item after each
    // move.
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2000, 1500); });
    // The point lies inside the label's box, 1000 to 2000 across and 1000 to 1500 down. The
    // palette moves the selection, so something must be selected first.
    Click(1500, 1200);
    form->ViewZoom(200);
    Tool(QStringLiteral("IDM_MNUVIEWMOVETOOL"));
    EXPECT_TRUE(DesignerState::MovePaletteShown);
    auto* palette = form->findChild<frmMoveBar*>();
    ASSERT_NE(palette, nullptr);
    // The view stands at 200%, yet one click still adds 567 twips (10 mm): the distance is
    // measured on the sheet and not on the screen.
    QTest::mouseClick(palette->imgMove[3], Qt::LeftButton);
    EXPECT_EQ(label->Left, 1567);
    // setText leaves the 250 as it is, and the move handler brings it down to 99.99 before using
    // it. 99.99 mm at 56.7 twips each is 5669.4, so the label goes down by 5669.
    palette->txt->setText(QStringLiteral("250"));
    palette->imgMove_Click(1);
    EXPECT_EQ(palette->txt->text(), QStringLiteral("99.99"));
    EXPECT_EQ(label->Top, 1000 + 5669);
    // Closing the layout unloads the palette.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    form->CloseDesign();
    EXPECT_FALSE(DesignerState::MovePaletteShown);
}

TEST_F(Designer, TheDuplicateDialogLaysOutASeriesOfCopies) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2000, 1500); });
    Click(1500, 1200);
    frmFukusha dialog(form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Return makes the box check its value: 120 is cut to the limit and shown as 90.00. The 5
    // typed next is within range and gives 5 x 56.7 = 283.5 twips.
    TypeInto(dialog.txt[0], QStringLiteral("120"));
    QTest::keyClick(dialog.txt[0], Qt::Key_Return);
    EXPECT_EQ(dialog.txt[0]->text(), QStringLiteral("90.00"));
    TypeInto(dialog.txt[0], QStringLiteral("5"));
    QTest::keyClick(dialog.txt[0], Qt::Key_Return);
    EXPECT_FLOAT_EQ(dialog.psngFukushaX(), 283.5f);
    // Each click adds one copy, placed from the rounded position of the one before: 1283.5 becomes
    // 1284, 1567.5 becomes 1568 and 1851.5 becomes 1852. Measured from the original instead, the
    // second copy would land on 1567.
    for (int i = 0; i < 3; ++i)
        dialog.cmdAction->click();
    ASSERT_EQ(Page().Labels.Count(), 4);
    EXPECT_EQ(Page().Labels.Item(2)->Left, 1284);
    EXPECT_EQ(Page().Labels.Item(3)->Left, 1568) << "each copy 283.5 twips on, rounded to the even neighbour";
    EXPECT_EQ(Page().Labels.Item(4)->Left, 1852);
    // Escape sets the cancel flag even though copies have already been made.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.pbCancel());
}

TEST_F(Designer, ALayoutOfAnotherFileIsReadInUnderANewName) {
    const QString other = DvTest::TempDir() + QStringLiteral("/other.tld");
    ASSERT_TRUE(QFile::copy(TaskStyleFile::SeedFile(), other));
    // The file answer and both dialog drivers must be in place before the tool is triggered,
    // because the command opens its dialogs during that call and waits for each to close.
    FileDialogs::SetAnswerer([other](const FileDialogs::Request& r, bool) {
        EXPECT_EQ(r.DialogTitle, QStringLiteral("スタイルを開く"));
        return QStringList{other};
    });
    // Drivers are used up in the order they are registered, so the layout list comes first and the
    // name dialog second.
    modals->Expect("DvLBL2::frmReferSelectLayout", [](QWidget* w) {
        auto* list = static_cast<frmReferSelectLayout*>(w);
        list->lvFile->SetSelectedItem(list->lvFile->Item(QStringLiteral("MOラベルシール")));
        list->cmdSelect->click();
    });
    modals->Expect("DvLBL2::frmCreateLayout", [](QWidget* w) {
        auto* d = static_cast<frmCreateLayout*>(w);
        d->txtLayout->setText(QStringLiteral("取込"));
        d->cboSheet->setCurrentIndex(1);
        d->cmdOK->click();
    });
    // Taken before the command, to show that reading in a layout leaves the current label data as
    // it was.
    const auto dataBefore = LabelDataAll.Koji.KojiName.Text;
    Tool(QStringLiteral("IDM_MNUFILEREFER"));
    // Cleared so that a later file dialog is not handed this test's file.
    FileDialogs::ClearAnswerer();
    auto sheet = DesignSheets->Item(QStringLiteral("取込"));
    ASSERT_NE(sheet, nullptr);
    // The second entry of the sheet list, index 1, was chosen, and it must arrive as sheet type 1.
    EXPECT_EQ(sheet->ShType, 1);
    EXPECT_EQ(sheet->Comment, QString());
    EXPECT_FALSE(ReferSheets->HasKey(QStringLiteral("MOラベルシール"))) << "the layout leaves the collection read";
    EXPECT_EQ(LabelDataAll.Koji.KojiName.Text, dataBefore);
    EXPECT_TRUE(form->LayoutOpen());
    EXPECT_TRUE(LayoutChanged);
}

TEST_F(Designer, TheLayoutDialogsAnswerWhatTheUserChose) {
    frmCreateLayout dialog(form);
    EXPECT_TRUE(dialog.LayoutName().isEmpty());
    // The spaces on both sides must be gone from the name the dialog reports, while those it was
    // typed with stay out of the comparison.
    dialog.txtLayout->setText(QStringLiteral("  新しい  "));
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.LayoutName(), QStringLiteral("新しい"));
    EXPECT_TRUE(CurrentLayoutName.isEmpty()) << "the caller, not the dialog, decides what is open";
    // Cancel answers None, which is also the starting value. For that row, the check that the
    // dialog has closed is the one that shows the button did something.
    const struct {
        const char* button;
        LayoutListDialog::Choice chosen;
    } buttons[] = {{"cmdNew", LayoutListDialog::Choice::New},
                   {"cmdEdit", LayoutListDialog::Choice::Edit},
                   {"cmdPrev", LayoutListDialog::Choice::Preview},
                   {"cmdCancel", LayoutListDialog::Choice::None}};
    for (const auto& b : buttons) {
        // A new dialog for each button, so that every round starts from None and no earlier choice
        // can satisfy the check.
        frmSelectLayout list(form);
        list.show();
        EXPECT_EQ(list.Chosen(), LayoutListDialog::Choice::None);
        list.findChild<QPushButton*>(QString::fromLatin1(b.button))->click();
        EXPECT_EQ(list.Chosen(), b.chosen) << b.button;
        EXPECT_FALSE(list.isVisible());
    }
}

// The new-layout dialog cancelled, from New or from a read-in, leaves the open layout open: its
// name is still the current one, so the canvas, the property window and saving still reach it.
TEST_F(Designer, ACancelledNewLayoutKeepsTheOpenLayout) {
    OpenLayout([](CDesignPage& p) { AddLabel(p, 1000, 1000, 2000, 1500); });
    // No driver is registered at this point, so the modal watcher rejects the new-layout dialog as
    // soon as it sees it.
    Tool(QStringLiteral("IDM_MNUFILENEW"));
    EXPECT_EQ(CurrentLayoutName, QStringLiteral("T"));
    ASSERT_NE(form->EditSheet(), nullptr);
    const QString other = DvTest::TempDir() + QStringLiteral("/other.tld");
    ASSERT_TRUE(QFile::copy(TaskStyleFile::SeedFile(), other));
    FileDialogs::SetAnswerer([other](const FileDialogs::Request&, bool) { return QStringList{other}; });
    // The layout list alone gets a driver, which accepts whatever the list has selected. The
    // new-layout dialog that follows finds no driver left and is rejected, which is the second way
    // of cancelling.
    modals->Expect("DvLBL2::frmReferSelectLayout",
                   [](QWidget* w) { static_cast<frmReferSelectLayout*>(w)->cmdSelect->click(); });
    Tool(QStringLiteral("IDM_MNUFILEREFER"));
    FileDialogs::ClearAnswerer();
    EXPECT_EQ(CurrentLayoutName, QStringLiteral("T"));
    EXPECT_TRUE(form->LayoutOpen());
    Tool(QStringLiteral("IDM_MNUVIEWPRO"));
    ASSERT_NE(form->PropertyWindow(), nullptr);
    EXPECT_EQ(form->PropertyWindow()->ValueOf(QStringLiteral("ID0001")), QStringLiteral("T"));
}

TEST_F(Designer, RenameStartsTheLayoutNameRowOfThePropertyWindow) {
    OpenLayout([](CDesignPage&) {});
    Tool(QStringLiteral("IDM_MNUEDITSHEET"));
    frmProperty* property = form->PropertyWindow();
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->windowTitle(), QStringLiteral("シートのプロパティ"));
    // The command leaves the name row in edit mode, so the test sets the text without starting an
    // edit itself.
    ASSERT_TRUE(property->faProperty->IsEditing());
    property->faProperty->SetEditText(QStringLiteral("改名"));
    ASSERT_TRUE(property->faProperty->CommitEdit());
    // The new name need not be in the collection yet when CommitEdit returns, so the test waits
    // for it before checking the window title.
    DvTest::WaitUntil([] { return DesignSheets->HasKey(QStringLiteral("改名")); }, "the layout to be renamed");
    EXPECT_TRUE(DesignSheets->HasKey(QStringLiteral("改名")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ラベル作成 －［デザイン　－　改名]"));
}

TEST(DesignerPlacement, StoredPlacementIsBroughtOntoTheScreen) {
    const QString key = basRegCtrl2::kAppKey + QStringLiteral("\\LabelEditor");
    // One size is far too small and the other far too large. Neither may be used as stored: the
    // form must come up at 12000 by 8010 twips, give or take 30.
    basRegCtrl2::SaveRegSetting(key, QStringLiteral("Window"), QStringLiteral("Width"), QStringLiteral("0"));
    basRegCtrl2::SaveRegSetting(key, QStringLiteral("Window"), QStringLiteral("Height"), QStringLiteral("99999999"));
    basRegCtrl2::SaveRegSetting(key, QStringLiteral("Window"), QStringLiteral("State"), QStringLiteral("0"));
    // There is no fixture here, so the test clears the shared state itself before it builds the
    // form.
    ResetLibraryState();
    DesignerState::Reset();
    frmDesign form;
    const QRect placement = DialogHelpers::PlacementTwips(&form);
    EXPECT_NEAR(placement.width(), 12000, 30);
    EXPECT_NEAR(placement.height(), 8010, 30);
    EXPECT_FALSE(form.ToolEnabled(QStringLiteral("IDM_MNUFILENEW"))) << "state 1 at load";
    EXPECT_TRUE(form.ToolEnabled(QStringLiteral("IDM_MNUFILEEXIT")));
}

namespace {

// The code starts at -1, so a result that was never filled in cannot be taken for a successful 0.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Blocks until the tool ends, for two minutes at most. The child gets a copy of the current
// environment with the Qt platform set to offscreen, so it needs no display. Script and output are
// both handled as UTF-8, which keeps the Japanese names intact.
ToolRun RunScript(const QString& task, const QString& script) {
    const QString file = DvTest::WriteFile(QStringLiteral("script2.txt"), script.toUtf8());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"),
            {QStringLiteral("label"), QStringLiteral("design"), task, file});
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(DvtoolLabelDesign, FieldsPropertiesDropsAndDialogsFromAScript) {
    const QString task = DvTest::TempDir() + QStringLiteral("/task");
    QDir().mkpath(task);
    // Fields are separated by tabs. The line end inside the drop text is written as backslash
    // escapes, since a real one would split the script line. The answer stands before closelayout
    // because the question comes up during the close. The four `selected` commands give the four
    // output lines checked below.
    ToolRun r = RunScript(task, QStringLiteral("new\tテスト\t0\tメモ\n"
                                               "tool\tIDM_MNUINSCTRL1\n"
                                               "drag\t1000\t1000\t3000\t2000\n"
                                               "selected\n"
                                               "field\tIDM_MNUCTRLX\t2\n"
                                               "selected\n"
                                               "prop\tID0104\t1\n"
                                               "selected\n"
                                               "dup\t10\t0\n"
                                               "selected\n"
                                               "drop\t6000\t6000\tx\\r\\n\n"
                                               "kojiinfo\ttxtKojiName\t業務A\n"
                                               "answer\tyes\n"
                                               "closelayout\n"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    // The template's layout holds four labels: the new one is the fifth.
    EXPECT_EQ(lines[0], QStringLiteral("label\t5\t1000\t1000\t3000\t2000"));
    // The field counts in centimetres: 2 x 567 = 1134. The right edge moves along, from 3000 to
    // 3134, so the width stays 2000.
    EXPECT_EQ(lines[1], QStringLiteral("label\t5\t1134\t1000\t3134\t2000"));
    // The property value 1 puts the top at 567 and the bottom at 1567, again keeping the size.
    EXPECT_EQ(lines[2], QStringLiteral("label\t5\t1134\t567\t3134\t1567"));
    // The duplicate distance is in millimetres: 10 of them are 567 twips, so the copy starts at
    // 1134 + 567 = 1701. The copy, label 6, is now the selected one.
    EXPECT_EQ(lines[3], QStringLiteral("label\t6\t1701\t567\t3701\t1567"));
    ToolRun dump;
    QProcess p;
    // A second process reads the style file from disk, so what it prints can only come from what
    // was saved.
    p.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"),
            {QStringLiteral("label"), QStringLiteral("dump"), task + QStringLiteral("/style/Glblstl.tld")});
    p.waitForFinished(60000);
    const QString saved = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(saved.contains(QStringLiteral("\tテスト\t"))) << "the answer yes saved the file";
    EXPECT_TRUE(saved.contains(QStringLiteral("業務A")));
    // The multiline option lets ^ match at the start of each dumped line; without it, just the
    // very first line could count.
    EXPECT_EQ(saved.count(QRegularExpression(QStringLiteral("^data\\t5\\t1\\t\\d+\\t0\\t40\\t"),
                                             QRegularExpression::MultilineOption)),
              2)
        << "the dropped row of one column: two data boxes in layout 5";
}
