/*
 * Gives the neutral results the main window gets for these item controllers. Grid and list fills
 * hand the control to mdlRuleCommon to be reset, counts and tests return fixed values, and saves
 * only set their failed output. The void casts mark parameters that are deliberately not read. No
 * function keeps state or depends on another having run, so the order of calls does not matter.
 */
#include "main/mainwindow/ControllerSeams.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/ui/FlexGrid.h"

#include <QStringList>

namespace DvD20 {

namespace mdlRuleSurveyOthrs {
void FillDetailGrid(int surveyClass, FlexGrid* grid) {
    (void)surveyClass;
    // The grid is reset even though there is nothing to show; without this it would keep the rows
    // of the selection before.
    mdlRuleCommon::InitDetailGrid(grid);
}
void SaveDetailCell(int surveyClass, FlexGrid* grid, int row, QString& value, bool& failed) {
    (void)surveyClass; (void)grid; (void)row; (void)value;
    // failed belongs to the caller and may still hold an earlier result, so it has to be written
    // here. value stays as the caller passed it.
    failed = false;
}
}  // namespace mdlRuleSurveyOthrs

namespace mdlRuleSurveyResult {
qint32 GetItemCount(int surveyClass, int resultKind) {
    (void)surveyClass; (void)resultKind;
    return 0;
}
void FillDocumentList(int surveyClass, int resultKind, ListView* list) {
    (void)surveyClass; (void)resultKind;
    // Emptying the list keeps it in step with GetItemCount, which reports 0 for the same class and
    // kind.
    mdlRuleCommon::ClearListView(list);
}
void FillDetailGrid(FlexGrid* grid, qint32 id, const QString& nodeKey) {
    (void)id; (void)nodeKey;
    mdlRuleCommon::InitDetailGrid(grid);
}
void PrepareCellEdit(FlexGrid* grid) {
    // Replaces a combo list that an earlier edit may have left on the grid; a null grid is passed
    // over.
    if (grid) grid->SetComboList(QString());
}
void SaveDetailCell(int surveyClass, int resultKind, FlexGrid* grid, qint32 id, int row, QString& value, bool& failed) {
    (void)surveyClass; (void)resultKind; (void)grid; (void)id; (void)row; (void)value;
    failed = false;
}
void RefreshListRow(int surveyClass, int resultKind, qint32 id, ListView* list) {
    (void)surveyClass; (void)resultKind; (void)id; (void)list;
}
// order comes in by non-const reference but is handed back as it was, and the list rows keep their
// places.
void ApplyItemOrder(int surveyClass, int resultKind, QVector<qint32>& order, ListView* list) {
    (void)surveyClass; (void)resultKind; (void)order; (void)list;
}
}  // namespace mdlRuleSurveyResult

namespace mdlRuleSurveyResultFiles {
void FillFileList(qint32 resultId, ListView* list) {
    (void)resultId;
    mdlRuleCommon::ClearListView(list);
}
void ApplyItemOrder(qint32 resultId, QVector<qint32>& order, ListView* list) {
    (void)resultId; (void)order; (void)list;
}
}  // namespace mdlRuleSurveyResultFiles

namespace mdlRuleBoringDATA_Other {
void FillDetailGrid(FlexGrid* dataGrid, qint32 boringId, qint32 table) {
    (void)boringId; (void)table;
    mdlRuleCommon::InitDetailGrid(dataGrid);
}
void PrepareCellEdit(FlexGrid* dataGrid) {
    if (dataGrid) dataGrid->SetComboList(QString());
}
void SaveDetailCell(FlexGrid* dataGrid, qint32 boringId, qint32 table, bool& failed) {
    (void)dataGrid; (void)boringId; (void)table;
    failed = false;
}
qint32 GetColumnCodeKind(const QString& tableName, int* flag) {
    (void)tableName;
    // flag is an optional output: a caller that does not want it passes null, otherwise it gets 0
    // together with the result 0.
    if (flag) *flag = 0;
    return 0;
}
void ValidateDataCellEdit(FlexGrid* dataGrid, int row, int col, QString& value, bool& failed) {
    (void)dataGrid; (void)row; (void)col; (void)value;
    // The text in value is not altered, so clearing failed accepts it exactly as typed.
    failed = false;
}
}  // namespace mdlRuleBoringDATA_Other

namespace mdlRuleBoringTestAnyPic {
}  // namespace mdlRuleBoringTestAnyPic

namespace mdlRuleBoringTestListAny {
void FillDetailGrid(FlexGrid* grid, qint32 id) {
    (void)id;
    mdlRuleCommon::InitDetailGrid(grid);
}
void PrepareCellEdit(FlexGrid* grid) {
    if (grid) grid->SetComboList(QString());
}
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& failed) {
    (void)grid; (void)id; (void)row; (void)value;
    failed = false;
}
bool IsCodePickerRow(FlexGrid* grid) {
    (void)grid;
    return false;
}
bool CanInsertGridRow(FlexGrid* grid) {
    (void)grid;
    return false;
}
bool CanDeleteGridRow(FlexGrid* grid) {
    (void)grid;
    return false;
}
// False means no code was chosen; neither the grid nor the owner window is touched.
bool PickCode(qint32 id, QWidget* owner, FlexGrid* grid) {
    (void)id; (void)owner; (void)grid;
    return false;
}
}  // namespace mdlRuleBoringTestListAny

}  // namespace DvD20
