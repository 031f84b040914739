// The detail grid of the main window: the marking of the current row, the cell hint, keys and mouse,
// the in-place edit cycle, the pop-up editors and drawing dialogs of the cell button, the one commit
// of every grid cell to the controller of the selected node, the clipboard, the emptying of a cell
// and the code pickers.
#include "main/mainwindow/frmMain.h"

#include "common/PointerHourglass.h"
#include "common/basIMEMode.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "main/items/InputPopup.h"
#include "main/items/PopupEditors.h"
#include "main/items/frmDrawFileName.h"
#include "main/items/frmInputCalender.h"
#include "main/items/PopupCells.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "main/mainwindow/DetailGridKeys.h"
#include "main/mainwindow/ItemControllers.h"
#include "main/mainwindow/LineShape.h"
#include "main/mainwindow/DrawDialogs.h"
#include "main/mainwindow/NodeKeys.h"
#include "main/services/mdlHelpDv2.h"
#include "main/services/mdlOpenFile.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/base/TypedDate.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PopupEditor.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QTimer>

namespace DvD20 {

using namespace NodeKeys;

namespace {
// Kinds from 0x80000000 up are negative as a qint32, so OpenCellEditor casts the kind to quint32
// before it compares it with this value or with the range 0x80000007 to 0x8000000B.
constexpr quint32 kFileCell = 0x80000006u;

// Reads the edit kind from the cell's data, not from its text. A result of -1 can mean either
// unreadable data or a stored -1; callers that must tell them apart pass numeric, which is true
// only when the data could be read.
qint32 KindOf(FlexGrid* grid, int row, int col, bool* numeric = nullptr) {
    qint32 kind = -1;
    const bool ok = ReadEditKind(grid->CellData(row, col), &kind);
    if (numeric)
        *numeric = ok;
    return ok ? kind : -1;
}

// A widget's palette can't be changed in place, so a copy is altered and set back. The other
// colour roles keep their values.
void SetColor(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
}
}  // namespace

// ---- Services for the item controllers ----

long frmMain::ShowContextHelp(QWidget* owner, long contextId) {
    // Callers without a window of their own may pass null; the main window then stands in as the
    // owner.
    return mdlHelpDv2::ShowContextHelp(owner ? owner : this, contextId);
}

// Opening a file with its linked program comes with the application links; until then nothing opens.
long frmMain::OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) { return 0; }

// Blocks until the dialog closes. A null dialog is ignored, the dialog's result is dropped, and
// the dialog is not deleted here, so the caller keeps ownership.
void frmMain::RunDialog(QDialog* dialog) {
    if (dialog)
        dialog->exec();
}

// ---- Row marking, hint and header look ----

void frmMain::vfaDetailView_BeforeRowColChange(int o, int n) {
    // Marks the current row by recolouring its fixed columns only, from column 0 to the last fixed
    // one; the selected data cell gets its look from the selection colours. Redraw is off while
    // several rows are repainted, so each way out has to turn it on again.
    FlexGrid* g = vfaDetailView;
    g->SetRedraw(false);
    const int c = g->FixedCols() - 1;
    if (g->Rows() < 1 || g->Cols() < 1 || c < 0) {
        g->SetRedraw(true);
        return;
    }
    const int last = g->Rows() - 1;
    // A negative old row asks for a full reset: the marks of all rows are wiped, and row 0 then
    // serves as both the old and the new row below.
    if (o < 0) {
        g->SetCellBackColor(0, 0, last, c, g->BackColor());
        g->SetCellForeColor(0, 0, last, c, g->ForeColor());
        o = n = 0;
    }
    const QPalette pal = QApplication::palette();
    if (g->hasFocus()) {
        g->SetBackColorSel(pal.color(QPalette::Highlight));
        g->SetForeColorSel(pal.color(QPalette::HighlightedText));
        // The old row is cleared before the new one is marked. With o equal to n, as in
        // RefreshDetailFocusLook, the highlight therefore wins; in the reverse order the row would
        // end up unmarked.
        if (o >= 0 && o <= last) {
            g->SetCellBackColor(o, 0, o, c, g->BackColor());
            g->SetCellForeColor(o, 0, o, c, g->ForeColor());
        }
        if (n >= 0 && n <= last) {
            g->SetCellBackColor(n, 0, n, c, pal.color(QPalette::Highlight));
            g->SetCellForeColor(n, 0, n, c, pal.color(QPalette::HighlightedText));
        }
        // The tag remembers the marked row so that RefreshDetailFocusLook can repaint it later. It
        // is written only while the grid has the focus.
        g->SetTag(QString::number(n));
    } else {
        // Without the focus the mark turns to the button colours, and only row o is painted. Row n
        // stays as it is and the tag is left alone, so the remembered row is still the one last
        // marked with the focus.
        g->SetBackColorSel(pal.color(QPalette::Button));
        g->SetForeColorSel(pal.color(QPalette::ButtonText));
        if (o >= 0 && o <= last) {
            g->SetCellBackColor(o, 0, o, c, pal.color(QPalette::Button));
            g->SetCellForeColor(o, 0, o, c, pal.color(QPalette::ButtonText));
        }
    }
    g->SetRedraw(true);
}

