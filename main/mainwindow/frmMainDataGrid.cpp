// The geology data grid of the main window: one data block of a boring, edited in memory. Cells are
// checked and converted when they are left; the whole block is written when the grid loses the focus
// (and before a command runs with it). Here are its events, the calendar of its date cells and the
// row and column commands of the pane buttons.
#include "main/mainwindow/frmMain.h"

#include "common/PointerHourglass.h"
#include "common/basIMEMode.h"
#include "common/mdlStringConv.h"
#include "main/items/PopupEditors.h"
#include "main/items/frmInputCalender.h"
#include "main/items/frmSetColTitle.h"
#include "main/items/PopupCells.h"
#include "main/mainwindow/DetailGridKeys.h"
#include "main/mainwindow/ItemControllers.h"
#include "main/mainwindow/LineShape.h"
#include "main/mainwindow/NodeKeys.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

namespace DvD20 {

using namespace NodeKeys;

namespace {
// This is beyond the range of a signed 32-bit number. DataKindOf returns qint32, where the same
// bits read as -2147483647, so a kind has to be cast to quint32 before it is compared with this
// constant.
constexpr quint32 kCalendarCell = 0x80000001u;
constexpr int kRowHeight = 270;

// The kind of a cell is kept in its cell data, not in its text. The result -1 means either that no
// kind could be read or that -1 itself was stored; a caller that must tell the two apart passes
// numeric.
qint32 DataKindOf(FlexGrid* grid, int row, int col, bool* numeric = nullptr) {
    qint32 kind = -1;
    const bool ok = ReadEditKind(grid->CellData(row, col), &kind);
    if (numeric)
        *numeric = ok;
    return ok ? kind : -1;
}

void SetWindowColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}
}  // namespace

// Wires the grid's signals to the handlers below. One edit passes through BeforeEdit, ValidateEdit
// and AfterEdit in that order, and the three share EditOriginalText and InPlaceEditPending.
void frmMain::ConnectDataGridEvents() {
    FlexGrid* g = vfaBRGDataDetailView;
    connect(g, &FlexGrid::GotFocus, this, &frmMain::vfaBRGDataDetailView_GotFocus);
    connect(g, &FlexGrid::LostFocus, this, &frmMain::BRGDataDetailView_LostFocus);
    connect(g, &FlexGrid::BeforeRowColChange, this,
            [this](int, int, int, int, bool&) { vfaBRGDataDetailView_RowColChanging(); });
    connect(g, &FlexGrid::AfterRowColChange, this, [this] { vfaBRGDataDetailView_LookStep(); });
    connect(g, &FlexGrid::DblClick, this, [g] { g->EditCell(); });
    connect(g, &FlexGrid::BeforeEdit, this, &frmMain::vfaBRGDataDetailView_BeforeEdit);
    // Only an edit that reached validation is marked. AfterEdit does nothing without this mark, so
    // an editor closed without validation leaves the cell unconverted and the cursor where it is.
    connect(g, &FlexGrid::ValidateEdit, this, [this](int, int, bool&) { InPlaceEditPending = true; });
    connect(g, &FlexGrid::AfterEdit, this, &frmMain::vfaBRGDataDetailView_AfterEdit);
    connect(g, &FlexGrid::CellButtonClick, this, &frmMain::vfaBRGDataDetailView_CellButtonClick);
    connect(g, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        // The key code is passed by reference: setting it to 0 tells the grid that the key has
        // been used, while a false result leaves the key for the grid's own handling.
        if (vfaBRGDataDetailView_KeyDown(keyCode, shift))
            keyCode = 0;
    });
    connect(g, &FlexGrid::MouseUp, this, [this](int button, int, int, int) { vfaBRGDataDetailView_MouseUp(button); });
}

// ---- Focus, marking and look ----

void frmMain::vfaBRGDataDetailView_GotFocus() {
    // Ctrl+X, Ctrl+C and Ctrl+V belong to the grid while it has the focus.
    SetEditShortcuts(false);
    vfaBRGDataDetailView_LookStep();
}

void frmMain::BRGDataDetailView_LostFocus() {
    // The look is updated before the test for a selected node, so the frame and selection colours
    // change even when nothing is written.
    vfaBRGDataDetailView_LookStep();
    // The whole block is written, under the node it was filled for: the focus may leave the grid as
    // another node is chosen (a jump from the check's result list, a click into the window before it
    // was activated), and that node's commit would write the block elsewhere or a cell of another item.
    if (SelectedNodeKey().isEmpty())
        return;
    SearchRestartNeeded = true;
    PointerHourglass hourglass;
    lvwDocView->SetDropHighlight(nullptr);
    // The write is bracketed by BeginGridCommit and EndGridCommit. SaveDataBlock reports failure
    // through its argument, so the closing call is reached after a failed save too; an early
    // return added between them would skip it.
    BeginGridCommit();
    bool failed = false;
    SaveDataBlock(failed);  // a failed save has shown its message; the grid keeps the block as typed
    EndGridCommit();
}

