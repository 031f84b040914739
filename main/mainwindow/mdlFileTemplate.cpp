#include "main/mainwindow/mdlFileTemplate.h"

#include "common/basFileExist.h"
#include "common/mdlAppCommon.h"

namespace DvD20::mdlFileTemplate {

bool GetLabelTemplates(qint32& count, QVector<LabelTemplate>& templates) {
    templates.clear();
    const QString path = mdlAppCommon::GetAppPath() + QStringLiteral("/Style/GDEFAULT.TLD");
    if (basFileExist::FileExists(path))
        templates.append({QStringLiteral("国土交通省 土木設計業務等の電子納品要領(案)"), QStringLiteral("GDEFAULT.TLD"),
                          path, 1, 1});
    count = qint32(templates.size());
    return true;
}

}  // namespace DvD20::mdlFileTemplate
