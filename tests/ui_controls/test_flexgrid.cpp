// The grid: data stores, edit cycle, edit lists, keys, merging, sizes and geometry.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridComboList.h"
#include "tests/support/TestSupport.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "tests/ui_controls/GridFill.h"

#include <gtest/gtest.h>

namespace {

// Finds the widget that key clicks must go to. A combo or line edit is itself the edit window;
// otherwise the line edit sits inside a container. The combo is tested first because an editable
// one holds a line edit of its own, which the last search would return instead.
QWidget* EditorInput(FlexGrid& g) {
    QWidget* e = g.EditWindow();
    // Null means no edit is open, so a caller has to open one with EditCell before sending keys to
    // the result.
    if (!e)
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(e))
        return combo;
    if (auto* line = qobject_cast<QLineEdit*>(e))
        return line;
    return e->findChild<QLineEdit*>();
}

}  // namespace

// Each row carries three stores: text, cell data and row data. Inserting, removing and moving must
// shift them together, or a row would show one record's text with another's data. Columns carry
// their own data in the same way.
TEST(FlexGrid, DataStoresMoveWithRowsAndColumns) {
    FlexGrid g;
    Fill(g);
    // The tabs split the item into columns from column 0: "new", "x", "y". The row lands at index
    // 2, so the old rows 2 and 3 become 3 and 4.
    g.AddItem(QStringLiteral("new\tx\ty"), 2);
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("x"));
    // The new row starts without cell data or row data; it must not inherit what the row formerly
    // at index 2 held, which is now found at index 3.
    EXPECT_TRUE(g.CellData(2, 1).isEmpty());
    EXPECT_FALSE(g.RowData(2).isValid());
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("2,1"));
    EXPECT_EQ(g.CellData(3, 1), QStringLiteral("d2,1"));
    EXPECT_EQ(g.RowData(3).toString(), QStringLiteral("R2"));

    // The rows are now header, inserted row, R2, R3.
    g.RemoveItem(1);
    EXPECT_EQ(g.RowData(1).toString(), QString());  // the inserted row moved up
    EXPECT_EQ(g.RowData(2).toString(), QStringLiteral("R2"));

    // The second index is the place the row ends up in: header, inserted row, R3, R2. That is why
    // row 2 then shows the text "3,2".
    g.SetRowPosition(2, 3);  // R2 below R3
    EXPECT_EQ(g.RowData(3).toString(), QStringLiteral("R2"));
    EXPECT_EQ(g.CellData(3, 2), QStringLiteral("d2,2"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("3,2"));

    // A column is deleted by moving it to the end and reducing the count.
    g.SetColPosition(1, 2);
    // Column data started as 101 for column 1 and 102 for column 2; the move exchanged them, and
    // the cell data of the header row went along.
    EXPECT_EQ(g.ColData(2).toInt(), 101);
    EXPECT_EQ(g.ColData(1).toInt(), 102);
    EXPECT_EQ(g.CellData(0, 2), QStringLiteral("d0,1"));
    // Cutting to two columns drops index 2, which now holds the former column 1. The former column
    // 2 survives at index 1 with its data and its header "0,2".
    g.SetCols(2);
    EXPECT_EQ(g.ColData(1).toInt(), 102);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("0,2"));
    // Row data and cell data stay apart, and cell data is kept exactly as text.
    g.SetCellData(1, 1, QStringLiteral("&H80001008"));
    // The text looks like a hexadecimal number, but must come back character for character and not
    // converted.
    EXPECT_EQ(g.CellData(1, 1), QStringLiteral("&H80001008"));
    EXPECT_NE(g.RowData(1).toString(), g.CellData(1, 1));
}

