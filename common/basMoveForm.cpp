#include "common/basMoveForm.h"

#include "platform/base/basScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace basMoveForm {

namespace {

long PlaceInFreeSpace(float freeSpace, float divisor) {
    // Whole twips below the quotient, never beyond the free space nor before the screen's origin.
    double place = std::floor(static_cast<double>(freeSpace) / divisor);
    if (place > freeSpace)
        place = freeSpace;
    if (place < 0)
        place = 0;
    return static_cast<long>(place);
}

}  // namespace

Placement CenteredPlacement(float screenWidth, float screenHeight, float formWidth, float formHeight, float xDivisor,
                            float yDivisor) {
    Placement placement;
    placement.X = PlaceInFreeSpace(screenWidth - formWidth, xDivisor == 0 ? 2.0f : xDivisor);
    placement.Y = PlaceInFreeSpace(screenHeight - formHeight, yDivisor == 0 ? 3.0f : yDivisor);
    return placement;
}

void CenterForm(QWidget* form, float xDivisor, float yDivisor) {
    if (!form || !form->isWindow())
        return;
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const float tx = basScreen::TwipsPerPixelX();
    const float ty = basScreen::TwipsPerPixelY();
    if (tx <= 0 || ty <= 0)
        return;
    const QRect frame = form->frameGeometry();
    const Placement placement = CenteredPlacement(ScreenWidthTwips(), ScreenHeightTwips(), frame.width() * tx,
                                                  frame.height() * ty, xDivisor, yDivisor);
    // Twips count from the primary screen's top-left corner.
    QPoint origin;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        origin = screen->geometry().topLeft();
    form->move(origin.x() + static_cast<int>(std::lround(placement.X / tx)),
               origin.y() + static_cast<int>(std::lround(placement.Y / ty)));
}

float ScreenWidthTwips() { return basScreen::GetScreenWidth(); }

float ScreenHeightTwips() { return basScreen::GetScreenHeight(); }

}  // namespace basMoveForm
