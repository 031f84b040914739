/*
 * Two event filters that run code before the receiving control gets the event. KeyPreview watches
 * the whole application and raises signals for keys sent to its window or to widgets inside it; a
 * code set to 0 by a handler stops the event. LeaveHandlers watches only the controls added to it
 * and shares one handler table between focus losses and direct calls.
 */
#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/DialogHelpers.h"
#include "platform/ui/VbKeys.h"

KeyPreview::KeyPreview(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (!m_enabled || !m_window ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
         event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_window && !m_window->isAncestorOf(widget)) || event->type() == QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // An ignored key travels up to the parents: the window sees it once.
    if (key == m_lastEvent && m_lastReceiver && widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver))
        return m_lastResult;
    // Only the address is compared later, never read through, because the event does not outlive
    // its delivery.
    m_lastEvent = key;
    m_lastReceiver = widget;
    m_lastResult = false;
    int keyCode = VbKeys::KeyCode(key);
    const int shift = VbKeys::Shift(key);
    if (event->type() == QEvent::KeyRelease) {
        if (keyCode != 0) {
            emit KeyUp(keyCode, shift);
            m_lastResult = keyCode == 0;
        }
        return m_lastResult;
    }
    if (keyCode != 0) {
        // The code is passed by reference and tested right after, so a handler must be connected
        // directly; zeroing it here also skips KeyPress.
        emit KeyDown(keyCode, shift);
        if (keyCode == 0)
            return m_lastResult = true;
    }
    const QString text = key->text();
    if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        int keyAscii = text.at(0).unicode();
        emit KeyPress(keyAscii);
        if (keyAscii == 0)
            return m_lastResult = true;
    }
    return false;
}

void LeaveHandlers::Add(QWidget* control, std::function<void()> handler) {
    if (!control)
        return;
    // Adding a control again replaces its handler.
    m_handlers.insert(control, std::move(handler));
    control->installEventFilter(this);
    // The table is keyed by address, so a dead control's entry must go before a new widget can
    // reuse that address.
    connect(control, &QObject::destroyed, this, [this](QObject* gone) { m_handlers.remove(gone); });
}

void LeaveHandlers::RunForActiveControl(const QWidget* window) {
    QWidget* active = DialogHelpers::ActiveControl(window);
    const auto it = m_handlers.constFind(active);
    if (it != m_handlers.cend() && it.value())
        it.value()();
}

bool LeaveHandlers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event))) {
        const auto it = m_handlers.constFind(watched);
        if (it != m_handlers.cend() && it.value())
            it.value()();
    }
    return QObject::eventFilter(watched, event);
}
