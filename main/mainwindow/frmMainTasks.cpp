// The task commands of the main window: open, close, new task, start dialog, applied standards.
#include "main/mainwindow/frmMain.h"
#include "common/PathRule.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/base/ErrObject.h"
#include "main/mainwindow/mdlIV.h"
#include "platform/base/MsgBox.h"
#include "common/PointerHourglass.h"
#include "taskdb/TaskRemoval.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "main/startup/frmCreateNewD.h"
#include "main/startup/frmSelectStandardD.h"
#include "main/startup/frmSelectTask.h"
#include "main/mainwindow/TaskLentOut.h"
#include "main/mainwindow/frmTimer.h"
#include "common/mdlAppCommon.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlRecent.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThread>
#include <QToolBar>

namespace DvD20 {

namespace {

// The text before the last separator.
QString ParentOf(const QString& path) {
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash > 0 ? path.left(slash) : QString();
}

// Disables the window's own controls while a modal dialog owned by it runs; the dialog itself, a child
// window of the main window, stays enabled.
void SetWindowControlsEnabled(frmMain* form, bool on) {
    if (QWidget* central = form->centralWidget())
        central->setEnabled(on);
    if (form->menuWidget())
        form->menuWidget()->setEnabled(on);
    for (QToolBar* bar : form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setEnabled(on);
}
}  // namespace

bool frmMain::WaitForIVProduct() {
    {
        PointerHourglass hourglass;
        for (int round = 0; round < 31; ++round) {
            if (!mdlIV::IsIVProductBusy())
                break;
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
    }
    if (!mdlIV::IsIVProductBusy())
        return true;
    MsgBox::Show(QStringLiteral("Imvara が実行中です。先に Imvara を終了して下さい。"), MsgBox::vbExclamation,
                 mdlAppCommon::GetTitle(), this);
    return false;
}

void frmMain::SelectRootNode() {
    if (tvwFolderView->isEnabled())
        tvwFolderView->setFocus();
    if (TreeNode* root = tvwFolderView->Node(QStringLiteral("root"))) {
        tvwFolderView->SetSelectedItem(root);
        root->SetSelected(true);
    }
    TreeNodeClick();
    tvwFolderView_GotFocus();
}

void frmMain::OpenTaskFolder(const QString& folder) {
    StopAutoBackup();
    MarkSearchStale();
    const QString root = PathRule::RemoveTrailingSeparators(folder);
    if (!mdlDBAccess::OpenTask(root)) {
        Err::Clear();  // an engine error was shown by the open itself; the boxes below say the rest
        ShowTaskRefused(root);
        return;
    }
    const QStringList repairs = ImportJournal::RepairsAtOpen();
    if (!repairs.isEmpty())
        MsgBox::Show(repairs.join(QStringLiteral("\r\n")), MsgBox::vbInformation, mdlAppCommon::GetTitle(), this);
    RestartBackupTimer();
    BuildFolderTree(0);
    taskShown_ = true;
    paneSet_ = 0;
    EnableTaskCommands(true);
    LayoutPanes();
    repaint();
    atbMain->SetRedraw(false);
    SelectRootNode();
    atbMain->SetRedraw(true);
    if (!mTimer)
        mTimer = new frmTimer(this);
    SetDBWatchEnabled(true);
}

void frmMain::ShowTaskRefused(const QString& root) {
    // The open worked out why it refused the task (a live import, a lock entry that is no file); the
    // user is told that, not a bare failure.
    const QString live = ImportJournal::LiveImport(root);
    if (!live.isEmpty()) {
        // A live import holds the task (an import into a new task too, whose folder is its own, not
        // unfinished): nothing of it is offered for deletion.
        MsgBox::Show(live, MsgBox::vbExclamation, mdlAppCommon::GetTitle(), this);
    } else if (ImportJournal::IsIncomplete(root)) {
        // What an import into a new task left unfinished is refused; the user may put it away.
        const int answer = MsgBox::Show(
            ImportJournal::IncompleteTaskMessage() + QStringLiteral("\r\n業務データのフォルダを削除しますか?"),
            MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2, mdlAppCommon::GetTitle(), this);
        if (answer == MsgBox::vbYes) {
            // As the task list's delete removes it: a file of the user's in the folder stays, named.
            const TaskRemoval::Outcome removal = TaskRemoval::MoveToTrash(root);
            if (!removal.failure.isEmpty())
                MsgBox::Show(removal.failure, MsgBox::vbExclamation, mdlAppCommon::GetTitle(), this);
            else if (!removal.kept.isEmpty())
                MsgBox::Show(TaskRemoval::KeptMessage(root, removal.kept), MsgBox::vbInformation,
                             mdlAppCommon::GetTitle(), this);
        }
    } else if (const QString refused = mdlDBAccess::RefusedAtOpen(); !refused.isEmpty()) {
        MsgBox::Show(refused, MsgBox::vbExclamation, mdlAppCommon::GetTitle(), this);
    } else {
        MsgBox::Show(QStringLiteral("ファイルの読み込みに失敗しました。"), MsgBox::vbExclamation,
                     mdlAppCommon::GetTitle(), this);
    }
    // The database layer has closed the earlier task: the window shows no task either.
    if (taskShown_) {
        taskShown_ = false;
        DataBlockNode.clear();  // its block belongs to the task that closed
        SetDBWatchEnabled(false);
        setWindowTitle(mdlAppCommon::GetTitle());
        EnableTaskCommands(false);
        LayoutPanes();
    }
}

void frmMain::ShowTaskAgain() {
    if (!taskShown_ || !mdlDBAccess::GetTaskDatabase())
        return;
    TreeView* tree = tvwFolderView;
    // What the user had in view, by key: the tree is built anew.
    QStringList selectedAndParents;
    for (TreeNode* node = tree->SelectedItem(); node; node = node->Parent())
        selectedAndParents << node->Key();
    QHash<QString, bool> expanded;
    for (TreeNode* node : tree->Nodes())
        expanded.insert(node->Key(), node->Expanded());
    const QString document = SelectedDocKey();
    const int scrolled = tree->verticalScrollBar()->value();
    // The data grid's block was written before the task was lent; what the grid still shows may be
    // another item's now, and is never written back.
    DataBlockNode.clear();
    MarkSearchStale();

    BuildFolderTree(0);
    {
        const QSignalBlocker quiet(tree);
        for (TreeNode* node : tree->Nodes()) {
            const auto was = expanded.constFind(node->Key());
            if (was != expanded.constEnd())
                node->SetExpanded(*was);
        }
    }
    TreeNode* target = nullptr;
    for (const QString& key : selectedAndParents)
        if ((target = tree->Node(key)))
            break;
    if (!target)
        target = tree->Node(QStringLiteral("root"));
    if (target) {
        tree->SetSelectedItem(target);
        target->SetSelected(true);
    }
    DocumentNodeClick();
    if (ListItem* item = document.isEmpty() ? nullptr : lvwDocView->Item(document)) {
        lvwDocView->SetSelectedItem(item);
        item->SetSelected(true);
        lvwDocView_ItemClick();
        lvwDocView->scrollToItem(item);
    }
    tree->verticalScrollBar()->setValue(scrolled);
    RefreshCommandStates();
}

void frmMain::TakeTaskBack(TaskLentOut& lent, const QString& openNext) {
    if (!openNext.isEmpty() && !lent.IsLentTask(openNext)) {
        OpenTaskFolder(openNext);
        return;
    }
    if (lent.Folder().isEmpty())
        return;
    PointerHourglass hourglass;
    if (!lent.Reopen()) {
        Err::Clear();  // an engine error was shown by the open itself
        ShowTaskRefused(lent.Folder());
        return;
    }
    ShowTaskAgain();
}

bool frmMain::CloseCurrentTask() {
    if (!WaitForIVProduct())
        return false;
    taskShown_ = false;
    DataBlockNode.clear();  // its block belongs to the task that closes
    StopAutoBackup();
    MarkSearchStale();
    SetDBWatchEnabled(false);
    if (mDataCheck)
        delete mDataCheck.data();
    mDataCheck = nullptr;
    mdlDBAccess::CloseTask();
    Err::Clear();
    setWindowTitle(mdlAppCommon::GetTitle());
    ShowTreeNodeHint();
    EnableTaskCommands(false);
    LayoutPanes();
    return true;
}

void frmMain::CreateNewTask() {
    if (!WaitForIVProduct())
        return;
    SetWindowControlsEnabled(this, false);
    frmCreateNewD* wizard = nullptr;
    {
        PointerHourglass hourglass;
        wizard = new frmCreateNewD();
    }
    DialogHelpers::ShowModal(wizard, this);
    repaint();
    if (wizard->Create()) {
        const QString folder = PathRule::RemoveTrailingSeparators(wizard->FileName());
        OpenTaskFolder(folder);
        mdlRecent::AddRecentTask(folder + QLatin1Char('/'));
        mdlRecent::AddRecentFolder(ParentOf(folder));
        ShowManagementInfo(0);
    }
    delete wizard;
    SetWindowControlsEnabled(this, true);
}

void frmMain::ShowStartDialog() {
    SetWindowControlsEnabled(this, false);
    frmSelectTask* dialog = nullptr;
    {
        PointerHourglass hourglass;
        dialog = new frmSelectTask();
    }
    DialogHelpers::ShowModal(dialog, this);
    repaint();
    const int choice = dialog->SelTask();
    const QString path = dialog->SelPathName();
    switch (choice) {
    case 1: CreateNewTask(); break;
    case 2: {
        OpenTaskFolder(path);
        mdlRecent::AddRecentTask(path);
        mdlRecent::AddRecentFolder(ParentOf(PathRule::RemoveTrailingSeparators(path)));
        break;
    }
    case 3: RunXmlExport(); break;
    case 4: RunXmlImport(); break;
    case 5: RunPhotoXmlImport(); break;
    case 6: RunIVDataImport(); break;
    case 7: RunBoringImport(); break;
    default: break;
    }
    delete dialog;  // unloading writes the view in force
    SetWindowControlsEnabled(this, true);
}

void frmMain::SelectAppliedStandards() {
    auto* dialog = new frmSelectStandardD();
    const AppliedStandards before = mdlDBAccess::GetAppliedStandards();
    Err::Clear();
    DialogHelpers::ShowModal(dialog, this);
    repaint();
    if (dialog->Edit()) {
        const AppliedStandards now = mdlDBAccess::GetAppliedStandards();
        Err::Clear();
        const bool changed = before.IndexD != now.IndexD || before.Drawing != now.Drawing ||
                             before.Survey != now.Survey || before.Boring != now.Boring;
        if (changed) {
            BuildFolderTree(0);
            SelectRootNode();
            if (mDataCheck)
                ResetDataCheck();
        }
    }
    delete dialog;
}

}  // namespace DvD20