// The start of the list text decides the kind: empty is plain, "..." a button, a leading bar an
// editable list, anything else pick-only. Bars separate the entries and tabs the columns within an
// entry.
TEST(FlexGrid, ComboListGrammar) {
    using K = FlexGridComboList;
    // One row of the table: the list text, the kind expected, and per entry its value and its
    // first column. The last two lists run in parallel, so both need one item for each entry; a
    // lone bar still gives one empty entry.
    struct Case {
        QString list;
        K::Kind kind;
        QStringList values;
        QStringList firstColumns;
    } cases[] = {
        {"", K::Plain, {}, {}},
        {"...", K::Button, {}, {}},
        {"a|b", K::PickOnly, {"a", "b"}, {"a", "b"}},
        {"|a|b", K::Editable, {"a", "b"}, {"a", "b"}},
        {"|", K::Editable, {""}, {""}},
        {QStringLiteral("|#01;01\t左岸|#02;02\t右岸"), K::Editable, {"01", "02"}, {"01", "02"}},
        {QStringLiteral("10\t十|20\t二十"), K::PickOnly, {"10", "20"}, {"10", "20"}},
    };
    for (const Case& c : cases) {
        // For "10\t十|20\t二十" this gives two entries with the values 10 and 20: without a "#"
        // prefix the first column serves as the value.
        const K parsed = K::Parse(c.list);
        EXPECT_EQ(parsed.ListKind, c.kind) << c.list.toStdString();
        QStringList values, firsts;
        for (const auto& e : parsed.Entries) {
            values << e.Value;
            // value(0) yields an empty string if an entry has no columns, so a parsing error shows
            // as a failed comparison and not as an index out of range.
            firsts << e.Columns.value(0);
        }
        EXPECT_EQ(values, c.values) << c.list.toStdString();
        EXPECT_EQ(firsts, c.firstColumns) << c.list.toStdString();
    }
    const K tab = K::Parse(QStringLiteral("|#01;01\t左岸"));
    // The "#01;" prefix is taken off before the columns are split, leaving "01" and "左岸" as the
    // two columns.
    EXPECT_EQ(tab.Entries[0].Columns, (QStringList{"01", QStringLiteral("左岸")}));
}

// Follows one cell through a refused start, a cancelled edit, a refused commit and a good commit.
// The handlers log into one list, so the order of the signals is checked as well as the cell's
// text.
TEST(FlexGrid, EditCycleValidatesOnlyOnCommit) {
    FlexGrid g;
    Fill(g);
    g.show();
    QStringList events;
    bool refuseEdit = false, refuseValidate = false;
    // The cancel flag is a reference: the handler runs inside the emit, and the grid reads the
    // flag once the handler returns.
    QObject::connect(&g, &FlexGrid::BeforeEdit, [&](int r, int c, bool& cancel) {
        events << QStringLiteral("before %1,%2").arg(r).arg(c);
        cancel = refuseEdit;
    });
    QObject::connect(&g, &FlexGrid::ValidateEdit, [&](int, int, bool& cancel) {
        // EditText is read while the edit is still open, so the log shows the pending text and not
        // what the cell holds.
        events << QStringLiteral("validate ") + g.EditText();
        cancel = refuseValidate;
    });
    QObject::connect(&g, &FlexGrid::AfterEdit,
                     [&](int r, int c) { events << QStringLiteral("after %1,%2").arg(r).arg(c); });

    g.Select(2, 1);
    refuseEdit = true;
    // BeforeEdit is raised and refused, so no editor opens and no AfterEdit follows. Its log entry
    // stays in the list and is counted below.
    EXPECT_FALSE(g.EditCell());
    EXPECT_FALSE(g.IsEditing());
    refuseEdit = false;

    // Esc: no validation, the text stays, AfterEdit still follows.
    ASSERT_TRUE(g.EditCell());
    g.SetEditText(QStringLiteral("typed"));
    QTest::keyClick(EditorInput(g), Qt::Key_Escape);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("2,1"));
    // The first "before" belongs to the refused start, the second to the edit ended by Esc. The
    // typed text appears in no "validate" entry.
    EXPECT_EQ(events, (QStringList{"before 2,1", "before 2,1", "after 2,1"}));

    // A refused validation keeps the editor open with its text; the next Enter commits.
    events.clear();
    ASSERT_TRUE(g.EditCell());
    g.SetEditText(QStringLiteral("bad"));
    refuseValidate = true;
    QTest::keyClick(EditorInput(g), Qt::Key_Return);
    EXPECT_TRUE(g.IsEditing());
    EXPECT_EQ(g.EditText(), QStringLiteral("bad"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("2,1"));
    refuseValidate = false;
    g.SetEditText(QStringLiteral("good"));
    QTest::keyClick(EditorInput(g), Qt::Key_Return);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("good"));
    // There is only one "before" for two validations, because the refused commit went on in the
    // same editor instead of starting a new edit.
    EXPECT_EQ(events, (QStringList{"before 2,1", "validate bad", "validate good", "after 2,1"}));
    EXPECT_EQ(g.Row(), 2);  // Enter commits without moving
}

