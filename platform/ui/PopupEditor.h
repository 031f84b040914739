#pragma once
// The frame every pop-up cell editor and the calendar pop-up share: created once and kept, frameless,
// modeless with an owner window, placed under a cell (moved left of the screen's right edge, or above
// the cell at the bottom edge) and focused. It hides, raising Hide, on OK or Cancel (the editor calls
// HidePopup), on Esc, when its window is deactivated and when the focus leaves it; Enter presses its
// default button. A close from the window system is cancelled; an unload by code goes through.
#include <QDate>
#include <QRect>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;

class PopupEditor : public QWidget {
    Q_OBJECT

public:
    explicit PopupEditor(QWidget* owner);

    // Where a pop-up of the given size (twips) goes for a cell rectangle on the screen (twips).
    static QPoint PlaceUnderCell(const QRect& cellTwips, const QSize& sizeTwips, const QSize& screenTwips);
    // Moves under the cell, shows, activates and focuses the editor.
    void ShowUnderCell(const QRect& cellScreenTwips);
    void ShowAt(const QPoint& topLeftTwips);
    void HidePopup();

signals:
    void Hide();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    bool holds(const QWidget* widget) const;
    bool m_hiding = false;
    bool m_wasActive = false;
};

// The calendar pop-up: a day click gives DateClick and closes; Enter confirms the shown day; Esc or
// the loss of focus closes without a value. A date may also be typed over the calendar as the date
// fields show it ("2026/4/1", "20260401"): it shows in a line under the month, and Enter gives it; a
// typed text that is no date is told and gives nothing.
class MonthViewPopup : public PopupEditor {
    Q_OBJECT

public:
    explicit MonthViewPopup(QWidget* owner);
    QCalendarWidget* MonthView() const { return m_calendar; }
    QLineEdit* TypedLine() const { return m_typed; }
    QDate Value() const;
    void SetValue(const QDate& date);

signals:
    void DateClick(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeTyped();
    QCalendarWidget* m_calendar;
    QLineEdit* m_typed;
};
