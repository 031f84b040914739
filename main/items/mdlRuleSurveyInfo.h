#pragma once
// Survey informations: one subclass of a survey class with its record and result folders and the
// accuracy data of the survey index. Rows of tSURVEY_INFO: ids 1, 2, ... over all classes, vno within
// the class; the informations of one subclass are told apart by their path marks ("A", "B", ...).
#include <QString>
#include <QVector>
#include <QtGlobal>

class FlexGrid;
class ListItem;
class ListView;
class TreeView;
class QWidget;
namespace dao {
class Recordset;
}

namespace DvD20::mdlRuleSurveyInfo {

// The number of informations of the class; 0 when the table cannot be read.
qint32 GetItemCount(int surveyClass);
// The columns of the list: No (first), class, subclass, area number and grade.
void SetListColumns(ListView* list);
// Fills one list row from a record positioned on the information; the number is right-aligned in
// width characters (below 1 counts as 1, above 8 as 9).
void FillListRow(ListItem* item, ListView* list, const dao::Recordset& record, int width);
void FillDocumentList(int surveyClass, ListView* list);
void RefreshListRow(qint32 id, ListView* list);
void RefreshListRow(int surveyClass, qint32 id, ListView* list);
// The candidates of the area-number cell: "|" + each place's number in id order ("|" without places).
void LoadPlaceNoList();
QString PlaceNoList();

// Shows the information with that id, one grid row per row of its rule block; an id that names no
// information leaves an empty grid. A missing grid does nothing.
void FillDetailGrid(FlexGrid* grid, qint32 id);
// The main window's form of the call; the survey class is not needed, the id is unique over all classes.
void FillDetailGrid(int surveyClass, FlexGrid* grid, qint32 id);
// Sets the drop-down list of the grid's current row.
void PrepareCellEdit(FlexGrid* grid);
// Stores one edited row (rows 4 to 14; the first four store nothing); value comes back converted,
// cancel is set when the save failed.
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel);
void SaveDetailCell(int surveyClass, FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel);

// Asks for the subclass (frmAddSurveyInfo) and adds an information with its path mark; the new id, 0
// when nothing was added. The tree is not touched.
qint32 AddNewItem(int surveyClass, TreeView* tree, ListView* list, QWidget* owner);
// Asks, deletes the information, re-marks the rest of its subclass and closes the gap in the ids; the
// results filed under a renamed folder follow it. Refused while results are filed under its folders.
bool DeleteItems(qint32 id, ListView* list);
// order[old id] = new id; renumbers the class's informations, re-marks their subclasses in the new
// order and moves the results filed under renamed folders along.
void ApplyItemOrder(int surveyClass, QVector<qint32>& order, ListView* list);

// The subclass of a stored subclass name: the name without its last character when that is a path
// mark ("A" to "Z", "1" to "9"), else the whole name.
QString SubclassOf(const QString& storedName);

}  // namespace DvD20::mdlRuleSurveyInfo
