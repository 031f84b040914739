#include "label/render/basPrinterMarginSet.h"

#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwGeometry.h"

namespace DvLBL2::basPrinterMarginSet {

void GetPrinterMinMargin(PrinterMargin& margin, quint32 hdc) {
    const double dpiX = Gdi::GetDeviceCaps(hdc, Gdi::LOGPIXELSX);
    const double dpiY = Gdi::GetDeviceCaps(hdc, Gdi::LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0) {
        margin = PrinterMargin();
        return;
    }
    const double mm = static_cast<double>(25.4f) * 100;
    const double offX = Gdi::GetDeviceCaps(hdc, Gdi::PHYSICALOFFSETX);
    const double offY = Gdi::GetDeviceCaps(hdc, Gdi::PHYSICALOFFSETY);
    margin.Left = RoundToUnit(offX / dpiX * mm);
    margin.Top = RoundToUnit(offY / dpiY * mm);
    margin.Right = RoundToUnit(
        (Gdi::GetDeviceCaps(hdc, Gdi::PHYSICALWIDTH) - Gdi::GetDeviceCaps(hdc, Gdi::HORZRES) - offX) / dpiX * mm);
    margin.Bottom = RoundToUnit(
        (Gdi::GetDeviceCaps(hdc, Gdi::PHYSICALHEIGHT) - Gdi::GetDeviceCaps(hdc, Gdi::VERTRES) - offY) / dpiY * mm);
}

}  // namespace DvLBL2::basPrinterMarginSet
