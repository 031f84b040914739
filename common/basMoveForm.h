#pragma once
// Placing a window on the screen. Positions and sizes are in twips.
class QWidget;

namespace basMoveForm {

// Moves a top-level window in the normal state (not minimised, maximised or full screen) to
// x = floor((screen width - outer width) / xDivisor), y = floor((screen height - outer height) / yDivisor),
// each at most the free space and at least 0; a divisor of 0 counts as 2 across and 3 down. The dialogs
// pass 2 and 3: centred across, a third of the free height above. Anything else is left alone.
void CenterForm(QWidget* form, float xDivisor = 2, float yDivisor = 3);
// The same under the name some libraries use.
inline void MoveForm(QWidget* form, float xDivisor = 2, float yDivisor = 3) { CenterForm(form, xDivisor, yDivisor); }

// The place CenterForm computes, in twips, for a window of the given outer size on a screen of the given size.
struct Placement {
    long X = 0;
    long Y = 0;
};
Placement CenteredPlacement(float screenWidth, float screenHeight, float formWidth, float formHeight, float xDivisor,
                            float yDivisor);

// The screen size in twips (the values of basScreen).
float ScreenWidthTwips();
float ScreenHeightTwips();

}  // namespace basMoveForm
