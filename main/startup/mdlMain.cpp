#include "mdlMain.h"

#include "CSHBF.h"
#include "basPreventMultInstances.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "mdlDBConvMaster.h"
#include "mdlStringConv.h"

#include <QApplication>
#include <QPointer>

namespace mdlMain {
namespace {
QPointer<frmMain> g_mainForm;
QPointer<frmSplash> g_splash;
QString g_servicePackText;

void LetEventsRun() { QCoreApplication::processEvents(); }
}  // namespace

bool Main() {
    if (QCoreApplication::applicationName().isEmpty()) QCoreApplication::setApplicationName(QStringLiteral("DvD20"));

    // 1. A second start brings the running instance to the front and ends silently.
    if (basPreventMultInstances::IsPrevInstance()) {
        basPreventMultInstances::ActivatePrevInstance();
        return false;
    }
    if (!basPreventMultInstances::StartInstanceGuard()) {
        // Another instance won the race for the guard.
        if (basPreventMultInstances::IsPrevInstance()) {
            basPreventMultInstances::ActivatePrevInstance();
            return false;
        }
    }

    // 2. Every deliverable reads the program folder from here.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("Path"),
                                mdlAppCommon::RunningProgramFolder());
    mdlAppCommon::ResetCache();

    // 3. Before the engine opens the masters the migration may replace.
    mdlDBConvMaster::MigrateMasterData();

    // 4. Splash.
    g_splash = new frmSplash();
    g_splash->SetVersionInfoMode(false);
    g_splash->show();
    LetEventsRun();
    g_splash->repaint();

    // 5. Engine and masters (missing masters are reported by the database layer).
    mdlDBAccess::InitDatabaseEngine(false);

    // 6. String conversion component.
    mdlStringConv::InitStringCtrl();
    CSHBF::RegisterClass();

    // 7. Main window; it hides the splash at the end of its loading.
    g_mainForm = new frmMain();
    g_mainForm->setAttribute(Qt::WA_DeleteOnClose);
    basPreventMultInstances::SetMainWindow(g_mainForm);
    g_mainForm->ShowMainWindow();
    LetEventsRun();

    // 8. The splash is done.
    if (g_splash) {
        g_splash->close();
        delete g_splash;
        g_splash = nullptr;
    }
    return true;
}

frmMain* GetMainForm() { return g_mainForm; }

frmSplash* GetSplashForm() { return g_splash; }

void SetServicePackText() { g_servicePackText = QStringLiteral("Included Service Pack 7"); }

QString GetServicePackText() {
    if (g_servicePackText.isEmpty()) SetServicePackText();
    return g_servicePackText;
}

QString VersionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3 %4").arg(major).arg(minor).arg(revision).arg(GetServicePackText());
}

void ResetForms() {
    g_mainForm = nullptr;
    g_splash = nullptr;
}

}  // namespace mdlMain