// The key press reaches the grid first, which raises KeyDown; if the handler opens an editor, the
// same key is passed on to it. Without that step the first digit of a number would be lost.
TEST(FlexGrid, KeyThatStartsAnEditLandsInTheEditor) {
    FlexGrid g;
    Fill(g);
    g.show();
    g.Select(1, 2);
    int changes = 0;
    QObject::connect(&g, &FlexGrid::ChangeEdit, [&] { ++changes; });
    // The window's KeyDown handler opens the editor; the key then types there.
    QObject::connect(&g, &FlexGrid::KeyDown, [&](int& key, int shift) {
        if (shift == 0 && key == VbKeys::vbKey5)
            g.EditCell();
    });
    QTest::keyClick(&g, Qt::Key_5, Qt::NoModifier);
    ASSERT_TRUE(g.IsEditing());
    // The digit replaces the cell's old text "1,2" instead of being added to it.
    EXPECT_EQ(g.EditText(), QStringLiteral("5"));
    QTest::keyClick(EditorInput(g), Qt::Key_7);
    EXPECT_EQ(g.EditText(), QStringLiteral("57"));
    EXPECT_TRUE(g.EditKeyPressed());
    // One change for each typed character: the 5 that opened the editor counts as well as the 7.
    EXPECT_EQ(changes, 2);
    QTest::keyClick(EditorInput(g), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("57"));

    // With the grid's own editing on, a typed character starts the edit by itself.
    g.SetEditable(FlexGrid::flexEDKbd);
    g.Select(2, 2);
    QTest::keyClick(&g, Qt::Key_A, Qt::NoModifier);
    ASSERT_TRUE(g.IsEditing());
    EXPECT_EQ(g.EditText(), QStringLiteral("a"));
}

// KeyDown sees each key before the grid acts on it and may change it. The keys that Qt's table
// view would use for editing or searching must do nothing here by themselves, while the arrows
// still move.
TEST(FlexGrid, QtKeysAreOffAndKeyDownDecides) {
    FlexGrid g;
    Fill(g, 6, 3);
    g.show();
    g.Select(1, 1);
    QList<QPair<int, int>> seen;
    bool swallowDown = false;
    QObject::connect(&g, &FlexGrid::KeyDown, [&](int& key, int shift) {
        // Ctrl+C is sent as a press of Ctrl and then C. Without this filter the Ctrl press would
        // come first in the list and shift the indexes checked below.
        if (key < VbKeys::vbKeyShift || key > VbKeys::vbKeyMenu)  // modifier presses come too
            seen.append({key, shift});
        // Setting the key to 0 through the reference tells the grid to drop it, so the cursor
        // stays where it is.
        if (swallowDown && key == VbKeys::vbKeyDown)
            key = 0;
    });
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&g, Qt::Key_F2);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.Row(), 1);
    QTest::keyClick(&g, Qt::Key_X);  // no type-to-search, no edit without Editable
    EXPECT_EQ(g.Row(), 1);
    EXPECT_FALSE(g.IsEditing());
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    swallowDown = true;
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    // Guards the indexing below: a shorter list stops the test here instead of being read past its
    // end.
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen[0], (QPair<int, int>{VbKeys::vbKeyC, VbKeys::vbCtrlMask}));
    EXPECT_EQ(seen[1].first, int(VbKeys::vbKeyF2));
    EXPECT_EQ(seen[2].first, int(VbKeys::vbKeyReturn));
    // Hidden rows are stepped over.
    g.SetRowHeight(3, 0);
    swallowDown = false;
    // Starts from row 2: row 3 has height 0, so one press lands on row 4.
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 4);
}

