#include "common/basMSSysInfo.h"

#include "platform/base/MsgBox.h"
#include "common/basFileExist.h"
#include "common/basRegCtrl2.h"

#include <QProcess>

namespace basMSSysInfo {

QString GetSysInfoPath() {
    const QString path =
        basRegCtrl2::QueryRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE,
                                   QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"))
            .toString();
    if (!path.isEmpty())
        return path;
    const QString folder = basRegCtrl2::QueryRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE,
                                                      QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                                      QStringLiteral("MSINFO"))
                               .toString();
    if (folder.isEmpty())
        return QString();
    const QString program = folder + QStringLiteral("/MSINFO32.EXE");
    return basFileExist::FileExists(program) ? program : QString();
}

void StartSysInfo() {
    const QString path = GetSysInfoPath();
    if (!path.isEmpty() && QProcess::startDetached(path, {}))
        return;
    MsgBox::Show(QStringLiteral("システム情報を使用できません。"), MsgBox::vbOKOnly | MsgBox::vbExclamation,
                 QStringLiteral("システム情報"));
}

}  // namespace basMSSysInfo
