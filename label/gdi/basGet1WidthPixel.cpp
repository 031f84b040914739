/*
 * Turns a context's horizontal resolution into the pixel width of a 0.125 mm line: about 2.95 at
 * 600 pixels per inch, which printers and plotters then multiply by the scale.
 */
#include "label/gdi/basGet1WidthPixel.h"

#include "label/gdi/GdiHandles.h"

namespace DvLBL2::basGet1WidthPixel {

double Get_1WidthPixel(quint32 hdc, float scale) {
    const int technology = Gdi::GetDeviceCaps(hdc, Gdi::TECHNOLOGY);
    const double unit = 0.125 * Gdi::GetDeviceCaps(hdc, Gdi::LOGPIXELSX) / static_cast<double>(25.4f);
    switch (technology) {
    case Gdi::DT_RASDISPLAY:
    case Gdi::DT_METAFILE: return unit;
    case Gdi::DT_RASPRINTER:
    case Gdi::DT_PLOTTER: return unit * scale;
    default: return 0;
    }
}

}  // namespace DvLBL2::basGet1WidthPixel