// Moving the current cell from code raises the same pair of events, with the old cell and the new
// one. Refusing the first event keeps the cell and suppresses the second.
TEST(FlexGrid, MovesByCodeRaiseTheCellChangeEvents) {
    FlexGrid g;
    Fill(g);
    QStringList events;
    bool refuse = false;
    QObject::connect(&g, &FlexGrid::BeforeRowColChange, [&](int oR, int oC, int nR, int nC, bool& cancel) {
        events << QStringLiteral("before %1,%2>%3,%4").arg(oR).arg(oC).arg(nR).arg(nC);
        cancel = refuse;
    });
    QObject::connect(&g, &FlexGrid::AfterRowColChange,
                     [&](int, int, int nR, int nC) { events << QStringLiteral("after %1,%2").arg(nR).arg(nC); });
    EXPECT_EQ(g.Row(), 1);  // the first data cell once data rows exist
    g.SetRow(3);
    g.SetRow(3);  // no change, no events
    refuse = true;
    g.SetCol(2);
    EXPECT_EQ(g.Col(), 1);
    // The refused move from column 1 to 2 leaves a "before" without an "after"; setting row 3 a
    // second time left nothing at all.
    EXPECT_EQ(events, (QStringList{"before 1,1>3,1", "after 3,1", "before 3,1>3,2"}));
    refuse = false;
    // The first two numbers are the current cell, the last two the far corner of the selection, so
    // RowSel reports 3 and the cell 2,2 lies inside.
    g.Select(1, 1, 3, 2);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_TRUE(g.IsSelected(2, 2));
    EXPECT_FALSE(g.IsSelected(0, 0));
    // Clears the text of the selected cells only: 3,2 is emptied, while the header cell 0,2 lies
    // outside and keeps its text.
    g.ClearSelectionText();
    EXPECT_TRUE(g.TextMatrix(3, 2).isEmpty());
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("0,2"));
    // Emptying the grid leaves no current cell.
    g.SetRows(1);
    EXPECT_EQ(g.Row(), -1);
}

TEST(FlexGrid, EditListsPickEditOrButton) {
    FlexGrid g;
    Fill(g);
    g.show();
    g.Select(1, 1);
    QString list;
    // The handler puts the list in place just before the editor is built, so changing the variable
    // is enough to choose the next editor.
    QObject::connect(&g, &FlexGrid::BeforeEdit, [&](int, int, bool&) { g.SetComboList(list); });
    int buttonRow = -1;
    // Starts at -1, which is no row, so the checks below can tell "not raised yet" from "raised
    // for row 1".
    QObject::connect(&g, &FlexGrid::CellButtonClick, [&](int r, int) { buttonRow = r; });

    list = QStringLiteral("...");
    ASSERT_TRUE(g.EditCell());
    auto* button = g.EditWindow()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    // The edit ends at once; the event follows on the next turn of the loop, after the button is gone.
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(buttonRow, -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(buttonRow, 1);

    list = QStringLiteral("a|b");
    ASSERT_TRUE(g.EditCell());
    auto* combo = qobject_cast<QComboBox*>(g.EditWindow());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    // In a pick-only list this selects the entry with that value; the text has to be one of the
    // entries.
    g.SetEditText(QStringLiteral("b"));
    EXPECT_TRUE(g.CommitEdit());
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("b"));

    list = QStringLiteral("|#01;01\t左岸|#02;02\t右岸");
    ASSERT_TRUE(g.EditCell());
    combo = qobject_cast<QComboBox*>(g.EditWindow());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    // Stands in for a user picking the second entry. The edit text becomes the entry's value "02",
    // not the caption beside it.
    emit combo->activated(1);
    EXPECT_EQ(g.EditText(), QStringLiteral("02"));
    g.SetEditText(QStringLiteral("free text"));
    EXPECT_TRUE(g.CommitEdit());
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("free text"));

    // The list is read before each edit: an empty one gives the plain editor again.
    list.clear();
    ASSERT_TRUE(g.EditCell());
    EXPECT_NE(qobject_cast<QLineEdit*>(g.EditWindow()), nullptr);
}

