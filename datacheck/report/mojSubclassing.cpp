#include "datacheck/report/mojSubclassing.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace DvDCD2::mojSubclassing {

namespace {

const char* const kCount = "vusbclscnt";
const char* const kOld = "vusbclsold";

QByteArray PtrName(int n) { return QByteArray("vusbclsptr") + QByteArray::number(n); }

// The hook put on a window: hands each of its events to the listener chain.
class Hook : public QObject {
public:
    explicit Hook(QWidget* window) : QObject(window), m_window(window) { setObjectName(QStringLiteral("vusbclshook")); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        return SubclassWndProc(m_window, event);
    }

private:
    QWidget* m_window;
};

Hook* HookOf(QWidget* hWnd) {
    return hWnd->findChild<Hook*>(QStringLiteral("vusbclshook"), Qt::FindDirectChildrenOnly);
}

clsSubclassing* ToListener(const QVariant& value) { return reinterpret_cast<clsSubclassing*>(value.value<quintptr>()); }

}  // namespace

int ListenerCount(const QWidget* hWnd) { return hWnd ? hWnd->property(kCount).toInt() : 0; }

clsSubclassing* Listener(const QWidget* hWnd, int n) { return hWnd ? ToListener(hWnd->property(PtrName(n))) : nullptr; }

void Subclass(QWidget* hWnd, clsSubclassing* listener) {
    if (!hWnd || !listener)
        return;
    const int n = ListenerCount(hWnd);
    if (n > 0) {
        for (int i = 1; i <= n; ++i) {
            if (Listener(hWnd, i) == listener)
                return;
        }
        hWnd->setProperty(PtrName(n + 1), QVariant::fromValue(reinterpret_cast<quintptr>(listener)));
        hWnd->setProperty(kCount, n + 1);
        return;
    }
    hWnd->setProperty(PtrName(1), QVariant::fromValue(reinterpret_cast<quintptr>(listener)));
    hWnd->setProperty(kCount, 1);
    auto* hook = new Hook(hWnd);
    hWnd->installEventFilter(hook);
    hWnd->setProperty(kOld, QVariant::fromValue(reinterpret_cast<quintptr>(hook)));
}

void Unsubclass(QWidget* hWnd, clsSubclassing* listener) {
    const int n = ListenerCount(hWnd);
    if (n <= 0)
        return;
    QList<clsSubclassing*> kept;
    for (int i = 1; i <= n; ++i) {
        clsSubclassing* l = Listener(hWnd, i);
        hWnd->setProperty(PtrName(i), QVariant());
        if (l && l != listener)
            kept.append(l);
    }
    if (!kept.isEmpty()) {
        for (int i = 0; i < kept.size(); ++i)
            hWnd->setProperty(PtrName(i + 1), QVariant::fromValue(reinterpret_cast<quintptr>(kept[i])));
        hWnd->setProperty(kCount, static_cast<int>(kept.size()));
        return;
    }
    if (Hook* hook = HookOf(hWnd)) {
        hWnd->removeEventFilter(hook);
        delete hook;
    }
    hWnd->setProperty(kOld, QVariant());
    hWnd->setProperty(kCount, QVariant());
}

bool SubclassWndProc(QWidget* hWnd, QEvent* msg, long* result) {
    bool callNext = true;
    long answer = 0;
    const int n = ListenerCount(hWnd);
    for (int i = 1; i <= n && callNext; ++i) {
        if (clsSubclassing* l = Listener(hWnd, i))
            l->WindowProc(hWnd, msg, callNext, answer);
    }
    if (result)
        *result = answer;
    return !callNext;
}

}  // namespace DvDCD2::mojSubclassing
