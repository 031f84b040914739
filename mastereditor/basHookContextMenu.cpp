#include "mastereditor/basHookContextMenu.h"

#include <QContextMenuEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace DvMSTED2::basHookContextMenu {

namespace {

class ContextMenuHook : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ContextMenuWndProc(qobject_cast<QWidget*>(watched), event);
    }
};

struct HookState {
    QPointer<QWidget> box;
    ContextMenuHook filter;
};

HookState& State() {
    static HookState state;
    return state;
}

}  // namespace

bool HookContextMenu(QWidget* box) {
    UnhookContextMenu();
    if (!box)
        return false;
    State().box = box;
    box->installEventFilter(&State().filter);
    return true;
}

void UnhookContextMenu() {
    HookState& state = State();
    if (state.box)
        state.box->removeEventFilter(&state.filter);
    state.box = nullptr;
}

bool ContextMenuWndProc(QWidget* box, QEvent* event) {
    Q_UNUSED(box);
    return event && event->type() == QEvent::ContextMenu;
}

QWidget* HookedWindow() { return State().box; }

}  // namespace DvMSTED2::basHookContextMenu
