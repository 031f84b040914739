// The designer's canvas driven with the mouse and the keys: hit tests and grab marks, selection,
// moving and its bounds, resizing, new items, align, order, delete, clipboard, duplicate, dropped
// tables and the one-step undo, which takes back exactly the items the edit touched.
#include "label/designer/CHandle.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basDesign.h"
#include "label/state/LibraryState.h"
#include "platform/base/MsgBox.h"
#include "tests/label/DesignerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>

using namespace DvLBL2;
using DesignerTest::AddLabel;
using DesignerTest::Designer;

namespace {

// The pointer returned is the page's own item, so a test sees a move or resize through it at once.
// An undo that puts back copies ends that link; after one, the item has to be read from the page
// again.
std::shared_ptr<CSquarePrintStyle> AddSquare(CDesignPage& page, int l, int t, int r, int b, int shape = 0) {
    auto s = page.Squares.Add();
    s->Left = l, s->Top = t, s->Right = r, s->Bottom = b, s->Shape = shape;
    return s;
}

std::shared_ptr<CLinePrintStyle> AddLine(CDesignPage& page, int x1, int y1, int x2, int y2) {
    auto line = page.Lines.Add();
    line->Move(x1, y1, x2, y2);
    return line;
}

}  // namespace

TEST(DesignerHandles, HitTestsFollowEachKindsShape) {
    // 15 twips a pixel on the offscreen screen: a line 1 wide has a tolerance of 45 twips.
    auto line = std::make_shared<CLinePrintStyle>();
    line->Move(1000, 1000, 3000, 1000);
    // One handle is pointed at each item in turn. Hit tests need only the item and its handle, so
    // these tests run without a designer window.
    CHandle h;
    h.Setsource(ItemRef(line));
    // The tolerance includes its limit: 1000 + 45 = 1045 still hits and 1046 does not.
    EXPECT_TRUE(h.InHandle(2000, 1045));
    EXPECT_FALSE(h.InHandle(2000, 1046));
    auto slanted = std::make_shared<CLinePrintStyle>();
    slanted->Move(0, 0, 1000, 1000);
    h.Setsource(ItemRef(slanted));
    // At right angles the two points lie about 21 and 71 twips from the line, on either side of
    // the 45. Both are inside the line's box, so a test of the box alone would accept the second
    // as well.
    EXPECT_TRUE(h.InHandle(500, 530));
    EXPECT_FALSE(h.InHandle(500, 600));

    auto frame = std::make_shared<CSquarePrintStyle>();
    frame->Left = 1000, frame->Top = 1000, frame->Right = 3000, frame->Bottom = 3000;
    h.Setsource(ItemRef(frame));
    EXPECT_TRUE(h.InHandle(1000, 2000));
    EXPECT_FALSE(h.InHandle(2000, 2000)) << "the fill of a rectangle is no hit";
    // The handle keeps a reference to the item, so the changed shape counts at the next hit test
    // without another Setsource.
    frame->Shape = 1;
    EXPECT_TRUE(h.InHandle(3000, 2000));
    EXPECT_FALSE(h.InHandle(2000, 2000));

    auto arc = std::make_shared<CCirPrintStyle>();
    arc->Left = 0, arc->Top = 0, arc->Right = 2000, arc->Bottom = 2000, arc->rd = 1000;
    h.Setsource(ItemRef(arc));
    // The box is 2000 wide and rd is 1000, so the centre is (1000, 1000) and (2000, 1000) lies on
    // the rim. As with the rectangle, the middle is no hit.
    EXPECT_TRUE(h.InHandle(2000, 1000));
    EXPECT_FALSE(h.InHandle(1000, 1000));
    EXPECT_EQ(h.GrabNumbers(), (QList<int>{0, 2, 5, 7}));

    auto label = std::make_shared<CLabelPrintStyle>();
    label->Left = 1000, label->Top = 1000, label->Right = 2000, label->Bottom = 1500;
    h.Setsource(ItemRef(label));
    // A label is hit anywhere in its box grown by 25 twips: 1000 - 25 = 975 and 1500 + 25 = 1525
    // still count, 974 doesn't.
    EXPECT_TRUE(h.InHandle(975, 1525));
    EXPECT_FALSE(h.InHandle(974, 1200));
    // At 50 % the marks follow the zoom and stay 90 twips.
    h.SetGrabPosAt(0.5f);
    // The label's corner is at 1000 * 0.5 = 500, and mark 0 ends there, outside the item: 500 - 90
    // = 410. A mark scaled with the zoom would begin at 455.
    EXPECT_EQ(h.Grabs()[0].Left, 410);
    EXPECT_EQ(h.Grabs()[0].Top, 410);
    EXPECT_EQ(h.Grabs()[0].Right, 500);
    EXPECT_EQ(h.Grabs()[0].Bottom, 500);
    qint16 grab = -1;
    EXPECT_FALSE(h.InGrab(grab, 450, 450)) << "an unselected item has no marks";
    label->Selected = true;
    // The point is given in zoomed twips, inside the mark's 410 to 500. grab starts at -1 so that
    // the 0 below must come from InGrab.
    EXPECT_TRUE(h.InGrab(grab, 450, 450));
    EXPECT_EQ(grab, 0);
}

