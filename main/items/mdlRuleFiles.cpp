#include "main/items/mdlRuleFiles.h"

#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleSurveyDoc.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include "main/items/mdlRuleBoringTestAnyPic.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReportFiles.h"
#include "platform/ui/ListView.h"

namespace DvD20::mdlRuleFiles {

namespace {
bool isSurveyResultKey(const QString& key) {
    static const char* const kinds[] = {"kiten", "suijun", "chikei", "rosen", "kasen", "youchi"};
    static const char* const parts[] = {"work", "data", "othrs"};
    for (const char* kind : kinds)
        for (const char* part : parts)
            if (key == QStringLiteral("survey_") + QLatin1String(kind) + QLatin1Char('_') + QLatin1String(part))
                return true;
    return false;
}
}  // namespace

long RefreshSelectedFileRow(const QString& treeKey, ListView* list) {
    if (!list)
        return 0;
    ListItem* selected = list->SelectedItem();
    const QString itemKey = selected ? selected->Key() : QString();
    if (treeKey.isEmpty() || itemKey.isEmpty())
        return 0;
    auto idAfter = [&](const char* prefix) {
        return mdlRuleCommon::StartsWith(itemKey, QLatin1String(prefix))
                   ? mdlRuleCommon::GetKeyId(itemKey, QLatin1String(prefix))
                   : 0;
    };
    if (treeKey == QLatin1String("report") || mdlRuleCommon::StartsWith(treeKey, QStringLiteral("dirreport"))) {
        if (const qint32 id = idAfter("filereport"))
            mdlRuleReportFiles::RefreshFileListRow(id, list);
    } else if (treeKey == QLatin1String("drawing")) {
        if (const qint32 id = idAfter("docdrawing"))
            mdlRuleDrawing::RefreshListRow(id, list);
    } else if (isSurveyResultKey(treeKey)) {
        if (const qint32 id = idAfter("filesurvey"))
            mdlRuleSurveyResultFiles::RefreshFileListRow(id, list);
    } else if (treeKey == QLatin1String("survey_doc")) {
        if (const qint32 id = idAfter("docsurveydoc"))
            mdlRuleSurveyDoc::RefreshFileListRow(id, list);
    } else if (treeKey == QLatin1String("boring_gtst") ||
               mdlRuleCommon::StartsWith(treeKey, QStringLiteral("dirbrgtstany"))) {
        if (const qint32 id = idAfter("filetestpic"))
            mdlRuleBoringTestAnyPic::RefreshFileListRow(id, list);
    }
    return 0;
}

}  // namespace DvD20::mdlRuleFiles
