#include "common/basMSComctlLib.h"

#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "common/basCursorPos.h"
#include "platform/base/basScreen.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace basMSComctlLib {

bool SetHeaderFlat(ListView* list) {
    if (!list)
        return false;
    list->SetHeaderClickable(false);
    return true;
}

float GetListInnerWidth(const ListView* list) {
    const float tx = basScreen::TwipsPerPixelX();
    if (!list || tx <= 0)
        return 0;
    int edges = 2 * list->frameWidth();
    if (list->View() == ListView::lvwReport || list->View() == ListView::lvwList)
        edges += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    return std::round((list->width() - edges) * tx);
}

ListItem* FindListItem(const ListView* list, const QString& key) {
    if (!list)
        return nullptr;
    for (int i = 1; i <= list->ItemCount(); ++i)
        if (list->Item(i)->Key() == key)
            return list->Item(i);
    return nullptr;
}

TreeNode* FindNode(const TreeView* tree, const QString& key) {
    if (!tree)
        return nullptr;
    for (TreeNode* node : tree->Nodes())
        if (node->Key() == key)
            return node;
    return nullptr;
}

namespace {

// The cursor in the control's client area, in twips: its place in the control's outer rectangle less
// the border.
template <typename View>
basCursorPos::CursorPosition ClientCursor(const View* view) {
    basCursorPos::CursorPosition pos = basCursorPos::GetCursorPosInWindow(view);
    pos.x -= view->frameWidth() * basScreen::TwipsPerPixelX();
    pos.y -= view->frameWidth() * basScreen::TwipsPerPixelY();
    return pos;
}

}  // namespace

ListItem* ListItemAtCursor(const ListView* list) {
    if (!list)
        return nullptr;
    const basCursorPos::CursorPosition pos = ClientCursor(list);
    return list->HitTest(pos.x, pos.y);
}

TreeNode* NodeAtCursor(const TreeView* tree) {
    if (!tree)
        return nullptr;
    const basCursorPos::CursorPosition pos = ClientCursor(tree);
    return tree->HitTest(pos.x, pos.y);
}

int GetNodeLevel(const TreeNode* node) { return node ? node->Level() : 0; }

TreeNode* GetNextNode(const TreeNode* node) {
    if (!node)
        return nullptr;
    if (TreeNode* child = node->Child())
        return child;
    if (TreeNode* next = node->Next())
        return next;
    return GetNextAncestorSibling(node);
}

TreeNode* GetNextAncestorSibling(const TreeNode* node) {
    for (const TreeNode* up = node ? node->Parent() : nullptr; up; up = up->Parent())
        if (TreeNode* next = up->Next())
            return next;
    return nullptr;
}

TreeNode* GetPreviousNode(const TreeNode* node) {
    if (!node)
        return nullptr;
    if (TreeNode* previous = node->Previous())
        return GetLastDescendant(previous);
    return node->Parent();
}

TreeNode* GetLastDescendant(const TreeNode* node) {
    if (!node)
        return nullptr;
    const TreeNode* last = node;
    while (last->Children() > 0)
        last = last->ChildAt(last->Children() - 1);
    return const_cast<TreeNode*>(last);
}

bool SwapListItems(ListView* list, ListItem* item1, ListItem* item2) {
    if (!list || !item1 || !item2 || item1->View() != list || item2->View() != list)
        return false;
    if (item1 == item2)
        return true;
    for (int c = 1; c <= list->ColumnCount(); ++c) {
        const int sub = list->Column(c)->SubItemIndex();
        if (sub == 0) {
            const QString text = item1->Text();
            item1->SetText(item2->Text());
            item2->SetText(text);
        } else {
            const QString text = item1->SubItem(sub);
            item1->SetSubItem(sub, item2->SubItem(sub));
            item2->SetSubItem(sub, text);
        }
    }
    const QString icon = item1->Icon();
    item1->SetIcon(item2->Icon());
    item2->SetIcon(icon);
    const QString smallIcon = item1->SmallIcon();
    item1->SetSmallIcon(item2->SmallIcon());
    item2->SetSmallIcon(smallIcon);
    const bool checked = item1->Checked();
    item1->SetChecked(item2->Checked());
    item2->SetChecked(checked);
    const bool bold = item1->Bold();
    item1->SetBold(item2->Bold());
    item2->SetBold(bold);
    const QColor color = item1->ForeColor();
    item1->SetForeColor(item2->ForeColor());
    item2->SetForeColor(color);
    const bool ghosted = item1->Ghosted();
    item1->SetGhosted(item2->Ghosted());
    item2->SetGhosted(ghosted);
    const QString tip = item1->ToolTipText();
    item1->SetToolTipText(item2->ToolTipText());
    item2->SetToolTipText(tip);
    const QString tag = item1->Tag();
    item1->SetTag(item2->Tag());
    item2->SetTag(tag);
    const QString key1 = item1->Key();
    const QString key2 = item2->Key();
    item1->SetKey(QString());
    item2->SetKey(key1);
    item1->SetKey(key2);
    return true;
}

}  // namespace basMSComctlLib