TEST(DesignerHandles, TableCountOfDroppedText) {
    qint32 cols = 0, rows = 0;
    // Two tabs in the first line make three columns, though the second line has one cell; two line
    // ends make two rows.
    basDesign::GetTableCount(QStringLiteral("a\tb\tc\r\nd\r\n"), cols, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    // Rows are counted by line ends, so text without one has a column but no row.
    basDesign::GetTableCount(QStringLiteral("only"), cols, rows);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 0);
}

TEST_F(Designer, ClicksSelectTogglesAndAPlainClickOnEmptyCanvasSelectsNothing) {
    OpenLayout([](CDesignPage& p) {
        AddLabel(p, 1000, 1000, 3000, 1500);
        AddSquare(p, 4000, 1000, 6000, 3000);
    });
    Click(2000, 1200);
    EXPECT_EQ(SelectedKinds(), QStringList{QStringLiteral("label")});
    EXPECT_EQ(DesignerState::CurrentItemKind, kKindLabel);
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITCUT")));
    // The last argument is the modifier mask: 1 is Shift, 2 is Ctrl, 3 is both. The click goes to
    // the rectangle's left edge because its fill can't be hit.
    Click(4000, 2000, 1);
    EXPECT_EQ(SelectedKinds().size(), 2);
    Click(4000, 2000, 1);
    EXPECT_EQ(SelectedKinds(), QStringList{QStringLiteral("label")});
    Click(8000, 8000);
    EXPECT_TRUE(SelectedKinds().isEmpty());
    // A band around the rectangle only selects it.
    Drag(3900, 900, 6100, 3100);
    EXPECT_EQ(SelectedKinds(), QStringList{QStringLiteral("square")});
    // Select all takes everything, even beyond the sheet.
    Tool(QStringLiteral("IDM_MNUEDITALL"));
    EXPECT_EQ(SelectedKinds().size(), 2);
}

