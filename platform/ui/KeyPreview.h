#pragma once
// Key preview: the window sees KeyDown, KeyPress and KeyUp of its controls before they do, and may
// consume a key by setting its code to 0.
#include <QHash>
#include <QObject>

#include <functional>
#include <QPointer>

class QWidget;
class QKeyEvent;

class KeyPreview : public QObject {
    Q_OBJECT

public:
    explicit KeyPreview(QWidget* window);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

signals:
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    bool m_enabled = true;
    const QKeyEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
    bool m_lastResult = false;
};

// Leave handlers of controls that must also run when OK is pressed with Enter while the control still
// has the focus (a check box whose state is stored when it is left). Real leaves run the handler; a
// deactivation of the window or an opening pop-up menu does not.
class LeaveHandlers : public QObject {
    Q_OBJECT

public:
    explicit LeaveHandlers(QObject* parent = nullptr) : QObject(parent) {}
    void Add(QWidget* control, std::function<void()> handler);
    // Runs the handler of the window's active control, if it has one (the OK button calls this).
    void RunForActiveControl(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_handlers;
};
