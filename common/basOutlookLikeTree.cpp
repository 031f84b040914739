/*
 * Forwards row height reads and writes to the TreeView, checking for a null tree first.
 */
#include "common/basOutlookLikeTree.h"

#include "platform/ui/TreeView.h"

namespace basOutlookLikeTree {

int SetItemHeight(TreeView* tree, int height) {
    if (!tree)
        return 0;
    // Read before the set, which replaces it.
    const int previous = tree->ItemHeight();
    tree->SetItemHeight(height);
    return previous;
}

int GetItemHeight(const TreeView* tree) { return tree ? tree->ItemHeight() : 0; }

}  // namespace basOutlookLikeTree