TEST_F(Designer, MovingNeedsTheLockOffAndUndoMovesExactlyTheMovedItemsBack) {
    std::shared_ptr<CLabelPrintStyle> moved, other;
    OpenLayout([&](CDesignPage& p) {
        moved = AddLabel(p, 1000, 1000, 3000, 1500);
        // It lies inside the first label's rectangle before the move (1000 to 3000) and after it
        // (1500 to 3500), so an undo that picked items by rectangle would shift it too.
        other = AddLabel(p, 1600, 1400, 1700, 1450);
    });
    Click(2000, 1200);
    Drag(2000, 1200, 2500, 1500);
    EXPECT_EQ(moved->Left, 1000) << "controls are locked when a layout opens";
    // The lock holds back only dragging an item. The tests below for resizing, arrow keys, align
    // and the position field leave it on, and their items still change.
    Tool(QStringLiteral("IDM_MNUFMTROCK"));
    EXPECT_FALSE(DesignerState::ControlLock);
    Drag(2000, 1200, 2500, 1500);
    EXPECT_EQ(moved->Left, 1500);
    EXPECT_EQ(moved->Top, 1300);
    EXPECT_EQ(moved->Width(), 2000);
    EXPECT_TRUE(LayoutChanged);
    ASSERT_TRUE(QFile::exists(frmDesign::UndoFilePath()));
    QFile record(frmDesign::UndoFilePath());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The record holds the distance (500, 300) and then the rectangle after the move. Undo takes
    // the distance off again: 1500 - 500 = 1000 and 1300 - 300 = 1000.
    EXPECT_EQ(record.readAll(), QByteArray("move\r\n500\r\n300\r\n1500\r\n1300\r\n3500\r\n1800\r\n"));
    // Undo deletes this file, so the test lets go of it first.
    record.close();
    // The other label lies inside the recorded rectangle now; it must stay where it is.
    Tool(QStringLiteral("IDM_MNUEDITUNDO"));
    EXPECT_EQ(moved->Left, 1000);
    EXPECT_EQ(moved->Top, 1000);
    EXPECT_EQ(other->Left, 1600);
    EXPECT_FALSE(QFile::exists(frmDesign::UndoFilePath()));
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITUNDO")));
}

TEST_F(Designer, ShiftDragHoldsTheMoveToOneAxisAndCtrlDragDuplicates) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2000, 1500); });
    Tool(QStringLiteral("IDM_MNUFMTROCK"));
    Click(1500, 1200);
    // Shift is held while dragging (a Shift press would toggle the item off).
    Press(1500, 1200);
    // The drag is 600 across and 200 down. The longer way wins, so Left becomes 1600 and Top stays
    // at 1000.
    Move(2100, 1400, 1);
    Release(2100, 1400, 1);
    EXPECT_EQ(label->Left, 1600);
    EXPECT_EQ(label->Top, 1000);
    // With Ctrl the 1000 twips down go to a copy. It is appended to the collection, which counts
    // from 1, so it is item 2.
    Drag(2000, 1200, 2000, 2200, 2);
    ASSERT_EQ(Page().Labels.Count(), 2);
    EXPECT_EQ(label->Top, 1000) << "the dragged item stays";
    EXPECT_EQ(Page().Labels.Item(2)->Top, 2000);
    EXPECT_EQ(Page().Labels.Item(2)->Left, 1600);
}

TEST_F(Designer, ArrowKeysMoveByTheOptionsAndKeepTheirMargins) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2000, 1500); });
    Click(1500, 1200);
    // Keys are given by their Windows key codes: 39 is right, 40 is down, 46 is Delete.
    Key(39);
    EXPECT_EQ(label->Left, 1284) << "283.5 twips, rounded to the even neighbour";
    Key(40, 1);
    EXPECT_EQ(label->Top, 1006);
    Key(39, 3);
    EXPECT_EQ(label->Left, 1284) << "Shift and Ctrl together move nothing";
    // 170 twips from the right edge: a key move keeps 180.
    label->Left = 11340 - 170 - 1000;
    label->Right = 11340 - 170;
    // The test wrote the position straight into the item, so the form has to work out the bounds
    // of the selection again before the next key is judged by them.
    form->CalcSelCtrlRgn();
    // The gap of 170 is already under the margin of 180, so a step to the right of whatever size
    // is refused and the label stays where it is.
    Key(39, 2);
    EXPECT_EQ(label->Right, 11340 - 170);
    // Delete through the key removes it; undo puts a copy back.
    Key(46);
    EXPECT_EQ(Page().Labels.Count(), 0);
    Tool(QStringLiteral("IDM_MNUEDITUNDO"));
    ASSERT_EQ(Page().Labels.Count(), 1);
    EXPECT_EQ(Page().Labels.Item(1)->Right, 11340 - 170);
}

