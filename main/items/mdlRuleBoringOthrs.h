#pragma once
// The other geology files: electronic data of the geology survey that fits no other geology item, one
// row of tBORING_OTHRS_ELECFILES each with at most one file in the task's BORING/OTHRS folder, numbered
// 1, 2, ... without gaps in one task-wide list.
#include <QString>
#include <QVector>

class FlexGrid;
class ListItem;
class ListView;
class TreeView;

namespace DvD20::mdlRuleBoringOthrs {

// The number of items; 0 when the table cannot be read.
qint32 GetItemCount();
void FillDocumentList(ListView* list);
// Rewrites the row of one item (nothing for a missing row or item).
void RefreshListRow(qint32 id, ListView* list);
// The same, as the main window's file adding calls it.
void RefreshListRowOf(qint32 id, ListView* list);
void FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel);
// The new id, 0 on failure; the tree is not used.
qint32 AddNewItem(TreeView* tree, ListView* list);
bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid);
// The tree is not used.
bool DeleteItems(qint32 id, TreeView* tree, ListView* list);
// order[old id] = new id (index 0 unused; 0 or the index itself = unchanged).
void ApplyItemOrder(QVector<qint32>& order, ListView* list);

// Private members, open for the tests.
void SetListColumns(ListView* list);
void FillListRow(ListItem* item, ListView* list, qint32 id);
void LoadComboLists();
bool DeleteItemFile(qint32 id, FlexGrid* grid);
// The candidate list text of word list 42 to 45.
QString ComboList(qint32 wordList);

}  // namespace DvD20::mdlRuleBoringOthrs