// The boring and the table come from DataBlockNode, not from the node selected now. If that key
// does not name a data table, nothing is written and failed keeps the caller's value, so the
// caller must set it beforehand.
void frmMain::SaveDataBlock(bool& failed) {
    qint32 boringId = 0, table = 0;
    if (mdlRuleBoringDATA_Other::GetDataTableFromKey(DataBlockNode, &boringId, &table))
        mdlRuleBoringDATA_Other::SaveDetailCell(vfaBRGDataDetailView, boringId, table, failed);
}

// Runs before the cursor moves, so Row() is still the row being left. Its cells go back to the
// grid's normal colours from column 1 on; column 0 is left alone, which is why a grid with fewer
// than two columns has nothing to reset.
void frmMain::vfaBRGDataDetailView_RowColChanging() {
    FlexGrid* g = vfaBRGDataDetailView;
    const int r = g->Row();
    if (r < 0 || r >= g->Rows() || g->Cols() < 2)
        return;
    g->SetCellBackColor(r, 1, r, g->Cols() - 1, g->BackColor());
    g->SetCellForeColor(r, 1, r, g->Cols() - 1, g->ForeColor());
}

// Brings selection colours, hint, frame and command states into line with the focus. It is called
// on gaining and losing the focus and after each cursor move, so it must give the right look from
// any earlier state.
void frmMain::vfaBRGDataDetailView_LookStep() {
    FlexGrid* g = vfaBRGDataDetailView;
    const QPalette pal = QApplication::palette();
    // The selection colours accept either the real focus or the window's record of the active
    // control; the frame further down follows that record alone.
    const bool focused = g->hasFocus() || IsActiveControl(g);
    if (g->Rows() > 0 && g->Cols() > 0 && g->FixedCols() > 0) {
        g->SetBackColorSel(pal.color(focused ? QPalette::Highlight : QPalette::Button));
        g->SetForeColorSel(pal.color(focused ? QPalette::HighlightedText : QPalette::ButtonText));
    }
    // The hint belongs to the column: it is read from the cell data of row 0, whichever row the
    // cursor is in. A grid with nothing but fixed rows shows none.
    if (focused && g->Row() >= 0 && g->Col() >= 0 && g->Rows() > g->FixedRows())
        ShowHint(g->CellData(0, g->Col()));
    if (IsActiveControl(g)) {
        SetWindowColor(fraDetailView, pal.color(QPalette::Highlight));
        for (LineShape* line : {linDetailHeaderLeft, linDetailHeaderTop, linDetailHeaderRight})
            line->SetBorderColor(pal.color(QPalette::Highlight));
        linDetailHeaderBottom->SetBorderColor(pal.color(QPalette::Shadow));
    } else {
        SetWindowColor(fraDetailView, pal.color(QPalette::Button));
        for (LineShape* line : {linDetailHeaderLeft, linDetailHeaderTop})
            line->SetBorderColor(pal.color(QPalette::Light));
        for (LineShape* line : {linDetailHeaderRight, linDetailHeaderBottom})
            line->SetBorderColor(pal.color(QPalette::Mid));
    }
    RefreshCommandStates();
}

// ---- The in-place edit cycle, keys and mouse ----

void frmMain::vfaBRGDataDetailView_BeforeEdit(int row, int col, bool& cancel) {
    PointerHourglass hourglass;
    FlexGrid* g = vfaBRGDataDetailView;
    lvwDocView->SetDropHighlight(nullptr);
    // Kept for AfterEdit, which compares against it to see whether anything was typed and puts it
    // back when the new text is refused.
    EditOriginalText = g->TextMatrix(row, col);
    InPlaceEditPending = false;
    // Cleared at the start of each edit, so that a notice found pending in AfterEdit comes from
    // this edit and not from an earlier conversion.
    mdlStringConv::SetConvertNoticePending(false);
    bool numeric = false;
    const qint32 k = DataKindOf(g, row, col, &numeric);
    // A cell without a readable kind cannot be checked or converted later, so its editor is not
    // opened at all.
    if (!numeric || k == -1) {
        cancel = true;
        return;
    }
    // A positive kind is itself passed on as the input mode; zero and negative kinds use mode 2. A
    // date cell, negative as a signed number, therefore gets 2.
    basIMEMode::SetIMEMode(g, k > 0 ? k : 2);
    PrepareCellEdit();
}

