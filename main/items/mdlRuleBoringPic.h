#pragma once
// The core photographs of the borings: one row of tBORING_PIC each, with at most one file in the
// task's BORING/PIC folder. The photographs of all borings are numbered 1, 2, ... without gaps; a
// boring's list holds the rows whose boringNo is the boring's number.
#include <QString>
#include <QVector>

class FlexGrid;
class ListItem;
class ListView;
class TreeView;

namespace DvD20 {
namespace ItemFiles {
class Staging;
}

namespace mdlRuleBoringPic {

// The number of photographs of a boring; 0 when the table cannot be read.
qint32 GetItemCount(qint32 boringId);
void FillDocumentList(qint32 boringId, ListView* list);
// Rewrites the row of one photograph (nothing for a missing row or item).
void RefreshListRow(qint32 id, ListView* list);
// The same, as the main window's file adding calls it.
void RefreshListRowOf(qint32 id, ListView* list);
void FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel);
// Adds a photograph of the boring (boringKey: its number as text); the new id, 0 on failure. tree and
// text are not used.
qint32 AddNewItem(TreeView* tree, ListView* list, const QString& text, const QString& boringName,
                  const QString& boringKey);
bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid);
bool DeleteItems(qint32 id, ListView* list);
// order[old id] = new id (index 0 unused; 0 or the index itself = unchanged).
void ApplyItemOrder(QVector<qint32>& order, ListView* list);

// Private members, open for the other geology files and the tests.
void SetListColumns(ListView* list);
void FillListRow(ListItem* item, ListView* list, qint32 id, int numberWidth);
void PadNumberColumns(ListView* list);
void LoadComboLists();
bool DeleteItemFile(qint32 id, FlexGrid* grid);
// 2 "コア写真整理結果", anything else "コア写真".
QString GetPicTypeText(qint32 type);
// The candidate list text of word list 35 or 36.
QString ComboList(qint32 wordList);

// The file step of a registration, shared with the other geology files: copies source into folder
// under a private name, sets the current file aside in staging, puts the copy under the source's name
// (a taken name gets the first free numbered one) with the source's modification time. The stored
// path, or "" after a failure, which leaves no copy and puts nothing back (the caller restores the
// staging after its rollback).
QString PlaceRegisteredFile(const QString& source, const QString& folder, const QString& current,
                            ItemFiles::Staging& staging);

}  // namespace mdlRuleBoringPic
}  // namespace DvD20
