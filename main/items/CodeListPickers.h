#pragma once
// The three code pickers that list codes in a list view: frmSelectBrgData (one-level code lists of
// Boring.dat), frmSelectBrgGCode (rock condition classes with the task's judgement tables) and
// frmSelectBrgT1Code (rock classes of one boring's own judgement table).
#include "main/items/CodePicker.h"

#include <QStringList>

class ListView;

namespace DvD20 {

class CodeListPicker : public CodePicker {
    Q_OBJECT

public:
    explicit CodeListPicker(QWidget* parent = nullptr);
    // Stores the code and selects its item (the first item when none has it), brought into view.
    void SetSelectCode(const QString& code) override;

    ListView* lvwList = nullptr;

protected:
    bool TakeSelection() override;
    // Empties the list and its columns; 選択 follows what the list offers.
    void ClearList();
    // Columns by caption with their shares of the list's inner width.
    void SetColumns(const QStringList& captions, const QList<double>& shares);
    void AddRow(const QStringList& texts);
    // 選択 is enabled while the list offers something (the list of a boring's own table keeps it
    // enabled and warns instead).
    void UpdateChooseButton();
    // The columns' widths as their shares of the list's inner width.
    void FitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool m_warnWhenEmpty = false;
    QList<double> m_shares;
};

class frmSelectBrgData : public CodeListPicker {
    Q_OBJECT

public:
    explicit frmSelectBrgData(QWidget* parent = nullptr);
    // Fills the list from the code list of kind; false for a kind without list or an unreadable master.
    bool OpenDatabase(const QString& path, int kind);
    // The table and caption of a one-level kind; false for another kind.
    static bool KindTable(int kind, QString& table, QString& caption);
};

class frmSelectBrgGCode : public CodeListPicker {
    Q_OBJECT

public:
    explicit frmSelectBrgGCode(QWidget* parent = nullptr);
    // Fills the list with the master's rows of kind (22 to 26), then the task's judgement rows.
    bool OpenDatabase(const QString& path, int kind);
    static bool KindTables(int kind, QString& master, QString& judgement, QString& caption);
};

class frmSelectBrgT1Code : public CodeListPicker {
    Q_OBJECT

public:
    explicit frmSelectBrgT1Code(QWidget* parent = nullptr);
    // Fills the list with the rock classes of the boring from the task database.
    bool OpenDatabase(qint32 boringId);
};

}  // namespace DvD20
