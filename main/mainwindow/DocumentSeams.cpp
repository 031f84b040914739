// Until the survey, geology and soil-test controllers are built, their members refuse (see the header).
#include "main/mainwindow/DocumentSeams.h"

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

}  // namespace DvD20