TEST_F(Designer, GrabMarksResizeAndSnapNinetyTwipsFromTheEdge) {
    std::shared_ptr<CSquarePrintStyle> square;
    std::shared_ptr<CLinePrintStyle> line;
    OpenLayout([&](CDesignPage& p) {
        square = AddSquare(p, 1000, 1000, 3000, 3000);
        line = AddLine(p, 1000, 6000, 3000, 6000);
    });
    Click(1000, 2000);
    ASSERT_TRUE(square->Selected);
    // Mark 6 (middle right) lies just outside the right edge; drag it to 150 twips from the canvas edge.
    Drag(3000, 2000, 11340 - 150, 2000);
    // The drag alone would put the edge at 11340 - 150 = 11190; that is close enough to the canvas
    // edge to snap to 11250. The unchanged left edge shows a resize and not a move.
    EXPECT_EQ(square->Right, 11340 - 90);
    EXPECT_EQ(square->Left, 1000);
    // The second end of a line: afterwards the dragged end is the first point.
    Click(2000, 6000);
    Drag(3000, 6000, 4000, 7000);
    // The ends have changed places: the old first point (1000, 6000) is now the second. Code that
    // follows a line through a resize can't rely on which end is x1.
    EXPECT_EQ(line->x1(), 4000);
    EXPECT_EQ(line->y1(), 7000);
    EXPECT_EQ(line->x2(), 1000);
}

TEST_F(Designer, InsertToolsDrawNewItemsOnlyForADragOfAHundredTwips) {
    OpenLayout([](CDesignPage&) {});
    Tool(QStringLiteral("IDM_MNUINSCTRL1"));
    Click(2000, 2000);
    EXPECT_EQ(Page().Labels.Count(), 0);
    Drag(2000, 2000, 2050, 2050);
    EXPECT_EQ(Page().Labels.Count(), 0);
    Drag(2000, 2000, 4000, 3000);
    ASSERT_EQ(Page().Labels.Count(), 1);
    // The click and the 50-twip drag used up no number, so the first label really drawn is number
    // 0.
    EXPECT_EQ(Page().Labels.Item(1)->Text, QStringLiteral("ラベル0"));
    EXPECT_EQ(Page().Labels.Item(1)->Width(), 2000);
    Drag(2000, 4000, 4000, 5000);
    EXPECT_EQ(Page().Labels.Item(2)->Text, QStringLiteral("ラベル1")) << "the insert tool stays chosen";
    Tool(QStringLiteral("IDM_MNUINSCTRL3"));
    // An insert tool is chosen, so the press with Shift starts a line and toggles no selection.
    // The 2000 across outweigh the 100 down, and y2 stays at 8000.
    Drag(1000, 8000, 3000, 8100, 1);
    ASSERT_EQ(Page().Lines.Count(), 1);
    EXPECT_EQ(Page().Lines.Item(1)->y2(), 8000) << "Shift holds a line to one axis";
}

