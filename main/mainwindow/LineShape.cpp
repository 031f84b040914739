#include "main/mainwindow/LineShape.h"

#include "main/services/TwipsUnits.h"

#include <QPainter>
#include <algorithm>

namespace DvD20 {

LineShape::LineShape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void LineShape::SetLine(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    const int px1 = TwipsUnits::ToPixelsX(x1), py1 = TwipsUnits::ToPixelsY(y1);
    const int px2 = TwipsUnits::ToPixelsX(x2), py2 = TwipsUnits::ToPixelsY(y2);
    setGeometry(std::min(px1, px2), std::min(py1, py2), std::abs(px2 - px1) + 1, std::abs(py2 - py1) + 1);
    update();
}

void LineShape::SetBorderColor(const QColor& color) {
    color_ = color;
    update();
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    const int px1 = TwipsUnits::ToPixelsX(x1_), py1 = TwipsUnits::ToPixelsY(y1_);
    const int px2 = TwipsUnits::ToPixelsX(x2_), py2 = TwipsUnits::ToPixelsY(y2_);
    const int ox = std::min(px1, px2), oy = std::min(py1, py2);
    painter.drawLine(px1 - ox, py1 - oy, px2 - ox, py2 - oy);
}

}  // namespace DvD20
