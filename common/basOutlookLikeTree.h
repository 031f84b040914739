#pragma once
// The row height of a tree view, in pixels.
class TreeView;

namespace basOutlookLikeTree {

// Sets the row height and returns the previous one; 0 for no tree.
int SetItemHeight(TreeView* tree, int height);
// The current row height; 0 for no tree.
int GetItemHeight(const TreeView* tree);

}  // namespace basOutlookLikeTree