// Merging needs three things at once: the grid's mode, the flag of the row or column, and equal
// text in neighbouring cells. An empty cell never joins its neighbour.
TEST(FlexGrid, MergesEqualNeighboursButNeverEmptyCells) {
    FlexGrid g;
    g.SetRows(6);
    g.SetCols(4);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    // Column 0 reads A, A, separator, A, B below the header, which gives a run of two, a break,
    // and an A that stays alone.
    const char* cells[6][4] = {
        {"H", "H", "H", "x"}, {"A", "1", "", ""},
        {"A", "2", "", ""},   {"@@", "@@", "@@", "@@"},  // separator row stops the merge down
        {"A", "3", "", ""},   {"B", "3", "", ""},
    };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            g.SetTextMatrix(r, c, QString::fromUtf8(cells[r][c]));
    g.SetMergeCells(FlexGrid::flexMergeFree);
    g.SetMergeRow(0, true);
    g.SetMergeCol(0, true);
    g.SetMergeCol(1, true);
    g.SetMergeCol(2, true);
    // The separator row is hidden, but it still splits the runs: rows 2 and 4 both hold A and look
    // adjacent, yet do not merge.
    g.SetRowHeight(3, 0);
    // The rectangle counts in cells, with the column as x and the row as y: this one spans columns
    // 0 to 2 of row 0.
    EXPECT_EQ(g.MergedRange(0, 1), QRect(QPoint(0, 0), QPoint(2, 0)));  // across row 0
    EXPECT_EQ(g.MergedRange(0, 3), QRect(QPoint(3, 0), QPoint(3, 0)));
    EXPECT_EQ(g.MergedRange(2, 0), QRect(QPoint(0, 1), QPoint(0, 2)));  // down column 0 up to the separator
    EXPECT_EQ(g.MergedRange(4, 0), QRect(QPoint(0, 4), QPoint(0, 4)));
    // The two 3s join although column 0 differs beside them (A and B): in this mode each column
    // merges on its own.
    EXPECT_EQ(g.MergedRange(5, 1), QRect(QPoint(1, 4), QPoint(1, 5)));
    EXPECT_EQ(g.MergedRange(1, 2), QRect(QPoint(2, 1), QPoint(2, 1)));  // empty cells stay apart
    EXPECT_EQ(g.MergedRange(1, 3), QRect(QPoint(3, 1), QPoint(3, 1)));  // column 3 does not merge
    // The span that Qt's view asks for must agree with the merged range, here rows 1 and 2.
    EXPECT_EQ(g.rowSpan(1, 0), 2);
    // The mode alone switches merging off; the flags set for the rows and columns stay as they
    // are.
    g.SetMergeCells(FlexGrid::flexMergeNever);
    EXPECT_EQ(g.MergedRange(2, 0), QRect(QPoint(0, 2), QPoint(0, 2)));
}

