#include "main/startup/mdlMain.h"

#include "main/startup/frmSplash.h"

#include <QPointer>

namespace DvD20::mdlMain {
namespace {
QPointer<frmSplash> g_splash;
QString g_servicePackText;
}  // namespace

frmSplash* GetSplashForm() { return g_splash; }

void SetSplashForm(frmSplash* splash) { g_splash = splash; }

void SetServicePackText() { g_servicePackText = QStringLiteral("Included Service Pack 7"); }

QString GetServicePackText() {
    if (g_servicePackText.isEmpty())
        SetServicePackText();
    return g_servicePackText;
}

QString VersionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3 %4").arg(major).arg(minor).arg(revision).arg(GetServicePackText());
}

}  // namespace DvD20::mdlMain
