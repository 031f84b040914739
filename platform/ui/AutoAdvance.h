#pragma once
// A full box moves the caret on to the next field by itself. A user who presses Tab out of habit right
// after that would skip a field: the first key pressed in the field reached this way, when it is a plain
// Tab, is taken as already done. Any other key, a click elsewhere or a focus change ends the wait.
class QWidget;

namespace AutoAdvance {

// Moves the focus to next as a Tab would and lets the next plain Tab there be the one just done.
void MoveTo(QWidget* next);

}  // namespace AutoAdvance