TEST_F(Designer, AlignLeftMovesTheLineByItsBoxAndUndoPutsBackCopies) {
    std::shared_ptr<CLinePrintStyle> line;
    std::shared_ptr<CLabelPrintStyle> label, untouched;
    OpenLayout([&](CDesignPage& p) {
        line = AddLine(p, 1000, 3000, 3000, 4000);
        label = AddLabel(p, 500, 5000, 1500, 5500);
        // After the align the line's box runs from about 500 to 2500 and encloses this label,
        // which was outside it before.
        untouched = AddLabel(p, 700, 3200, 800, 3300);
    });
    Click(1000, 5200);
    Click(2000, 3500, 1);
    ASSERT_EQ(SelectedKinds().size(), 2);
    Tool(QStringLiteral("IDM_MNUALIGNL"));
    // The box begins one twip left of x1. Bringing 999 to 500 is a shift of -499, and both ends
    // take it, which keeps the slant: 1000 becomes 501 and 3000 becomes 2501.
    EXPECT_EQ(line->x1(), 501);
    EXPECT_EQ(line->x2(), 2501);
    EXPECT_EQ(label->Left, 500);
    Tool(QStringLiteral("IDM_MNUEDITUNDO"));
    ASSERT_EQ(Page().Lines.Count(), 1);
    EXPECT_EQ(Page().Lines.Item(1)->x1(), 1000);
    EXPECT_NE(Page().Lines.Item(1), line) << "a copy stands at the old place";
    EXPECT_EQ(Page().Labels.Count(), 2);
    EXPECT_EQ(untouched->Left, 700) << "an item inside the rectangle is no part of the align";
    // The same object must still be there, but its place may differ, since putting back the copy
    // of the other label can change the order.
    EXPECT_TRUE(untouched == Page().Labels.Item(1) || untouched == Page().Labels.Item(2));
}

TEST_F(Designer, PasteLandsAtThePressPointAndItsUndoRemovesOnlyTheCopies) {
    std::shared_ptr<CLabelPrintStyle> label, neighbour;
    OpenLayout([&](CDesignPage& p) {
        label = AddLabel(p, 1000, 1000, 2000, 1500);
        // This label lies inside the block pasted at (5000, 5000), which reaches to (6000, 5500).
        neighbour = AddLabel(p, 5200, 5200, 5300, 5300);
    });
    Click(1500, 1200);
    form->fncCopy();
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITPASTE")));
    // The press point is kept as the place for the next paste.
    Click(5000, 5000);
    Tool(QStringLiteral("IDM_MNUEDITPASTE"));
    ASSERT_EQ(Page().Labels.Count(), 3);
    auto copy = Page().Labels.Item(3);
    EXPECT_EQ(copy->Left, 5000);
    EXPECT_EQ(copy->Top, 5000);
    EXPECT_TRUE(copy->Selected);
    // Near the right edge the block is pulled back inside, 90 twips from it.
    Click(11000, 8000);
    form->fncPaste();
    // Pasted at 11000, a label 1000 wide would end at 12000, beyond the canvas width of 11340, so
    // it is shifted left as a whole.
    EXPECT_EQ(Page().Labels.Item(4)->Right, 11340 - 90);
    Tool(QStringLiteral("IDM_MNUEDITUNDO"));
    Tool(QStringLiteral("IDM_MNUEDITPASTE"));
    // The undo took the fourth label away and the paste brought one back, so the clipboard
    // survives an undo.
    ASSERT_EQ(Page().Labels.Count(), 4);
    Click(5000, 5000);
    form->fncPaste();
    form->fncUndo();
    // The last paste made five labels. Its undo removes one, although the earlier copy stands at
    // the very same place.
    EXPECT_EQ(Page().Labels.Count(), 4);
    EXPECT_TRUE(Page().Labels.Members().contains(neighbour)) << "the neighbour inside the block stays";
}

TEST_F(Designer, CutKeepsTheItemAliveForPasteAndUndo) {
    std::shared_ptr<CSquarePrintStyle> square;
    OpenLayout([&](CDesignPage& p) {
        square = AddSquare(p, 1000, 1000, 3000, 3000);
        // Pattern is set so that an undo restoring only kind and position would be noticed.
        square->Pattern = 4;
    });
    Click(1000, 2000);
    Tool(QStringLiteral("IDM_MNUEDITCUT"));
    EXPECT_EQ(Page().Squares.Count(), 0);
    Tool(QStringLiteral("IDM_MNUEDITUNDO"));
    ASSERT_EQ(Page().Squares.Count(), 1);
    EXPECT_EQ(Page().Squares.Item(1)->Pattern, 4);
}

