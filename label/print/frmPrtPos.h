#pragma once
// The print-position editor ("印刷位置の設定"): one grid row per position (name, vertical and
// horizontal offset in centimetres, three decimals). It works on the grid alone; OK checks that the
// names are unique, replaces PrintPositions with the rows and writes the file. The first row, the
// standard position, can be neither renamed, deleted nor moved, and nothing goes above it.
#include <QDialog>

class FlexGrid;
class QLabel;
class QPushButton;

namespace DvLBL2 {

class frmPrtPos : public QDialog {
    Q_OBJECT
public:
    explicit frmPrtPos(QWidget* parent = nullptr);

    // Grid columns.
    static constexpr int kColName = 0;
    static constexpr int kColTop = 1;   // the y of the offset
    static constexpr int kColLeft = 2;  // the X of the offset

    QLabel* lblCaption;
    FlexGrid* vfaPos;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdAdd;
    QPushButton* cmdInsert;
    QPushButton* cmdDel;
    QPushButton* cmdUP;
    QPushButton* cmdDown;

    // Enables the buttons for the current row.
    void SetBtn();
    // The first of "印刷位置", "印刷位置1" ... "印刷位置101" no name cell holds.
    QString CreateNewName() const;
    // OK: false (the window stays) when two names are equal.
    bool SaveData();

private:
    int DataRows() const;
    void AddRow(bool insert);
    void DeleteRow();
    void MoveRow(int by);
    void OnKeyDown(int& keyCode, int shift);
    void OnBeforeEdit(int row, int col, bool& cancel);
    void OnAfterEdit(int row, int col);
    // The standard position's name cell refuses the change; true (and the warning) when (row, col) is it.
    bool RefuseStandardName(int row, int col);
};

}  // namespace DvLBL2
