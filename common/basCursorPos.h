#pragma once
// The mouse cursor's position in twips, on the screen or relative to a window.
class QWidget;

namespace basCursorPos {

struct CursorPosition {
    float x = 0;
    float y = 0;
};

struct CursorClipRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// The cursor on the screen, in twips; (0, 0) when it cannot be read.
CursorPosition GetCursorPosTwips();
// The cursor relative to the window's outer rectangle (frame and caption included), in twips; the screen
// position for no window.
CursorPosition GetCursorPosInWindow(const QWidget* window);
// The cursor relative to the window's client area, in twips; the screen position for no window.
CursorPosition GetCursorPosInClient(const QWidget* window);
// Moving and confining the cursor are left to the desktop: these report failure and change nothing.
bool MoveCursorTo(float x, float y);
CursorClipRect GetCursorClipRect();
bool ClipCursorToRect(float left, float top, float right, float bottom);
bool ReleaseCursorClip();
// Twips per screen pixel (the values of basScreen).
float TwipsPerPixelX();
float TwipsPerPixelY();

}  // namespace basCursorPos
