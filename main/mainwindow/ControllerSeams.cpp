#include "main/mainwindow/ControllerSeams.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/ui/FlexGrid.h"

#include <QStringList>

namespace DvD20 {

namespace mdlRuleBoring {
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
void RefreshTreeText(qint32 id, TreeView* tree) {
    (void)id; (void)tree;
}
void ApplyItemOrder(QVector<qint32>& order, ListView* list, TreeView* tree) {
    (void)order; (void)list; (void)tree;
}
}  // namespace mdlRuleBoring

namespace mdlRuleBoringDATA_A {
void FillDetailGrid(FlexGrid* grid, qint32 boringId) {
    (void)boringId;
    mdlRuleCommon::InitDetailGrid(grid);
}
void PrepareCellEdit(FlexGrid* grid) {
    if (grid) grid->SetComboList(QString());
}
void SaveDetailCell(FlexGrid* grid, qint32 boringId, int row, QString& value, bool& failed) {
    (void)grid; (void)boringId; (void)row; (void)value;
    failed = false;
}
qint32 GetRowCodeKind(int row) {
    (void)row;
    return 0;
}
}  // namespace mdlRuleBoringDATA_A

}  // namespace DvD20