TEST_F(Designer, DuplicateOffsetsTheCopyAndARefusedMoveLeavesItOnTop) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2000, 1500); });
    Click(1500, 1200);
    form->fncCopy();
    form->fncFukusha(567, 0);
    ASSERT_EQ(Page().Labels.Count(), 2);
    EXPECT_EQ(Page().Labels.Item(2)->Left, 1567);
    form->fncCopy();
    form->fncFukusha(-1500, 0);
    ASSERT_EQ(Page().Labels.Count(), 3);
    // 1567 - 1500 = 67 is under 90. Only the shift is refused: the copy is still made and lies
    // exactly on the item it came from.
    EXPECT_EQ(Page().Labels.Item(3)->Left, 1567) << "a target closer than 90 twips to the edge is refused";
    form->fncFukusha(0, 0);
    // A distance of zero both ways makes no copy at all.
    EXPECT_EQ(Page().Labels.Count(), 3);
}

TEST_F(Designer, BringToFrontKeepsTheCurrentHandleOnItsItem) {
    std::shared_ptr<CLabelPrintStyle> lower, upper;
    OpenLayout([&](CDesignPage& p) {
        upper = AddLabel(p, 1000, 1000, 3000, 2000);
        lower = AddLabel(p, 1500, 1500, 3500, 2500);
    });
    // Only the second label covers this point; (2000, 1800) further down lies in both.
    Click(3300, 2300);
    ASSERT_TRUE(lower->Selected);
    Tool(QStringLiteral("IDM_MNUORDERFRONT"));
    ASSERT_NE(form->CurrentHandle(), nullptr);
    EXPECT_EQ(form->CurrentHandle()->source(), ItemRef(lower));
    // The item in front has place 1 in the handle list. Reordering must move handle and item
    // together, or the current handle would suddenly stand for another item.
    EXPECT_EQ(form->Handles()->Item(1), form->CurrentHandle());
    Click(2000, 1800);
    EXPECT_TRUE(lower->Selected) << "the overlap now finds the item brought to the front";
    EXPECT_FALSE(upper->Selected);
}

TEST_F(Designer, DroppedTextDrawsARuledTableOfEmptyDataBoxes) {
    OpenLayout([](CDesignPage&) {});
    form->DropText(QStringLiteral("a\tb\r\nc\td\r\n"), 1000, 1000);
    // The grid expected is three columns by two rows, one column more than the text has: four
    // uprights, three rules across and 3 * 2 = 6 boxes.
    EXPECT_EQ(Page().Lines.Count(), 4 + 3);
    ASSERT_EQ(Page().Datas.Count(), 6);
    for (const auto& cell : Page().Datas.Members()) {
        EXPECT_EQ(cell->shNo, 40);
        EXPECT_EQ(cell->Width(), 1100);
        EXPECT_TRUE(cell->Selected);
    }
    // Columns are 1200 wide and boxes keep 50 free on both sides, hence the width of 1100. The
    // third column begins at 1000 + 2 * 1200.
    EXPECT_EQ(Page().Datas.Item(6)->Left, 1000 + 2400 + 50);
    EXPECT_EQ(Page().Lines.Item(4)->x1(), 1000 + 3600);
}

TEST_F(Designer, AFullCollectionRefusesANewItem) {
    OpenLayout([](CDesignPage& p) {
        for (int i = 0; i < kMaxItemsPerKind; ++i)
            p.Squares.Add();
    });
    Tool(QStringLiteral("IDM_MNUINSCTRL4"));
    // The drag is far longer than the hundred twips an insert needs, so only the full collection
    // can be the reason for the refusal.
    Drag(1000, 1000, 3000, 3000);
    EXPECT_EQ(Page().Squares.Count(), kMaxItemsPerKind);
    EXPECT_TRUE(DvTest::ShownMessages().contains(QStringLiteral("これ以上追加できません")));
}

