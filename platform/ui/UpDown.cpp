#include "platform/ui/UpDown.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRepeat(true);
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::StepDown);
    if (m_buddy) {
        m_buddy->installEventFilter(this);
        connect(m_buddy, &QLineEdit::textEdited, this, [this](const QString& text) {
            bool ok = false;
            const int v = text.trimmed().toInt(&ok);
            if (ok && v >= m_min && v <= m_max)
                accept(v, false);
        });
    }
}

void UpDown::SetMin(int v) {
    m_min = v;
    if (m_max < m_min)
        m_max = m_min;
    if (m_value < m_min)
        accept(m_min, true);
}

void UpDown::SetMax(int v) {
    m_max = v;
    if (m_min > m_max)
        m_min = m_max;
    if (m_value > m_max)
        accept(m_max, true);
}

void UpDown::SetValue(int v) { accept(qBound(m_min, v, m_max), true); }

void UpDown::accept(int v, bool writeText) {
    const bool changed = v != m_value;
    m_value = v;
    if (writeText && m_buddy && m_buddy->text() != QString::number(v))
        m_buddy->setText(QString::number(v));
    if (changed)
        emit Change();
}

void UpDown::StepUp() { accept(qMin(m_max, m_value + m_increment), true); }
void UpDown::StepDown() { accept(qMax(m_min, m_value - m_increment), true); }

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up) {
                StepUp();
                return true;
            }
            if (key == Qt::Key_Down) {
                StepDown();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            if (m_buddy->text().trimmed().isEmpty())
                m_buddy->setText(QString::number(m_value));
        }
    }
    return QWidget::eventFilter(watched, event);
}
