#pragma once
// The data blocks of a boring log (the forms <B> to <Z>): their tree keys, task tables and captions,
// their column rules, and the geology data grid that shows one block of one boring: filling it,
// checking an edited cell, setting up added rows and columns, and writing the whole block back.
#include <QString>
#include <QStringList>

class FlexGrid;

namespace DvD20::mdlRuleBoringDATA_Other {

struct DataForm {
    const char* keyWord;  // the tree key without the boring id ("core_b")
    int table;            // the task table number, 41 to 88
    const char* caption;  // the tree caption ("土質・岩種区分 <B>")
    int ruleBase;         // the base of the form's column rules in the string table
};

// The 48 forms in tree order.
const DataForm* DataForms();
constexpr int kDataFormCount = 48;
// For a key "core_" + form + id: the boring id (the text after the form's key word, as a number) and the
// form's table number; the longer key words are tried first. A key of no form leaves both unchanged.
void GetDataTableFromKey(const QString& key, qint32& boringId, int& table);
// The main window's form of the lookup: false (both left unchanged) for a key of no form.
bool GetDataTableFromKey(const QString& key, qint32* boringId, qint32* table);

// The base of a table's column rules; 7200 (where no rule stands) for any other number.
qint32 GetColumnRuleBase(qint32 table);

// The code kind of a column's code table: kinds 0 to 40 and 81 have a picker (flag 1), kinds 46 to 54
// are word lists offered in the cell (flag 0). False, kind -1 and flag -1 for any other name.
bool GetColumnCodeKind(const QString& tableName, qint32& kind, int& pickerFlag);
// The main window's form: the kind (or -1), the flag through flag.
qint32 GetColumnCodeKind(const QString& tableName, int* flag);

// Fills the geology data grid with block table of the boring and remembers the table.
void FillDetailGrid(FlexGrid* dataGrid, qint32 boringId, qint32 table);
// Writes the whole block shown in the grid back as the boring's rows of table (one transaction);
// failed is set when there is no grid or the write was rolled back (the error was shown).
void SaveDetailCell(FlexGrid* dataGrid, qint32 boringId, qint32 table, bool& failed);

// The edit list of every column (rebuilt from the code tables of header row 2). Both names are used.
void LoadComboLists(FlexGrid* dataGrid);
void LoadColumnComboLists(FlexGrid* dataGrid);
// Before an edit: the grid's edit list becomes the current column's.
void PrepareCellEdit(FlexGrid* dataGrid);
// Converts an edited cell text by its column's rule and gives back the text to show; a new word of a
// word-list column joins its list. cancel is set only when no grid is given. The row is not read.
void ValidateDataCellEdit(FlexGrid* dataGrid, int row, int col, QString& text, bool& cancel);
void ValidateDataCellEdit(FlexGrid* dataGrid, int col, QString& text, bool& cancel);
// A number text in a number format ("##0.00", "000", "0.00E+00"); halves are rounded away from zero.
// An empty format or a text that is no number comes back unchanged.
QString FormatCellValue(const QString& text, const QString& format);

// Gives the columns first..last (item columns just added to a <T1S> or <V2> grid) the block's third rule.
void SetupDataColumns(FlexGrid* dataGrid, int firstCol, int lastCol);
// Gives the data rows first..last (just added or inserted) their columns' edit kinds; sets every
// column's alignment.
void ApplyDataColumnAlignment(FlexGrid* dataGrid, int firstRow, int lastRow);

// The block filled last and the edit lists of its columns.
qint32 CurrentDataTable();
QStringList ColumnEditLists();

}  // namespace DvD20::mdlRuleBoringDATA_Other
