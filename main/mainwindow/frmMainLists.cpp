// The document list and the file list of the main window: filling the detail grid and the file list
// for the selection, the lists' mouse, keys and one-click column sort, and reordering their rows with
// the commit of the new order to the item controller.
#include "main/mainwindow/frmMain.h"

#include "common/PointerHourglass.h"
#include "common/mdlAppCommon.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "main/items/mdlRuleReportFiles.h"
#include "main/mainwindow/ItemControllers.h"
#include "main/mainwindow/NodeKeys.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"

namespace DvD20 {

using namespace NodeKeys;

namespace {
// Swaps two rows' texts, tags, pictures and keys (a key is never held by two rows at once).
void SwapRows(ListView* list, ListItem* a, ListItem* b) {
    // Column 0 goes through Text and SetText, and SubItem covers the columns from 1 up, so the
    // loop starts at 1. Selection is not swapped here; MoveSelected carries it over afterwards.
    const QString text = a->Text();
    a->SetText(b->Text());
    b->SetText(text);
    for (int i = 1; i < list->ColumnCount(); ++i) {
        const QString sub = a->SubItem(i);
        a->SetSubItem(i, b->SubItem(i));
        b->SetSubItem(i, sub);
    }
    const QString tag = a->Tag();
    a->SetTag(b->Tag());
    b->SetTag(tag);
    const QString icon = a->Icon(), small = a->SmallIcon();
    a->SetIcon(b->Icon());
    b->SetIcon(icon);
    a->SetSmallIcon(b->SmallIcon());
    b->SetSmallIcon(small);
    // Both keys are read before either is written. With "docreport3" in a and "docreport5" in b, a
    // is emptied first, b then takes "docreport3", and a takes "docreport5" last. Setting a's new
    // key straight away would give two rows the same key for a moment.
    const QString keyA = a->Key(), keyB = b->Key();
    a->SetKey(QString());
    b->SetKey(keyA);
    a->SetKey(keyB);
}

// Moves the selected row one place by exchanging its contents with the row above (step -1) or
// below (step +1). The ListItem objects keep their positions, so a pointer held to a row
// afterwards names the other row's data. Without a selection, or with fewer than two rows, nothing
// happens.
void MoveSelected(ListView* list, int step) {
    ListItem* item = list->SelectedItem();
    const int n = list->ItemCount();
    if (!item || n < 2)
        return;
    const int i = item->Index();
    // Index counts from 1. In a list of 3 rows, row 1 cannot go up and row 3 cannot go down, while
    // row 2 with step +1 reaches row 3. This check keeps i + step within 1 to n for the Item call
    // below.
    if ((step < 0 && i <= 1) || (step > 0 && i >= n))
        return;
    ListItem* neighbour = list->Item(i + step);
    SwapRows(list, item, neighbour);
    // The moved contents now sit in the neighbour, so the selection has to follow them; otherwise
    // a repeated move would push the other row back. NoUpdate makes the neighbour the current row
    // without letting that call alter the selection just set.
    item->SetSelected(false);
    neighbour->SetSelected(true);
    list->setCurrentItem(neighbour, 0, QItemSelectionModel::NoUpdate);
}
}  // namespace

// Fills the detail grid, and for some nodes the file list, from the selected tree node and
// document row. The branches are tried from top to bottom and the first match wins, so a new node
// key must be placed before any wider test that would also accept it. CommitSortOrder repeats many
// of these key tests and has to stay in step with them.
void frmMain::ShowDocumentDetail() {
    PointerHourglass hourglass;
    lvwDocView->SetDropHighlight(nullptr);
    const QString t = SelectedNodeKey();
    const QString l = SelectedDocKey();
    // Reads the id out of the selected document row's key, given the prefix that rows of the
    // current node carry. The lambda holds l by reference, so l must stay unchanged while the
    // branches run.
    auto itemId = [&l](const char* prefix) { return IdAfter(l, QString::fromLatin1(prefix)); };
    FlexGrid* grid = vfaDetailView;
    int c = 0, r = 0;
    // On the "report" node the record is the one selected in the document list, so its id comes
    // from the row key. On a "dirreport" node the tree node itself stands for the record, and the
    // id comes from the tree key instead. The boring nodes "boring_data" and "dirboring" split the
    // same way.
    if (t == QLatin1String("report")) {
        const qint32 id = itemId("docreport");
        mdlRuleReport::FillDetailGrid(grid, id);
        mdlRuleReportFiles::FillFileList(id, lvwFileView);
    } else if (Has(t, QStringLiteral("dirreport"))) {
        const qint32 id = IdAfter(t, QStringLiteral("dirreport"));
        mdlRuleReport::FillDetailGrid(grid, id);
        mdlRuleReportFiles::FillFileList(id, lvwFileView);
    } else if (t == QLatin1String("drawing")) {
        mdlRuleDrawing::FillDetailGrid(itemId("docdrawing"), grid);
    } else if (InKeys(t, {"survey", "survey_base"})) {
        mdlRuleSurveyBase::FillDetailGrid(grid);
    } else if ((c = SurveyClassOf(t, QStringLiteral("_comment")))) {
        mdlRuleSurveyOthrs::FillDetailGrid(c, grid);
    } else if (t == QLatin1String("survey_place")) {
        mdlRuleSurveyPlace::FillDetailGrid(grid, itemId("docsurveyplace"));
    } else if ((c = SurveyClassOf(t)) || (c = SurveyClassOf(t, QStringLiteral("_list")))) {
        // The assignments in the condition are intended: a nonzero class both selects this branch
        // and stays in c for the call. The "_list" form of the key is tried only when the plain
        // form gives 0, so both kinds of node show the same detail.
        mdlRuleSurveyInfo::FillDetailGrid(c, grid, itemId("docsurveyinfo"));
    } else if (ResultFolderOf(t, &c, &r)) {
        const qint32 id = itemId("docsurveyresult");
        mdlRuleSurveyResult::FillDetailGrid(grid, id, t);
        mdlRuleSurveyResultFiles::FillFileList(id, lvwFileView);
    } else if (InKeys(t, {"survey_doc", "boring"})) {
        // Nothing is filled.
    } else if (t == QLatin1String("boring_data")) {
        mdlRuleBoring::FillDetailGrid(grid, itemId("docboring"));
    } else if (t == QLatin1String("boring_data_comment")) {
        // The first argument tells the four boring comment nodes apart: 1 for
        // "boring_data_comment", 2 for "boring_gtst_comment", 3 for "boring_list_comment" and 4
        // for "boring_othrs_comment".
        mdlRuleBoringComment::FillDetailGrid(1, grid);
    } else if (Has(t, QStringLiteral("dirboring"))) {
        mdlRuleBoring::FillDetailGrid(grid, IdAfter(t, QStringLiteral("dirboring")));
    } else if (Has(t, QStringLiteral("brginfo"))) {
        mdlRuleBoringDATA_A::FillDetailGrid(grid, IdAfter(t, QStringLiteral("brginfo")));
    } else if (!DataFormWord(t).isEmpty()) {
        qint32 boringId = 0, table = 0;
        // These nodes use the separate grid vfaBRGDataDetailView. DataBlockNode is emptied first
        // and set again only after the key was split and the grid filled, so a key that cannot be
        // split leaves it empty and the grid reset.
        DataBlockNode.clear();
        if (mdlRuleBoringDATA_Other::GetDataTableFromKey(t, &boringId, &table)) {
            mdlRuleBoringDATA_Other::FillDetailGrid(vfaBRGDataDetailView, boringId, table);
            DataBlockNode = t;
        } else {
            mdlRuleCommon::InitDetailGrid(vfaBRGDataDetailView);
        }
    } else if (Has(t, QStringLiteral("corepic"))) {
        mdlRuleBoringPic::FillDetailGrid(grid, itemId("doccorepic"));
    } else if (InKeys(t, {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"})) {
        mdlRuleBoringTest::FillDetailGrid(grid, itemId("docbrgtestinfo"));
    } else if (Has(t, QStringLiteral("dirbrgtstany"))) {
        const qint32 id = itemId("docbrgtstany");
        mdlRuleBoringTestAny::FillDetailGrid(grid, id);
        mdlRuleBoringTestAnyPic::FillFileList(id, lvwFileView);
    } else if (Has(t, QStringLiteral("dirbrgtest"))) {
        mdlRuleBoringTest::FillDetailGrid(grid, IdAfter(t, QStringLiteral("dirbrgtest")));
    } else if (t == QLatin1String("boring_gtst_comment")) {
        mdlRuleBoringComment::FillDetailGrid(2, grid);
    } else if (InKeys(t, {"boring_list", "boring_list_title"})) {
        mdlRuleBoringTestList::FillDetailGrid(grid);
    } else if (t == QLatin1String("boring_list_result")) {
        mdlRuleBoringTestListAny::FillDetailGrid(grid, itemId("docbrglstany"));
    } else if (t == QLatin1String("boring_list_comment")) {
        mdlRuleBoringComment::FillDetailGrid(3, grid);
    } else if (t == QLatin1String("boring_othrs")) {
        mdlRuleBoringOthrs::FillDetailGrid(grid, itemId("docbrgothrs"));
    } else if (t == QLatin1String("boring_othrs_comment")) {
        mdlRuleBoringComment::FillDetailGrid(4, grid);
    } else {
        // Reached by a key that none of the branches above accepts. Both the grid and the file
        // list are reset, so nothing from the previous selection stays on screen.
        mdlRuleCommon::InitDetailGrid(grid);
        mdlRuleCommon::ClearListView(lvwFileView);
    }
}

// The detail is refilled whether or not the list has the focus, but the hint and the focus look
// change only when it does. That lets code such as CommitSortOrder call this directly. The command
// states come last, after the lists have their new contents.
void frmMain::lvwDocView_ItemClick() {
    ShowDocumentDetail();
    if (lvwDocView->hasFocus()) {
        ShowDocumentListHint();
        RefreshDetailFocusLook();
    }
    RefreshCommandStates();
}

void frmMain::lvwFileView_ItemClick() { RefreshCommandStates(); }

// Button 2 is the right button; other buttons are ignored here.
void frmMain::List_MouseUp(ListView* list, int button, const QPoint& pos) {
    if (button != 2)
        return;
    // The focus is moved before the menu opens because the move and sort commands pick their list
    // by the active control. If the list still has no focus after this, no menu is shown, since
    // its commands could then act on another control.
    if (isEnabled() && list->isEnabled() && !list->hasFocus())
        list->setFocus();
    if (!list->hasFocus())
        return;
    // The row under the pointer is highlighted only when it is also the selected one. A click on
    // empty space gives no row, and the menu still opens. The highlight is taken off again once
    // PopupMenu returns.
    ListItem* hit = static_cast<ListItem*>(list->itemAt(pos));
    if (hit && hit == list->SelectedItem())
        list->SetDropHighlight(hit);
    atbMain->PopupMenu(list == lvwDocView ? QStringLiteral("POPUP_LIST") : QStringLiteral("POPUP_FILE"));
    list->SetDropHighlight(nullptr);
}

// Returns true for the keys it claims and false for the rest. The modifiers are compared for
// equality, so Ctrl+C matches but Ctrl+Shift+C does not, and Delete counts only without a
// modifier.
bool frmMain::List_KeyDown(ListView*, int k, int s) {
    using namespace VbKeys;
    if (k == vbKeyReturn && s == 0) {
        OpenSelectedFile(0);
        return true;
    }
    // The clipboard and select-all keys are claimed without any action being taken here.
    if ((s == vbCtrlMask && (k == vbKeyX || k == vbKeyC || k == vbKeyInsert || k == vbKeyV || k == vbKeyA)) ||
        (s == vbShiftMask && k == vbKeyInsert))
        return true;
    if (s == 0 && (k == vbKeyDelete || k == vbKeyBack)) {
        DeleteSelection();
        return true;
    }
    return false;
}

// Each column remembers its own last direction in its tag: "0" after an ascending sort, "1" after
// a descending one. A column without a numeric tag sorts ascending and gets "0"; the next call
// reads 0, sorts descending and stores "1"; the one after that sorts ascending again.
void frmMain::SortListByColumn(ListView* list, ColumnHeader* column) {
    if (!list || !column)
        return;
    bool numeric = false;
    const int last = column->Tag().toInt(&numeric);
    const bool ascending = !numeric || last != 0;
    // Column indexes count from 1 but sort keys from 0, so the first column has sort key 0.
    list->SetSortKey(column->Index() - 1);
    list->SetSortOrder(ascending ? ListView::lvwAscending : ListView::lvwDescending);
    column->SetTag(ascending ? QStringLiteral("0") : QStringLiteral("1"));
    // Switching sorting on orders the rows once. It is switched off at once so that the list does
    // not keep sorting itself, which would undo the row moves made by MoveSelected.
    list->SetSorted(true);
    list->SetSorted(false);
    RefreshCommandStates();
}

void frmMain::MoveListItemUp(ListView* list) { MoveSelected(list, -1); }
void frmMain::MoveListItemDown(ListView* list) { MoveSelected(list, +1); }

// Works on whichever list is the active control; with neither active, no row moves. Only the rows
// on screen change here, and the new order reaches the database through CommitSortOrder.
void frmMain::MoveDocumentUp() {
    if (IsActiveControl(lvwDocView))
        MoveListItemUp(lvwDocView);
    else if (IsActiveControl(lvwFileView))
        MoveListItemUp(lvwFileView);
    RefreshCommandStates();
}

void frmMain::MoveDocumentDown() {
    if (IsActiveControl(lvwDocView))
        MoveListItemDown(lvwDocView);
    else if (IsActiveControl(lvwFileView))
        MoveListItemDown(lvwFileView);
    RefreshCommandStates();
}

// With query set, tells whether the shown order of the active list differs from its numbering, and
// changes nothing. Without it, asks the user and renumbers. True is returned only for a query that
// finds a changed order; a completed renumbering returns false as well, so the result does not
// report success.
bool frmMain::CommitSortOrder(bool query) {
    const QString t = SelectedNodeKey();
    if (t.isEmpty())
        return false;
    const QString l = SelectedDocKey();
    const bool docs = IsActiveControl(lvwDocView);
    const bool files = !docs && IsActiveControl(lvwFileView);
    QString prefix;
    int c = 0, r = 0;
    // Choosing the prefix also decides whether the list can be reordered at all: a node without a
    // prefix leaves with false. The values that SurveyClassOf and ResultFolderOf put in c and r
    // here are used again when the order is applied below.
    if (docs) {
        if (lvwDocView->ItemCount() < 2)
            return false;
        if (t == QLatin1String("report"))
            prefix = QStringLiteral("docreport");
        else if (t == QLatin1String("drawing"))
            prefix = QStringLiteral("docdrawing");
        else if (t == QLatin1String("survey_place"))
            prefix = QStringLiteral("docsurveyplace");
        else if ((c = SurveyClassOf(t)) || (c = SurveyClassOf(t, QStringLiteral("_list"))))
            prefix = QStringLiteral("docsurveyinfo");
        else if (ResultFolderOf(t, &c, &r))
            prefix = QStringLiteral("docsurveyresult");
        else if (t == QLatin1String("survey_doc"))
            prefix = QStringLiteral("docsurveydoc");
        else if (t == QLatin1String("boring_data"))
            prefix = QStringLiteral("docboring");
        else if (Has(t, QStringLiteral("corepic")))
            prefix = QStringLiteral("doccorepic");
        else if (InKeys(t, {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"}))
            prefix = QStringLiteral("docbrgtestinfo");
        else if (Has(t, QStringLiteral("dirbrgtstany")))
            prefix = QStringLiteral("docbrgtstany");
        else if (t == QLatin1String("boring_list_result"))
            prefix = QStringLiteral("docbrglstany");
        else if (t == QLatin1String("boring_othrs"))
            prefix = QStringLiteral("docbrgothrs");
        else
            return false;
    } else if (files) {
        if (lvwFileView->ItemCount() < 2)
            return false;
        // A file list belongs to a document row, so both the tree node and the selected row must
        // be of the matching kind. Without a fitting row there is no owner whose files could be
        // renumbered.
        if ((t == QLatin1String("report") || Has(t, QStringLiteral("dirreport"))) &&
            Has(l, QStringLiteral("docreport")))
            prefix = QStringLiteral("filereport");
        else if (ResultFolderOf(t, &c, &r) && Has(l, QStringLiteral("docsurveyresult")))
            prefix = QStringLiteral("filesurvey");
        else if (Has(t, QStringLiteral("dirbrgtstany")) && Has(l, QStringLiteral("docbrgtstany")))
            prefix = QStringLiteral("filetestpic");
        else
            return false;
    } else {
        return false;
    }

    ListView* list = docs ? lvwDocView : lvwFileView;
    // The ids are collected in screen order, read from the keys that SwapRows moves along with the
    // texts. Rows keyed docreport2, docreport1, docreport3 give 2, 1, 3, which OrderMap turns into
    // the order to apply and the changed flag.
    QVector<qint32> ids;
    ids.reserve(list->ItemCount());
    for (ListItem* item : list->Items())
        ids << IdAfter(item->Key(), prefix);
    bool changed = false;
    QVector<qint32> order = OrderMap(ids, &changed);
    // A query has to leave before the message box and the database edit.
    if (query)
        return changed;
    if (!changed)
        return false;
    // On Cancel nothing is written, but the rows stay where the user moved them, so a later query
    // can still report a change.
    if (MsgBox::Show(QStringLiteral("現在の順番で番号を振り直します。"), MsgBox::vbQuestion | MsgBox::vbOKCancel,
                     QStringLiteral("並べ替えの確認"), this) == MsgBox::vbCancel)
        return false;

    // The database watch is off for the whole of this edit. From here to SetDBWatchEnabled(true)
    // there is no early return, and none should be added: it would skip EndEdit and leave the
    // watch off.
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    // Each prefix chosen above needs its branch here; one without it would pass through the edit
    // with nothing applied. For the "docbrgtestinfo" rows, the end of the tree key gives the kind:
    // "brg" is 1, "bra" is 2, and the remaining key, "boring_gtst_sit", is 3.
    if (docs) {
        if (t == QLatin1String("report"))
            mdlRuleReport::ApplyItemOrder(order, list, tvwFolderView);
        else if (t == QLatin1String("drawing"))
            mdlRuleDrawing::ApplyItemOrder(order, list);
        else if (t == QLatin1String("survey_place"))
            mdlRuleSurveyPlace::ApplyItemOrder(order, list);
        else if (prefix == QLatin1String("docsurveyinfo"))
            mdlRuleSurveyInfo::ApplyItemOrder(c, order, list);
        else if (prefix == QLatin1String("docsurveyresult"))
            mdlRuleSurveyResult::ApplyItemOrder(c, r, order, list);
        else if (t == QLatin1String("survey_doc"))
            mdlRuleSurveyDoc::ApplyItemOrder(order, list);
        else if (t == QLatin1String("boring_data"))
            mdlRuleBoring::ApplyItemOrder(order, list, tvwFolderView);
        else if (prefix == QLatin1String("doccorepic"))
            mdlRuleBoringPic::ApplyItemOrder(order, list);
        else if (prefix == QLatin1String("docbrgtestinfo"))
            mdlRuleBoringTest::ApplyItemOrder(t.endsWith(QLatin1String("brg"))   ? 1
                                              : t.endsWith(QLatin1String("bra")) ? 2
                                                                                 : 3,
                                              order, list, tvwFolderView);
        else if (prefix == QLatin1String("docbrgtstany"))
            mdlRuleBoringTestAny::ApplyItemOrder(order, list);
        else if (prefix == QLatin1String("docbrglstany"))
            mdlRuleBoringTestListAny::ApplyItemOrder(order, list);
        else if (prefix == QLatin1String("docbrgothrs"))
            mdlRuleBoringOthrs::ApplyItemOrder(order, list);
    } else if (prefix == QLatin1String("filereport")) {
        // The owner of the files comes from the same key that ShowDocumentDetail used to fill the
        // list: the document row under "report", the tree node itself under "dirreport".
        const qint32 id = t == QLatin1String("report") ? IdAfter(l, QStringLiteral("docreport"))
                                                       : IdAfter(t, QStringLiteral("dirreport"));
        mdlRuleReportFiles::ApplyItemOrder(id, order, list);
    } else if (prefix == QLatin1String("filesurvey")) {
        mdlRuleSurveyResultFiles::ApplyItemOrder(IdAfter(l, QStringLiteral("docsurveyresult")), order, list);
    } else if (prefix == QLatin1String("filetestpic")) {
        mdlRuleBoringTestAnyPic::ApplyItemOrder(IdAfter(l, QStringLiteral("docbrgtstany")), order, list);
    }
    mdlDBAccess::EndEdit();
    SetDBWatchEnabled(true);
    // Renumbering changes the ids stored search hits name.
    MarkSearchStale();

    // For these document lists the detail is filled again, so that it is read by the selected
    // row's key as it stands after the renumbering.
    if (docs && (t == QLatin1String("report") || t == QLatin1String("survey_place") ||
                 prefix == QLatin1String("docsurveyinfo") || prefix == QLatin1String("docsurveyresult") ||
                 t == QLatin1String("boring_data")))
        lvwDocView_ItemClick();
    // Needed for the file lists and the remaining document lists, which do not pass through
    // lvwDocView_ItemClick.
    RefreshCommandStates();
    return false;
}

}  // namespace DvD20
