#pragma once
// The data rows of the soil-test result list (tBORING_ST_INFO, "docbrglstany" & id): the list,
// adding, deleting and reordering with their sub-table rows, the candidate lists of the grids, and the
// detail grid of a row in the layout of the task's geology edition.
#include <QList>
#include <QString>

class FlexGrid;
class ListView;
class TreeView;
class QWidget;

namespace DvD20 {
class frmSelectBrgListCode;
class frmSelectTestCode;
}  // namespace DvD20

namespace DvD20::mdlRuleBoringTestListAny {

qint32 GetItemCount();
void FillDocumentList(ListView* list);
void RefreshListRow(qint32 id, ListView* list);
// A new data row; 0 on failure.
qint32 AddNewItem(TreeView* tree, ListView* list);
// Deletes data row id with its sub-table rows after the question; ids close their gap.
bool DeleteItems(qint32 id, TreeView* tree, ListView* list);
// newIds[i] (index = current id; 0 or i: unchanged) is the id row i takes.
void ApplyItemOrder(const QList<qint32>& newIds, ListView* list, void* spare = nullptr);

// The candidate lists in the grid's drop-down form ("|" before each value; "|" alone for none),
// rebuilt by FillDocumentList.
void LoadComboLists();
QString FolderNameList();
QString LocationNameList();
QString SampleNumberList();

// seconds & "." & fraction when either is given, else "".
QString JoinSeconds(const QString& seconds, const QString& fraction);

// ---- The detail grid of a data row ----
// Each member reads the task's geology edition at every call: edition 1 (July 2002) shows one grid
// row per item; every later edition shows groups of rows, some repeated once per entry of a sub-table.
qint32 FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
// Saves the text typed into a grid row; the text comes back in its display form. cancel is set when
// nothing was saved.
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& text, bool& cancel);
bool IsCodePickerRow(FlexGrid* grid);
// Entries of the repeated groups (later editions only; the 2002 layout answers no and does nothing).
bool CanInsertGridRow(FlexGrid* grid);
bool CanDeleteGridRow(FlexGrid* grid);
// Adds an entry at the end of the current row's group of data row id; 0.
qint32 InsertGridRow(FlexGrid* grid, qint32 id);
// Removes the entry of the current row; 0. The caller has asked the user.
qint32 DeleteGridRow(FlexGrid* grid);
// Picks a code for the current row through the picker it takes and saves it (later editions); true
// when a code was picked and saved. The three-argument form uses the main window's kept pickers.
bool PickCode(qint32 id, QWidget* owner, FlexGrid* grid);
bool PickCode(qint32 id, QWidget* owner, FlexGrid* grid, frmSelectTestCode* testPicker,
              frmSelectBrgListCode* listPicker);

// The two layouts, as the members above choose them.
qint32 FillDetailGrid2002(FlexGrid* grid, qint32 id);
void PrepareCellEdit2002(FlexGrid* grid);
void SaveDetailCell2002(FlexGrid* grid, qint32 id, int row, QString& text, bool& cancel);
bool IsCodePickerRow2002(FlexGrid* grid);

qint32 FillDetailGrid2003(FlexGrid* grid, qint32 id);
void PrepareCellEdit2003(FlexGrid* grid);
void SaveDetailCell2003(FlexGrid* grid, qint32 id, int row, QString& text, bool& cancel);
bool IsCodePickerRow2003(FlexGrid* grid);
bool CanInsertGridRow2003(FlexGrid* grid);
bool CanDeleteGridRow2003(FlexGrid* grid);
qint32 InsertGridRow2003(FlexGrid* grid, qint32 id);
qint32 DeleteGridRow2003(FlexGrid* grid);
// The first grid row of each of the eight sections of the later layout, for the data row shown last.
QList<int> SectionStartRows();

}  // namespace DvD20::mdlRuleBoringTestListAny
