#pragma once
// The adding, registering, deleting and file-information members of the survey, geology and soil-test
// item controllers that the main window's document commands call. Those controllers come with later
// work; until then each refuses: an add gives 0, a registration, a deletion or a row refresh changes
// nothing (False), a file-information dialog gives no row.
#include "main/items/mdlRuleBoring.h"
#include "main/items/mdlRuleBoringTest.h"
#include "main/items/mdlRuleBoringTestAny.h"
#include "main/items/mdlRuleBoringTestAnyPic.h"
#include "main/items/mdlRuleBoringTestList.h"
#include "main/items/mdlRuleBoringTestListAny.h"
#include "main/items/mdlRuleSurveyInfo.h"
#include "main/items/mdlRuleSurveyResult.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include <QString>

class CString;
class FlexGrid;
class ListView;
class TreeView;
class QWidget;


namespace DvD20 {

namespace mdlRuleSurveyPlace {
qint32 AddNewItem(TreeView* tree, ListView* list);
bool DeleteItems(qint32 id, ListView* list);
}  // namespace mdlRuleSurveyPlace

namespace mdlRuleSurveyDoc {
qint32 RegisterItemFile(const CString& sources, ListView* list);
bool DeleteItems(const CString& ids, ListView* list);
qint32 EditFileInfo(qint32 id);
}  // namespace mdlRuleSurveyDoc

namespace mdlRuleBoringPic {
qint32 AddNewItem(TreeView* tree, ListView* list, const QString& name, const QString& boringName,
                  const QString& boringKey);
bool DeleteItems(qint32 id, ListView* list);
bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid);
void RefreshListRowOf(qint32 id, ListView* list);
}  // namespace mdlRuleBoringPic

namespace mdlRuleBoringOthrs {
qint32 AddNewItem(TreeView* tree, ListView* list);
bool DeleteItems(qint32 id, TreeView* tree, ListView* list);
bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid);
void RefreshListRowOf(qint32 id, ListView* list);
}  // namespace mdlRuleBoringOthrs

}  // namespace DvD20
