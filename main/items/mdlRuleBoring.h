#pragma once
// The item controller of a task's borings: one tBORING row per boring, numbered 1 to n without gaps,
// the number being at once its key in every geology table of the boring, the number in its tree and
// list keys and the number in its exchange file name. Lists, shows, saves, adds, deletes, renumbers
// and registers the boring's three delivered files.
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class FlexGrid;
class ListItem;
class ListView;
class TreeView;

namespace dao {
class Recordset;
}

namespace DvD20 {
class Documents;

namespace mdlRuleBoring {

// One data block of a boring: the key word of its tree node (the node key is the word followed by the
// boring id), its caption and its task table.
struct DataForm {
    QString Word;
    QString Caption;
    qint32 Table;
};
// The 48 data blocks in tree order.
const std::vector<DataForm>& DataForms();
// The 52 key prefixes of a boring's tree nodes: "dirboring", "brginfo", "coreinfo", "corepic" and the
// 48 data-block words.
const QStringList& NodeKeyPrefixes();

// The number of borings (table 37); 0 when it cannot be counted.
qint32 GetItemCount();
// One document per boring in ascending boringid: key "dirboring" + id, text the boring's name, its id.
// Empty when there is no boring or the table cannot be read.
Documents GetTreeDocuments();
// Adds the 48 data-block nodes of boring id under the node "coreinfo" + id; nothing without a tree or
// without that node.
void AddBoringTreeNodes(qint32 id, TreeView* tree);

// ---- List ----
void SetListColumns(ListView* list);
// Fills a list row from a tBORING record; the tag is logPath when that file exists.
void FillListRow(ListItem* item, ListView* list, const dao::Recordset& boring, const QString& logPath);
void FillDocumentList(ListView* list);
void RefreshListRow(qint32 id, ListView* list);
void RefreshTreeText(qint32 id, TreeView* tree);
// The four cached edit lists of the grid (geodetic codes, log classes, word lists 22 and 23).
void LoadComboLists();

// ---- Detail grid ----
void FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& failed);

// ---- Coordinates and file names ----
// DDDMMSS.ffff split into degrees, minutes and seconds ("SS.ffff"); text becomes the display form.
void SplitCoordinate(QString& text, QString& degrees, QString& minutes, QString& seconds);
// degrees + " 度 " + minutes + " 分 " + seconds + " 秒"; "" when all three are empty.
QString JoinDegMinSec(const QString& degrees, const QString& minutes, const QString& seconds);
inline QString MakeCoordinateText(const QString& degrees, const QString& minutes, const QString& seconds) {
    return JoinDegMinSec(degrees, minutes, seconds);
}
// "BED" + the last four digits of the zero-padded id + ".XML"; always true.
bool MakeBoringFileName(QString& name, qint32 id);

// ---- Adding, registering, deleting, ordering ----
// The highest number a boring can have: its exchange file name has four digits.
constexpr qint32 kMaxBorings = 9999;
// Adds a boring (the default name "新しいボーリング" + n for an empty name); its number, 0 when nothing
// was added.
qint32 AddNewItem(TreeView* tree, ListView* list, const QString& name);
// Registers a file for grid row 8 (exchange data), 10 (log) or 12 (simplified log) of boring id.
bool RegisterItemFile(qint32 table, qint32 id, const QString& source, int gridRow, ListView* list, FlexGrid* grid);
// Removes the log (row 10) or simplified log (row 12) of boring id after asking.
bool DeleteItemFile(qint32 id, int gridRow, FlexGrid* grid);
// Deletes boring n with all its rows after asking; the borings behind it close the gap.
bool DeleteItems(qint32 id, TreeView* tree, ListView* list);
// Renumbers the borings by the map old number -> new number (0: not concerned).
void ApplyItemOrder(QVector<qint32>& order, ListView* list, TreeView* tree);
// Renames the 52 node keys of a boring from prefix + oldText to prefix + newText.
void RenameBoringNodeKeys(const QString& oldText, const QString& newText, TreeView* tree);

}  // namespace mdlRuleBoring
}  // namespace DvD20
