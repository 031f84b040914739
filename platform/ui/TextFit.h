#pragma once
// Windows laid out at fixed positions (the designed twips) meet the font on screen: a text box too
// narrow for its longest value, or a label, check box or button too narrow for its text, would show
// its text cut. Fitting grows each such control to what its text needs, moves the controls to its
// right on the same row by the same amount and grows the window to hold them. Nothing shrinks, and a
// window with a layout manager is left to it.
class QWidget;

namespace TextFit {

// Fits the direct children of window; true when anything grew.
bool FitRows(QWidget* window);
// The width a control needs for its text (a text box: its maximum length in digits); 0 for other
// controls.
int NeededWidth(const QWidget* control);

}  // namespace TextFit
