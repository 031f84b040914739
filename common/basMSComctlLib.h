#pragma once
// Helpers for the list views and tree views: finding by key, hit tests at the mouse cursor, walking a
// tree in display order, swapping two list rows, flat headers and the inner width of a list.
#include <QString>

class ListItem;
class ListView;
class TreeNode;
class TreeView;

namespace basMSComctlLib {

// Column titles stop acting as buttons; false for no list.
bool SetHeaderFlat(ListView* list);
// Usable inner width in twips: the width less the borders and, in report or list view, a vertical
// scroll bar; 0 for no list.
float GetListInnerWidth(const ListView* list);
// The first row / node whose key equals the text exactly (letter case counts); null when none.
ListItem* FindListItem(const ListView* list, const QString& key);
TreeNode* FindNode(const TreeView* tree, const QString& key);
// The row / node under the mouse cursor; null when none.
ListItem* ListItemAtCursor(const ListView* list);
TreeNode* NodeAtCursor(const TreeView* tree);
// 0 for none, 1 for a root node, the parent's level + 1 for any other.
int GetNodeLevel(const TreeNode* node);
// Display order (pre-order): the first child, else the next sibling, else GetNextAncestorSibling.
TreeNode* GetNextNode(const TreeNode* node);
// The next sibling of the nearest ancestor that has one; null for a root node or none.
TreeNode* GetNextAncestorSibling(const TreeNode* node);
// The last descendant of the previous sibling, else the parent; null for the first root node or none.
TreeNode* GetPreviousNode(const TreeNode* node);
// The node itself without children, else the last descendant of its last child.
TreeNode* GetLastDescendant(const TreeNode* node);
// Exchanges everything two rows of a list show and hold: the text of every column, pictures, check
// mark, bold, colour, dimmed look, tool tip, tag and last the keys (through the empty key, so no two rows
// ever share one). False when either row is missing or belongs to another list.
bool SwapListItems(ListView* list, ListItem* item1, ListItem* item2);

}  // namespace basMSComctlLib
