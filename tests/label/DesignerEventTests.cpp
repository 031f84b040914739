// The designer driven by QTest's own mouse and key events, as a desktop user drives it: a drag moves
// the selection and a grab mark resizes, arrow keys and drags can be taken back with Ctrl+Z, the edit
// menu's keys reach their commands, the property window opens beside the designer, and printing
// without a printer offers a PDF file.
#include "label/designer/DesignerState.h"
#include "label/designer/basCtrlForm.h"
#include "label/designer/frmProperty.h"
#include "label/gdi/PrintDlg.h"
#include "label/state/LibraryState.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/label/DesignerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMenuBar>
#include <QTest>

using namespace DvLBL2;
using DesignerTest::AddLabel;
using DesignerTest::Designer;

namespace {

// A sheet point (twips) as a canvas pixel.
QPoint At(frmDesign* form, double x, double y) {
    // Zoom divided by twips per pixel gives pixels per twip. At zoom 1 and 15 twips to the pixel,
    // x = 1500 becomes pixel 100. The result is rounded because QTest takes whole pixels.
    const double f = form->ViewZoomFactor() / form->TwipsPerPixel();
    return QPoint(qRound(x * f), qRound(y * f));
}

// Takes canvas pixels, unlike the fixture's Drag, which takes twips. The move goes through the
// midpoint, so the canvas sees the button held over more than one position before the release.
// Timer1 is stopped at the end so that it does not tick on into the checks.
void MouseDrag(frmDesign* form, QPoint from, QPoint to) {
    QTest::mousePress(form->picEdit, Qt::LeftButton, {}, from);
    QTest::mouseMove(form->picEdit, (from + to) / 2);
    QTest::mouseMove(form->picEdit, to);
    QTest::mouseRelease(form->picEdit, Qt::LeftButton, {}, to);
    form->Timer1->stop();
}

}  // namespace

TEST_F(Designer, MouseDragMovesArrowKeysMoveAndCtrlZTakesBackTheLastStep) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1500, 1500, 3000, 2100); });
    Tool(QStringLiteral("IDM_MNUFMTROCK"));  // controls open locked
    ASSERT_FALSE(DesignerState::ControlLock);
    const double tpp = form->TwipsPerPixel();
    // The point is inside the label, and this click selects it before the drag starts from the
    // same spot.
    QTest::mouseClick(form->picEdit, Qt::LeftButton, {}, At(form, 2000, 1800));
    ASSERT_TRUE(label->Selected);
    MouseDrag(form, At(form, 2000, 1800), At(form, 2000, 1800) + QPoint(40, 20));
    // The layout is open at zoom 1, so pixels turn into twips through tpp alone: at 15 twips to
    // the pixel, 40 pixels are 600 twips and the left edge goes from 1500 to 2100. The width must
    // stay 3000 - 1500 = 1500, which tells a move from a resize.
    EXPECT_EQ(label->Left, qRound(1500 + 40 * tpp));
    EXPECT_EQ(label->Top, qRound(1500 + 20 * tpp));
    EXPECT_EQ(label->Width(), 1500);
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITUNDO")));

    // An arrow key is one more move; 元に戻す takes back only that one.
    const int left = label->Left;
    // The length of an arrow step is left open here; the label just has to end up further right
    // than the drag left it.
    QTest::keyClick(form->picEdit, Qt::Key_Right);
    EXPECT_GT(label->Left, left);
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITUNDO")));
    QTest::keyClick(form->picEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(label->Left, left);
    // With the single stored step used up, the command is disabled, and the second Ctrl+Z below
    // must change nothing.
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITUNDO")));
    QTest::keyClick(form->picEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(label->Left, left) << "one step deep";

    // The edit menu shows the keys.
    EXPECT_EQ(form->ssActTlb->Tool(QStringLiteral("IDM_MNUEDITUNDO"))->Shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(form->ssActTlb->Tool(QStringLiteral("IDM_MNUEDITCOPY"))->Shortcut(), QKeySequence(QKeySequence::Copy));
}

TEST_F(Designer, ALockedItemStaysButItsGrabMarkResizesIt) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1500, 1500, 3000, 2100); });
    // The lock is the state a layout opens in, so this test does not touch the lock tool.
    ASSERT_TRUE(DesignerState::ControlLock);
    QTest::mouseClick(form->picEdit, Qt::LeftButton, {}, At(form, 2000, 1800));
    // The selection made by the click above is still needed after this drag, because the grab mark
    // used next belongs to the selected item.
    MouseDrag(form, At(form, 2000, 1800), At(form, 2000, 1800) + QPoint(40, 20));
    EXPECT_EQ(label->Left, 1500) << "a drag does not move a locked item";
    // Mark 7 (bottom right) lies just outside the box's corner.
    const double tpp = form->TwipsPerPixel();
    // 45 twips beyond the corner is 3 pixels at 15 twips to the pixel, which puts the press on the
    // mark and off the box itself.
    const QPoint corner = At(form, 3000 + 45, 2100 + 45);
    MouseDrag(form, corner, corner + QPoint(30, 10));
    EXPECT_EQ(label->Left, 1500);
    // Sizes may differ by one pixel's worth of twips, since the start point was rounded to a whole
    // pixel. The left edge is compared exactly, because dragging the bottom right mark must not
    // shift it.
    EXPECT_NEAR(label->Width(), 1500 + 30 * tpp, tpp);
    EXPECT_NEAR(label->Height(), 600 + 10 * tpp, tpp);
}

