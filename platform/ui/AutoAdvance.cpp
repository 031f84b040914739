#include "platform/ui/AutoAdvance.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace AutoAdvance {

namespace {

// Watches the one field reached by an advance; a plain Tab there is swallowed once.
class TabAfterAdvance : public QObject {
public:
    void Arm(QWidget* field) {
        Disarm();
        field_ = field;
        field_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plainTab = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier);
            Disarm();
            return plainTab;
        }
        case QEvent::FocusOut:
        case QEvent::Hide: Disarm(); break;
        default: break;
        }
        return false;
    }

private:
    void Disarm() {
        if (field_)
            field_->removeEventFilter(this);
        field_ = nullptr;
    }
    QPointer<QWidget> field_;
};

TabAfterAdvance& Guard() {
    static TabAfterAdvance guard;
    return guard;
}

}  // namespace

void MoveTo(QWidget* next) {
    if (!next)
        return;
    next->setFocus(Qt::TabFocusReason);
    Guard().Arm(next);
}

}  // namespace AutoAdvance