void frmMain::vfaDetailView_AfterRowColChange() {
    FlexGrid* g = vfaDetailView;
    // The hint belongs to the row, not to the cell: it comes from the data of column 0, whichever
    // column is current. A grid that holds nothing but fixed rows shows no new hint.
    if (g->hasFocus() && g->Row() >= 0 && g->Col() >= 0 && g->Rows() > g->FixedRows())
        ShowHint(g->CellData(g->Row(), 0));
    const QPalette pal = QApplication::palette();
    // The file list counts as part of the detail pane here, so the header frame stays highlighted
    // while either of the two is the active control.
    if (IsActiveControl(vfaDetailView) || IsActiveControl(lvwFileView)) {
        SetColor(fraDetailView, QPalette::Window, pal.color(QPalette::Highlight));
        for (LineShape* line : {linDetailHeaderLeft, linDetailHeaderTop, linDetailHeaderRight})
            line->SetBorderColor(pal.color(QPalette::Highlight));
        linDetailHeaderBottom->SetBorderColor(pal.color(QPalette::Shadow));
    } else {
        // For the inactive pane, light lines at the left and top and darker ones at the right and
        // bottom give the header a raised edge.
        SetColor(fraDetailView, QPalette::Window, pal.color(QPalette::Button));
        for (LineShape* line : {linDetailHeaderLeft, linDetailHeaderTop})
            line->SetBorderColor(pal.color(QPalette::Light));
        for (LineShape* line : {linDetailHeaderRight, linDetailHeaderBottom})
            line->SetBorderColor(pal.color(QPalette::Mid));
    }
    // Which commands can be used depends on the active control and cell, so their states are
    // refreshed after every move, whichever colours were chosen above.
    RefreshCommandStates();
}

void frmMain::RefreshDetailFocusLook() {
    // Replays both row-change handlers on the remembered row, so that a change of focus recolours
    // the mark and the header without moving the cell. An empty or unreadable tag falls back to
    // row 0.
    bool ok = false;
    int row = vfaDetailView->Tag().toInt(&ok);
    if (!ok)
        row = 0;
    vfaDetailView_BeforeRowColChange(row, row);
    vfaDetailView_AfterRowColChange();
}

// ---- Keys, mouse and the in-place edit cycle ----

void frmMain::SendDownKey() { VbKeys::PostKeyPress(vfaDetailView, VbKeys::vbKeyDown); }

bool frmMain::vfaDetailView_KeyDown(int k, int s) {
    using namespace VbKeys;
    // Clipboard keys come first and are the only ones reported as handled. The other branches
    // return false even when they have posted a key or opened the editor.
    if (DetailGridKeys::RunClipboardKey(*this, k, s))
        return true;
    // The VB key codes for left, up, right and down are consecutive, 37 to 40, so one range test
    // covers the four arrows. They leave here before the test for starting an edit can see them.
    if (k >= vbKeyLeft && k <= vbKeyDown)
        return false;
    // Return does not open the editor; it posts a Down key, so the cursor moves on as it does
    // after a finished edit.
    if (k == vbKeyReturn) {
        SendDownKey();
        return false;
    }
    if (DetailGridKeys::StartsCellEdit(k, s))
        vfaDetailView->EditCell();
    return false;
}

void frmMain::vfaDetailView_MouseUp(int button) {
    // Button 2 is the right mouse button.
    if (button != 2)
        return;
    // The menu's commands work on the active control, so the grid takes the focus first. If it
    // can't get it, for instance because the window is disabled, no menu opens.
    if (isEnabled() && vfaDetailView->isEnabled() && !vfaDetailView->hasFocus())
        vfaDetailView->setFocus();
    if (vfaDetailView->hasFocus())
        atbMain->PopupMenu(QStringLiteral("POPUP_GRID"));
}

void frmMain::vfaDetailView_BeforeEdit(int row, int col, bool& cancel) {
    PointerHourglass hourglass;
    lvwDocView->SetDropHighlight(nullptr);
    // This text is the baseline for the whole edit: AfterEdit compares with it to see whether
    // anything changed and puts it back when the new value is refused, and PickCellCode uses it to
    // choose between cancelling and committing an open editor.
    EditOriginalText = vfaDetailView->TextMatrix(row, col);
    // AfterEdit does nothing while this flag is false, so an edit that is cancelled below leaves
    // the cell and the database alone.
    InPlaceEditPending = false;
    mdlStringConv::SetConvertNoticePending(false);
    bool numeric = false;
    const qint32 k = KindOf(vfaDetailView, row, col, &numeric);
    // Both unreadable data and a stored -1 mean that the cell can't be edited in place. The return
    // comes before the input mode and the combo list are touched.
    if (!numeric || k == -1) {
        cancel = true;
        return;
    }
    // Positive kinds are passed on as the input mode. Zero and the pop-up kinds, which are
    // negative as qint32 (0x80000006 is one), use mode 2 instead.
    basIMEMode::SetIMEMode(vfaDetailView, k > 0 ? k : 2);
    PrepareCellEdit();
    // The list cells of a drawing show the rows their dialog stores; typing there would change nothing.
    vfaDetailView->SetEditReadOnly(PopupCells::IsListDialogKind(k));
}

// A typed or pasted angle or date is stored in the form its pop-up gives, never as typed: the
// controllers cut an angle's stored form by position, and the delivery takes dates as yyyy-mm-dd.
// False (after the message) when the text is none.
bool frmMain::ReadTypedCell(qint32 editKind, QString& text) {
    // The parse goes to a separate string, so text keeps what the user typed when the date is
    // refused, and the message can quote it.
    if (PopupCells::IsDateKind(editKind)) {
        QString cellText;
        if (!PopupCells::ReadTypedDate(text, &cellText)) {
            MsgBox::Show(TypedDate::RefusedMessage(text.trimmed()), MsgBox::vbExclamation, mdlAppCommon::GetTitle(),
                         this);
            return false;
        }
        text = cellText;
        return true;
    }
    // Kinds that are neither date nor angle pass unchanged; whether their value is acceptable is
    // decided later, when it is saved or validated.
    if (!PopupCells::IsAngleKind(editKind))
        return true;
    QStringList parts;
    if (!PopupCells::ReadTypedAngle(editKind, text, &parts)) {
        MsgBox::Show(PopupCells::TypedAngleMessage(editKind), MsgBox::vbExclamation, mdlAppCommon::GetTitle(), this);
        return false;
    }
    // PopupResult joins its parts with the same function, so a typed angle and one picked in the
    // pop-up are stored alike.
    text = PopupCells::JoinParts(editKind, parts);
    return true;
}

