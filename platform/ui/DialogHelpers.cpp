#include "platform/ui/DialogHelpers.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QPushButton>
#include <QShortcut>

#include <cmath>

#include "platform/base/basScreen.h"

namespace DialogHelpers {

namespace {

double Tpp(bool horizontal) {
    const float t = horizontal ? basScreen::TwipsPerPixelX() : basScreen::TwipsPerPixelY();
    return t > 0 ? double(t) : 15.0;
}

}  // namespace

int UnloadModeOf(const QCloseEvent* event) { return event && event->spontaneous() ? vbFormControlMenu : vbFormCode; }

void ApplyDialogStyle(QDialog* dialog, QAbstractButton* okButton, QAbstractButton* cancelButton) {
    if (!dialog)
        return;
    dialog->setWindowFlags((dialog->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) |
                           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    dialog->setSizeGripEnabled(false);
    if (auto* ok = qobject_cast<QPushButton*>(okButton)) {
        ok->setDefault(true);
        ok->setAutoDefault(true);
    }
    if (cancelButton) {
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
        esc->setContext(Qt::WindowShortcut);
        QObject::connect(esc, &QShortcut::activated, cancelButton, [cancelButton] {
            if (cancelButton->isEnabled() && cancelButton->isVisible())
                cancelButton->click();
        });
    }
    dialog->adjustSize();
    dialog->setFixedSize(dialog->size());
}

void ShowModeless(QWidget* window, QWidget* owner) {
    if (!window)
        return;
    if (owner && window->parentWidget() != owner->window())
        window->setParent(owner->window(), window->windowFlags() | Qt::Window);
    window->setWindowModality(Qt::NonModal);
    window->show();
    window->raise();
    window->activateWindow();
}

int ShowModal(QDialog* dialog, QWidget* owner) {
    if (!dialog)
        return QDialog::Rejected;
    if (owner && dialog->parentWidget() != owner->window())
        dialog->setParent(owner->window(), dialog->windowFlags() | Qt::Dialog);
    return dialog->exec();
}

void SetInnerSizeTwips(QWidget* window, double widthTwips, double heightTwips) {
    if (!window)
        return;
    const QSize size(int(std::lround(widthTwips / Tpp(true))), int(std::lround(heightTwips / Tpp(false))));
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);  // a fixed dialog keeps its fixed border at the new size
    else
        window->resize(size);
}

void PlaceTwips(QWidget* control, double left, double top, double width, double height) {
    if (!control)
        return;
    const double tx = Tpp(true);
    const double ty = Tpp(false);
    const int w = width > 0 ? int(std::lround(width / tx)) : control->sizeHint().width();
    const int h = height > 0 ? int(std::lround(height / ty)) : control->sizeHint().height();
    control->setGeometry(int(std::lround(left / tx)), int(std::lround(top / ty)), w, h);
}

void GrowToInnerSizeTwips(QWidget* window, double widthTwips, double heightTwips) {
    if (!window)
        return;
    const int w = int(std::lround(widthTwips / Tpp(true))), h = int(std::lround(heightTwips / Tpp(false)));
    window->resize(qMax(window->width(), w), qMax(window->height(), h));
}

QRect ClampPlacement(const QRect& p, const QSize& screen) {
    const int width = qMin(p.width(), screen.width());
    const int height = qMin(p.height(), screen.height());
    const int left = qBound(0, p.left(), qMax(0, screen.width() - width));
    const int top = qBound(0, p.top(), qMax(0, screen.height() - height));
    return QRect(left, top, width, height);
}

void RestorePlacementTwips(QWidget* window, const QRect& placement) {
    if (!window)
        return;
    const double tx = Tpp(true), ty = Tpp(false);
    QRect p = placement;
    if (p.width() <= 0 || p.height() <= 0)
        p.setSize(QSize(int(std::lround(window->frameGeometry().width() * tx)),
                        int(std::lround(window->frameGeometry().height() * ty))));
    const QSize screen{int(basScreen::GetScreenWidth()), int(basScreen::GetScreenHeight())};
    const QRect held = screen.isEmpty() ? p : ClampPlacement(p, screen);
    window->move(int(std::lround(held.left() / tx)), int(std::lround(held.top() / ty)));
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(int(std::lround(held.width() / tx)) - frame.width(),
                   int(std::lround(held.height() / ty)) - frame.height());
}

QRect PlacementTwips(const QWidget* window) {
    if (!window)
        return QRect();
    const QRect f = window->frameGeometry();
    const double tx = Tpp(true), ty = Tpp(false);
    return QRect(int(std::lround(f.x() * tx)), int(std::lround(f.y() * ty)), int(std::lround(f.width() * tx)),
                 int(std::lround(f.height() * ty)));
}

QWidget* ActiveControl(const QWidget* window) { return window ? window->window()->focusWidget() : nullptr; }

bool IsRealLeave(const QFocusEvent* event) {
    return event && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}  // namespace DialogHelpers
