#pragma once
// The device width of the thinnest printed line: device pixels in 0.125 mm.
#include <QtGlobal>

namespace DvLBL2::basGet1WidthPixel {

// Screens and pictures: 0.125 x pixels per inch / 25.4; printers and plotters the same times the
// scale; other devices 0.
double Get_1WidthPixel(quint32 hdc, float scale);

}  // namespace DvLBL2::basGet1WidthPixel
