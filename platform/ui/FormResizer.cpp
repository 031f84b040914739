/*
 * Keeps controls at fixed distances from their container's edges and reports when a window has
 * stopped moving. Both classes work as event filters on the widget they are given, which is also
 * their parent and so deletes them. AddAnchored records margins against the container's size at
 * that moment, and each later resize runs Apply, which works from those records.
 */
#include "platform/ui/FormResizer.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

#include "platform/base/basScreen.h"

FormResizer::FormResizer(QWidget* container) : QObject(container), m_container(container) {
    container->installEventFilter(this);
}

void FormResizer::SetMinimumSizeTwips(double widthTwips, double heightTwips) {
    // A scale that is not positive falls back to 15 twips per pixel, so 3000 twips become 200
    // pixels.
    const float tx = basScreen::TwipsPerPixelX(), ty = basScreen::TwipsPerPixelY();
    m_container->setMinimumSize(int(std::lround(widthTwips / (tx > 0 ? tx : 15))),
                                int(std::lround(heightTwips / (ty > 0 ? ty : 15))));
}

void FormResizer::AddAnchored(QWidget* control, int anchors) {
    if (!control)
        return;
    const QRect g = control->geometry();
    const QSize c = m_container->size();
    // QRect::right() is left + width - 1, hence the extra 1: in a container 400 wide, a control at
    // 300 with width 80 has right() 379 and margin 20.
    m_entries.append({control, anchors,
                      QMargins(g.left(), g.top(), c.width() - g.right() - 1, c.height() - g.bottom() - 1), g.size()});
}

void FormResizer::Apply() {
    const QSize c = m_container->size();
    for (const Entry& e : std::as_const(m_entries)) {
        // The QPointer turns null once its control is deleted.
        if (!e.Control)
            continue;
        QRect g = e.Control->geometry();
        const bool left = e.Anchors & AnchorLeft, right = e.Anchors & AnchorRight;
        const bool top = e.Anchors & AnchorTop, bottom = e.Anchors & AnchorBottom;
        if (left && right) {
            // setLeft moves only the left edge and so alters the width; setWidth must come after
            // it.
            g.setLeft(e.Margins.left());
            g.setWidth(qMax(0, c.width() - e.Margins.left() - e.Margins.right()));
        } else if (right) {
            // With the container widened from 400 to 500, margin 20 and width 80 give left 400.
            g.moveLeft(c.width() - e.Margins.right() - e.Size.width());
        }
        if (top && bottom) {
            g.setTop(e.Margins.top());
            g.setHeight(qMax(0, c.height() - e.Margins.top() - e.Margins.bottom()));
        } else if (bottom) {
            g.moveTop(c.height() - e.Margins.bottom() - e.Size.height());
        }
        e.Control->setGeometry(g);
    }
}

bool FormResizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

PlacementWatcher::PlacementWatcher(QWidget* window, int delayMs) : QObject(window) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &PlacementWatcher::PlacementSettled);
    window->installEventFilter(this);
}

bool PlacementWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        m_timer.start();  // each move or resize starts the wait again
    return QObject::eventFilter(watched, event);
}
