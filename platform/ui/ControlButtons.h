#pragma once
// Small controls of the windows: one-down toggle-button groups, pane buttons whose press/unpress pair
// runs a command once, text links with a hover hint, three-state check boxes, and control arrays with
// an index per control and a Tag text on every control.
#include <QButtonGroup>

#include <algorithm>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

// A group in which exactly one button is down; its value is the index of that button.
class ToggleButtonGroup : public QObject {
    Q_OBJECT

public:
    explicit ToggleButtonGroup(QObject* parent = nullptr);
    void Add(QAbstractButton* button, int index);
    int Value() const;         // -1 when none is down
    void SetValue(int index);  // raises no Click

signals:
    void Click(int index);

private:
    QButtonGroup m_group;
};

// A pane button: the user's press reports Click(index, true); the window releases it again with
// SetPressed(false), which reports Click(index, false), and runs the command on that one only.
class PaneButton : public QToolButton {
    Q_OBJECT

public:
    explicit PaneButton(int index, QWidget* parent = nullptr);
    int Index() const { return m_index; }
    bool Pressed() const { return isChecked(); }
    void SetPressed(bool pressed);

signals:
    void Click(int index, bool pressed);

private:
    int m_index;
};

// A text that acts as a link: underlined while hovered, showing its hint, clicked with the mouse.
class TextLinkPanel : public QLabel {
    Q_OBJECT

public:
    explicit TextLinkPanel(const QString& text = QString(), QWidget* parent = nullptr);
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    bool Hovered() const { return m_hovered; }

signals:
    void Click();
    void HoverChanged(bool hovered, const QString& hint);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovered(bool on);
    QString m_hint;
    bool m_hovered = false;
};

// A check box with the values 0 unchecked, 1 checked, 2 grayed. The user's clicks switch between 0
// and 1 (a grayed box becomes checked); only code sets 2.
class ThreeStateCheckBox : public QCheckBox {
    Q_OBJECT

public:
    enum Value {
        vbUnchecked = 0,
        vbChecked = 1,
        vbGrayed = 2
    };
    explicit ThreeStateCheckBox(const QString& text = QString(), QWidget* parent = nullptr);
    int Value() const;
    void SetValue(int value);

protected:
    void nextCheckState() override;
};

// The Tag text every control carries.
namespace ControlTag {
QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);
}  // namespace ControlTag

// Controls of one name told apart by an index, which their events pass on.
template <typename Control>
class ControlArray {
public:
    void Add(int index, Control* control) { m_items.insert(index, control); }
    Control* Item(int index) const { return m_items.value(index); }
    Control* operator[](int index) const { return Item(index); }
    // The index of a control of the array, -1 for any other.
    int IndexOf(const QObject* control) const {
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value() == control)
                return it.key();
        return -1;
    }
    QList<int> Indexes() const {
        QList<int> keys = m_items.keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    int Count() const { return m_items.size(); }

private:
    QHash<int, QPointer<Control>> m_items;
};
