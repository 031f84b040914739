// Files dragged onto the navigation tree: the hover that selects and expands the node under the
// pointer, the drop that registers the files with the selected item, and the file-add mode of the
// selection shared with the file-add commands and the file cell of the detail grid.
#include "main/mainwindow/frmMain.h"

#include "main/mainwindow/NodeKeys.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/DropAndClipboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

namespace DvD20 {

int frmMain::GetFileAddMode(int* filter, int mode) {
    NodeKeys::FileAddInputs in;
    in.nodeKey = SelectedNodeKey();
    in.listItemSelected = !SelectedDocKey().isEmpty();
    in.treeActive = IsActiveControl(tvwFolderView);
    in.paneActive = IsActiveControl(lvwDocView) || IsActiveControl(lvwFileView) || IsActiveControl(vfaDetailView);
    in.mode = mode;
    in.gridRow = vfaDetailView->Row();
    in.boringEdition = mdlDBAccess::GetAppliedStandards().Boring;
    return NodeKeys::FileAddMode(in, filter);
}

void frmMain::tvwFolderView_OLEDragOver(QDragMoveEvent* event) {
    const QStringList files = FileDrop::ExistingFiles(event->mimeData());
    TreeNode* node =
        files.isEmpty() ? nullptr : static_cast<TreeNode*>(tvwFolderView->itemAt(event->position().toPoint()));
    if (files.isEmpty() || !node) {
        if (!files.isEmpty())
            tmrDragOver->stop();
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        tvwFolderView->SetDropHighlight(nullptr);
        return;
    }
    if (!tmrDragOver->isActive())
        tmrDragOver->start();
    if (node->Key() == QLatin1String("root") || node->Key() == QLatin1String("photo")) {
        if (!node->Expanded())
            node->SetExpanded(true);
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        tvwFolderView->SetDropHighlight(nullptr);
        return;
    }
    event->setDropAction(FileDrop::EffectFor(event->modifiers()));
    event->accept();
    tvwFolderView->SetDropHighlight(node);
}

void frmMain::tmrDragOver_Timer() {
    tmrDragOver->stop();
    TreeNode* hovered = tvwFolderView->DropHighlight();
    if (hovered && hovered != tvwFolderView->SelectedItem()) {
        tvwFolderView->SetSelectedItem(hovered);
        hovered->SetSelected(true);
        tvwFolderView_NodeClick(hovered);
    }
    if (TreeNode* selected = tvwFolderView->SelectedItem())
        if (!selected->Expanded())
            selected->SetExpanded(true);
}

void frmMain::tvwFolderView_OLEDragDrop(QDropEvent* event) {
    tmrDragOver->stop();
    TreeNode* highlighted = tvwFolderView->DropHighlight();
    tvwFolderView->SetDropHighlight(nullptr);
    const Qt::DropAction effect = FileDrop::EffectFor(event->modifiers());
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return;
    const QStringList files = FileDrop::ExistingFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->setDropAction(effect);
    event->accept();
    // The files go to the highlighted node: one the hover has not selected yet is selected and
    // handled first, so the drop never lands on the node selected before the drag.
    if (highlighted && highlighted != tvwFolderView->SelectedItem()) {
        tvwFolderView->SetSelectedItem(highlighted);
        highlighted->SetSelected(true);
        tvwFolderView_NodeClick(highlighted);
        tmrTreeClick_Timer();
    }
    int filter = 0;
    const int mode = GetFileAddMode(&filter, 0);
    if (mode == 1 || mode == 2)
        AddFiles(false, 0, files);
}

}  // namespace DvD20
