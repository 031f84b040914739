#pragma once
// The paper codes a layout can name (the platform's printer paper numbers 1 to 41, 42 a user size)
// and their sizes in twips.
#include "label/state/CPoint.h"

namespace DvLBL2::basGetPaperSize {

constexpr qint16 kUserPaper = 42;
constexpr qint16 kLastPaper = 41;

// cx and cy of size from the table: orientation 0 the short side across, any other the long side.
// A code without sizes (42, outside the table) gives 0 x 0.
void GetPaperSize(CSize& size, qint16 code, qint16 orientation);
// The caption of a code (string 3600 + code).
QString PaperName(qint16 code);

}  // namespace DvLBL2::basGetPaperSize
