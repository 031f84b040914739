#pragma once
// Where a jump from a data-check finding (or from the search and missing-file lists) leads: the
// management-information editor at a cursor position, or a tree node with, where the node family
// lists items, the key of the list item to select. Plain functions, testable without a window.
#include <QString>

namespace DvD20::DataCheckJump {

struct JumpTarget {
    enum Kind {
        None,
        ManagementInfo,
        Node
    };
    Kind kind = None;
    // ManagementInfo: the cursor position handed to the editor.
    qint32 cursorPosition = 0;
    // Node: the tree node's key and the list item's key ("" for the node alone).
    QString nodeKey;
    QString listKey;
};

// The number of an item text: its numeric value, 0 when it is not a number.
qint32 ItemNumber(const QString& text);

JumpTarget Resolve(const QString& palam1, const QString& palam2);

}  // namespace DvD20::DataCheckJump
