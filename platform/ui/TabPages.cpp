#include "platform/ui/TabPages.h"

#include <QAbstractButton>
#include <QTabBar>

TabPages::TabPages(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, &TabPages::onCurrentChanged);
}

int TabPages::AddPage(QWidget* page, const QString& caption) {
    const bool first = count() == 0;
    if (first)
        m_reverting = true;  // the first page becomes current without an event
    addTab(page, caption);
    m_reverting = false;
    if (first)
        m_current = currentIndex();
    return count();
}

bool TabPages::SetSelectedPage(int number) {
    const int index = number - 1;
    if (index < 0 || index >= count() || !isTabEnabled(index))
        return false;
    if (index == currentIndex())
        return true;
    setCurrentIndex(index);
    return currentIndex() == index;
}

void TabPages::onCurrentChanged(int index) {
    if (m_reverting)
        return;
    const int oldIndex = m_current;
    bool cancel = false;
    emit BeforeChange(oldIndex + 1, index + 1, cancel);
    if (cancel && oldIndex >= 0 && oldIndex < count()) {
        m_reverting = true;
        setCurrentIndex(oldIndex);
        m_reverting = false;
        return;
    }
    m_current = index;
    emit Change(oldIndex + 1, index + 1);
}

WizardPages::WizardPages(QWidget* parent) : TabPages(parent) {
    tabBar()->hide();
    setDocumentMode(true);
}

bool WizardPages::Back() {
    const int page = SelectedPage();
    return page > 1 && SetSelectedPage(page - 1);
}

bool WizardPages::Next() {
    const int page = SelectedPage();
    return page >= 1 && page < PageCount() && SetSelectedPage(page + 1);
}

void WizardPages::AttachButtons(QAbstractButton* back, QAbstractButton* next) {
    if (back)
        connect(back, &QAbstractButton::clicked, this, [this] { Back(); });
    if (next)
        connect(next, &QAbstractButton::clicked, this, [this] { Next(); });
}
