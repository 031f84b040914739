#pragma once
// What the check settings dialogs share: a fixed dialog with a tab control of check boxes, the
// OK / Cancel / help buttons, the store the dialog reads and writes, its owner, and a view of its
// controls by name (the test driver and the tests go through it). Opening a dialog over another goes
// through OpenModal, which tests and the driver can answer without a window.
#include "datacheck/engine/CheckSettingStore.h"

#include <QCheckBox>
#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QAbstractItemView;
class QPushButton;
class TabPages;

namespace DvDCD2 {

// A check box that shows a stored 0, 1 or 2 (2 grayed); a click on a grayed box clears it.
class SettingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit SettingCheckBox(const QString& caption, QWidget* parent = nullptr);
    // 0, 1 or 2 as the box shows it.
    qint32 Value() const;
    // Takes 0, 1 or 2; false (box left as it was) for any other number.
    bool SetValue(qint32 value);
    // A stored number: 0, 1 and 2 as SetValue, any other number unticks the box.
    void ShowStored(qint32 value);
    // Puts the box on the page for one setting of a list (the setting's number in its "tag" property).
    void ShowSetting(int setting, const QString& caption, qint32 stored);
    // Takes a box the list does not use off the page.
    void HideUnused();

protected:
    void nextCheckState() override;
};

class CheckSettingDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckSettingDialog(const QString& formName, QWidget* parent = nullptr);
    ~CheckSettingDialog() override;

    QString FormName() const { return m_formName; }
    const CheckSettingStore& Store() const { return m_store; }
    // Binds the dialog to another store; set before the dialog loads its values.
    void SetStore(const CheckSettingStore& store) { m_store = store; }
    QObject* Owner() const { return m_owner; }
    void SetOwner(QObject* owner) { m_owner = owner; }
    // 0 from the load, 1 once OK or Cancel closed the dialog.
    qint32 GetAction() const { return m_action; }

    // The tab control (null for a dialog without one).
    TabPages* Tabs() const { return tabMain; }
    // Check boxes and text boxes in page order, with their page (0: outside the pages).
    struct ShownControl {
        QWidget* Widget;
        int Page;
    };
    const QList<ShownControl>& Controls() const { return m_controls; }
    // The lists a user picks entries from (group lists, the chooser's list).
    QList<QAbstractItemView*> Lists() const { return m_lists; }
    QList<QLabel*> NamedLabels() const { return m_labels; }
    QWidget* Control(const QString& name) const;
    int PageOf(const QWidget* control) const;
    // The button that resets (リセット or 初期値), if any.
    virtual QPushButton* ResetButton() const { return nullptr; }
    // A click by the user on a button or box (the hub's select-all has a mouse-down rule).
    virtual void ClickControl(QAbstractButton* control);
    // Focus entering and leaving a text box.
    virtual void EnterTextBox(QLineEdit*) {}
    virtual void LeaveTextBox(QLineEdit*) {}
    // The window's close box.
    virtual void CloseBox();

    // Shows a dialog modally over a window. With an opener set, the opener takes the dialog instead
    // (it learns the form's name and what was passed to it); without one on a headless platform the
    // dialog is closed through its close box at once.
    using Opener = std::function<void(QDialog* dialog, const QString& form, const QString& code)>;
    static void SetOpener(Opener opener);
    static void OpenModal(QDialog* dialog, QWidget* over, const QString& form, const QString& code);

protected:
    // A page of the tab control, created on first use; its boxes stand one under the other.
    int AddPage(const QString& caption);
    QWidget* PageWidget(int page) const;
    SettingCheckBox* AddBox(int page, const QString& name, const QString& caption);
    void RegisterControl(QWidget* control, int page);
    // Puts a control before another in page order (after a rearrangement of the page).
    void MoveControlBefore(QWidget* control, QWidget* before);
    void RegisterList(QAbstractItemView* list) { m_lists << list; }
    void RegisterLabel(QLabel* label) { m_labels << label; }
    // Places the buttons below the tab control; resetButton (may be null) stands at the right.
    void FinishLayout(QWidget* top, QPushButton* resetButton);
    void SetAction(qint32 action) { m_action = action; }
    // OK stores the values through save and accepts, Cancel rejects; both mark the dialog as used.
    void ConnectOkCancel(const std::function<void()>& save);
    // Fixes the dialog at the size its laid-out controls ask for, at least its designed size.
    void FixSize();
    static QSize DesignSizeTwips(const QString& formName);
    void closeEvent(QCloseEvent* event) override;

    TabPages* tabMain = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    QString m_formName;
    CheckSettingStore m_store;
    QPointer<QObject> m_owner;
    qint32 m_action = 0;
    QList<ShownControl> m_controls;
    QList<QAbstractItemView*> m_lists;
    QList<QLabel*> m_labels;
};

// The item caption of the list-driven pages: the item text and its suffix by the item's default.
QString RequiredSuffix(bool requiredByDefault);

// The question asked before a dialog puts its settings back to their defaults.
QString ResetQuestion();

}  // namespace DvDCD2
