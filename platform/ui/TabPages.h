#pragma once
// Tab pages addressed by position from 1, and wizard pages (the same without tab headers, moved by
// Back and Next). Every change of page, by the user or by code, first raises BeforeChange, which may
// refuse it, then Change. A page switched off cannot be selected.
#include <QTabWidget>

class QAbstractButton;

class TabPages : public QTabWidget {
    Q_OBJECT

public:
    explicit TabPages(QWidget* parent = nullptr);

    // Appends a page and returns its number (from 1).
    int AddPage(QWidget* page, const QString& caption);
    int PageCount() const { return count(); }
    QWidget* Page(int number) const { return widget(number - 1); }
    QString Caption(int number) const { return tabText(number - 1); }
    void SetCaption(int number, const QString& caption) { setTabText(number - 1, caption); }
    bool PageEnabled(int number) const { return isTabEnabled(number - 1); }
    void SetPageEnabled(int number, bool on) { setTabEnabled(number - 1, on); }
    // 0 when there is no page.
    int SelectedPage() const { return currentIndex() + 1; }
    // False when the page does not exist, is switched off or BeforeChange refused it.
    bool SetSelectedPage(int number);

signals:
    void BeforeChange(int oldPage, int newPage, bool& cancel);
    void Change(int oldPage, int newPage);

private:
    void onCurrentChanged(int index);
    int m_current = -1;
    bool m_reverting = false;
};

class WizardPages : public TabPages {
    Q_OBJECT

public:
    explicit WizardPages(QWidget* parent = nullptr);
    // One page back (never before page 1) / one page on (never past the last); false when no move.
    bool Back();
    bool Next();
    // Buttons that move the wizard; the windows set their visibility and captions themselves.
    void AttachButtons(QAbstractButton* back, QAbstractButton* next);
};
