// Until the survey, geology and soil-test controllers are built, their members refuse (see the header).
#include "main/mainwindow/DocumentSeams.h"
#include "main/items/mdlRuleBoringTestPositions.h"

namespace DvD20 {

namespace mdlRuleSurveyResult {
qint32 AddNewItem(int, int, TreeView*, ListView*, QWidget*) { return 0; }
bool DeleteItems(qint32, ListView*) { return false; }
void RefreshListRowOf(qint32, ListView*) {}
}  // namespace mdlRuleSurveyResult

namespace mdlRuleSurveyResultFiles {
qint32 RegisterItemFile(qint32, const CString&, ListView*) { return 0; }
bool DeleteItems(qint32, ListView*) { return false; }
qint32 EditFileInfo(qint32) { return 0; }
}  // namespace mdlRuleSurveyResultFiles

namespace mdlRuleBoring {
qint32 AddNewItem(TreeView*, ListView*, const QString&) { return 0; }
bool DeleteItems(qint32, TreeView*, ListView*) { return false; }
bool RegisterItemFile(qint32, qint32, const QString&, int, ListView*, FlexGrid*) { return false; }
}  // namespace mdlRuleBoring

namespace mdlRuleBoringTest {
// The positions are added and deleted by their own module.
qint32 AddNewItem(int testType, TreeView* tree, ListView* list) {
    return mdlRuleBoringTestPositions::AddNewItem(testType, tree, list);
}
bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    return mdlRuleBoringTestPositions::DeleteItems(id, tree, list);
}
}  // namespace mdlRuleBoringTest

}  // namespace DvD20