void frmMain::vfaBRGDataDetailView_AfterEdit(int row, int col) {
    if (!InPlaceEditPending)
        return;
    InPlaceEditPending = false;
    FlexGrid* g = vfaBRGDataDetailView;
    const QString edited = g->TextMatrix(row, col);
    QString t = edited;
    bool failed = false;
    // Only checked and converted here: the block reaches the database when the grid is left.
    if (t != EditOriginalText) {
        // Reading comes first and validation runs only if it succeeded. Both work on t, while
        // edited keeps what the grid holds, so the comparison below shows whether the text was
        // converted.
        failed = !ReadTypedCell(DataKindOf(g, row, col), t);
        if (!failed)
            mdlRuleBoringDATA_Other::ValidateDataCellEdit(g, row, col, t, failed);
    }
    if (failed) {
        // A refused text is replaced by the one from before the edit, and the return skips the key
        // posted at the end, so the cursor stays on the cell.
        g->SetTextMatrix(row, col, EditOriginalText);
        return;
    }
    if (t != edited) {
        g->SetTextMatrix(row, col, t);
        if (mdlStringConv::IsConvertNoticePending())
            tmrShowStrConvMessage->start();
    }
    using namespace VbKeys;
    // A movement key still held down means the user is already going somewhere, and a posted Down
    // would add a second step. Otherwise the cursor moves one row down, ready for the next value.
    for (int key : {vbKeyDown, vbKeyUp, vbKeyLeft, vbKeyRight, vbKeyTab, vbKeyEnd, vbKeyHome})
        if (IsKeyHeld(key))
            return;
    PostKeyPress(g, vbKeyDown);
}

// Returns true only for a clipboard key that was handled here; the caller then swallows it. With
// false the key goes on to the grid, even when it has just opened the editor.
bool frmMain::vfaBRGDataDetailView_KeyDown(int k, int s) {
    using namespace VbKeys;
    if (DetailGridKeys::RunClipboardKey(*this, k, s))
        return true;
    // The four arrow codes are consecutive (left 37, up 38, right 39, down 40), so one range test
    // covers them.
    if (k >= vbKeyLeft && k <= vbKeyDown)
        return false;
    // Enter has no row of its own here: alone it does nothing, with a shift key it opens the editor.
    if (k == vbKeyReturn && s == 0)
        return false;
    if (DetailGridKeys::StartsCellEdit(k, s))
        vfaBRGDataDetailView->EditCell();
    return false;
}

void frmMain::vfaBRGDataDetailView_MouseUp(int button) {
    // Button 2 is the right button in the Visual Basic numbering that the grid's mouse events use.
    if (button != 2)
        return;
    FlexGrid* g = vfaBRGDataDetailView;
    if (isEnabled() && g->isEnabled() && !g->hasFocus())
        g->setFocus();
    // Tested again because the request above may not have given the grid the focus, and the row
    // and column commands act only on the active control.
    if (g->hasFocus())
        atbMain->PopupMenu(QStringLiteral("POPUP_GRID"));
}

// ---- The calendar of date cells ----

void frmMain::vfaBRGDataDetailView_CellButtonClick(int r, int c) {
    FlexGrid* g = vfaBRGDataDetailView;
    // An empty rectangle means that the grid has no area on the screen under which a calendar
    // could be placed.
    if (g->ScreenRectPixels().isEmpty())
        return;
    const qint32 k = DataKindOf(g, r, c);
    // Codes are chosen with the code picker; only a date cell opens something here.
    if (static_cast<quint32>(k) != kCalendarCell)
        return;
    // The date arrives later through a signal that carries no cell, so the target is remembered
    // here until the calendar hides.
    PopupTargetRow = r;
    PopupTargetCol = c;
    // The calendar is made on first use and kept. Connecting only at that point ensures that one
    // click on a date is handled once, however often the calendar is opened.
    if (!mCalender2) {
        auto* calendar = new frmInputCalender(this);
        connect(calendar, &MonthViewPopup::DateClick, this, &frmMain::mCalender2_DateClick);
        connect(calendar, &PopupEditor::Hide, this, &frmMain::mCalender2_Hide);
        mCalender2 = calendar;
    }
    PopupEditors::Apply(mCalender2, PopupCells::PrepareInputs(k, g->TextMatrix(r, c)));
    if (auto* editor = qobject_cast<PopupEditor*>(mCalender2.data()))
        editor->ShowUnderCell(g->CellScreenRectTwips(r, c));
}

