#pragma once
// A tab strip whose tabs are numbered from 1 and keyed by text ("k" + n). Unlike lists and trees,
// selecting a tab by code raises Click, as a user's click does.
#include <QTabBar>

class TabStrip : public QTabBar {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Inserts a tab at index (from 1; 0 or past the end appends); a duplicate key fails (returns 0).
    int Add(int index, const QString& key, const QString& caption);
    void Remove(int index);
    void Clear();
    int TabCount() const { return count(); }
    QString Key(int index) const;
    QString Caption(int index) const { return tabText(index - 1); }
    int IndexOfKey(const QString& key) const;  // 0 when none
    int SelectedIndex() const { return currentIndex() + 1; }
    // Selects a tab and raises Click, also when it was selected already.
    void SetSelectedIndex(int index);

signals:
    void Click();

private:
    bool m_silent = false;
};
