#pragma once
// Routines of the survey and soil-test controllers that this layer calls; until those controllers are
// built each does what it does when it has nothing to refresh.
#include "main/items/mdlRuleSurveyResultFiles.h"

#include <QtGlobal>

class ListView;

namespace DvD20 {
namespace mdlRuleSurveyDoc {
void RefreshFileListRow(qint32 id, ListView* list);
}
}  // namespace DvD20