void frmMain::mCalender2_DateClick(const QDate& date) {
    FlexGrid* g = vfaBRGDataDetailView;
    const int r = PopupTargetRow, c = PopupTargetCol;
    // The remembered cell may be gone by now: the target is -1 once the calendar has hidden, and
    // rows or columns may have been removed. Fixed cells are refused as well.
    if (r < g->FixedRows() || r >= g->Rows() || c < g->FixedCols() || c >= g->Cols())
        return;
    QString v = date.toString(QStringLiteral("yyyy-MM-dd"));
    bool failed = false;
    mdlRuleBoringDATA_Other::ValidateDataCellEdit(g, r, c, v, failed);
    if (!failed)
        g->SetTextMatrix(r, c, v);
    VbKeys::PostKeyPress(g, VbKeys::vbKeyDown);
}

void frmMain::mCalender2_Hide() { PopupTargetRow = PopupTargetCol = -1; }

// ---- Row and column commands of the pane buttons ----

namespace {
// The rows (or columns) between the current cell and the other end of the selection.
int SelectedCount(int current, int otherEnd) { return std::abs(current - otherEnd) + 1; }

// The height is set row by row because it applies only to the rows that exist when it is set; the
// old rows keep theirs.
void AppendRows(FlexGrid* g, int n) {
    const int old = g->Rows();
    g->SetRows(old + n);
    for (int row = old; row < g->Rows(); ++row)
        g->SetRowHeight(row, kRowHeight);
}
}  // namespace

void frmMain::AddGridRows() {
    if ((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)) {
        FlexGrid* g = vfaBRGDataDetailView;
        g->SetRedraw(false);
        // The selection decides how many rows are added, whichever way it was drawn: a cursor in
        // row 7 with the other end in row 4 gives 3 + 1 = 4 rows.
        const int n = SelectedCount(g->Row(), g->RowSel());
        const int old = g->Rows();
        AppendRows(g, n);
        // The range starts at the last old row. With 10 rows and 3 added, the new ones are 10 to
        // 12 and the alignment is applied to 9 to 12.
        mdlRuleBoringDATA_Other::ApplyDataColumnAlignment(g, old - 1, g->Rows() - 1);
        g->SetRedraw(true);
    } else if ((PaneSet() & 2) && IsActiveControl(vfaDetailView)) {
        const QString doc = SelectedDocKey();
        if (SelectedNodeKey() == QLatin1String("boring_list_result") &&
            mdlDBAccess::GetAppliedStandards().Boring != 1 && doc.startsWith(QLatin1String("docbrglstany")))
            mdlRuleBoringTestListAny::InsertGridRow(vfaDetailView, IdAfter(doc, QStringLiteral("docbrglstany")));
    }
}

void frmMain::InsertGridRows() {
    if (!((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)))
        return;
    FlexGrid* g = vfaBRGDataDetailView;
    g->SetRedraw(false);
    const int n = SelectedCount(g->Row(), g->RowSel());
    const int f = std::min(g->Row(), g->RowSel());
    // Nothing may be inserted among the fixed rows, so a selection that reaches into them adds its
    // rows at the end instead.
    if (f < g->FixedRows()) {
        const int old = g->Rows();
        AppendRows(g, n);
        mdlRuleBoringDATA_Other::ApplyDataColumnAlignment(g, old - 1, g->Rows() - 1);
    } else {
        // Each row goes in at the same index and pushes the earlier ones down. With f = 5 and n =
        // 2 the new rows are 5 and 6, and the old row 5 becomes row 7, the last one aligned below.
        for (int i = 0; i < n; ++i) {
            g->AddItem(QString(), f);
            g->SetRowHeight(f, kRowHeight);
        }
        mdlRuleBoringDATA_Other::ApplyDataColumnAlignment(g, f, f + n);
    }
    g->SetRedraw(true);
}

void frmMain::DeleteGridRows() {
    const QString question = QStringLiteral("選択された行を削除してもよろしいですか?");
    const QString caption = QStringLiteral("削除の確認");
    if ((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)) {
        FlexGrid* g = vfaBRGDataDetailView;
        g->SetRedraw(false);
        const int n = SelectedCount(g->Row(), g->RowSel());
        const int f = std::min(g->Row(), g->RowSel());
        // The order of the tests matters: with the cursor in a fixed row the question is not even
        // asked.
        if (g->Row() >= g->FixedRows() &&
            MsgBox::Show(question, MsgBox::vbQuestion | MsgBox::vbOKCancel, caption, this) == MsgBox::vbOK) {
            // The index stays at f because the following rows move up after each removal. The test
            // against Rows() ends the loop if the grid runs out of rows first.
            for (int i = 0; i < n && f < g->Rows(); ++i)
                g->RemoveItem(f);
        }
        g->SetRedraw(true);
    } else if ((PaneSet() & 2) && IsActiveControl(vfaDetailView)) {
        if (SelectedNodeKey() != QLatin1String("boring_list_result") || mdlDBAccess::GetAppliedStandards().Boring == 1)
            return;
        if (MsgBox::Show(question, MsgBox::vbQuestion | MsgBox::vbOKCancel, caption, this) == MsgBox::vbOK)
            mdlRuleBoringTestListAny::DeleteGridRow(vfaDetailView);
    }
}

