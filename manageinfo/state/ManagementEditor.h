#pragma once
// What the entry needs of an editor window, and the small registry that makes the windows by name.
// An editor's load fills it from the library's task database; the entry sets the construction
// editors' rule type before that load, hands the item to focus to SetFocusPos and shows it modally.
// A name nobody registered makes nothing: the entry then shows nothing.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace DvMNINF2 {

class ManagementEditor : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // The window's class name ("frmGyomuInfo2").
    virtual QString FormName() const = 0;
    // The construction editors' distance-marker rule (0: km of 3 digits, 1: of 4); the work editors
    // ignore it and report -1.
    virtual void SetRuleTypeKoji(qint16 ruleType) { (void)ruleType; }
    virtual qint16 RuleTypeKoji() const { return -1; }
    // The load: lists, grids, then the record from the task database. False when the record's load
    // failed (the window still opens with what was filled).
    virtual bool LoadForm() = 0;
    // Opens the page of the item and focuses its input; ids the editor does not know change nothing.
    virtual void SetFocusPos(qint32& cursorPos) = 0;
    // True after a confirmed save.
    virtual bool Edit() const = 0;
    // What the window holds, for whoever reports it: one line of fields per input (name, text), per
    // grid row (grid, row, cells) and per route and route element, in the window's own order.
    virtual QList<QStringList> RecordLines() { return {}; }
};

namespace EditorForms {

using Maker = std::function<ManagementEditor*(QWidget* owner)>;
void Register(const QString& formName, Maker maker);
bool IsRegistered(const QString& formName);
// A new window (owned by owner when given), or nullptr for a name not registered.
ManagementEditor* Create(const QString& formName, QWidget* owner);

}  // namespace EditorForms

}  // namespace DvMNINF2
