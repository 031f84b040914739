// The grid under stress: stores after shape changes, edits interrupted, keys consumed, hidden sizes.
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "tests/ui_controls/GridFill.h"

#include <gtest/gtest.h>

namespace {}  // namespace

// Drives a FlexGrid through its public calls and checks that texts, cell data, row and column
// data, sizes, formats and merges stay in step when the shape, the current cell or the redraw
// state changes. Each test builds its own grid and loads it with Fill, whose values name their
// origin: "3,1" as text, "d3,1" as cell data, "R3" as row data, 101 as the data of column 1. A
// value in the wrong place therefore shows where it came from. Edits run through Select, EditCell
// and SetEditText, and then end by a commit, a cancel or an interruption.
TEST(GridReview, RemovedRowsAndColumnsDoNotComeBack) {
    FlexGrid g;
    Fill(g, 5, 4);
    // The grid shrinks to 2 by 2 and grows back to its old size, so a store that merely hid its
    // tail would show old values again.
    g.SetRows(2);
    g.SetCols(2);
    g.SetRows(5);
    g.SetCols(4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            // A value survives only if both its row and its column did: 1,1 stays, while 1,3 went
            // with its column and 3,1 with its row.
            const bool kept = r < 2 && c < 2;
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(r).arg(c).toStdString());
            EXPECT_EQ(g.TextMatrix(r, c).isEmpty(), !kept);
            EXPECT_EQ(g.CellData(r, c).isEmpty(), !kept);
        }
    EXPECT_FALSE(g.RowData(3).isValid());
    EXPECT_FALSE(g.ColData(3).isValid());
    EXPECT_EQ(g.ColWidth(3), g.ColWidth(1));

    // Removing a row takes its stores along; out-of-range cells are neutral.
    Fill(g, 4, 3);
    // Row 2 is hidden just before it is removed. Old row 3 then slides to index 2 and must not
    // inherit the zero height.
    g.SetRowHeight(2, 0);
    g.RemoveItem(2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("3,1"));
    EXPECT_EQ(g.CellData(2, 1), QStringLiteral("d3,1"));
    EXPECT_EQ(g.RowData(2).toString(), QStringLiteral("R3"));
    EXPECT_GT(g.RowHeight(2), 0);
    g.SetRows(4);
    EXPECT_TRUE(g.TextMatrix(3, 1).isEmpty());
    // The grid is 4 by 3 here, so 4,0 and 0,3 lie one past the end. isNull is stricter than
    // isEmpty: a stored "" would fail it.
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {99, 99}}) {
        EXPECT_TRUE(g.TextMatrix(r, c).isNull());
        EXPECT_TRUE(g.CellData(r, c).isNull());
        g.SetTextMatrix(r, c, "x");
        g.SetCellData(r, c, "x");
    }
    g.RemoveItem(-1);
    g.RemoveItem(4);
    EXPECT_EQ(g.Rows(), 4);
}

TEST(GridReview, MovedRowsAndColumnsCarryEveryStore) {
    FlexGrid g;
    Fill(g, 5, 4);
    g.SetRowHeight(1, 600);
    g.SetColWidth(1, 1800);
    g.SetColFormat(1, "0.0");
    // The row is taken out and put back in, not swapped: the order becomes 0, 2, 3, 1, 4, so index
    // 1 now shows old row 2.
    g.SetRowPosition(1, 3);
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("1,2"));
    EXPECT_EQ(g.CellData(3, 2), QStringLiteral("d1,2"));
    EXPECT_EQ(g.RowData(3).toString(), QStringLiteral("R1"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("2,2"));
    EXPECT_EQ(g.RowHeight(3), 600);
    g.SetColPosition(1, 3);
    // Row 0 took no part in the row move, so what changes here comes from the column move alone.
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("0,1"));
    EXPECT_EQ(g.CellData(0, 3), QStringLiteral("d0,1"));
    EXPECT_EQ(g.ColData(3).toInt(), 101);
    EXPECT_EQ(g.ColFormat(3), QStringLiteral("0.0"));
    EXPECT_EQ(g.ColWidth(3), 1800);
    EXPECT_EQ(g.ColData(1).toInt(), 102);
    // Deleting a column: move it to the end and drop the count; a new column starts empty.
    g.SetColPosition(1, 3);
    // The two moves leave the columns in the order 0, 3, 1, 2, so the cut drops old column 2. The
    // "0.0" format stays with old column 1, now at index 2, and must not show up in the new
    // column.
    g.SetCols(3);
    g.SetCols(4);
    EXPECT_TRUE(g.TextMatrix(0, 3).isEmpty());
    EXPECT_FALSE(g.ColData(3).isValid());
    EXPECT_TRUE(g.ColFormat(3).isEmpty());
}

