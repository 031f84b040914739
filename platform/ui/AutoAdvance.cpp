#include "platform/ui/AutoAdvance.h"

#include "platform/base/JpChars.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace AutoAdvance {

namespace {

// The character a key types, full width narrowed; none for a key with Ctrl, Alt or Meta.
QChar TypedChar(const QKeyEvent* key) {
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return QChar();
    const QString text = key->text();
    if (text.size() != 1)
        return QChar();
    const char32_t narrow = JpChars::NarrowAscii(text.at(0).unicode());
    return narrow < 0x10000 ? QChar(static_cast<char16_t>(narrow)) : QChar();
}

// The box's property that holds its DecimalsKept.
constexpr char kDecimalsKept[] = "dvDecimalsKept";

// The decimal point typed into a box of whole numbers, or after it, and the digits right after it.
class DecimalsKept : public QObject {
public:
    explicit DecimalsKept(QLineEdit* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
        box->setProperty(kDecimalsKept, QVariant::fromValue<QObject*>(this));
    }
    // The one kept for a box, or null.
    static DecimalsKept* Of(const QObject* box) {
        return box ? static_cast<DecimalsKept*>(box->property(kDecimalsKept).value<QObject*>()) : nullptr;
    }

    // The point was typed where the box moved on to: the box takes it back, the caret at its end (also
    // after a selection its focus handler makes later).
    void TakeBack() {
        box_->setFocus(Qt::OtherFocusReason);
        const auto caretAtEnd = [box = QPointer<QLineEdit>(box_)] {
            if (box) {
                box->deselect();
                box->setCursorPosition(int(box->text().size()));
            }
        };
        caretAtEnd();
        QTimer::singleShot(0, box_, caretAtEnd);
        Refuse();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_)
            return false;
        if (event->type() == QEvent::FocusOut)
            refusing_ = false;
        if (event->type() != QEvent::KeyPress)
            return false;
        const QChar typed = TypedChar(static_cast<QKeyEvent*>(event));
        if (typed == QLatin1Char('.') || (refusing_ && typed.isDigit())) {
            Refuse();
            return true;
        }
        refusing_ = false;
        return false;
    }

private:
    void Refuse() {
        refusing_ = true;
        QApplication::beep();
    }
    QLineEdit* box_;
    bool refusing_ = false;
};

// A separator typed in a box moves on to its next field.
class SeparatorMovesOn : public QObject {
public:
    SeparatorMovesOn(QLineEdit* box, QWidget* next, const QString& separators)
        : QObject(box), box_(box), next_(next), separators_(separators) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress || !next_)
            return false;
        const QChar typed = TypedChar(static_cast<QKeyEvent*>(event));
        if (typed.isNull() || !separators_.contains(typed))
            return false;
        next_->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QLineEdit* box_;
    QPointer<QWidget> next_;
    QString separators_;
};

// Watches the one field reached by an advance; a plain Tab or a separator there is swallowed once.
class TabAfterAdvance : public QObject {
public:
    void Arm(QWidget* from, QWidget* field, const QString& separators) {
        Disarm();
        from_ = from;
        field_ = field;
        separators_ = separators;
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
            const QChar typed = TypedChar(key);
            const QPointer<QWidget> from = from_;
            const QString separators = separators_;
            Disarm();
            if (plainTab || (!typed.isNull() && separators.contains(typed)))
                return true;
            if (typed == QLatin1Char('.') && from) {
                if (DecimalsKept* kept = DecimalsKept::Of(from)) {
                    kept->TakeBack();
                    return true;
                }
            }
            return false;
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
        from_ = nullptr;
        separators_.clear();
    }
    QPointer<QWidget> from_;
    QPointer<QWidget> field_;
    QString separators_;
};

TabAfterAdvance& Guard() {
    static TabAfterAdvance guard;
    return guard;
}

}  // namespace

void MoveTo(QWidget* next, const QString& separators) {
    if (!next)
        return;
    QWidget* from = QApplication::focusWidget();
    next->setFocus(Qt::TabFocusReason);
    Guard().Arm(from, next, separators);
}

void MoveOnAt(QLineEdit* box, QWidget* next, const QString& separators) {
    if (box && next && !separators.isEmpty())
        new SeparatorMovesOn(box, next, separators);
}

void KeepDecimalsIn(QLineEdit* box) {
    if (box && !DecimalsKept::Of(box))
        new DecimalsKept(box);
}

}  // namespace AutoAdvance
