#include "Hourglass.h"

Hourglass::Hourglass() : guard_(ScreenPointer::vbHourglass) {}
