#include "platform/ui/PopupEditor.h"

#include "platform/ui/TextFit.h"

#include "platform/base/JpChars.h"
#include "platform/base/MsgBox.h"
#include "platform/base/TypedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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
    // Enter presses the default button (OK), as in a dialog: the editor is a window of its own.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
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
    // The calendar's own typed entry reads the locale's form, and "2026/04/01" made no date of it.
    m_calendar->setDateEditEnabled(false);
    m_typed = new QLineEdit(this);
    m_typed->setReadOnly(true);
    m_typed->setFocusPolicy(Qt::NoFocus);
    m_typed->hide();
    layout->addWidget(m_typed);
    m_calendar->installEventFilter(this);
    for (QWidget* inner : m_calendar->findChildren<QWidget*>())
        inner->installEventFilter(this);
    setFocusProxy(m_calendar);
}

bool MonthViewPopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == m_calendar) {
        m_typed->clear();  // what was typed goes with the pop-up
        m_typed->hide();
    }
    if (event->type() != QEvent::KeyPress)
        return PopupEditor::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const char32_t typed = text.size() == 1 ? JpChars::NarrowAscii(text.at(0).unicode()) : 0;
    const QChar ch(static_cast<char16_t>(typed < 0x10000 ? typed : 0));
    const bool typing = !m_typed->text().isEmpty();
    if ((typed >= U'0' && typed <= U'9') || (typing && TypedDate::IsSeparator(ch))) {
        m_typed->setText(m_typed->text() + ch);
        m_typed->show();
        return true;
    }
    if (typing && key->key() == Qt::Key_Backspace) {
        m_typed->setText(m_typed->text().chopped(1));
        m_typed->setVisible(!m_typed->text().isEmpty());
        return true;
    }
    if (typing && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        TakeTyped();
        return true;
    }
    return PopupEditor::eventFilter(watched, event);
}

void MonthViewPopup::TakeTyped() {
    const QString typed = m_typed->text();
    m_typed->clear();
    m_typed->hide();
    const QDate date = TypedDate::Read(typed);
    if (!date.isValid()) {
        MsgBox::Show(TypedDate::RefusedMessage(typed), MsgBox::vbExclamation, QString(), this);
        return;
    }
    m_calendar->setSelectedDate(date);
    emit DateClick(date);
    HidePopup();
}

QDate MonthViewPopup::Value() const { return m_calendar->selectedDate(); }

void MonthViewPopup::SetValue(const QDate& date) {
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
}
