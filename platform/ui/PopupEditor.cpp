#include "platform/ui/PopupEditor.h"

#include "platform/ui/TextFit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

#include "platform/base/basScreen.h"

namespace {

double Tpp(bool horizontal) {
    const float t = horizontal ? basScreen::TwipsPerPixelX() : basScreen::TwipsPerPixelY();
    return t > 0 ? double(t) : 15.0;
}

}  // namespace

PopupEditor::PopupEditor(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setFocusPolicy(Qt::StrongFocus);
    connect(qApp, &QApplication::focusChanged, this, &PopupEditor::onFocusChanged);
}

QPoint PopupEditor::PlaceUnderCell(const QRect& cell, const QSize& size, const QSize& screen) {
    int x = cell.left();
    int y = cell.top() + cell.height();
    if (x + size.width() > screen.width())
        x = screen.width() - size.width();
    if (y + size.height() > screen.height())
        y = cell.top() - size.height();
    return QPoint(x, y);
}

void PopupEditor::ShowUnderCell(const QRect& cellScreenTwips) {
    TextFit::FitRows(this);  // before the placement, which reads the size
    const double tx = Tpp(true), ty = Tpp(false);
    const QSize sizeTwips(int(std::lround(frameGeometry().width() * tx)),
                          int(std::lround(frameGeometry().height() * ty)));
    const QSize screen{int(basScreen::GetScreenWidth()), int(basScreen::GetScreenHeight())};
    ShowAt(PlaceUnderCell(cellScreenTwips, sizeTwips, screen));
}

void PopupEditor::ShowAt(const QPoint& topLeftTwips) {
    TextFit::FitRows(this);
    m_wasActive = false;
    move(int(std::lround(topLeftTwips.x() / Tpp(true))), int(std::lround(topLeftTwips.y() / Tpp(false))));
    show();
    raise();
    activateWindow();
    if (QWidget* first = nextInFocusChain(); first && isAncestorOf(first))
        first->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void PopupEditor::HidePopup() {
    if (m_hiding || !isVisible())
        return;
    m_hiding = true;
    m_wasActive = false;
    const bool active = isActiveWindow();
    hide();
    // The owner takes the keyboard back: without a window manager that does it, no window would be
    // active and the next pop-up could not take the focus.
    if (active && parentWidget() && parentWidget()->window()->isVisible())
        parentWidget()->window()->activateWindow();
    m_hiding = false;
    emit Hide();
}

void PopupEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        HidePopup();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopupEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && !holds(QApplication::activePopupWidget()) && !holds(QApplication::activeWindow()))
        HidePopup();  // deactivated after having been active
}

void PopupEditor::showEvent(QShowEvent* event) {
    TextFit::FitRows(this);  // shown by other means than under a cell as well
    QWidget::showEvent(event);
}

void PopupEditor::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();  // the system menu does not close an editor
        return;
    }
    HidePopup();
    QWidget::closeEvent(event);
}

// Inside the editor, counting its own drop-down lists (windows of their own whose parent is inside).
bool PopupEditor::holds(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void PopupEditor::onFocusChanged(QWidget* old, QWidget* now) {
    if (!isVisible() || !old || !holds(old))
        return;
    if (now && holds(now))
        return;
    if (!now)
        return;  // the application lost the focus: deactivation handles it
    HidePopup();
}

MonthViewPopup::MonthViewPopup(QWidget* owner) : PopupEditor(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setGridVisible(false);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        emit DateClick(date);
        HidePopup();
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
        emit DateClick(date);
        HidePopup();
    });
    setFocusProxy(m_calendar);
}

QDate MonthViewPopup::Value() const { return m_calendar->selectedDate(); }

void MonthViewPopup::SetValue(const QDate& date) {
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
}
