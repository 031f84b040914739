#pragma once
// Soil tests of a position: the list, the detail grid, adding, deleting and reordering, and bringing
// a test's two delivered files into the task and taking them out.
// Row 0 is the electronic data sheet (BORING/TEST, TSFileName), row 2 the data-sheet exchange data
// (BORING/TEST/ORG, ORGFileName) with the files it refers to, stored side by side in the folder
// named after the stored file's base name and listed in tBORING_GTST_ANYORGREF.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class FlexGrid;
class ListView;
class TreeView;

namespace DvD20::mdlRuleBoringTestAny {

// Tests of position p; 0 when they cannot be counted.
qint32 GetItemCount(qint32 p);
// The position's tests in the list ("docbrgtstany" & id rows).
void FillDocumentList(qint32 p, ListView* list);
void RefreshListRow(qint32 n, ListView* list);
// A new test of position p (the id counts over all positions); 0 on failure.
qint32 AddNewItem(qint32 p, TreeView* tree, ListView* list);
// Deletes test n with its photographs, comments and references after the question; the remaining
// tests are numbered 1, 2, ... again, their child rows following. Files go to the trash after the
// commit.
bool DeleteItems(qint32 n, TreeView* tree, ListView* list);
// newIds[j] (index = old id; 0 or j itself: unchanged) is the id test j takes.
void ApplyItemOrder(const QList<qint32>& newIds, ListView* list, void* spare = nullptr);

// The candidate lists of the grid, rebuilt by FillDocumentList: software names of the electronic
// data sheets (word list 37) and of the exchange data (38), testers (39) and the sample numbers of
// the boring logs, each entry preceded by "|" ("|" alone for none).
void LoadComboLists();
// The detail grid of test n (rule block 14100); a missing test empties the grid.
void FillDetailGrid(FlexGrid* grid, qint32 n);
// The drop-down list of the grid's current row before an edit.
void PrepareCellEdit(FlexGrid* grid);
// Saves grid row `row` of test n; text comes back as the cell shows it, cancel true when the save
// failed or was refused. Clearing row 0 or 2 removes that file (DeleteItemFile).
void SaveDetailCell(FlexGrid* grid, qint32 n, int row, QString& text, bool& cancel);

// True when the grid's current row is one of rows 4 to 7 (test code, JIS rule number, JGS standard
// number, test name) and the selection stays on that row.
bool IsCodePickerRow(const FlexGrid* grid);

// Inside an open transaction: numbers the tests 1, 2, ... in id order again, their child rows
// following; moves gets old id -> new id of every test that moved. False on a failed write.
bool CloseTestIdGaps(QMap<qint32, qint32>& moves);

// The files (and reference folders) of test n that no other row of the task names.
QStringList FilesOnlyTestNames(qint32 n);

// Copies source into the task as the file of row 0 or 2 of test n (asking before a replacement);
// true when it was registered. An exchange file's references must all lie inside its own folder.
bool RegisterItemFile(qint32 n, int row, const QString& source, ListView* list, FlexGrid* grid);
// Removes the file of row 0 or 2 of test n (row 2 with its references) after the question; true
// when the field was cleared.
bool DeleteItemFile(qint32 n, int row, FlexGrid* grid);

}  // namespace DvD20::mdlRuleBoringTestAny
