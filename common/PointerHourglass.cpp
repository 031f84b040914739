#include "PointerHourglass.h"

PointerHourglass::PointerHourglass() : guard_(ScreenPointer::vbHourglass) {}