// Automatic sizing changes either row heights or column widths, depending on the mode, and leaves
// the other alone. The minimum and maximum heights bind the automatic heights but not a height set
// directly, such as the 60 below.
TEST(FlexGrid, AutoSizeFollowsTheModeAndRowLimitsApplyOnlyThere) {
    FlexGrid g;
    Fill(g, 4, 3);
    g.SetRowHeightMin(270);
    g.SetRowHeightMax(540);
    g.SetRowHeight(1, 60);  // set directly: no limits
    EXPECT_EQ(g.RowHeight(1), 60);
    g.SetTextMatrix(2, 2, QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight"));
    g.SetRowHeight(3, 0);  // hidden
    // Taken from column 2 before any sizing; it is checked against column 2 first and later serves
    // as the lower bound for the widened column 1.
    const int width = g.ColWidth(2);

    g.SetAutoSizeMode(FlexGrid::flexAutoSizeRowHeight);
    g.AutoSize(1, 2);
    EXPECT_EQ(g.ColWidth(2), width);  // widths untouched
    EXPECT_EQ(g.RowHeight(1), 270);   // grown to the minimum
    EXPECT_EQ(g.RowHeight(2), 540);   // eight lines capped at the maximum
    EXPECT_EQ(g.RowHeight(3), 0);     // hidden rows stay hidden

    g.SetAutoSizeMode(FlexGrid::flexAutoSizeColWidth);
    g.SetTextMatrix(1, 1, QStringLiteral("a much longer caption than before"));
    const int heightBefore = g.RowHeight(1);
    g.AutoSize(1);
    EXPECT_GT(g.ColWidth(1), width);
    EXPECT_EQ(g.RowHeight(1), heightBefore);
    g.SetColWidth(2, 0);
    // A width of 0 means hidden, and sizing the column must not bring it back into view.
    g.AutoSize(2);
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_TRUE(g.isColumnHidden(2));
}

TEST(FlexGrid, CellRectangleInScreenTwips) {
    FlexGrid g;
    Fill(g, 4, 3);
    g.SetColWidth(0, 600);
    g.SetColWidth(1, 1500);
    g.SetRowHeight(0, 300);
    g.SetRowHeight(1, 450);
    g.resize(400, 300);
    g.move(30, 40);
    g.show();
    // Twips per pixel: an inch has 1440 twips, so at 96 dots per inch one pixel is 15. Sizes are
    // kept in whole pixels, so a converted value may be off by up to one pixel, hence this
    // tolerance.
    const double tx = 1440.0 / g.screen()->logicalDotsPerInchX();
    EXPECT_NEAR(g.ColWidth(1), 1500, tx);
    const QRect cell = g.CellRectTwips(1, 1);
    // The cell's position counts from the grid's outer corner, so the frame around the viewport
    // has to be added. With a frame of 1 pixel at 96 dots per inch, the left edge is 600 + 15 =
    // 615.
    const QPoint frame = g.viewport()->pos();
    EXPECT_NEAR(cell.left(), 600 + frame.x() * tx, tx);
    EXPECT_NEAR(cell.top(), 300 + frame.y() * tx, tx);
    EXPECT_NEAR(cell.width(), 1500, tx);
    EXPECT_NEAR(cell.height(), 450, tx);
    const QRect screen = g.CellScreenRectTwips(1, 1);
    const QPoint origin = g.mapToGlobal(QPoint(0, 0));
    // Both sides start from the same cell rectangle, so only the rounding of the origin remains
    // and one twip is enough tolerance.
    EXPECT_NEAR(screen.left(), origin.x() * tx + cell.left(), 1);
    EXPECT_NEAR(screen.top(), origin.y() * tx + cell.top(), 1);
    EXPECT_EQ(g.ScreenRectPixels().topLeft(), origin);
}

// What a cell shows is worked out from the stored text and layered settings. The stored text never
// changes, and a setting for a single cell wins over that of its column or of the grid.
TEST(FlexGrid, LookAndFormats) {
    FlexGrid g;
    Fill(g);
    g.SetColFormat(2, QStringLiteral("0.000"));
    g.SetTextMatrix(1, 2, QStringLiteral("1.5"));
    g.SetTextMatrix(2, 2, QStringLiteral("abc"));
    // The column format turns the number 1.5 into "1.500", while "abc" is no number and is shown
    // as it is.
    EXPECT_EQ(g.DisplayText(1, 2), QStringLiteral("1.500"));
    EXPECT_EQ(g.DisplayText(2, 2), QStringLiteral("abc"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("1.5"));
    g.SetTextMatrix(3, 1, QStringLiteral("a\r\nb"));
    EXPECT_EQ(g.DisplayText(3, 1), QStringLiteral("a\nb"));

    g.SetColAlignment(1, FlexGrid::flexAlignCenterCenter);
    // Covers rows 2 to 3 of column 1, so the cell 1,1 still shows the column's centring.
    g.SetCellAlignment(2, 1, 3, 1, FlexGrid::flexAlignRightCenter);
    EXPECT_EQ(g.EffectiveAlignment(1, 1), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.EffectiveAlignment(3, 1), Qt::AlignRight | Qt::AlignVCenter);

    g.SetBackColorFixed(Qt::gray);
    g.SetBackColor(Qt::white);
    g.SetCellBackColor(3, 2, 1, 1, Qt::yellow);  // a range given either way round
    EXPECT_EQ(g.EffectiveBack(0, 1), QColor(Qt::gray));
    EXPECT_EQ(g.EffectiveBack(2, 2), QColor(Qt::yellow));
    g.Select(1, 1, 2, 2);
    g.SetBackColorSel(Qt::blue);
    EXPECT_EQ(g.EffectiveBack(2, 2), QColor(Qt::blue));    // selection shows over cell colours
    EXPECT_EQ(g.EffectiveBack(1, 1), QColor(Qt::yellow));  // the current cell keeps its look
    g.setEnabled(false);
    // A disabled grid shows the button colour everywhere, even over the yellow set for this cell.
    EXPECT_EQ(g.EffectiveBack(3, 2), g.palette().color(QPalette::Button));
}

// The fixed rows lie over the scrolled data, so the top row is the first one visible below them,
// and positions on the screen have to allow for their height.
TEST(FlexGrid, FixedRowsStayWhileDataScrolls) {
    FlexGrid g;
    Fill(g, 60, 3);
    g.SetFixedRows(2);
    g.resize(300, 200);
    g.show();
    EXPECT_EQ(g.TopRow(), 2);
    g.SetTopRow(30);
    EXPECT_EQ(g.TopRow(), 30);
    // The cell shown right below the fixed rows is the top row; the fixed rows are painted over it.
    const int fixedHeight = g.rowHeight(0) + g.rowHeight(1);
    EXPECT_EQ(g.rowAt(fixedHeight), 30);
    // A click in the fixed strip does not take the cursor to the data cell scrolled beneath it.
    g.Select(40, 1);
    // The point is 3 pixels down, inside the first fixed row, and just right of column 0, over a
    // data column.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(g.columnWidth(0) + 5, 3));
    EXPECT_EQ(g.Row(), 40);
    // Moving up past the top row shows that row just below the fixed rows, not behind them.
    g.ShowCell(10, 1);
    EXPECT_EQ(g.TopRow(), 10);
    // Row 0 is a fixed row, so the request is raised to the first row that can scroll, row 2.
    g.SetTopRow(0);
    EXPECT_EQ(g.TopRow(), 2);
}

TEST(FlexGrid, UserResizeEventsCanBeRefused) {
    FlexGrid g;
    Fill(g, 4, 3);
    g.SetAllowUserResizing(FlexGrid::flexResizeBoth);
    g.resize(400, 300);
    g.show();
    QStringList events;
    QObject::connect(&g, &FlexGrid::BeforeUserResize, [&](int r, int c, bool& cancel) {
        events << QStringLiteral("before %1,%2").arg(r).arg(c);
        // Refuses any resize of row 0 or column 0. For a column the row is passed as -1, and so
        // the drag of column 1 is allowed.
        cancel = r == 0 || c == 0;
    });
    QObject::connect(&g, &FlexGrid::AfterUserResize,
                     [&](int r, int c) { events << QStringLiteral("after %1,%2").arg(r).arg(c); });
    const int edge1 = g.columnWidth(0) + g.columnWidth(1);
    const int width1 = g.ColWidthPixels(1);
    // A drag has to start on the column's right edge within the header, which is why the point
    // lies at the sum of the widths and 3 pixels down.
    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge1, 3));
    QTest::mouseMove(g.viewport(), QPoint(edge1 + 20, 3));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge1 + 20, 3));
    EXPECT_EQ(g.ColWidthPixels(1), width1 + 20);
    const int edge0 = g.columnWidth(0);
    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge0, 3));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge0 + 20, 3));
    // The second drag ends after its "before" event: once refused, there is no "after".
    EXPECT_EQ(events, (QStringList{"before -1,1", "after -1,1", "before -1,0"}));
}

