// Until the survey, geology and soil-test controllers are built, their members refuse (see the header).
#include "main/mainwindow/DocumentSeams.h"

namespace DvD20 {

namespace mdlRuleBoring {
qint32 AddNewItem(TreeView*, ListView*, const QString&) { return 0; }
bool DeleteItems(qint32, TreeView*, ListView*) { return false; }
bool RegisterItemFile(qint32, qint32, const QString&, int, ListView*, FlexGrid*) { return false; }
}  // namespace mdlRuleBoring

}  // namespace DvD20