void frmMain::vfaDetailView_AfterEdit(int row, int col) {
    // Runs the second half of the edit cycle: convert the typed text, commit it, then show the
    // result or restore the old text. The flag is cleared at once, so a second call for the same
    // edit does nothing.
    if (!InPlaceEditPending)
        return;
    InPlaceEditPending = false;
    const QString edited = vfaDetailView->TextMatrix(row, col);
    QString t = edited;
    bool failed = false;
    // Unchanged text is neither checked nor saved. Changed text must first pass ReadTypedCell, and
    // only then is the commit tried; either step may set failed and may also rewrite t.
    if (t != EditOriginalText) {
        failed = !ReadTypedCell(KindOf(vfaDetailView, row, col), t);
        if (!failed)
            CommitCellEdit(row, t, failed);
    }
    if (failed) {
        vfaDetailView->SetTextMatrix(row, col, EditOriginalText);
    } else {
        // The conversion or the commit may have changed the value, so the grid shows the stored
        // form and not what was typed.
        if (t != edited)
            vfaDetailView->SetTextMatrix(row, col, t);
        using namespace VbKeys;
        // A held arrow, Home or End key is already moving the cursor; a posted Down on top of it
        // would carry it one row too far.
        if (!IsKeyHeld(vbKeyDown) && !IsKeyHeld(vbKeyUp) && !IsKeyHeld(vbKeyLeft) && !IsKeyHeld(vbKeyRight) &&
            !IsKeyHeld(vbKeyEnd) && !IsKeyHeld(vbKeyHome))
            SendDownKey();
    }
    // The new text may wrap differently, so the row heights are fitted again. The column test
    // keeps the range valid when the grid has fixed columns only.
    if (vfaDetailView->AutoSizeModeValue() == FlexGrid::flexAutoSizeRowHeight &&
        vfaDetailView->Cols() > vfaDetailView->FixedCols())
        vfaDetailView->AutoSize(vfaDetailView->FixedCols(), vfaDetailView->Cols() - 1);
}

// ---- Cell button: pop-up editors, drawing dialogs, the file cell ----

QWidget* frmMain::PopupOf(qint32 editKind) {
    // Returns the pop-up for a kind, creating it on first use and keeping it for later. The cache
    // is keyed by editor, not by kind, so several kinds can share one window. Null means that the
    // kind has no pop-up.
    const PopupCells::Editor editor = PopupCells::SettingsFor(editKind).editor;
    if (editor == PopupCells::Editor::None)
        return nullptr;
    // A QPointer turns null when its widget is destroyed, so a pop-up deleted elsewhere is created
    // again instead of being used after its end.
    QPointer<QWidget>& popup = mPopups[static_cast<int>(editor)];
    if (popup)
        return popup;
    popup = PopupEditors::Create(editor, this);
    if (!popup)
        return nullptr;
    // The kind is looked up when the user clicks, not when the signal is connected, because a
    // shared window may by then serve a cell of another kind. Without a target cell the result is
    // -1.
    auto kindOfTarget = [this] {
        return PopupTargetRow >= 0 && PopupTargetCol >= 0 ? KindOf(vfaDetailView, PopupTargetRow, PopupTargetCol) : -1;
    };
    // The connections are made only on creation; a cached pop-up returns above. Connecting on each
    // opening would deliver one click several times and commit the cell as often. The casts pick
    // the click signal that fits the window's type.
    if (auto* input = qobject_cast<InputPopup*>(popup.data()))
        connect(input, &InputPopup::Click, this,
                [this, kindOfTarget](const QStringList& parts) { PopupResult(kindOfTarget(), parts); });
    if (auto* fileName = qobject_cast<frmDrawFileName*>(popup.data()))
        connect(fileName, &frmDrawFileName::Click, this,
                [this, kindOfTarget](const QString& name) { PopupResult(kindOfTarget(), {name}); });
    if (auto* calendar = qobject_cast<frmInputCalender*>(popup.data()))
        connect(calendar, &MonthViewPopup::DateClick, this, [this, kindOfTarget](const QDate& date) {
            // The date is passed on as text in the stored form, so the calendar's result takes the
            // same path as the other pop-ups.
            PopupResult(kindOfTarget(), {date.toString(QStringLiteral("yyyy-MM-dd"))});
        });
    if (auto* editorWindow = qobject_cast<PopupEditor*>(popup.data()))
        connect(editorWindow, &PopupEditor::Hide, this, &frmMain::PopupHidden);
    return popup;
}

