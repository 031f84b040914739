/*
 * Turns a mode number into Qt's input-method attribute and Latin hint for a widget and its
 * descendants, and keeps the number in a dynamic property, from which Mode, Status and Inherit
 * read it back.
 */
#include "platform/ui/InputMethod.h"

#include <QVariant>
#include <QWidget>

namespace InputMethod {

namespace {

constexpr char kModeProperty[] = "dvImeMode";

void Apply(QWidget* widget, int mode) {
    const bool open = mode == imeOpen || (mode >= imeHiragana && mode <= imeAlpha);
    widget->setAttribute(Qt::WA_InputMethodEnabled, open);
    // The hint is cleared first, so that going from mode 8 to 4 does not leave Latin preferred;
    // the other hints survive.
    Qt::InputMethodHints hints = widget->inputMethodHints() & ~Qt::ImhPreferLatin;
    if (mode == imeAlphaFull || mode == imeAlpha)
        hints |= Qt::ImhPreferLatin;
    widget->setInputMethodHints(hints);
    widget->setProperty(kModeProperty, mode);
}

}  // namespace

bool SetMode(QWidget* widget, int mode) {
    if (!widget)
        return false;
    if (mode < imeOpen || mode > imeAlpha)
        return true;
    Apply(widget, mode);
    for (QWidget* child : widget->findChildren<QWidget*>())
        Apply(child, mode);
    return true;
}

int Mode(const QWidget* widget) { return widget ? widget->property(kModeProperty).toInt() : 0; }

int Status(const QWidget* widget) {
    const int mode = Mode(widget);
    // The attribute is asked too, since it can be switched off without SetMode while the property
    // still says open.
    if (mode == 0 || !widget->testAttribute(Qt::WA_InputMethodEnabled))
        return imeClose;
    return (mode == imeOpen || mode >= imeHiragana) ? imeOpen : imeClose;
}

void Inherit(QWidget* editor, const QWidget* owner) {
    const int mode = Mode(owner);
    if (editor && mode != 0)
        SetMode(editor, mode);
}

}  // namespace InputMethod