TEST(GridReview, AddItemSplitsTabsIntoTheColumnsThereAre) {
    FlexGrid g;
    Fill(g, 3, 3);
    g.Select(2, 1);
    // An index of -1 appends. This row starts at 3 and is pushed to 5 by the two inserts above it.
    g.AddItem("a", -1);             // fewer fields: the rest stays empty
    g.AddItem("p\tq\tr\ts\tt", 1);  // more fields: the extra ones are dropped
    g.AddItem("h\tk", 0);           // inside the fixed rows
    // From top to bottom the rows are now "h", old 0, "p", old 1, old 2, "a".
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("k"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("0,0"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("r"));
    EXPECT_EQ(g.TextMatrix(5, 0), QStringLiteral("a"));
    EXPECT_TRUE(g.TextMatrix(5, 1).isEmpty());
    EXPECT_EQ(g.RowData(4).toString(), QStringLiteral("R2"));
    EXPECT_EQ(g.Row(), 4);  // the current row moved with its contents
    EXPECT_EQ(g.TextMatrix(g.Row(), 1), QStringLiteral("2,1"));
}

TEST(GridReview, EditsInterruptedByCodeEndCleanly) {
    FlexGrid g;
    Fill(g, 6, 3);
    g.SetEditable(FlexGrid::flexEDKbdMouse);
    g.show();
    QList<QPair<int, int>> after;
    QObject::connect(&g, &FlexGrid::AfterEdit, [&](int r, int c) { after.append({r, c}); });

    // Shrinking the rows under the open editor ends the edit without writing.
    g.Select(4, 1);
    ASSERT_TRUE(g.EditCell());
    g.SetEditText("lost");
    // The cut removes row 4 while its editor is open. AfterEdit must still fire, once, so that a
    // listener sees the edit end.
    g.SetRows(3);
    EXPECT_FALSE(g.IsEditing());
    ASSERT_EQ(after.size(), 1);
    g.SetRows(6);
    EXPECT_TRUE(g.TextMatrix(4, 1).isEmpty());

    // A row inserted above the edited one: the commit still lands in the edited cell.
    g.Select(2, 1);
    ASSERT_TRUE(g.EditCell());
    g.SetEditText("kept");
    // The insert at 1 pushes the edited row from 2 to 3. The open editor has to follow, and
    // AfterEdit has to report the new row.
    g.AddItem("new", 1);
    EXPECT_EQ(g.EditRow(), 3);
    EXPECT_TRUE(g.CommitEdit());
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("kept"));
    EXPECT_EQ(after.last(), (QPair<int, int>{3, 1}));

    // Moving the current cell commits the open edit first.
    g.Select(2, 2);
    ASSERT_TRUE(g.EditCell());
    g.SetEditText("moved");
    g.Select(4, 2);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("moved"));
}

TEST(GridReview, BeforeEditThatMovesTheCellEditsNoOtherCell) {
    FlexGrid g;
    Fill(g, 6, 3);
    g.show();
    g.Select(1, 1);
    bool moveAway = true;
    // The bool argument is left alone, so the refusal below comes from the changed cell and from
    // nothing the handler answered.
    QObject::connect(&g, &FlexGrid::BeforeEdit, [&](int, int, bool&) {
        if (moveAway)
            g.Select(3, 2);
    });
    EXPECT_FALSE(g.EditCell());  // a handler that moves the cell refuses the edit
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.Row(), 3);
    moveAway = false;
    // With the handler quiet, the edit opens where the refused attempt left the current cell, at
    // 3,2.
    ASSERT_TRUE(g.EditCell());
    EXPECT_EQ(g.EditRow(), 3);
    EXPECT_EQ(g.EditCol(), 2);
    g.CancelEdit();
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1,1"));
}

