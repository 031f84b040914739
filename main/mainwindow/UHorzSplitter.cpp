#include "main/mainwindow/UHorzSplitter.h"

#include <cmath>

namespace DvD20 {

UHorzSplitter::UHorzSplitter(QWidget* parent) : USplitterControl(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("UHorzSplitter"));
    InitProperties();
}

void UHorzSplitter::LinesFor(double width, double height, double t, QLineF* line1, QLineF* line2) {
    // The middle snapped down to a whole pixel; no pixel size leaves the lines where they were.
    const long pixel = std::lround(t);
    if (pixel <= 0)
        return;
    const double m = double(std::lround(height / 2) / pixel) * t;
    *line1 = QLineF(0, m, width, m);
    *line2 = QLineF(0, m + t, width, m + t);
}

void UHorzSplitter::PlaceLines(double width, double height, double t) {
    QLineF line1 = Line1(), line2 = Line2();
    LinesFor(width, height, t, &line1, &line2);
    SetLines(line1, line2);
}

}  // namespace DvD20
