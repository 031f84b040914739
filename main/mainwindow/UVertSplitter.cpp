#include "main/mainwindow/UVertSplitter.h"

#include <cmath>

namespace DvD20 {

UVertSplitter::UVertSplitter(QWidget* parent) : USplitterControl(Qt::Vertical, parent) {
    setObjectName(QStringLiteral("UVertSplitter"));
    InitProperties();
}

void UVertSplitter::LinesFor(double width, double height, double t, QLineF* line1, QLineF* line2) {
    // One pixel left of the middle snapped down to a whole pixel.
    const long pixel = std::lround(t);
    if (pixel <= 0)
        return;
    const double m = double(std::lround(width / 2) / pixel) * t - t;
    *line1 = QLineF(m, 0, m, height);
    *line2 = QLineF(m + t, 0, m + t, height);
}

void UVertSplitter::PlaceLines(double width, double height, double t) {
    QLineF line1 = Line1(), line2 = Line2();
    LinesFor(width, height, t, &line1, &line2);
    SetLines(line1, line2);
}

}  // namespace DvD20