TEST(GridReview, CodedEntriesStoreTheCodeAndShowTheText) {
    FlexGrid g;
    Fill(g);
    g.show();
    g.Select(1, 1);
    // Entries are parted by "|". The part between "#" and ";" is the code the cell stores; the
    // rest is what the list shows, with a tab between its columns.
    g.SetComboList(QStringLiteral("#01;01\t左岸|#02;02\t右岸"));
    g.SetTextMatrix(1, 1, "02");
    ASSERT_TRUE(g.EditCell());
    auto* combo = qobject_cast<QComboBox*>(g.EditWindow());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 1);
    auto* items = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->item(0, 1)->text(), QStringLiteral("左岸"));
    EXPECT_EQ(g.EditText(), QStringLiteral("02"));
    // QComboBox does not emit activated when code sets the index, so the user's pick is imitated
    // by emitting it by hand.
    combo->setCurrentIndex(0);
    emit combo->activated(0);  // a pick-only list commits on the pick
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("01"));
}

TEST(GridReview, HiddenSizesRestoreAndCellRectFollowsScrolling) {
    FlexGrid g;
    Fill(g, 60, 12);
    g.resize(300, 200);
    g.show();
    g.SetColWidth(2, 0);
    g.SetRowHeight(3, 0);
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_EQ(g.RowHeight(3), 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_TRUE(g.isRowHidden(3));
    // Two ways to unhide: a size of its own for the column, and -1 for the row, which gives it
    // back the height of its neighbour.
    g.SetColWidth(2, 1500);
    g.SetRowHeight(3, -1);
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_FALSE(g.isRowHidden(3));
    EXPECT_EQ(g.ColWidth(2), 1500);
    EXPECT_EQ(g.RowHeight(3), g.RowHeight(4));

    // A cell far out of view is scrolled in: its rectangle lies inside the grid, below the fixed row.
    const QRect cell = g.CellRectTwips(50, 10);
    // CellRectTwips counts from the grid's own corner and ScreenRectTwips from the screen's, so
    // the grid's rectangle is rebuilt at 0,0 before the two are compared.
    const QRect grid(0, 0, g.ScreenRectTwips().width(), g.ScreenRectTwips().height());
    EXPECT_TRUE(grid.contains(cell)) << cell.x() << "," << cell.y();
    EXPECT_GE(cell.top(), g.RowHeight(0));
    EXPECT_NEAR(cell.height(), g.RowHeight(50), 15);  // less the grid line
    EXPECT_EQ(g.CellScreenRectTwips(50, 10).topLeft(), cell.topLeft() + g.ScreenRectTwips().topLeft());
}

TEST(GridReview, RedrawOffDefersButLosesNothing) {
    FlexGrid g;
    Fill(g, 4, 4);
    g.show();
    g.SetMergeCells(FlexGrid::flexMergeFree);
    g.SetMergeRow(1, true);
    g.SetRedraw(false);
    g.SetRedraw(false);
    g.SetTextMatrix(1, 1, "same");
    g.SetTextMatrix(1, 2, "same");
    g.SetColWidth(3, 0);
    g.SetRedraw(true);  // a plain Boolean: one True is enough
    EXPECT_TRUE(g.Redraw());
    // The range is a QRect with columns as x and rows as y: this one is row 1, columns 1 to 2.
    EXPECT_EQ(g.MergedRange(1, 2), QRect(QPoint(1, 1), QPoint(2, 1)));
    EXPECT_EQ(g.columnSpan(1, 1), 2);
    EXPECT_TRUE(g.isColumnHidden(3));
    // Editing one half of a merged block splits it.
    g.Select(1, 2);
    ASSERT_TRUE(g.EditCell());
    g.SetEditText("other");
    ASSERT_TRUE(g.CommitEdit());
    EXPECT_EQ(g.MergedRange(1, 1), QRect(QPoint(1, 1), QPoint(1, 1)));
    EXPECT_EQ(g.columnSpan(1, 1), 1);
    // Old row 2 moves up to index 1. Its texts differ, so the span of the removed row must not
    // linger there.
    g.RemoveItem(1);
    EXPECT_EQ(g.MergedRange(1, 1), QRect(QPoint(1, 1), QPoint(1, 1)));
}

TEST(GridReview, KeyDownCanConsumeEveryKey) {
    QWidget window;
    auto* g = new FlexGrid(&window);
    // Tab needs a second widget that takes focus, or there would be nowhere to leave to.
    auto* other = new QLineEdit(&window);
    other->move(0, 250);
    Fill(*g, 6, 4);
    g->SetEditable(FlexGrid::flexEDKbdMouse);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, DvTest::kWaitCapMs));
    g->setFocus();
    g->Select(1, 1);
    QList<QPair<int, int>> seen;
    bool consume = true;
    QObject::connect(g, &FlexGrid::KeyDown, [&](int& key, int shift) {
        // QTest sends Shift and Ctrl as key presses of their own before the main key. Skipping
        // them keeps one entry per case.
        if (key >= VbKeys::vbKeyShift && key <= VbKeys::vbKeyMenu)
            return;
        seen.append({key, shift});
        // The key comes by reference, and setting it to 0 swallows it. It is recorded first, so
        // the list holds the code as it arrived.
        if (consume)
            key = 0;
    });
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
        int shift;
    };
    // Qt reports Shift+Tab as Key_Backtab; the handler must see the plain Tab code with the shift
    // mask instead.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, VbKeys::vbKeyReturn, 0},
        {Qt::Key_Tab, Qt::NoModifier, VbKeys::vbKeyTab, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, VbKeys::vbKeyTab, VbKeys::vbShiftMask},
        {Qt::Key_F2, Qt::NoModifier, VbKeys::vbKeyF2, 0},
        {Qt::Key_Delete, Qt::NoModifier, VbKeys::vbKeyDelete, 0},
        {Qt::Key_C, Qt::ControlModifier, VbKeys::vbKeyC, VbKeys::vbCtrlMask},
        {Qt::Key_Down, Qt::NoModifier, VbKeys::vbKeyDown, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        seen.clear();
        QTest::keyClick(g, k.key, k.mods);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0], (QPair<int, int>{k.code, k.shift}));
        // A swallowed key must leave no trace: focus, editor, current cell and text are as before.
        EXPECT_TRUE(g->hasFocus());
        EXPECT_FALSE(g->IsEditing());
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), 1);
        EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("1,1"));
    }
    // Not consumed: Tab moves the cell when asked to, Shift+Tab back, and otherwise leaves the grid.
    consume = false;
    g->SetTabMovesCells(true);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->Col(), 2);
    QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->Col(), 1);
    g->SetTabMovesCells(false);
    seen.clear();
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(other->hasFocus());
}

