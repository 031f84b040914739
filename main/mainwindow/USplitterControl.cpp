#include "main/mainwindow/USplitterControl.h"

#include <QPainter>

#include "main/mainwindow/UHorzSplitter.h"
#include "main/mainwindow/UVertSplitter.h"
#include "platform/base/basScreen.h"

namespace DvD20 {

USplitterControl::USplitterControl(Qt::Orientation orientation, QWidget* parent) : SplitterBar(orientation, parent) {}

USplitterControl* USplitterControl::Create(const QString& classId, QWidget* parent) {
    if (classId == QLatin1String("DvD2.UHorzSplitter"))
        return new UHorzSplitter(parent);
    if (classId == QLatin1String("DvD2.UVertSplitter"))
        return new UVertSplitter(parent);
    return nullptr;
}

void USplitterControl::SetMouseIcon(const QPixmap& icon) {
    m_mouseIcon = icon;
    m_propertiesChanged = true;
    applyPointer();
}

void USplitterControl::SetMousePointer(int kind) {
    m_mousePointer = kind;
    m_propertiesChanged = true;
    applyPointer();
}

void USplitterControl::SetLineVisible(bool visible) {
    m_lineVisible = visible;
    m_propertiesChanged = true;
    update();
}

void USplitterControl::applyPointer() {
    switch (m_mousePointer) {
    case vbArrow: setCursor(Qt::ArrowCursor); break;
    case vbCrosshair: setCursor(Qt::CrossCursor); break;
    case vbIbeam: setCursor(Qt::IBeamCursor); break;
    case vbSizeNS: setCursor(Qt::SizeVerCursor); break;
    case vbSizeWE: setCursor(Qt::SizeHorCursor); break;
    case vbHourglass: setCursor(Qt::WaitCursor); break;
    case vbNoDrop: setCursor(Qt::ForbiddenCursor); break;
    case vbSizeAll: setCursor(Qt::SizeAllCursor); break;
    case vbCustom:
        if (m_mouseIcon.isNull())
            setCursor(OwnCursor());
        else
            setCursor(QCursor(m_mouseIcon));
        break;
    default: unsetCursor(); break;
    }
}

void USplitterControl::InitProperties() {
    m_mouseIcon = QPixmap();
    m_mousePointer = vbCustom;
    m_lineVisible = false;
    applyPointer();
    update();
}

void USplitterControl::ReadProperties(const QVariantMap& bag) {
    // A value that cannot be read keeps its default.
    const QVariant icon = bag.value(QStringLiteral("MouseIcon"));
    m_mouseIcon = icon.canConvert<QPixmap>() ? icon.value<QPixmap>() : QPixmap();
    bool ok = false;
    const int pointer = bag.value(QStringLiteral("MousePointer"), int(vbCustom)).toInt(&ok);
    m_mousePointer = ok ? pointer : int(vbCustom);
    const QVariant line = bag.value(QStringLiteral("LineVisible"), false);
    m_lineVisible = line.canConvert<bool>() ? line.toBool() : false;
    applyPointer();
    update();
}

void USplitterControl::WriteProperties(QVariantMap& bag) const {
    if (!m_mouseIcon.isNull())
        bag.insert(QStringLiteral("MouseIcon"), m_mouseIcon);
    if (m_mousePointer != vbCustom)
        bag.insert(QStringLiteral("MousePointer"), m_mousePointer);
    if (m_lineVisible)
        bag.insert(QStringLiteral("LineVisible"), m_lineVisible);
}

QColor USplitterControl::Line1Color() const { return palette().color(QPalette::Dark); }
QColor USplitterControl::Line2Color() const { return palette().color(QPalette::Light); }

void USplitterControl::SetLines(const QLineF& line1, const QLineF& line2) {
    m_line1 = line1;
    m_line2 = line2;
}

void USplitterControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double t = TwipsPerPixel();
    PlaceLines(width() * (t > 0 ? t : 0), height() * (t > 0 ? t : 0), t);
}

void USplitterControl::paintEvent(QPaintEvent*) {
    if (!m_lineVisible)
        return;
    const double t = TwipsPerPixel();
    if (t <= 0)
        return;
    QPainter painter(this);
    auto toPixels = [t](const QLineF& line) {
        return QLineF(line.x1() / t, line.y1() / t, line.x2() / t, line.y2() / t).toLine();
    };
    painter.setPen(Line1Color());
    painter.drawLine(toPixels(m_line1));
    painter.setPen(Line2Color());
    painter.drawLine(toPixels(m_line2));
}

}  // namespace DvD20
