#pragma once
// The soil-test result list's header (the first row of tBORING_ST): its detail grid (rule block
// 14300) with the candidate lists, and registering and clearing the result-list file of its row 5 in
// BORING/TEST.
#include <QString>

class FlexGrid;

namespace DvD20::mdlRuleBoringTestList {

// The header in the grid (all six rows, also before the header row exists), the cursor on the first
// value cell; rebuilds the candidate lists.
void FillDetailGrid(FlexGrid* grid);
// The drop-down list of the grid's current row before an edit.
void PrepareCellEdit(FlexGrid* grid);
// Saves grid row `row` of the header (rows 0 to 4; the first save creates the header row); text
// comes back as the cell shows it, cancel true when the save failed or was refused. Clearing row 5
// removes the result-list file (DeleteItemFile).
void SaveDetailCell(FlexGrid* grid, int row, QString& text, bool& cancel);

// The candidate lists in the grid's drop-down form: work names and orderers of the work records
// ("|" alone for none), companies (the records' names, then word list 41; "" when the records name
// none); LoadComboLists rebuilds them and the arrangers (word list 40).
QString GetWorkNameList();
QString GetCompanyNameList();
QString GetOrderNameList();
void LoadComboLists();

// Copies source into BORING/TEST as the result-list file (asking before a replacement); true when
// it was registered. Only row 5 carries the file; without a header row nothing is done.
bool RegisterItemFile(int row, const QString& source, FlexGrid* grid);
// Clears the result-list file after the question (a missing file is cleared without one).
bool DeleteItemFile(int row, FlexGrid* grid);

}  // namespace DvD20::mdlRuleBoringTestList