void frmMain::OpenCellEditor(int r, int c) {
    FlexGrid* g = vfaDetailView;
    if (g->ScreenRectPixels().isEmpty())
        return;
    // The pop-up answers later through a signal that carries no cell, so the target is kept in
    // these two fields. PopupResult reads them and PopupHidden clears them.
    PopupTargetRow = r;
    PopupTargetCol = c;
    const qint32 k = KindOf(g, r, c);
    const quint32 u = static_cast<quint32>(k);
    const QString text = g->TextMatrix(r, c);
    // Only the coordinate and layer cells of a drawing and their dialogs use this id; it is taken
    // from the item selected in the document list.
    const qint32 drawingId = IdAfter(SelectedDocKey(), QStringLiteral("docdrawing"));

    if (QWidget* popup = PopupOf(k)) {
        const PopupCells::Inputs inputs =
            PopupCells::PrepareInputs(k, text, mdlRuleDrawing::GetDrawingFileExt(), mdlRuleDrawing::GetDrawingNumber());
        PopupEditors::Apply(popup, inputs);
        if (auto* editor = qobject_cast<PopupEditor*>(popup))
            editor->ShowUnderCell(g->CellScreenRectTwips(r, c));
    } else if (u == kFileCell) {
        // The grid row is passed one higher, so row 0 goes in as 1 and stays distinct from the 0
        // that a drop on the tree passes.
        AddFiles(false, r + 1, {});
        SendDownKey();
    } else if (u >= 0x80000007u && u <= 0x8000000Bu) {
        // Only the first two kinds hand the dialog a starting value. For 0x80000009 to 0x8000000B
        // it stays empty, and the dialog works from the drawing's id.
        QString value;
        if (u == 0x80000007u) {
            // The cell shows a longer text, of which only the first three characters go to the
            // dialog as the current value.
            value = text.left(3);
        } else if (u == 0x80000008u) {
            if (!text.trimmed().isEmpty()) {
                // The cell holds two characters, two spaces and the rest, while the dialog takes
                // the parts separated by a tab: "AB  xyz" becomes "AB", a tab and "xyz". The
                // commit below turns it back.
                value = text.left(2) + QLatin1Char('\t') + text.mid(4);
            } else {
                // An empty cell gets a proposal from the third data row of the same column: its
                // third and fourth characters become the first part, so "ABCD0123" gives "CD" and
                // an empty second part.
                const QString fileName = g->TextMatrix(g->FixedRows() + 2, c);
                if (!fileName.trimmed().isEmpty())
                    value = fileName.mid(2, 2) + QLatin1Char('\t');
            }
        }
        // The hourglass shows while the dialog is prepared and after it closed, not while it is open.
        const bool edited = DrawDialogs::Run(k, this, value, drawingId);
        PointerHourglass hourglass;
        if (edited) {
            bool failed = false;
            if (u == 0x80000007u) {
                // CommitCellEdit may rewrite its argument, so it gets a copy; value is still
                // needed to build the display text.
                QString number = value;
                CommitCellEdit(r, number, failed);
                if (!failed) {
                    // The cell shows the text that belongs to the number, not the number itself.
                    // Drawing standards 3 and 6 take it from a lookup of their own.
                    const qint32 edition = mdlDBAccess::GetAppliedStandards().Drawing;
                    g->SetTextMatrix(r, c,
                                     edition == 3 || edition == 6 ? mdlRuleDrawing::GetKoshuTextTelecom(value)
                                                                  : mdlRuleDrawing::GetKoshuText(0, value));
                }
            } else if (u == 0x80000008u) {
                const int tab = value.indexOf(QLatin1Char('\t'));
                // Puts the two spaces back in place of the tab. Trimming removes them when the
                // second part is empty, so "CD" followed by a tab is stored as plain "CD". A value
                // without a tab is used as it is.
                QString joined =
                    (tab < 0 ? value : value.left(tab) + QStringLiteral("  ") + value.mid(tab + 1)).trimmed();
                CommitCellEdit(r, joined, failed);
                if (!failed)
                    g->SetTextMatrix(r, c, joined);
            } else if (u == 0x80000009u) {
                // For this kind and the two below, the grid commits nothing: the summary text is
                // read afresh through the drawing's id after the dialog was accepted.
                g->SetTextMatrix(r, c, mdlRuleDrawing::GetCoordinateBLText(0, drawingId));
            } else if (u == 0x8000000Au) {
                g->SetTextMatrix(r, c, mdlRuleDrawing::GetCoordinateXYText(0, drawingId));
            } else {
                g->SetTextMatrix(r, c, mdlRuleDrawing::GetLayerText(0, drawingId));
            }
            SendDownKey();
        }
    }
    if (g->AutoSizeModeValue() == FlexGrid::flexAutoSizeRowHeight && g->Cols() > g->FixedCols())
        g->AutoSize(g->FixedCols(), g->Cols() - 1);
}

void frmMain::PopupResult(qint32 editKind, const QStringList& parts) {
    FlexGrid* g = vfaDetailView;
    const int r = PopupTargetRow, c = PopupTargetCol;
    // The target may be gone by the time the result arrives: PopupHidden sets it to -1, and the
    // grid may have been refilled with fewer rows or columns. Such a result is dropped rather than
    // committed to another cell.
    if (r < 0 || c < 0 || r < g->FixedRows() || r >= g->Rows() || c < g->FixedCols() || c >= g->Cols())
        return;
    QString v = PopupCells::JoinParts(editKind, parts);
    bool failed = false;
    CommitCellEdit(r, v, failed);
    if (!failed)
        g->SetTextMatrix(r, c, v);
    // The cursor moves on even when the commit failed; the cell then keeps its old text.
    SendDownKey();
}

// Once the window is hidden there is no target, so a late result is ignored by PopupResult.
void frmMain::PopupHidden() { PopupTargetRow = PopupTargetCol = -1; }

// ---- Commit and edit lists ----

void frmMain::BeginGridCommit() {
    // The notice is cleared first, so that EndGridCommit reacts only to a conversion made during
    // this commit. Each call needs its EndGridCommit, or the database watch stays off and the edit
    // stays open.
    mdlStringConv::SetConvertNoticePending(false);
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
}

void frmMain::EndGridCommit() {
    // The edit is closed before the watch is switched on again, the reverse of the order in
    // BeginGridCommit, so the watch does not run in the middle of this commit's own writes.
    mdlDBAccess::EndEdit();
    SetDBWatchEnabled(true);
    // The message about converted characters is left to a timer, so it does not interrupt the
    // commit that is still finishing.
    if (mdlStringConv::IsConvertNoticePending())
        tmrShowStrConvMessage->start();
}