TEST_F(Designer, PositionFieldsMoveTheSelectionOrRefuseWithTheOldText) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2701, 1500); });
    Click(1500, 1200);
    EXPECT_EQ(form->ToolText(QStringLiteral("IDM_MNUCTRLX")), QStringLiteral("1.764"));
    CommandTool* x = form->ssActTlb->Tool(QStringLiteral("IDM_MNUCTRLX"));
    // The signals follow the order of real typing: focus, new text, change, focus lost. The field
    // is in centimetres of 567 twips: 1000 / 567 gives 1.764, and 2 gives 1134.
    emit form->ssActTlb->ToolGotFocus(QStringLiteral("IDM_MNUCTRLX"));
    x->SetText(QStringLiteral("2"));
    emit form->ssActTlb->ToolChange(QStringLiteral("IDM_MNUCTRLX"));
    emit form->ssActTlb->ToolLostFocus(QStringLiteral("IDM_MNUCTRLX"));
    EXPECT_EQ(label->Left, 1134);
    EXPECT_EQ(label->Width(), 1701);
    EXPECT_EQ(x->Text(), QStringLiteral("2.000"));
    emit form->ssActTlb->ToolGotFocus(QStringLiteral("IDM_MNUCTRLX"));
    // 19 cm is 10773 twips; with the width of 1701 the label would end at 12474, beyond 11340. The
    // item stays and the field shows its former text again.
    x->SetText(QStringLiteral("19"));
    emit form->ssActTlb->ToolChange(QStringLiteral("IDM_MNUCTRLX"));
    emit form->ssActTlb->ToolLostFocus(QStringLiteral("IDM_MNUCTRLX"));
    EXPECT_EQ(label->Left, 1134);
    EXPECT_EQ(x->Text(), QStringLiteral("2.000"));
    EXPECT_TRUE(DvTest::ShownMessages().contains(QStringLiteral("入力した値が不正です。適切な値を入力してください")));
    // A typed font size is held to 400.
    CommandTool* size = form->ssActTlb->Tool(QStringLiteral("IDM_FONTSIZE"));
    emit form->ssActTlb->ToolGotFocus(QStringLiteral("IDM_FONTSIZE"));
    size->SetText(QStringLiteral("500"));
    emit form->ssActTlb->ToolChange(QStringLiteral("IDM_FONTSIZE"));
    emit form->ssActTlb->ToolLostFocus(QStringLiteral("IDM_FONTSIZE"));
    // Unlike a position, a size over the limit is not refused but cut down to it.
    EXPECT_EQ(label->Font->SIZE, 400.0f);
}

TEST_F(Designer, TheZoomFieldTakesPercentagesFrom75To500) {
    OpenLayout([](CDesignPage&) {});
    CommandTool* zoom = form->ssActTlb->Tool(QStringLiteral("IDM_MNUFMTZOOM"));
    auto type = [&](const QString& text) {
        emit form->ssActTlb->ToolGotFocus(QStringLiteral("IDM_MNUFMTZOOM"));
        zoom->SetText(text);
        emit form->ssActTlb->ToolChange(QStringLiteral("IDM_MNUFMTZOOM"));
        emit form->ssActTlb->ToolLostFocus(QStringLiteral("IDM_MNUFMTZOOM"));
    };
    type(QStringLiteral("150"));
    EXPECT_EQ(zoom->Text(), QStringLiteral("150%"));
    EXPECT_FLOAT_EQ(form->ViewZoomFactor(), 1.5f);
    // 11340 * 1.5 = 17010 twips, which is 1134 pixels at 15 twips each.
    EXPECT_EQ(form->picEdit->width(), qRound(11340 * 1.5 / form->TwipsPerPixel()));
    // 70 is under the lower limit, so the field goes back to the last accepted zoom and a message
    // names the range.
    type(QStringLiteral("70"));
    EXPECT_EQ(zoom->Text(), QStringLiteral("150%"));
    EXPECT_TRUE(DvTest::ShownMessages().contains(QStringLiteral("75 ～ 500%の間で入力してください")));
}