// The cell editor is a separate widget, so Qt moves the focus between it and the grid. Those moves
// must stay silent, or opening an edit would look like leaving the grid.
TEST(FlexGrid, FocusEventsIgnoreTheGridsOwnEditor) {
    QWidget window;
    auto* g = new FlexGrid(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 250);
    Fill(*g);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // Widgets receive the focus only in an active window, so nothing below would work before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, DvTest::kWaitCapMs));
    // Puts the focus elsewhere before the counters are connected, so that the grid's first
    // GotFocus is a real arrival.
    other->setFocus();
    int got = 0, lost = 0;
    QObject::connect(g, &FlexGrid::GotFocus, [&] { ++got; });
    QObject::connect(g, &FlexGrid::LostFocus, [&] { ++lost; });
    g->setFocus();
    g->Select(1, 1);
    ASSERT_TRUE(g->EditCell());
    ASSERT_TRUE(DvTest::WaitUntil([&] { return EditorInput(*g)->hasFocus(); }, "the cell editor to take the focus"));
    QTest::keyClick(EditorInput(*g), Qt::Key_Return);
    EXPECT_TRUE(g->hasFocus());
    // Still one arrival and no leave, although the focus went to the editor and back.
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 0);
    // Leaving the grid from an open editor commits the edit and is a real leave.
    ASSERT_TRUE(g->EditCell());
    g->SetEditText("left");
    other->setFocus();
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("left"));
    EXPECT_EQ(lost, 1);
}