TEST_F(Designer, EditMenuKeysCopyPasteSelectAllAndDelete) {
    OpenLayout([&](CDesignPage& p) {
        AddLabel(p, 1500, 1500, 3000, 2100);
        AddLabel(p, 4000, 1500, 5000, 2100);
    });
    QTest::mouseClick(form->picEdit, Qt::LeftButton, {}, At(form, 2000, 1800));
    QTest::keyClick(form->picEdit, Qt::Key_C, Qt::ControlModifier);
    // The edit command runs from a timer after the key event has returned, so the test waits for
    // its result. Pasting before the clipboard is filled would add nothing.
    DvTest::WaitUntil([] { return !DesignerState::Clipboard.isEmpty(); }, "the copy to reach the clipboard");
    // This click on an empty part of the sheet drops the selection and sets where the paste goes:
    // the new label's left edge is expected at 6000.
    QTest::mouseClick(form->picEdit, Qt::LeftButton, {}, At(form, 6000, 6000));
    QTest::keyClick(form->picEdit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(DvTest::WaitUntil([&] { return Page().Labels.Count() == 3; }, "the pasted label"))
        << Page().Labels.Count();
    EXPECT_EQ(Page().Labels.Item(3)->Left, 6000);
    QTest::keyClick(form->picEdit, Qt::Key_A, Qt::ControlModifier);
    // Two original labels and the pasted one make three.
    EXPECT_TRUE(DvTest::WaitUntil([&] { return SelectedKinds().size() == 3; }, "every label selected"));
    QTest::keyClick(form->picEdit, Qt::Key_Delete);
    EXPECT_TRUE(DvTest::WaitUntil([&] { return Page().Labels.Count() == 0; }, "the labels deleted"));
    // One undo step covers the whole deletion, so a single Ctrl+Z brings back all three labels.
    QTest::keyClick(form->picEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Page().Labels.Count(), 3);
}

TEST_F(Designer, ThePropertyWindowOpensBesideTheDesignerNotOverItsMenuBar) {
    OpenLayout([&](CDesignPage& p) { AddLabel(p, 1500, 1500, 3000, 2100); });
    QTest::mouseDClick(form->picEdit, Qt::LeftButton, {}, At(form, 2000, 1800));
    // The window may appear after the double click has been handled, so the test waits until it
    // exists and is visible.
    DvTest::WaitUntil([this] { return form->PropertyWindow() && form->PropertyWindow()->isVisible(); },
                      "the property window to show");
    frmProperty* property = form->PropertyWindow();
    ASSERT_NE(property, nullptr);
    ASSERT_TRUE(property->isVisible());
    // The menu bar's corner is mapped to screen coordinates because the frame geometry of a
    // top-level window is given in them. The frame is used and not the inner area, so a title bar
    // lying over the menu would count as well.
    const QRect menu(form->menuBar()->mapToGlobal(QPoint(0, 0)), form->menuBar()->size());
    EXPECT_FALSE(property->frameGeometry().intersects(menu))
        << "menu " << menu.y() << "-" << menu.bottom() << ", window at " << property->frameGeometry().y();
}

TEST_F(Designer, PrintingWithoutAPrinterSaysSoAndOffersAPdfFile) {
    OpenLayout([&](CDesignPage& p) { AddLabel(p, 1500, 1500, 3000, 2100); });
    PrintDlg& dlg = DesignerPrintDlg();
    // The printer list is read after Initialize. On a machine with a printer the message below
    // would not come up, so the test is skipped there.
    dlg.Initialize();
    if (!dlg.InstalledPrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    // No: nothing is printed, nothing asked further.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    Tool(QStringLiteral("IDM_MNUFILEPRINT"));
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("プリンタが追加されていません。")));
    // Titled as the designer's other boxes.
    EXPECT_EQ(MsgBox::Log().last().Title, QStringLiteral("ラベル作成"));
    // Yes and a file: the layout is written there as PDF.
    const QString out = DvTest::TempDir() + QStringLiteral("/label.pdf");
    // The flag tells a save dialog from an open dialog. The checks sit inside the answerer because
    // the request exists only while the dialog is being answered.
    FileDialogs::SetAnswerer([out](const FileDialogs::Request& request, bool save) {
        EXPECT_TRUE(save);
        EXPECT_EQ(request.DefaultExt, QStringLiteral("pdf"));
        return QStringList{out};
    });
    // The answer is queued anew, since the No above was used up by the first print.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    Tool(QStringLiteral("IDM_MNUFILEPRINT"));
    FileDialogs::ClearAnswerer();
    QFile pdf(out);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with %PDF, so five bytes are enough to see that a document was written and
    // not an empty file.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}
