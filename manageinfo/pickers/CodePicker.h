#pragma once
// The family of code pickers: a modal dialog of cascading lists over a read-only code list. Choosing
// an item fills the next list with its children (one query per level); a list that gets a single item
// selects it, so a chain of single children fills itself down to the last level. The select button is
// enabled by a choice in the last list (a double-click there selects at once); cancel and the close
// box only hide the dialog. An editor creates a picker once, calls OpenDatabase before each showing,
// sets its presets, shows it and reads Selected and the results.
//
// The database is opened through the library's workspace on the first successful OpenDatabase and
// kept until the picker ends; later calls refill the first level from it and ignore the file name.
//
// A picker with a typed path (Window::typedLabel) also takes a code the lists lack: a line under the
// lists says so (and that the list is empty when it is), and what is typed there is taken, when its
// form is sound, in place of a choice. A typed code the lists hold is taken as its pick is: the lists
// are selected from it and the results read from them, names and all.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dao/Dao.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace DvMNINF2 {

class CodePicker : public QDialog {
    Q_OBJECT
public:
    ~CodePicker() override;

    bool OpenDatabase(const QString& fileName);
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    int LevelCount() const { return int(m_lists.size()); }
    QListWidget* List(int level) const { return m_lists.value(level - 1); }
    // Selects the row of a level as a click does (the next level is filled).
    void SelectRow(int level, int row);
    // The first row of a level whose item data equals value, or -1.
    int RowOfData(int level, qint64 value) const;
    // Selects, level by level from the first, the row whose item data is the number of each part;
    // false (the later levels untouched) at the first level that lacks its part.
    bool SelectParts(const QStringList& parts);
    // The selected item's text of a level; "" when none is selected.
    QString SelectedText(int level) const;
    // The select button's action (also Enter and a double-click in the last list).
    void Choose();
    void Cancel();

    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The typed path (null without one) and its line.
    QLineEdit* txtCode = nullptr;
    QLabel* lblTyped = nullptr;

protected:
    // How a level reads its rows.
    struct Level {
        QString table;
        QString codeField;
        QString nameField;
        QString orderBy;  // "" for the table's natural order
        // The filter fields, one per parent level from level 1, with the width their value is written
        // at (0: the parent's text before its first ":", trimmed).
        QList<QPair<QString, int>> filters;
    };
    struct Window {
        QString caption;
        QSize sizeTwips;
        QStringList labels;  // one per level, or none
        QString hint;
        QString selectCaption;
        QString typedLabel;  // "" for a picker without a typed path
    };
    CodePicker(const QList<Level>& levels, const Window& window, QWidget* parent);

    // The text of one item from its code and name (a Null name is an invalid QVariant).
    virtual QString ItemText(int level, const QString& code, const QVariant& name) const;
    // The message when the choice is incomplete, or "" when it is complete.
    virtual QString IncompleteMessage() const;
    // Sets the results from the selected items; false keeps the dialog open.
    virtual bool TakeResults() = 0;
    virtual void ClearResults() = 0;
    // The message when a typed text is no code of the list's form, or "" when it is one.
    virtual QString TypedFormatMessage(const QString&) const { return QString(); }
    // Selects the lists from a typed code of a sound form; false when they do not hold it.
    virtual bool SelectListed(const QString&) { return false; }
    // Sets the results from a typed code of a sound form that the lists do not hold as a whole choice.
    virtual void TakeTyped(const QString&) {}
    // Whether a choice down to this level is complete when the next level has nothing to offer.
    virtual bool CompleteWithoutChildren(int) const { return false; }
    // On loading: results cleared, not selected, the select button disabled.
    void Load();
    dao::Database Database() const { return m_db; }
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool FillLevel(int level);
    void OnLevelClick(int level);
    void ShowTypedLine();
    void UpdateSelectButton();
    QList<Level> m_levels;
    QList<QListWidget*> m_lists;
    dao::Database m_db;
    bool m_selected = false;
    bool m_filling = false;
    QString m_typedLabel;
};

// The leading digits of a code as a number (0 without any).
qint64 CodeValue(const QString& code);

}  // namespace DvMNINF2
