// Until the survey, geology and soil-test controllers are built, their members refuse (see the header).
#include "main/mainwindow/DocumentSeams.h"
#include "main/items/mdlRuleBoringTestPositions.h"

namespace DvD20 {

namespace mdlRuleSurveyInfo {
qint32 AddNewItem(int, TreeView*, ListView*, QWidget*) { return 0; }
bool DeleteItems(qint32, ListView*) { return false; }
}  // namespace mdlRuleSurveyInfo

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

namespace mdlRuleBoringPic {
qint32 AddNewItem(TreeView*, ListView*, const QString&, const QString&, const QString&) { return 0; }
bool DeleteItems(qint32, ListView*) { return false; }
bool RegisterItemFile(qint32, const QString&, ListView*, FlexGrid*) { return false; }
void RefreshListRowOf(qint32, ListView*) {}
}  // namespace mdlRuleBoringPic

namespace mdlRuleBoringTest {
// The positions are added and deleted by their own module.
qint32 AddNewItem(int testType, TreeView* tree, ListView* list) {
    return mdlRuleBoringTestPositions::AddNewItem(testType, tree, list);
}
bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    return mdlRuleBoringTestPositions::DeleteItems(id, tree, list);
}
}  // namespace mdlRuleBoringTest

namespace mdlRuleBoringOthrs {
qint32 AddNewItem(TreeView*, ListView*) { return 0; }
bool DeleteItems(qint32, TreeView*, ListView*) { return false; }
bool RegisterItemFile(qint32, const QString&, ListView*, FlexGrid*) { return false; }
void RefreshListRowOf(qint32, ListView*) {}
}  // namespace mdlRuleBoringOthrs

}  // namespace DvD20
