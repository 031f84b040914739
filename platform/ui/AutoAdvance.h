#pragma once
// A full box moves the caret on to the next field by itself. A user who presses Tab out of habit right
// after that would skip a field: the first key pressed in the field reached this way, when it is a plain
// Tab, is taken as already done. So is a separator of the value typed as it is shown ("+" after the
// number of a station, ":" after the hours): it marks the move the box made. Any other key, a click
// elsewhere or a focus change ends the wait.
//
// A decimal point typed after a box of whole numbers ("15.5" into whole seconds) belongs to that box,
// never to the next field: the box takes it back, and refuses it and the digits that follow.
#include <QString>

class QLineEdit;
class QWidget;

namespace AutoAdvance {

// Moves the focus to next as a Tab would and lets the next plain Tab there, or the next key typed
// there that is one of the separators, be the move just done.
void MoveTo(QWidget* next, const QString& separators = QString());

// A separator typed in box moves on to next as a full box does (the "+" of a station typed before its
// number fills the box).
void MoveOnAt(QLineEdit* box, QWidget* next, const QString& separators);

// Box holds a whole number where decimals may be typed (whole seconds, a station's metres): a decimal
// point typed in it, or typed first in the field it moved on to by itself, puts the focus back at its
// end and is refused there with a beep, and so are the digits typed right after it.
void KeepDecimalsIn(QLineEdit* box);

}  // namespace AutoAdvance
