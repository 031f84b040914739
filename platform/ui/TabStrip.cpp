#include "platform/ui/TabStrip.h"

#include <QSignalBlocker>

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        if (!m_silent)
            emit Click();
    });
}

int TabStrip::Add(int index, const QString& key, const QString& caption) {
    if (!key.isEmpty() && IndexOfKey(key) > 0)
        return 0;
    const int at = index <= 0 || index > count() ? count() : index - 1;
    m_silent = true;  // adding the first tab selects it without a click
    insertTab(at, caption);
    m_silent = false;
    setTabData(at, key);
    return at + 1;
}

void TabStrip::Remove(int index) {
    if (index < 1 || index > count())
        return;
    m_silent = true;
    removeTab(index - 1);
    m_silent = false;
}

void TabStrip::Clear() {
    m_silent = true;
    while (count() > 0)
        removeTab(0);
    m_silent = false;
}

QString TabStrip::Key(int index) const { return tabData(index - 1).toString(); }

int TabStrip::IndexOfKey(const QString& key) const {
    for (int i = 0; i < count(); ++i)
        if (tabData(i).toString() == key)
            return i + 1;
    return 0;
}

void TabStrip::SetSelectedIndex(int index) {
    if (index < 1 || index > count())
        return;
    if (index - 1 == currentIndex()) {
        emit Click();
        return;
    }
    setCurrentIndex(index - 1);  // raises Click through currentChanged
}
