#include "platform/ui/SplitterBar.h"

#include <QMouseEvent>

#include "platform/ui/VbKeys.h"
#include "platform/base/basScreen.h"

SplitterBar::SplitterBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation) {
    setMouseTracking(true);
    setCursor(OwnCursor());
}

double SplitterBar::TwipsPerPixel() const {
    return m_orientation == Qt::Horizontal ? basScreen::TwipsPerPixelY() : basScreen::TwipsPerPixelX();
}

Qt::CursorShape SplitterBar::OwnCursor() const {
    return m_orientation == Qt::Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor;
}

void SplitterBar::emitMouse(int which, QMouseEvent* event) {
    const double tx = basScreen::TwipsPerPixelX(), ty = basScreen::TwipsPerPixelY();
    const QPointF p = event->position();
    const int button = which == 1 ? int(event->buttons()) : int(event->button());
    const int shift = VbKeys::ShiftOf(event->modifiers());
    if (which == 0)
        emit MouseDown(button, shift, p.x() * tx, p.y() * ty);
    else if (which == 1)
        emit MouseMove(button, shift, p.x() * tx, p.y() * ty);
    else
        emit MouseUp(button, shift, p.x() * tx, p.y() * ty);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) { emitMouse(0, event); }
void SplitterBar::mouseMoveEvent(QMouseEvent* event) { emitMouse(1, event); }
void SplitterBar::mouseReleaseEvent(QMouseEvent* event) { emitMouse(2, event); }
