#pragma once
// The survey results: one row of tSURV_RESULT_INFO per delivered record, result or other file group of a
// survey class, numbered by infoid over the whole table, listed under the class's result nodes
// ("survey_kiten_work", "survey_kiten_data", "survey_kiten_othrs" ...).
#include <QString>
#include <QVector>

class FlexGrid;
class ListItem;
class ListView;
class TreeView;
class QWidget;

namespace dao {
class Recordset;
}

namespace DvD20::mdlRuleSurveyResult {

// The rule block of the task's index edition: 6600 (12 rows) for the editions 1 and 2, else 19600 (8 rows).
long RuleBase();
// Rows of the detail grid that the add dialog also takes typed.
enum Row : int {
    RowResultName = 4,
    RowFileType = 5
};
// A typed value of a row converted as the row's save converts it (the class and byte limit of its rule);
// changed tells whether the conversion changed something.
QString ConvertRowValue(int row, const QString& value, bool* changed);
// The number of results of the class (1 to 6) and result class (1 to 3); 0 when unreadable.
qint32 GetItemCount(int surveyClass, int resultKind);
// The number of files of one result.
qint32 GetResultFileCount(qint32 infoid);
void SetListColumns(ListView* list);
// Fills one list row from the record: the number right-aligned in width characters, the file count in
// three, the subclass folder left empty when hideSubclass is set.
void FillListRow(ListItem* item, ListView* list, const dao::Recordset& rs, int width, bool hideSubclass);
// Reloads the cached candidates of the rows 5 to 10 (word lists 14 to 19).
void LoadComboLists();
void FillDocumentList(int surveyClass, int resultKind, ListView* list);
// Rewrites the row of one result (nothing for a missing row or item).
void RefreshListRow(qint32 infoid, ListView* list);
void RefreshListRow(int surveyClass, int resultKind, qint32 infoid, ListView* list);
void RefreshListRowOf(qint32 infoid, ListView* list);
// Shows the result with that infoid; the subclass folder stays empty under "survey_chikei_data". An
// infoid that names no result leaves an empty grid.
void FillDetailGrid(FlexGrid* grid, qint32 infoid, const QString& nodeKey);
void PrepareCellEdit(FlexGrid* grid);
// Stores one edited row (rows 5 to 11; rows 0 to 4 are read-only); value comes back converted.
void SaveDetailCell(FlexGrid* grid, qint32 infoid, int row, QString& value, bool& cancel);
void SaveDetailCell(int surveyClass, int resultKind, FlexGrid* grid, qint32 infoid, int row, QString& value,
                    bool& cancel);
// Adds a result through frmAddSurveyResult; the new infoid, 0 when nothing was added.
qint32 AddNewItem(int surveyClass, int resultKind, TreeView* tree, ListView* list, QWidget* owner);
// Asks, deletes the result with its file rows, closes the gap in the infoids and moves its files to the
// trash once the change has committed; true when deleted.
bool DeleteItems(qint32 infoid, ListView* list);
// order[old infoid] = new infoid (0: not moved); the files follow their result.
void ApplyItemOrder(int surveyClass, int resultKind, QVector<qint32>& order, ListView* list);

}  // namespace DvD20::mdlRuleSurveyResult