TEST(FlexGrid, ExtendedLastColumnTakesTheRoomLeftAndFollowsTheGridsSize) {
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(2);
    g.SetColWidthPixels(0, 20);
    g.SetColWidthPixels(1, 100);
    g.SetColWidthPixels(2, 50);
    g.resize(400, 200);
    g.show();
    QApplication::processEvents();
    EXPECT_EQ(g.ColWidthPixels(2), 50);  // off: its own width
    g.SetExtendLastCol(true);
    // The first two columns take 20 + 100 = 120 pixels; the last one gets the rest of the
    // viewport.
    const int room = g.viewport()->width() - 120;
    EXPECT_EQ(g.ColWidthPixels(2), room);
    // Qt's own section width has to match the width the grid reports, or painting and hit testing
    // would disagree with it.
    EXPECT_EQ(g.columnWidth(2), room);
    g.resize(600, 200);
    QApplication::processEvents();
    EXPECT_EQ(g.columnWidth(2), g.viewport()->width() - 120);
    // Its own width is its least: wider than the room, it keeps it.
    g.SetColWidthPixels(2, 900);
    // The viewport is at most 600 pixels wide, so at most 480 are left. The column's own 900 is
    // larger and wins.
    EXPECT_EQ(g.ColWidthPixels(2), 900);
    // The other columns are never stretched.
    EXPECT_EQ(g.ColWidthPixels(1), 100);
}
