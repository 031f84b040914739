#pragma once
// Soil-test positions of the three kinds (1 this survey's borings, 2 other borings, 3 elsewhere): the
// tree documents and counts, the list, the detail grid with its candidate lists, adding, deleting
// with everything below a position, and reordering. Ids run 1, 2, ... over all kinds; vno counts
// within a kind.
#include "main/items/Document.h"

#include <QList>
#include <QString>

#include <optional>

class FlexGrid;
class ListView;
class TreeView;

namespace DvD20::mdlRuleBoringTest {

// "TestType = 1" to "TestType = 3" for kinds 1 to 3; "" (no condition) for any other.
QString GetTestTypeWhere(qint32 kind);
// The number of positions of the kind; 0 when it cannot be counted.
qint32 GetItemCount(qint32 kind);
// One document per position of the kind in testid order: key "dirbrgtest" + id, text the position's
// name, its id. The position's child node is keyed by TestAnyKey(id).
Documents GetTreeDocuments(qint32 kind);
// The document of position id as above; none when the position does not exist.
std::optional<Document> GetTreeDocument(qint32 id);
// The key of the "各種試験情報" node of a position: "dirbrgtstany" + id.
QString TestAnyKey(qint32 id);

// Tests of position id / specimen photographs of test anyid; 0 when they cannot be counted.
qint32 CountTests(qint32 id);
qint32 CountTestPhotos(qint32 anyid);

// The positions of the kind in the list ("docbrgtestinfo" & id rows); rebuilds the candidate lists.
void FillDocumentList(qint32 kind, ListView* list);
// Redraws the list row / the tree caption of position id from its record.
void RefreshListRow(qint32 id, ListView* list);
void RefreshTreeText(qint32 id, TreeView* tree);

// The candidate lists of rows 0 to 2: boring folder names ("BRG" and the four-digit boring number),
// boring names and boring exchange file names, each entry preceded by "|" ("|" alone for none).
void LoadComboLists();
QString FolderNameList();
QString BoringNameList();
QString BoringFileList();

// The detail grid of position id (rule block 14000); a missing position empties the grid.
void FillDetailGrid(FlexGrid* grid, qint32 id);
// The drop-down list of the grid's current row before an edit.
void PrepareCellEdit(FlexGrid* grid);
// Saves grid row `row` of position id; value comes back as the cell shows it, cancel true when the
// save failed. An empty longitude or latitude keeps the stored value (and shows it).
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel);

// A new position of the kind (1 to 3) with its two tree nodes and list row; 0 when none was added.
qint32 AddNewItem(qint32 kind, TreeView* tree, ListView* list);
// Deletes position id with its comments, tests and their photographs, comments and references after
// the question; ids of positions and tests close their gaps. Files go to the trash after the commit.
bool DeleteItems(qint32 id, TreeView* tree, ListView* list);
// map[k] (index = old id; 0 or k: unchanged) is the id position k takes.
void ApplyItemOrder(qint32 kind, const QList<qint32>& map, ListView* list, TreeView* tree);

}  // namespace DvD20::mdlRuleBoringTest