TEST(GridReview, TabInTheEditorCommitsAndLeavesWithoutAGridKeyDown) {
    QWidget window;
    auto* g = new FlexGrid(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 250);
    Fill(*g, 6, 4);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, DvTest::kWaitCapMs));
    g->setFocus();
    g->Select(1, 1);
    int gridKeys = 0;
    QObject::connect(g, &FlexGrid::KeyDown, [&](int& key, int) { gridKeys += key == VbKeys::vbKeyTab; });
    ASSERT_TRUE(g->EditCell());
    g->SetEditText("tabbed");
    // The key goes to the editor itself, not to the grid, which is why the grid's KeyDown count
    // must stay at 0.
    QTest::keyClick(qobject_cast<QLineEdit*>(g->EditWindow()), Qt::Key_Tab);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("tabbed"));
    EXPECT_EQ(gridKeys, 0);
    EXPECT_TRUE(other->hasFocus());
}

TEST(GridReview, MergedRangeIsCurrentWhileRedrawIsOff) {
    FlexGrid g;
    Fill(g, 4, 4);
    g.SetMergeCells(FlexGrid::flexMergeFree);
    g.SetMergeRow(2, true);
    EXPECT_EQ(g.MergedRange(2, 1).width(), 1);
    g.SetRedraw(false);
    g.SetTextMatrix(2, 1, "@@");
    g.SetTextMatrix(2, 2, "@@");
    // Asked while redraw is still off, so the range has to come from the current texts and cannot
    // wait for a repaint.
    EXPECT_EQ(g.MergedRange(2, 1), QRect(QPoint(1, 2), QPoint(2, 2)));
    g.SetTextMatrix(2, 2, "");
    EXPECT_EQ(g.MergedRange(2, 1).width(), 1);
    g.SetRedraw(true);
}
