#include "main/mainwindow/ControllerSeams.h"
#include "main/items/mdlRuleBoringTestPositions.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/ui/FlexGrid.h"

#include <QStringList>

namespace DvD20 {

namespace mdlRuleSurveyOthrs {
void FillDetailGrid(int surveyClass, FlexGrid* grid) {
    (void)surveyClass;
    mdlRuleCommon::InitDetailGrid(grid);
}
void SaveDetailCell(int surveyClass, FlexGrid* grid, int row, QString& value, bool& failed) {
    (void)surveyClass; (void)grid; (void)row; (void)value;
    failed = false;
}
}  // namespace mdlRuleSurveyOthrs

namespace mdlRuleSurveyInfo {
qint32 GetItemCount(int surveyClass) {
    (void)surveyClass;
    return 0;
}
void FillDocumentList(int surveyClass, ListView* list) {
    (void)surveyClass;
    mdlRuleCommon::ClearListView(list);
}
void PrepareCellEdit(FlexGrid* grid) {
    if (grid) grid->SetComboList(QString());
}
void SaveDetailCell(int surveyClass, FlexGrid* grid, qint32 id, int row, QString& value, bool& failed) {
    (void)surveyClass; (void)grid; (void)id; (void)row; (void)value;
    failed = false;
}
void RefreshListRow(int surveyClass, qint32 id, ListView* list) {
    (void)surveyClass; (void)id; (void)list;
}
void ApplyItemOrder(int surveyClass, QVector<qint32>& order, ListView* list) {
    (void)surveyClass; (void)order; (void)list;
}
}  // namespace mdlRuleSurveyInfo

namespace mdlRuleSurveyResult {
qint32 GetItemCount(int surveyClass, int resultKind) {
    (void)surveyClass; (void)resultKind;
    return 0;
}
void FillDocumentList(int surveyClass, int resultKind, ListView* list) {
    (void)surveyClass; (void)resultKind;
    mdlRuleCommon::ClearListView(list);
}
void FillDetailGrid(FlexGrid* grid, qint32 id, const QString& nodeKey) {
    (void)id; (void)nodeKey;
    mdlRuleCommon::InitDetailGrid(grid);
}
void PrepareCellEdit(FlexGrid* grid) {
    if (grid) grid->SetComboList(QString());
}
void SaveDetailCell(int surveyClass, int resultKind, FlexGrid* grid, qint32 id, int row, QString& value, bool& failed) {
    (void)surveyClass; (void)resultKind; (void)grid; (void)id; (void)row; (void)value;
    failed = false;
}
void RefreshListRow(int surveyClass, int resultKind, qint32 id, ListView* list) {
    (void)surveyClass; (void)resultKind; (void)id; (void)list;
}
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
    if (flag) *flag = 0;
    return 0;
}
void ValidateDataCellEdit(FlexGrid* dataGrid, int row, int col, QString& value, bool& failed) {
    (void)dataGrid; (void)row; (void)col; (void)value;
    failed = false;
}
}  // namespace mdlRuleBoringDATA_Other

namespace mdlRuleBoringPic {
qint32 GetItemCount(qint32 boringId) {
    (void)boringId;
    return 0;
}
void FillDocumentList(qint32 boringId, ListView* list) {
    (void)boringId;
    mdlRuleCommon::ClearListView(list);
}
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
void RefreshListRow(qint32 id, ListView* list) {
    (void)id; (void)list;
}
void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    (void)order; (void)list;
}
}  // namespace mdlRuleBoringPic

namespace mdlRuleBoringTest {
// The positions' list and order are built (mdlRuleBoringTestPositions); their grid members are not yet.
void FillDocumentList(int kind, ListView* list) { mdlRuleBoringTestPositions::FillDocumentList(kind, list); }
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
void RefreshListRow(qint32 id, ListView* list) {
    (void)id; (void)list;
}
void RefreshTreeText(qint32 id, TreeView* tree) {
    (void)id; (void)tree;
}
void ApplyItemOrder(int kind, QVector<qint32>& order, ListView* list, TreeView* tree) {
    mdlRuleBoringTestPositions::ApplyItemOrder(kind, order, list, tree);
}
}  // namespace mdlRuleBoringTest

namespace mdlRuleBoringTestAny {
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
}  // namespace mdlRuleBoringTestAny

namespace mdlRuleBoringTestAnyPic {
}  // namespace mdlRuleBoringTestAnyPic

namespace mdlRuleBoringTestList {
void FillDetailGrid(FlexGrid* grid) {
    mdlRuleCommon::InitDetailGrid(grid);
}
void PrepareCellEdit(FlexGrid* grid) {
    if (grid) grid->SetComboList(QString());
}
void SaveDetailCell(FlexGrid* grid, int row, QString& value, bool& failed) {
    (void)grid; (void)row; (void)value;
    failed = false;
}
}  // namespace mdlRuleBoringTestList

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
bool PickCode(qint32 id, QWidget* owner, FlexGrid* grid) {
    (void)id; (void)owner; (void)grid;
    return false;
}
}  // namespace mdlRuleBoringTestListAny

namespace mdlRuleBoringOthrs {
qint32 GetItemCount() {
    return 0;
}
void FillDocumentList(ListView* list) {
    mdlRuleCommon::ClearListView(list);
}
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
void RefreshListRow(qint32 id, ListView* list) {
    (void)id; (void)list;
}
void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    (void)order; (void)list;
}
}  // namespace mdlRuleBoringOthrs


}  // namespace DvD20
