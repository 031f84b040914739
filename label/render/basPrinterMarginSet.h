#pragma once
// A printer's unprintable margins.
#include <QtGlobal>

namespace DvLBL2::basPrinterMarginSet {

// Hundredths of a millimetre.
struct PrinterMargin {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
};

void GetPrinterMinMargin(PrinterMargin& margin, quint32 hdc);

}  // namespace DvLBL2::basPrinterMarginSet
