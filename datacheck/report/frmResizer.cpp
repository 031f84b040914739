#include "datacheck/report/frmResizer.h"

#include <QEvent>

namespace DvDCD2 {

frmResizer::frmResizer(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setAttribute(Qt::WA_DontShowOnScreen);
    Timer1.setInterval(1000);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &frmResizer::Timer1_Timer);
}

frmResizer::~frmResizer() {
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void frmResizer::Attach(QWidget* window) {
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

bool frmResizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        Timer1.stop();
        Timer1.start();
    }
    return false;
}

void frmResizer::Timer1_Timer() {
    Timer1.stop();
    emit SizeChanged();
}

}  // namespace DvDCD2
