#pragma once
// Twips (1440 to the inch) to screen pixels and back, for windows laid out in twips.
#include "platform/base/basScreen.h"
#include <cmath>

namespace DvD20::TwipsUnits {

// Twips per pixel; 15 (96 dots per inch) when the screen cannot tell.
inline double PerPixelX() {
    const double t = basScreen::TwipsPerPixelX();
    return t > 0 ? t : 15.0;
}
inline double PerPixelY() {
    const double t = basScreen::TwipsPerPixelY();
    return t > 0 ? t : 15.0;
}
// Pixels of a length in twips, rounded.
inline int ToPixelsX(double twips) { return static_cast<int>(std::lround(twips / PerPixelX())); }
inline int ToPixelsY(double twips) { return static_cast<int>(std::lround(twips / PerPixelY())); }
inline double FromPixelsX(int pixels) { return pixels * PerPixelX(); }
inline double FromPixelsY(int pixels) { return pixels * PerPixelY(); }

}  // namespace DvD20::TwipsUnits
