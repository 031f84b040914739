#include "platform/ui/TextFit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace TextFit {

int NeededWidth(const QWidget* control) {
    if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        // A text box with a length limit holds that many digits; without one it scrolls as designed.
        if (box->maxLength() <= 0 || box->maxLength() >= 32767)
            return 0;
        const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
        const QMargins margins = box->textMargins();
        // Qt keeps two pixels between the frame and the text on each side, and one for the caret.
        return box->fontMetrics().horizontalAdvance(QString(box->maxLength(), QLatin1Char('0'))) + 2 * frame + 4 +
               margins.left() + margins.right() + 1;
    }
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        // The text itself with the style's padding, not the style's least button width.
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        return text.isEmpty() ? 0 : button->fontMetrics().horizontalAdvance(text) + 12;
    }
    if (qobject_cast<const QAbstractButton*>(control))
        return control->sizeHint().width();
    return 0;
}

bool FitRows(QWidget* window) {
    if (!window || window->layout())
        return false;
    QList<QWidget*> controls;
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->isHidden())
            controls << w;
    std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    bool grew = false;
    int right = 0;
    for (QWidget* control : controls)
        right = std::max(right, control->geometry().right() + 1);
    // The designed margin on the right stays as it was.
    const int margin = std::max(0, window->width() - right);
    for (QWidget* control : controls) {
        const int growth = NeededWidth(control) - control->width();
        if (growth > 0) {
            const QRect was = control->geometry();
            control->resize(control->width() + growth, control->height());
            for (QWidget* other : controls) {
                const QRect g = other->geometry();
                const bool sameRow = g.top() < was.bottom() && g.bottom() > was.top();
                if (other != control && sameRow && g.left() >= was.right() - 1)
                    other->move(g.left() + growth, g.top());
            }
            grew = true;
        }
    }
    // A line lower than its text grows downwards; the window grows to hold the lowest control.
    int bottom = 0;
    for (QWidget* control : controls) {
        const bool oneLine = qobject_cast<QAbstractButton*>(control) ||
                             (qobject_cast<QLabel*>(control) && !static_cast<QLabel*>(control)->wordWrap());
        if (oneLine && !qobject_cast<QPushButton*>(control) && control->height() < control->sizeHint().height()) {
            control->resize(control->width(), control->sizeHint().height());
            grew = true;
        }
        bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
    if (bottom + 2 > window->height()) {
        if (window->minimumHeight() == window->maximumHeight())
            window->setFixedHeight(bottom + 2);
        else
            window->resize(window->width(), bottom + 2);
        grew = true;
    }
    for (QWidget* control : controls)
        right = std::max(right, control->geometry().right() + 1);
    if (grew && right + margin > window->width()) {
        const int width = right + margin;
        if (window->minimumWidth() == window->maximumWidth())
            window->setFixedWidth(width);
        else
            window->resize(width, window->height());
    }
    return grew;
}

}  // namespace TextFit