void frmMain::AddGridColumn() {
    if (!((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)))
        return;
    FlexGrid* g = vfaBRGDataDetailView;
    g->SetRedraw(false);
    // Read before the grid grows, while the last column is still an old one whose width the new
    // column can take over.
    const int w = g->ColWidth(g->Cols() - 1);
    g->SetCols(g->Cols() + 1);
    const int last = g->Cols() - 1;
    mdlRuleBoringDATA_Other::SetupDataColumns(g, last, last);
    g->SetColWidth(last, w);
    rbnFile[9]->setEnabled(g->Row() >= g->FixedRows());
    g->SetRedraw(true);
}

void frmMain::InsertGridColumns() {
    if (!((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)))
        return;
    FlexGrid* g = vfaBRGDataDetailView;
    g->SetRedraw(false);
    const int w = g->ColWidth(g->Cols() - 1);
    const int n = SelectedCount(g->Col(), g->ColSel());
    const int current = g->Col();
    const int firstNew = g->Cols();
    // New columns can only be added at the right edge. They are set up there and then moved in
    // front of the current column.
    g->SetCols(firstNew + n);
    // Only the new columns are set up: the last old one keeps its title and width.
    mdlRuleBoringDATA_Other::SetupDataColumns(g, firstNew, g->Cols() - 1);
    if (current >= g->FixedCols()) {
        for (int i = 0; i < n; ++i) {
            const int col = firstNew + i;
            g->SetColWidth(col, w);
            // With 8 columns, the cursor in 4 and n = 2, column 8 moves to 4 and shifts 4 to 7
            // right by one; column 9 is untouched by that and then moves to 5. The width is set
            // first, while the column still has its old index.
            g->SetColPosition(col, current + i);
        }
    }
    g->SetRedraw(true);
}

void frmMain::DeleteGridColumns() {
    if (!((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)))
        return;
    FlexGrid* g = vfaBRGDataDetailView;
    g->SetRedraw(false);
    const int n = SelectedCount(g->Col(), g->ColSel());
    const int f = std::min(g->Col(), g->ColSel());
    if (g->Col() >= g->FixedCols() &&
        MsgBox::Show(QStringLiteral("選択された列を削除してもよろしいですか?"), MsgBox::vbQuestion | MsgBox::vbOKCancel,
                     QStringLiteral("削除の確認"), this) == MsgBox::vbOK) {
        for (int i = 0; i < n && f < g->Cols(); ++i) {
            // Lowering the column count drops columns from the right, so the one to delete is
            // first moved to the end. The next selected column slides into f, which is why the
            // index does not advance.
            g->SetColPosition(f, g->Cols() - 1);
            g->SetCols(g->Cols() - 1);
        }
    }
    g->SetRedraw(true);
}

void frmMain::EditColumnTitles() {
    if (!((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)))
        return;
    FlexGrid* g = vfaBRGDataDetailView;
    auto* dialog = qobject_cast<frmSetColTitle*>(mSetColTitle.data());
    if (!dialog) {
        dialog = new frmSetColTitle(this);
        // Connected only when the dialog is made, since it is reused; a connection at each call
        // would apply the titles several times over.
        connect(dialog, &frmSetColTitle::Click, this, [this](const QStringList& titles) {
            FlexGrid* grid = vfaBRGDataDetailView;
            // Titles belong to the columns from 3 on, so the first title goes to column 3, in both
            // title rows 1 and 2. The shorter side ends the loop: two titles in a grid of six
            // columns leave column 5 as it was.
            for (int i = 3; i < grid->Cols() && i - 3 < titles.size(); ++i) {
                grid->SetTextMatrix(1, i, titles.at(i - 3));
                grid->SetTextMatrix(2, i, titles.at(i - 3));
            }
        });
        mSetColTitle = dialog;
    }
    // Filled anew at each call, because a kept dialog would otherwise still show the columns of
    // its previous use.
    dialog->InitTrv(g);
    ItemHost::RunDialog(dialog);
}

}  // namespace DvD20
