#pragma once
// Growing a window until its inner (client) area has a designed size, in twips.
class QWidget;

namespace basOptimizeForm {

// Makes the inner area of a window at least width x height twips. Nothing happens for no window or when
// both sizes are negative; a size of 0 or less leaves that direction alone. The window never shrinks.
void FitClientSize(QWidget* form, float width, float height);
// Twips per screen pixel (the values of basScreen).
float TwipsPerPixelX();
float TwipsPerPixelY();

}  // namespace basOptimizeForm
