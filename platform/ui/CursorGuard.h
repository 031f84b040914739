#pragma once
// The application-wide mouse pointer (the pointer shown over every window of the program) and a guard
// that sets it for its lifetime. Pointer numbers are the run-time's familiar ones.
#include <QCursor>

namespace ScreenPointer {

enum Pointer : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99
};

// The pointer set now (vbDefault when none is set).
int Current();
// Sets the pointer for the whole application; vbDefault lets each widget show its own cursor again.
// vbCustom shows the cursor given to SetCustomCursor (the arrow until one is given).
void Set(int pointer);
void SetCustomCursor(const QCursor& cursor);
// The Qt cursor a pointer number stands for.
QCursor CursorOf(int pointer);

}  // namespace ScreenPointer

// Sets a pointer on creation and puts back the pointer it found when it ends. Guards nest: each
// restores exactly what it found, so they end in the reverse order of their creation.
class CursorGuard {
public:
    explicit CursorGuard(int pointer);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
    int SavedPointer() const { return saved_; }

private:
    int saved_;
};