// Saves one cell through the controller that belongs to the selected tree node, then refreshes the
// list row, tree text or count that shows the same value. v goes in and out: after a success
// callers write it to the grid, so a controller's correction becomes visible. PrepareCellEdit has
// a matching chain of node tests, and the two need to stay in step.
void frmMain::CommitCellEdit(int r, QString& v, bool& failed) {
    SearchRestartNeeded = true;
    failed = false;
    PointerHourglass hourglass;
    lvwDocView->SetDropHighlight(nullptr);
    const QString t = SelectedNodeKey();
    const QString l = SelectedDocKey();
    // Leaves before BeginGridCommit, so there is nothing to close. From there on the branches all
    // run through to the one EndGridCommit at the end; an early return among them would leave the
    // edit open.
    if (t.isEmpty())
        return;
    BeginGridCommit();
    FlexGrid* grid = vfaDetailView;
    ListView* list = lvwDocView;
    auto itemId = [&l](const char* prefix) { return IdAfter(l, QString::fromLatin1(prefix)); };
    int c = 0, k = 0;
    if (t == QLatin1String("report") || Has(t, QStringLiteral("dirreport"))) {
        // The same record can be reached in two ways. On the collecting node its id comes from the
        // selected list item, and that list row is refreshed; on the record's own node the id is
        // part of the tree key, and no list row needs it.
        const bool listed = t == QLatin1String("report");
        const qint32 id = listed ? itemId("docreport") : IdAfter(t, QStringLiteral("dirreport"));
        mdlRuleReport::SaveDetailCell(grid, id, r, v, failed);
        if (listed)
            mdlRuleReport::RefreshListRow(id, list);
        // The first row supplies the text of the record's tree node, so only an edit there changes
        // the tree.
        if (r == 0) {
            mdlRuleReport::RefreshTreeText(id, tvwFolderView);
            RefreshReportCount();
        }
    } else if (t == QLatin1String("drawing")) {
        const qint32 id = itemId("docdrawing");
        mdlRuleDrawing::SaveDetailCell(grid, id, r, v, failed, 0);
        mdlRuleDrawing::RefreshListRow(id, list);
    } else if (InKeys(t, {"survey", "survey_base"})) {
        mdlRuleSurveyBase::SaveDetailCell(grid, r, v, failed);
    } else if ((c = SurveyClassOf(t, QStringLiteral("_comment")))) {
        // The assignment in the condition is intended: a class of 0 means no match, and any other
        // value is passed on to the controller. The comment form is tested before the plain class.
        mdlRuleSurveyOthrs::SaveDetailCell(c, grid, r, v, failed);
    } else if (t == QLatin1String("survey_place")) {
        const qint32 id = itemId("docsurveyplace");
        mdlRuleSurveyPlace::SaveDetailCell(grid, id, r, v, failed);
        mdlRuleSurveyPlace::RefreshListRow(id, list);
    } else if ((c = SurveyClassOf(t)) || (c = SurveyClassOf(t, QStringLiteral("_list")))) {
        const qint32 id = itemId("docsurveyinfo");
        mdlRuleSurveyInfo::SaveDetailCell(c, grid, id, r, v, failed);
        mdlRuleSurveyInfo::RefreshListRow(c, id, list);
    } else if (ResultFolderOf(t, &c, &k)) {
        // ResultFolderOf fills both c and k, and the controller needs the pair to find the right
        // result table.
        const qint32 id = itemId("docsurveyresult");
        mdlRuleSurveyResult::SaveDetailCell(c, k, grid, id, r, v, failed);
        mdlRuleSurveyResult::RefreshListRow(c, k, id, list);
    } else if (t == QLatin1String("boring_data") || Has(t, QStringLiteral("dirboring"))) {
        const bool listed = t == QLatin1String("boring_data");
        const qint32 id = listed ? itemId("docboring") : IdAfter(t, QStringLiteral("dirboring"));
        mdlRuleBoring::SaveDetailCell(grid, id, r, v, failed);
        if (listed)
            mdlRuleBoring::RefreshListRow(id, list);
        if (r == 0) {
            mdlRuleBoring::RefreshTreeText(id, tvwFolderView);
            RefreshBoringCount();
        }
    } else if (t == QLatin1String("boring_data_comment")) {
        // The first argument selects which comment is meant: 1 for the boring data, 2 for the
        // tests, 3 for the test list and 4 for the others.
        mdlRuleBoringComment::SaveDetailCell(1, grid, r, v, failed);
    } else if (Has(t, QStringLiteral("brginfo"))) {
        mdlRuleBoringDATA_A::SaveDetailCell(grid, IdAfter(t, QStringLiteral("brginfo")), r, v, failed);
    } else if (Has(t, QStringLiteral("core_"))) {
        // This data is saved as a whole block from its own grid, so r and v play no part here.
        // While that grid is hidden nothing is saved.
        if (vfaBRGDataDetailView->isVisible())
            SaveDataBlock(failed);
    } else if (Has(t, QStringLiteral("corepic"))) {
        const qint32 id = itemId("doccorepic");
        mdlRuleBoringPic::SaveDetailCell(grid, id, r, v, failed);
        // Only these three rows refresh the list; edits to other rows leave the list row as it is.
        if (r == 0 || r == 1 || r == 6)
            mdlRuleBoringPic::RefreshListRow(id, list);
    } else if (InKeys(t, {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"}) ||
               Has(t, QStringLiteral("dirbrgtest"))) {
        const qint32 id =
            Has(t, QStringLiteral("dirbrgtest")) ? IdAfter(t, QStringLiteral("dirbrgtest")) : itemId("docbrgtestinfo");
        mdlRuleBoringTest::SaveDetailCell(grid, id, r, v, failed);
        mdlRuleBoringTest::RefreshListRow(id, list);
        // Here the tree text depends on the second row, not on the first as with the reports and
        // borings.
        if (r == 1)
            mdlRuleBoringTest::RefreshTreeText(id, tvwFolderView);
    } else if (Has(t, QStringLiteral("dirbrgtstany"))) {
        const qint32 id = itemId("docbrgtstany");
        mdlRuleBoringTestAny::SaveDetailCell(grid, id, r, v, failed);
        mdlRuleBoringTestAny::RefreshListRow(id, list);
    } else if (t == QLatin1String("boring_gtst_comment")) {
        mdlRuleBoringComment::SaveDetailCell(2, grid, r, v, failed);
    } else if (InKeys(t, {"boring_list", "boring_list_title"})) {
        mdlRuleBoringTestList::SaveDetailCell(grid, r, v, failed);
    } else if (t == QLatin1String("boring_list_result")) {
        const qint32 id = itemId("docbrglstany");
        mdlRuleBoringTestListAny::SaveDetailCell(grid, id, r, v, failed);
        mdlRuleBoringTestListAny::RefreshListRow(id, list);
    } else if (t == QLatin1String("boring_list_comment")) {
        mdlRuleBoringComment::SaveDetailCell(3, grid, r, v, failed);
    } else if (t == QLatin1String("boring_othrs")) {
        const qint32 id = itemId("docbrgothrs");
        mdlRuleBoringOthrs::SaveDetailCell(grid, id, r, v, failed);
        mdlRuleBoringOthrs::RefreshListRow(id, list);
    } else if (t == QLatin1String("boring_othrs_comment")) {
        mdlRuleBoringComment::SaveDetailCell(4, grid, r, v, failed);
    }
    EndGridCommit();
}

void frmMain::CommitDataGridCell() {
    FlexGrid* g = vfaBRGDataDetailView;
    const int r = g->Row(), c = g->Col();
    // For the data grid's nodes the commit saves the whole block, so the row and text passed here
    // only fill the parameters. An invalid position gives an empty text and does not stop the
    // save.
    QString text = r >= 0 && c >= 0 ? g->TextMatrix(r, c) : QString();
    bool failed = false;
    CommitCellEdit(r, text, failed);
}

void frmMain::PrepareCellEdit() {
    PointerHourglass hourglass;
    lvwDocView->SetDropHighlight(nullptr);
    // Lets the node's controller set up the editor for the current cell, with the same node tests
    // as CommitCellEdit. A node without a controller of its own gets an empty combo list, so the
    // choices of an earlier cell don't linger.
    const QString t = SelectedNodeKey();
    FlexGrid* grid = vfaDetailView;
    if (t == QLatin1String("report") || Has(t, QStringLiteral("dirreport")))
        mdlRuleReport::PrepareCellEdit(grid);
    else if (t == QLatin1String("drawing"))
        mdlRuleDrawing::PrepareCellEdit(grid);
    else if (InKeys(t, {"survey", "survey_base"}))
        mdlRuleSurveyBase::PrepareCellEdit(grid);
    else if (SurveyClassOf(t, QStringLiteral("_comment"))) { /* plain editing */
    } else if (t == QLatin1String("survey_place"))
        mdlRuleSurveyPlace::PrepareCellEdit(grid);
    else if (SurveyClassOf(t) || SurveyClassOf(t, QStringLiteral("_list")))
        mdlRuleSurveyInfo::PrepareCellEdit(grid);
    else if (ResultFolderOf(t))
        mdlRuleSurveyResult::PrepareCellEdit(grid);
    else if (t == QLatin1String("boring_data") || Has(t, QStringLiteral("dirboring")))
        mdlRuleBoring::PrepareCellEdit(grid);
    else if (Has(t, QStringLiteral("brginfo")))
        mdlRuleBoringDATA_A::PrepareCellEdit(grid);
    else if (Has(t, QStringLiteral("core_")))
        mdlRuleBoringDATA_Other::PrepareCellEdit(vfaBRGDataDetailView);
    else if (Has(t, QStringLiteral("corepic")))
        mdlRuleBoringPic::PrepareCellEdit(grid);
    else if (InKeys(t, {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"}) ||
             Has(t, QStringLiteral("dirbrgtest")))
        mdlRuleBoringTest::PrepareCellEdit(grid);
    else if (Has(t, QStringLiteral("dirbrgtstany")))
        mdlRuleBoringTestAny::PrepareCellEdit(grid);
    else if (InKeys(t, {"boring_list", "boring_list_title"}))
        mdlRuleBoringTestList::PrepareCellEdit(grid);
    else if (t == QLatin1String("boring_list_result"))
        mdlRuleBoringTestListAny::PrepareCellEdit(grid);
    else if (t == QLatin1String("boring_othrs"))
        mdlRuleBoringOthrs::PrepareCellEdit(grid);
    else
        grid->SetComboList(QString());
}

// ---- Clipboard and emptying ----

void frmMain::CopyCells() {
    FlexGrid* grid = IsActiveControl(vfaDetailView)          ? vfaDetailView
                     : IsActiveControl(vfaBRGDataDetailView) ? vfaBRGDataDetailView
                                                             : nullptr;
    if (!grid || grid->Row() < 0 || grid->Col() < 0)
        return;
    const QString text = grid->TextMatrix(grid->Row(), grid->Col());
    // An empty cell leaves the clipboard as it was, so earlier copied text isn't lost.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

void frmMain::CutCells() {
    FlexGrid* grid = IsActiveControl(vfaDetailView)          ? vfaDetailView
                     : IsActiveControl(vfaBRGDataDetailView) ? vfaBRGDataDetailView
                                                             : nullptr;
    if (!grid || grid->Row() < 0 || grid->Col() < 0)
        return;
    bool numeric = false;
    const qint32 k = KindOf(grid, grid->Row(), grid->Col(), &numeric);
    // Cutting is limited to kinds in the clipboard set, while copying takes the text of any cell.
    if (!numeric || !InClipboardSet(k))
        return;
    // The copy has to come first, since DeleteSelection empties the cell. It applies its own test
    // of the kind, so a kind outside the emptying set is copied but not removed.
    CopyCells();
    DeleteSelection();
}

void frmMain::PasteCells() {
    FlexGrid* grid = IsActiveControl(vfaDetailView)          ? vfaDetailView
                     : IsActiveControl(vfaBRGDataDetailView) ? vfaBRGDataDetailView
                                                             : nullptr;
    if (!grid || grid->Row() < 0 || grid->Col() < 0)
        return;
    const int r = grid->Row(), c = grid->Col();
    bool numeric = false;
    const qint32 k = KindOf(grid, r, c, &numeric);
    QString p = QApplication::clipboard()->text();
    // An empty clipboard changes nothing; pasting is not a way to empty a cell.
    if (!numeric || !InClipboardSet(k) || p.isEmpty())
        return;
    bool failed = false;
    // The pasted text gets the same check as typed text, message included, and p may come back in
    // its stored form. In the detail grid it is then committed at once.
    if (!ReadTypedCell(k, p))
        failed = true;
    else if (grid == vfaDetailView)
        CommitCellEdit(r, p, failed);
    else  // Checked like a typed value; the block itself is saved with the grid.
        mdlRuleBoringDATA_Other::ValidateDataCellEdit(grid, r, c, p, failed);
    if (!failed)
        grid->SetTextMatrix(r, c, p);
}

void frmMain::DeleteSelection() {
    if (SelectedNodeKey().isEmpty())
        return;
    // Watch and edit stay bracketed around whichever deletion runs, and the command states are
    // refreshed only after both are restored. The active control decides what is deleted: tree
    // node, documents, files or the text of one cell.
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    if (IsActiveControl(tvwFolderView)) {
        DeleteTreeSelection();
    } else if (IsActiveControl(lvwDocView)) {
        DeleteDocumentSelection();
    } else if (IsActiveControl(lvwFileView)) {
        DeleteFileSelection();
    } else if (IsActiveControl(vfaDetailView) || IsActiveControl(vfaBRGDataDetailView)) {
        FlexGrid* grid = IsActiveControl(vfaDetailView) ? vfaDetailView : vfaBRGDataDetailView;
        const int r = grid->Row(), c = grid->Col();
        bool numeric = false;
        // Without a current cell the kind isn't read and numeric stays false, so nothing is
        // emptied.
        const qint32 k = r >= 0 && c >= 0 ? KindOf(grid, r, c, &numeric) : -1;
        if (numeric && InEmptyingSet(k)) {
            if (grid == vfaDetailView) {
                QString empty;
                bool failed = false;
                // Emptying goes through the normal commit with an empty value, so the controller
                // can refuse it; the cell is cleared only when it accepts.
                CommitCellEdit(r, empty, failed);
                if (!failed)
                    grid->SetTextMatrix(r, c, QString());
            } else {
                // The data grid is only cleared on screen here; its contents are saved later as a
                // block.
                grid->SetTextMatrix(r, c, QString());
            }
        }
    }
    mdlDBAccess::EndEdit();
    SetDBWatchEnabled(true);
    UpdateAddStates();
    UpdateDeleteState();
    UpdateMoveStates();
    UpdateFileStates();
}

// ---- Code pickers ----

void frmMain::PickCellCode() {
    const QString masterPath = basFileIO::GetShortPath(CodePickers::MasterPath());
    const QString failMessage =
        QStringLiteral("ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");
    // Shared by all the pickers below. It returns false both when the user cancels and when the
    // picker could not open, but shows the message only in the second case, so callers just stop.
    auto pick = [&](const QString& picker, const QString& argument, qint32 kind, const QString& preset, QString* code,
                    QString* name, QStringList* extra) {
        bool opened = true;
        const bool chosen = CodePickers::Pick(picker, this, argument, kind, preset, &opened, code, name, extra);
        if (!opened)
            MsgBox::Show(failMessage, MsgBox::vbExclamation, windowTitle(), this);
        return opened && chosen;
    };

    // An open in-place editor ends first: left open, it would write its text over the picked code when
    // it closes. What was typed in it is the user's own edit and is taken as such.
    for (FlexGrid* grid : {vfaBRGDataDetailView, vfaDetailView}) {
        if (!IsActiveControl(grid) || !grid->IsEditing())
            continue;
        // Text that still equals the baseline from BeforeEdit was not edited, so the editor is
        // closed without a commit. Changed text is committed, and if that is refused no picker
        // opens.
        if (grid->EditText() == EditOriginalText)
            grid->CancelEdit();
        else if (!grid->CommitEdit())
            return;
    }

    if ((PaneSet() & 8) && IsActiveControl(vfaBRGDataDetailView)) {
        FlexGrid* g = vfaBRGDataDetailView;
        const int r = g->Row(), c = g->Col();
        // Row 2 must exist, because its cell data tells which code a column takes.
        if (r < 0 || c < 0 || g->Rows() < 3)
            return;
        int flag = 0;
        const qint32 k = mdlRuleBoringDATA_Other::GetColumnCodeKind(g->CellData(2, c).trimmed(), &flag);
        // Only columns reported with flag 1 have a picker; for others the command does nothing.
        if (flag != 1)
            return;
        const QString s = g->TextMatrix(r, c);
        QString picker, argument = masterPath;
        if (k == 14)
            picker = QStringLiteral("frmSelectGKindCode");
        else if (k == 30)
            picker = QStringLiteral("frmSelectAgeCode");
        else if (k >= 22 && k <= 26)
            picker = QStringLiteral("frmSelectBrgGCode");
        else if (k == 81) {
            picker = QStringLiteral("frmSelectBrgT1Code");
            // This picker takes a record id instead of the master path. The core_t1s key is tried
            // first, and an id of 0 counts as not found, which leads to the core_t1 key.
            argument = QString::number(IdAfter(SelectedNodeKey(), QStringLiteral("core_t1s"))
                                           ? IdAfter(SelectedNodeKey(), QStringLiteral("core_t1s"))
                                           : IdAfter(SelectedNodeKey(), QStringLiteral("core_t1")));
        } else if ((k >= 18 && k <= 21) || (k >= 27 && k <= 29) || (k >= 33 && k <= 40))
            picker = QStringLiteral("frmSelectBrgData");
        else
            return;
        QString code, name;
        if (!pick(picker, argument, k, s, &code, &name, nullptr))
            return;
        // Checks each value on its own, so a refused name does not undo a code already written. A
        // column outside the grid is skipped: with the code in column 1, the name two columns to
        // the left would fall on -1.
        auto write = [g](int row, int col, QString value) {
            if (col < 0 || col >= g->Cols())
                return;
            bool failed = false;
            mdlRuleBoringDATA_Other::ValidateDataCellEdit(g, row, col, value, failed);
            if (!failed)
                g->SetTextMatrix(row, col, value);
        };
        write(r, c, code);
        // For kind 14 the name goes two columns to the left, even when it is empty. For kind 30 it
        // goes one column to the right, and an empty name leaves that cell as it is.
        if (k == 14)
            write(r, c - 2, name);
        if (k == 30 && !name.isEmpty())
            write(r, c + 1, name);
        // SendDownKey always posts to the detail grid, so the key is sent to this grid directly.
        VbKeys::PostKeyPress(g, VbKeys::vbKeyDown);
        return;
    }

    if (!((PaneSet() & 2) && IsActiveControl(vfaDetailView)))
        return;
    FlexGrid* g = vfaDetailView;
    const QString t = SelectedNodeKey();
    const int r = g->Row(), c = g->Col();
    // Commits one row of the current column and shows the value the commit left in it. Each call
    // is a commit of its own, so when several rows are filled, one refusal does not stop or undo
    // the others.
    auto save = [this, g, c](int row, QString value) {
        if (row < 0 || row >= g->Rows())
            return;
        bool failed = false;
        CommitCellEdit(row, value, failed);
        if (!failed)
            g->SetTextMatrix(row, c, value);
    };
    if (Has(t, QStringLiteral("brginfo"))) {
        qint32 k = -1;
        if (!mdlRuleBoringDATA_A::GetRowCodeKind(r, k))
            return;
        const QString s = g->TextMatrix(r, c);
        QString code, name;
        // For kind 12 the preset is the number in the row above, padded to two digits, followed by
        // this cell's text: "7" above "01" gives "0701". Text that is no number counts as 0 and
        // gives "00".
        const bool chosen =
            k == 12
                ? pick(QStringLiteral("frmSelectHarbor"), masterPath, k,
                       QStringLiteral("%1").arg(g->TextMatrix(r - 1, c).trimmed().toInt(), 2, 10, QLatin1Char('0')) + s,
                       &code, &name, nullptr)
                : pick(QStringLiteral("frmSelectBrgData"), masterPath, k, s, &code, &name, nullptr);
        if (!chosen)
            return;
        save(r, code);
        SendDownKey();
    } else if (Has(t, QStringLiteral("dirbrgtstany"))) {
        QString code, name;
        QStringList extra;  // JIS and JGS codes
        if (!pick(QStringLiteral("frmSelectTestCode"), QString(), 0, QString(), &code, &name, &extra))
            return;
        // The four values have fixed places below the header rows, whichever row the cursor is on.
        // value() yields an empty string when the picker returned fewer extra codes, so the row is
        // then emptied rather than read past the end of the list.
        const int f = g->FixedRows();
        save(f + 4, code);
        save(f + 5, extra.value(0));
        save(f + 6, extra.value(1));
        save(f + 7, name);
        SendDownKey();
    } else if (t == QLatin1String("boring_list_result")) {
        if (mdlDBAccess::GetAppliedStandards().Boring == 1) {
            // The row tests count from the first data row, so they hold whatever the number of
            // fixed rows.
            const int d = r - g->FixedRows();
            int list = 0, target = 0;
            // Two neighbouring rows can share one code list, and the code goes to the first of
            // them: with the cursor on offset 27, list 43 opens and the code is saved at offset
            // 26. The picked name is not saved here. Rows without a list do nothing.
            if (d == 26 || d == 27)
                list = 43, target = 26;
            else if (d == 41 || d == 42)
                list = 45, target = 41;
            else if (d == 47)
                list = 44, target = 47;
            else
                return;
            QString code, name;
            if (!pick(QStringLiteral("frmSelectBrgListCode"), QString(), list, QString(), &code, &name, nullptr))
                return;
            save(g->FixedRows() + target, code);
            SendDownKey();
        } else if (mdlRuleBoringTestListAny::PickCode(IdAfter(SelectedDocKey(), QStringLiteral("docbrglstany")), this,
                                                      g)) {
            SendDownKey();
        }
    }
}

}  // namespace DvD20
