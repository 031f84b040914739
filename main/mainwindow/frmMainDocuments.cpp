// The main window's document commands: adding a document under the selected node, registering files
// for the selected item, opening a registered file or its properties, editing a file's information,
// the tree, document-list and file-list steps of the delete command, and the two drawing dialogs.
// Which controller a selection reaches is decided in DocumentRoutes; here the calls are made and
// the panes refreshed.
#include "main/mainwindow/frmMain.h"
#include "platform/ui/CommandBars.h"

#include "common/CString.h"
#include "common/ComponentFactory.h"
#include "common/ITemplateSelectFile.h"
#include "common/PointerDefault.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basMSComctlLib.h"
#include "common/mdlAppCommon.h"
#include "main/items/frmDrawTargetKoshus.h"
#include "main/items/frmEditDrawFolders.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleFiles.h"
#include "main/items/mdlRuleReport.h"
#include "main/items/mdlRuleReportFiles.h"
#include "main/items/mdlRuleSurveyDoc.h"
#include "main/mainwindow/ItemControllers.h"
#include "main/mainwindow/DocumentRoutes.h"
#include "main/services/mdlOpenFile.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QFileInfo>
#include <QTimer>
#include <optional>

namespace DvD20 {

using namespace DocumentRoutes;

namespace {

// The key of a node or row that is both the current one and marked selected; "" otherwise.
QString MarkedNodeKey(TreeView* tree) {
    // Both tests are needed because a tree can keep a current node that is no longer marked. The
    // empty key also stands for a missing tree, so callers need only one check for having no
    // target.
    TreeNode* node = tree ? tree->SelectedItem() : nullptr;
    return node && node->Selected() ? node->Key() : QString();
}
QString MarkedItemKey(ListView* list) {
    ListItem* item = list ? list->SelectedItem() : nullptr;
    return item && item->Selected() ? item->Key() : QString();
}
// The key of the current node or row, marked or not.
QString CurrentNodeKey(TreeView* tree) {
    TreeNode* node = tree ? tree->SelectedItem() : nullptr;
    return node ? node->Key() : QString();
}
// Differs from MarkedItemKey in that the row counts even when it is not marked; ShowFileInfo works
// on this looser rule.
QString CurrentItemKey(ListView* list) {
    ListItem* item = list ? list->SelectedItem() : nullptr;
    return item ? item->Key() : QString();
}

// True when w or a child of it holds the window's focus.
bool HoldsFocus(const QWidget* w) {
    // The focus widget is asked of the window, not of the application, so the answer still names
    // the pane last used in this window after a file dialog has taken the active focus. A null w
    // gives false.
    const QWidget* focus = w ? w->window()->focusWidget() : nullptr;
    return focus && (focus == w || w->isAncestorOf(focus));
}

// With a null parent the caller owns the list and must delete it, as RegisterFiles does through a
// unique_ptr.
CString* ToCString(const QStringList& paths, QObject* parent) {
    auto* list = new CString(parent);
    for (const QString& path : paths)
        list->Add(path);
    return list;
}

}  // namespace

// ---- The common frame ------------------------------------------------------------------------------

void frmMain::RunInEditFrame(const std::function<void()>& dispatch) {
    // The watch setting is saved so that a watch already off stays off afterwards. The dispatch
    // may return early, since that leaves only the callback, but it has to come back normally:
    // ending the edit and restoring the watch are plain statements after it.
    const bool watch = DBWatchEnabled();
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    dispatch();
    mdlDBAccess::EndEdit();
    SetDBWatchEnabled(watch);
    // Adding, deleting and registering renumber the ids stored search hits name.
    MarkSearchStale();
    // The tools are rewritten with the bar's updating off, then the earlier setting is given back.
    const bool redraw = updatesEnabled();
    atbMain->SetRedraw(false);
    UpdateAddStates();
    UpdateDeleteState();
    UpdateMoveStates();
    UpdateFileStates();
    atbMain->SetRedraw(redraw);
}

// Runs the row's click handling again so that the panes depending on it follow a change. Without a
// current row nothing happens.
void frmMain::DocumentItemClick() {
    if (lvwDocView && lvwDocView->SelectedItem())
        lvwDocView_ItemClick();
}

// The node's click handling, its deferred part run at once.
void frmMain::DocumentNodeClick() {
    TreeNodeClick();
    if (tmrTreeClick && tmrTreeClick->isActive())
        tmrTreeClick_Timer();
}

void frmMain::ScheduleTreeRepaintOnce() { ScheduleTreeRepaint(); }

// ---- Adding -------------------------------------------------------------------------------------------

void frmMain::AddDocument() {
    if (lvwDocView)
        lvwDocView->SetDropHighlight(nullptr);
    TreeNode* node = tvwFolderView ? tvwFolderView->SelectedItem() : nullptr;
    if (!node)
        return;
    const QString nodeKey = node->Key();
    const QString parentKey = node->Parent() ? node->Parent()->Key() : QString();
    // A selection that cannot take a new document ends here, before the hourglass, the recount and
    // the edit frame are started.
    const AddDocumentRoute route = RouteAddDocument(nodeKey, parentKey);
    if (route.controller == Controller::None)
        return;
    PointerHourglass hourglass;
    RefreshAllTreeCounts();
    RunInEditFrame([&] {
        // The route picks which panes the controller is handed, and the one left out is passed as
        // null.
        TreeView* tree = route.withTree ? tvwFolderView : nullptr;
        ListView* list = route.withList ? lvwDocView : nullptr;
        // Zero means nothing was added. It is also what a controller without a case below leaves
        // behind.
        qint32 result = 0;
        switch (route.controller) {
        case Controller::Report: result = mdlRuleReport::AddNewItem(tree, list, QString(), QString()); break;
        // Drawing gets null in place of the tree, whatever the route says about withTree.
        case Controller::Drawing: result = mdlRuleDrawing::AddNewItem(nullptr, list, QString(), QString(), 0); break;
        case Controller::SurveyPlace: result = mdlRuleSurveyPlace::AddNewItem(tree, list); break;
        case Controller::SurveyInfo: result = mdlRuleSurveyInfo::AddNewItem(route.number, tree, list, this); break;
        case Controller::SurveyResult:
            result = mdlRuleSurveyResult::AddNewItem(route.number, route.kind, tree, list, this);
            break;
        case Controller::Boring: result = mdlRuleBoring::AddNewItem(tree, list, QString()); break;
        // The picture item also takes the caption of the parent node, or an empty text when the
        // node has no parent.
        case Controller::BoringPic:
            result = mdlRuleBoringPic::AddNewItem(
                tree, list, QString(), node->Parent() ? node->Parent()->Text() : QString(), route.corePicBoring);
            break;
        case Controller::BoringTest: result = mdlRuleBoringTest::AddNewItem(route.number, tree, list); break;
        case Controller::BoringTestAny: result = mdlRuleBoringTestAny::AddNewItem(route.number, tree, list); break;
        case Controller::BoringTestListAny: result = mdlRuleBoringTestListAny::AddNewItem(tree, list); break;
        case Controller::BoringOthrs: result = mdlRuleBoringOthrs::AddNewItem(tree, list); break;
        default: break;
        }
        Err::Clear();
        // This leaves only the callback, so RunInEditFrame still closes the edit and updates the
        // tool states; just the follow-up click is skipped.
        if (result == 0)
            return;
        if (route.followUp == FollowUp::NodeClick)
            DocumentNodeClick();
        else if (route.followUp == FollowUp::ItemClick)
            DocumentItemClick();
    });
}

// Shows the open dialog until it yields a choice or fails for a reason other than too many files.
// An empty list tells the caller that nothing was chosen.
QStringList frmMain::AskFilesToAdd(bool several, int filterKind) {
    FileDialogs::Request request;
    request.Filter = FileFilterOfKind(filterKind);
    request.Flags = FileDialogs::cdlOFNLongNames | FileDialogs::cdlOFNExplorer | FileDialogs::cdlOFNPathMustExist |
                    FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNHideReadOnly |
                    (several ? FileDialogs::cdlOFNAllowMultiselect : 0);
    // One buffer takes the whole multiple selection, so its size limits how many paths fit. Going
    // over it is reported as cdlBufferTooSmall, which the loop below handles.
    request.MaxFileSize = 32767;
    // Makes a cancel come back as an error, so ShowOpen fails and the loop is left through the
    // error branch.
    request.CancelError = true;
    for (;;) {
        // Each round starts with an empty name and no error, so the number tested below belongs to
        // this showing of the dialog.
        request.FileName.clear();
        Err::Clear();
        if (FileDialogs::ShowOpen(request, this))
            break;
        if (Err::Number() == FileDialogs::cdlBufferTooSmall) {
            Err::Clear();
            MsgBox::Show(QStringLiteral("選択されたファイル数が多すぎます。選択する数を減らしてください。"),
                         MsgBox::vbExclamation, QStringLiteral("ファイル数が多すぎます"), this);
            // The dialog opens again so that the user can choose fewer files without starting the
            // command anew.
            continue;
        }
        // A cancel is passed over silently by the shared error routine.
        basErrTrap::ShowErrorMessage();
        return {};
    }
    return SplitDialogResult(request.FileName);
}

QStringList frmMain::AskTemplateFile(bool several) {
    ITemplateSelectFile* selector =
        ComponentFactory::CreateAs<ITemplateSelectFile>(QStringLiteral("DvTemplate2.SelectFile"));
    if (!selector) {
        basErrTrap::ShowErrorMessage();
        return {};
    }
    // Takes ownership at once, so the selector is deleted on each way out of the switch below,
    // including the one through the ordinary file dialog.
    std::unique_ptr<ITemplateSelectFile> owner(selector);
    TreeNode* node = tvwFolderView ? tvwFolderView->SelectedItem() : nullptr;
    const QString category =
        TemplateCategory(node ? node->Key() : QString(), node && node->Parent() ? node->Parent()->Key() : QString());
    selector->SetStdType(1);
    // Result 1 is a chosen template, 2 asks for the ordinary file dialog instead, and other values
    // give no file. A template that does not exist on disk yields an empty list, which
    // AddFilesToSelection treats like a cancel.
    switch (selector->Show(this, QVariant(), category)) {
    case 1: {
        const QString file = selector->FileName();
        return basFileExist::FileExists(file) ? QStringList{file} : QStringList{};
    }
    // Filter kind 0 is used here, not the kind worked out for the selection, because this method
    // is not given that kind.
    case 2: return AskFilesToAdd(several, 0);
    default: return {};
    }
}

// A gridRow of 0 means the files are not meant for a grid cell. True says that the registering
// step was run, not that a file was stored, since RegisterFiles reports nothing back.
bool frmMain::AddFilesToSelection(bool fromTemplate, int gridRow, const QStringList& givenFiles) {
    // Held in an optional so that the hourglass can be taken down while a dialog is open and put
    // up again for the registering.
    std::optional<PointerHourglass> hourglass(std::in_place);
    if (lvwDocView)
        lvwDocView->SetDropHighlight(nullptr);
    // The keys are read before a dialog opens and handed on, so the files go to the item that was
    // marked when the command began.
    const QString nodeKey = MarkedNodeKey(tvwFolderView);
    const QString docKey = MarkedItemKey(lvwDocView);
    if (nodeKey.isEmpty())
        return false;
    int filterKind = 0;
    // Mode 0 means the selection takes no files, and 2 lets several be chosen at once. For other
    // modes the dialogs are asked for a single file.
    const int mode = FileAddModeFor(gridRow, &filterKind);
    if (mode == 0)
        return false;
    QStringList files = givenFiles;
    // Files handed in by the caller skip the dialogs, and their number is not cut down to the
    // mode. Branches of RegisterFiles that take one file then use the first.
    if (files.isEmpty()) {
        // The hourglass goes before the default pointer is set, and that pointer's scope ends with
        // this block, so the two pointer objects never overlap.
        hourglass.reset();
        PointerDefault pointer;
        files = fromTemplate ? AskTemplateFile(mode == 2) : AskFilesToAdd(mode == 2, filterKind);
        if (files.isEmpty())
            return false;
    }
    if (!hourglass)
        hourglass.emplace();
    RefreshClipboardStates();
    // Capturing by reference is sound because RunInEditFrame calls the function before it returns.
    RunInEditFrame([&] { RegisterFiles(nodeKey, docKey, mode, gridRow, files); });
    return true;
}

// Finds the target item from the node key and the marked row, creates one where the node allows
// it, and then hands over the files. Where fromCell matters, it separates a file meant for a cell
// of the detail grid from files for a list or a new item. A return inside a branch means no usable
// item number was found or the focus was wrong; RunInEditFrame still finishes its work.
void frmMain::RegisterFiles(const QString& nodeKey, const QString& docKey, int mode, int gridRow,
                            const QStringList& files) {
    // An empty list gives an empty path here instead of an invalid access.
    const QString first = files.value(0);
    const bool fromCell = gridRow != 0;
    // Focus in the tree means the user is acting on the node, so drawings and core pictures get a
    // new item even if a row is still marked in the list.
    const bool treeActive = HoldsFocus(tvwFolderView);
    // Owned here and passed by reference, so the list lives until this method returns.
    std::unique_ptr<CString> all(ToCString(files, nullptr));
    auto softwareOf = [](const QString& path) { return mdlDBAccess::GetFileSoftwareName(path, -1); };

    if (nodeKey == QLatin1String("report")) {
        // At the report node the item comes from the marked row. The single-file case below
        // replaces this number when it creates a new report.
        qint32 n = KeyNumber(docKey, QStringLiteral("docreport"));
        if (mode == 2) {
            if (n <= 0)
                return;
            mdlRuleReportFiles::RegisterItemFile(n, *all, lvwFileView);
        } else {
            // Outside a cell a single file makes a new report named after the file, and the count
            // is refreshed at once. From a cell the marked report is kept and must have a valid
            // number.
            if (!fromCell) {
                n = mdlRuleReport::AddNewItem(tvwFolderView, lvwDocView, basFileIO::GetBaseName(first),
                                              softwareOf(first));
                RefreshNodeCount(QStringLiteral("report"));
            }
            if (n <= 0)
                return;
            mdlRuleReport::RegisterItemFile(n, first, lvwDocView, vfaDetailView);
        }
        mdlRuleReport::RefreshListRow(n, lvwDocView);
        DocumentItemClick();
        ScheduleTreeRepaintOnce();
    } else if (nodeKey.startsWith(QLatin1String("dirreport"))) {
        // A report's own node carries the number in its key, so no marked row is needed. A cell
        // takes the first file, while the file list takes them all.
        const qint32 n = KeyNumber(nodeKey, QStringLiteral("dirreport"));
        if (n <= 0)
            return;
        if (fromCell)
            mdlRuleReport::RegisterItemFile(n, first, lvwDocView, vfaDetailView);
        else
            mdlRuleReportFiles::RegisterItemFile(n, *all, lvwFileView);
        ScheduleTreeRepaintOnce();
    } else if (nodeKey == QLatin1String("drawing")) {
        // Without a marked row there is nothing to attach to, so that case also creates a drawing.
        // Otherwise the file goes to the marked one.
        const bool newItem = treeActive || docKey.isEmpty();
        const qint32 n = newItem ? mdlRuleDrawing::AddNewItem(nullptr, lvwDocView, basFileIO::GetBaseName(first),
                                                              softwareOf(first), 0)
                                 : KeyNumber(docKey, QStringLiteral("docdrawing"));
        if (n <= 0 || first.isEmpty())
            return;
        mdlRuleDrawing::RegisterItemFile(n, first, lvwDocView, vfaDetailView, 0);
        mdlRuleDrawing::RefreshListRow(n, lvwDocView);
        // Attaching to an existing drawing leaves the number of drawings as it was, so the count
        // and the click handling are needed only for a new one.
        if (newItem) {
            DocumentItemClick();
            RefreshNodeCount(QStringLiteral("drawing"));
        }
    } else if (IsSurveyResultNode(nodeKey)) {
        // Survey results are not created here. A row must be marked and the focus must be in the
        // document list, file list or detail grid; with the focus in the tree the files are not
        // registered.
        if (docKey.isEmpty() || !(HoldsFocus(lvwDocView) || HoldsFocus(lvwFileView) || HoldsFocus(vfaDetailView)))
            return;
        const qint32 n = KeyNumber(docKey, QStringLiteral("docsurveyresult"));
        if (n <= 0)
            return;
        mdlRuleSurveyResultFiles::RegisterItemFile(n, *all, lvwFileView);
        mdlRuleSurveyResult::RefreshListRowOf(n, lvwDocView);
        DocumentItemClick();
        ScheduleTreeRepaintOnce();
    } else if (nodeKey == QLatin1String("survey_doc")) {
        // In this node the files themselves are the rows of the document list, so no item number
        // is looked up and the node's count follows directly.
        mdlRuleSurveyDoc::RegisterItemFile(*all, lvwDocView);
        RefreshNodeCount(nodeKey);
    } else if (nodeKey == QLatin1String("boring_data") || nodeKey.startsWith(QLatin1String("dirboring"))) {
        // The number comes from the marked row at the collecting node, and from the node's own key
        // when a single boring is selected.
        const qint32 n = nodeKey == QLatin1String("boring_data") ? KeyNumber(docKey, QStringLiteral("docboring"))
                                                                 : KeyNumber(nodeKey, QStringLiteral("dirboring"));
        if (n <= 0)
            return;
        // Counts the grid's current row from the first data row: with one fixed row, row 3 gives
        // 2. It is read from the grid and not from gridRow, and is 0 when there is no grid.
        const int row = vfaDetailView ? vfaDetailView->Row() - vfaDetailView->FixedRows() : 0;
        mdlRuleBoring::RegisterItemFile(tnBORING, n, first, row, lvwDocView, vfaDetailView);
    } else if (nodeKey.startsWith(QLatin1String("corepic"))) {
        const bool newItem = treeActive || docKey.isEmpty();
        TreeNode* node = tvwFolderView->SelectedItem();
        // A new picture is named after the file and takes the parent node's caption. The mid(7)
        // drops the seven letters of corepic, so the key corepic12 passes on the text 12.
        const qint32 n = newItem
                             ? mdlRuleBoringPic::AddNewItem(nullptr, lvwDocView, basFileIO::GetBaseName(first),
                                                            node && node->Parent() ? node->Parent()->Text() : QString(),
                                                            nodeKey.mid(7))
                             : KeyNumber(docKey, QStringLiteral("doccorepic"));
        if (n <= 0)
            return;
        mdlRuleBoringPic::RegisterItemFile(n, first, lvwDocView, vfaDetailView);
        mdlRuleBoringPic::RefreshListRowOf(n, lvwDocView);
        // Only a new picture changes the node's count, as with drawings.
        if (newItem) {
            DocumentItemClick();
            RefreshNodeCount(nodeKey);
        }
    } else if (nodeKey.startsWith(QLatin1String("dirbrgtstany"))) {
        const qint32 n = KeyNumber(docKey, QStringLiteral("docbrgtstany"));
        if (n <= 0)
            return;
        if (fromCell) {
            // gridRow starts at 1 because 0 means no cell, while the controller is given a
            // position starting at 0: row 3 is passed as 2.
            mdlRuleBoringTestAny::RegisterItemFile(n, gridRow - 1, first, lvwDocView, vfaDetailView);
            mdlRuleBoringTestAny::RefreshListRow(n, lvwDocView);
            DocumentItemClick();
        } else {
            // Files not meant for a cell go to the picture list of the same item, all of them at
            // once.
            mdlRuleBoringTestAnyPic::RegisterItemFile(n, *all, lvwFileView);
            mdlRuleBoringTestAny::RefreshListRow(n, lvwDocView);
        }
    } else if (nodeKey == QLatin1String("boring_list") || nodeKey == QLatin1String("boring_list_title")) {
        // These nodes take a file only into a cell. There is no item number to look up, so the row
        // alone, again less one, names the place.
        if (fromCell)
            mdlRuleBoringTestList::RegisterItemFile(gridRow - 1, first, vfaDetailView);
    } else if (nodeKey == QLatin1String("boring_othrs")) {
        if (!fromCell) {
            // Each file becomes an item of its own. When adding one fails, only that file is left
            // out and the loop goes on with the next.
            for (const QString& file : files) {
                const qint32 n = mdlRuleBoringOthrs::AddNewItem(tvwFolderView, lvwDocView);
                if (n <= 0)
                    continue;
                mdlRuleBoringOthrs::RegisterItemFile(n, file, lvwDocView, vfaDetailView);
                mdlRuleBoringOthrs::RefreshListRowOf(n, lvwDocView);
            }
        } else {
            // A file for a cell goes to the marked item instead of creating one.
            const qint32 n = KeyNumber(docKey, QStringLiteral("docbrgothrs"));
            if (n <= 0)
                return;
            mdlRuleBoringOthrs::RegisterItemFile(n, first, lvwDocView, vfaDetailView);
            mdlRuleBoringOthrs::RefreshListRowOf(n, lvwDocView);
        }
        DocumentItemClick();
        RefreshNodeCount(nodeKey);
    }
    Err::Clear();
}

// ---- Opening and file information --------------------------------------------------------------------

void frmMain::OpenSelectedItemFile(int what, bool fromDoubleClick) {
    // A value of 0 in what opens the file with its linked application; other values show its
    // properties. The pane holding the focus decides which list supplies the file, and with the
    // focus elsewhere nothing happens.
    ListView* list = nullptr;
    if (HoldsFocus(lvwDocView)) {
        ListItem* doc = lvwDocView->SelectedItem();
        if (doc && doc->Selected() && DocumentHasNoSingleFile(doc->Key()))
            return;
        list = lvwDocView;
        // A row's Tag holds its file path. A document row without one gives way to the row
        // selected in the file list, provided that list is shown.
        if (doc && doc->Tag().isEmpty() && lvwFileView && lvwFileView->isVisibleTo(this))
            list = lvwFileView;
    } else if (HoldsFocus(lvwFileView)) {
        list = lvwFileView;
    } else {
        return;
    }
    ListItem* item = list->SelectedItem();
    if (!item || !item->Selected())
        return;
    // A double click on empty space or on another row must not open the file of the row that
    // happens to be selected.
    if (fromDoubleClick && basMSComctlLib::ListItemAtCursor(list) != item)
        return;
    const QString path = item->Tag();
    // The file may have been moved or deleted since the row was filled, so the disk is checked
    // again. Without a path there is no name to show, hence the shorter message.
    if (path.isEmpty() || !basFileExist::FileExists(path)) {
        MsgBox::Show(path.isEmpty() ? QStringLiteral("ファイルが見つかりません。")
                                    : QStringLiteral("ファイル '") + QFileInfo(path).fileName() +
                                          QStringLiteral("' が見つかりません。"),
                     MsgBox::vbExclamation, mdlAppCommon::GetTitle(), this);
        return;
    }
    if (what == 0) {
        mdlOpenFile::OpenWithLinkedApp(path, this, QString(), QString(), true);
        return;
    }
    // The row is read again only when the property call reports true.
    if (mdlRuleCommon::ShowFileProperty(path, this))
        mdlRuleFiles::RefreshSelectedFileRow(CurrentNodeKey(tvwFolderView), list);
}

void frmMain::ShowFileInfo() {
    const QString nodeKey = CurrentNodeKey(tvwFolderView);
    // The survey_doc node shows its files in the document list, so the key is taken there; for
    // other nodes it comes from the file list.
    const QString itemKey =
        nodeKey == QLatin1String("survey_doc") ? CurrentItemKey(lvwDocView) : CurrentItemKey(lvwFileView);
    const FileInfoRoute route = RouteFileInfo(nodeKey, itemKey);
    qint32 row = 0;
    switch (route.controller) {
    case Controller::ReportFiles:
        // The result names the row to refresh. Zero means there is none, and the list stays as it
        // is; the other cases follow the same rule.
        row = mdlRuleReportFiles::EditFileInfo(route.id);
        if (row != 0)
            mdlRuleReportFiles::RefreshFileListRow(row, lvwFileView);
        break;
    case Controller::SurveyResultFiles:
        row = mdlRuleSurveyResultFiles::EditFileInfo(route.id);
        if (row != 0)
            mdlRuleSurveyResultFiles::RefreshFileListRow(row, lvwFileView);
        break;
    case Controller::SurveyDoc:
        row = mdlRuleSurveyDoc::EditFileInfo(route.id);
        if (row != 0)
            mdlRuleSurveyDoc::RefreshFileListRow(row, lvwDocView);
        break;
    case Controller::BoringTestAnyPic:
        row = mdlRuleBoringTestAnyPic::EditFileInfo(route.id);
        if (row != 0)
            mdlRuleBoringTestAnyPic::RefreshFileListRow(row, lvwFileView);
        break;
    default: break;
    }
}

// ---- Deleting ----------------------------------------------------------------------------------------

bool frmMain::DeleteTreeSelection() {
    // The result is true only when something was deleted. An unmarked node gives an empty key to
    // the route.
    const QString nodeKey = MarkedNodeKey(tvwFolderView);
    const DeleteRoute route = RouteTreeDelete(nodeKey, MarkedItemKey(lvwDocView));
    bool done = false;
    // Copied because the route is constant and the BoringTest case may have to name another node.
    QString countNode = route.countNode;
    switch (route.controller) {
    case Controller::Report: done = mdlRuleReport::DeleteItems(route.id, tvwFolderView, nullptr); break;
    case Controller::Boring: done = mdlRuleBoring::DeleteItems(route.id, tvwFolderView, nullptr); break;
    case Controller::BoringPic: done = mdlRuleBoringPic::DeleteItems(route.id, lvwDocView); break;
    case Controller::BoringTest: {
        // The count to refresh is that of the test type the position belonged to.
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QStringLiteral("TestType"),
                                                            QStringLiteral("testid = ?"), QString(), false, {route.id});
        // The type has to be read before DeleteItems runs, because the record holding it is gone
        // afterwards. A missing record gives 0.
        const int type = rs && !rs.Eof() ? rs.Value(QStringLiteral("TestType")).toInt() : 0;
        Err::Clear();
        // Types 1 to 3 index this table less one, so type 2 gives boring_gtst_bra. Other types
        // keep the node named by the route.
        static const char* const kTypeNodes[] = {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"};
        if (type >= 1 && type <= 3)
            countNode = QString::fromLatin1(kTypeNodes[type - 1]);
        done = mdlRuleBoringTest::DeleteItems(route.id, tvwFolderView, nullptr);
        break;
    }
    default: return false;
    }
    Err::Clear();
    if (!done)
        return false;
    // The click handling runs before the recount. Unlike in AddDocument, a follow-up other than
    // NodeClick ends in the item click here.
    if (route.followUp == FollowUp::NodeClick)
        DocumentNodeClick();
    else
        DocumentItemClick();
    if (!countNode.isEmpty())
        RefreshNodeCount(countNode);
    MarkSearchStale();
    return true;
}

bool frmMain::DeleteDocumentSelection() {
    const QString nodeKey = MarkedNodeKey(tvwFolderView);
    const DeleteRoute route = RouteDocumentDelete(nodeKey, MarkedItemKey(lvwDocView));
    // Only some deletions need the tree as well; for the rest the controllers that take a tree are
    // handed null.
    TreeView* tree = route.withTree ? tvwFolderView : nullptr;
    bool done = false;
    switch (route.controller) {
    case Controller::Report: done = mdlRuleReport::DeleteItems(route.id, tree, lvwDocView); break;
    case Controller::Drawing: done = mdlRuleDrawing::DeleteItems(route.id, lvwDocView, 0); break;
    case Controller::SurveyPlace: done = mdlRuleSurveyPlace::DeleteItems(route.id, lvwDocView); break;
    case Controller::SurveyInfo: done = mdlRuleSurveyInfo::DeleteItems(route.id, lvwDocView); break;
    case Controller::SurveyResult: done = mdlRuleSurveyResult::DeleteItems(route.id, lvwDocView); break;
    // This controller takes a list of numbers, so the single one is wrapped. Its case counts as
    // done once the call returns, and the refreshes below then follow.
    case Controller::SurveyDoc: {
        CString ids;
        ids.Add(QString::number(route.id));
        mdlRuleSurveyDoc::DeleteItems(ids, lvwDocView);
        done = true;
        break;
    }
    case Controller::Boring: done = mdlRuleBoring::DeleteItems(route.id, tree, lvwDocView); break;
    case Controller::BoringPic: done = mdlRuleBoringPic::DeleteItems(route.id, lvwDocView); break;
    case Controller::BoringTest: done = mdlRuleBoringTest::DeleteItems(route.id, tree, lvwDocView); break;
    case Controller::BoringTestAny: done = mdlRuleBoringTestAny::DeleteItems(route.id, tree, lvwDocView); break;
    case Controller::BoringTestListAny: done = mdlRuleBoringTestListAny::DeleteItems(route.id, tree, lvwDocView); break;
    case Controller::BoringOthrs: done = mdlRuleBoringOthrs::DeleteItems(route.id, tree, lvwDocView); break;
    default: return false;
    }
    Err::Clear();
    if (!done)
        return false;
    // Other follow-up values leave the panes alone, because the controller was already given the
    // document list.
    if (route.followUp == FollowUp::ItemClick)
        DocumentItemClick();
    // This flag outranks countNode. The six survey info nodes are recounted one after another,
    // beginning with survey_kiten, and countNode is not looked at.
    if (route.allSurveyInfoCounts) {
        for (const char* k : {"kiten", "suijun", "chikei", "rosen", "kasen", "youchi"})
            RefreshNodeCount(QStringLiteral("survey_") + QLatin1String(k));
    } else if (!route.countNode.isEmpty()) {
        RefreshNodeCount(route.countNode);
    }
    MarkSearchStale();
    return true;
}

bool frmMain::DeleteFileSelection() {
    const QString nodeKey = MarkedNodeKey(tvwFolderView);
    const QString docKey = MarkedItemKey(lvwDocView);
    const QString fileKey = MarkedItemKey(lvwFileView);
    // isVisibleTo asks whether the list would show if this window were shown, so the answer does
    // not depend on the window itself being visible at the moment.
    const bool docListShown = lvwDocView && lvwDocView->isVisibleTo(this);
    bool done = false;
    // The prefix of the file key picks the controller, and a number above 0 is needed to enter a
    // branch. If none fits, done stays false and nothing is refreshed.
    if (const qint32 n = KeyNumber(fileKey, QStringLiteral("filereport")); n > 0) {
        done = mdlRuleReportFiles::DeleteItems(n, lvwFileView);
        if (done && docListShown) {
            // The owning report is the marked row at the report node, but the node itself when a
            // single report is selected in the tree.
            const qint32 report = nodeKey == QLatin1String("report") ? KeyNumber(docKey, QStringLiteral("docreport"))
                                                                     : KeyNumber(nodeKey, QStringLiteral("dirreport"));
            mdlRuleReport::RefreshListRow(report, lvwDocView);
            ScheduleTreeRepaintOnce();
        }
    } else if (const qint32 s = KeyNumber(fileKey, QStringLiteral("filesurvey"));
               IsSurveyResultNode(nodeKey) && s > 0) {
        done = mdlRuleSurveyResultFiles::DeleteItems(s, lvwFileView);
        if (done && docListShown) {
            // The file key names only the deleted file, so the row to refresh is found through the
            // marked document.
            mdlRuleSurveyResult::RefreshListRowOf(KeyNumber(docKey, QStringLiteral("docsurveyresult")), lvwDocView);
            RefreshNodeCount(nodeKey);
        }
    } else if (const qint32 t = KeyNumber(fileKey, QStringLiteral("filetestpic")); t > 0) {
        done = mdlRuleBoringTestAnyPic::DeleteItems(t, lvwFileView);
        if (done && docListShown)
            mdlRuleBoringTestAny::RefreshListRow(KeyNumber(docKey, QStringLiteral("docbrgtstany")), lvwDocView);
    }
    Err::Clear();
    if (done)
        MarkSearchStale();
    return done;
}

// ---- The drawing dialogs -------------------------------------------------------------------------------

void frmMain::EditDrawingTargetKoshus(int folderType) {
    // The folder type and edit mode are set before exec, which blocks until the dialog closes.
    // Edit() is read afterwards, and the root node is selected only if it reports a change.
    frmDrawTargetKoshus dialog(this);
    dialog.SetFolderType(folderType);
    dialog.SetEditMode(1);
    dialog.exec();
    if (dialog.Edit())
        SelectRootNode();
}

void frmMain::EditDrawingFolders(int folderType) {
    frmEditDrawFolders dialog(this);
    dialog.SetFolderType(folderType);
    dialog.exec();
    // Without a change the tree is left standing, which also keeps the user's current node.
    if (!dialog.Edit())
        return;
    // The tree is rebuilt first so that the root selected next belongs to the new tree.
    BuildFolderTree(0);
    SelectRootNode();
}

}  // namespace DvD20
