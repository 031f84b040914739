#include "main/program/mdlMain.h"

#include "common/BackupComponent.h"
#include "common/TemplateComponents.h"
#include "common/CSHBF.h"
#include "common/basPreventMultInstances.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "datacheck/face/DataCheck.h"
#include "mastereditor/DvMSTED2Library.h"
#include "photolaunch/DvIVED2Library.h"
#include "main/mainwindow/frmMain.h"
#include "main/startup/frmSplash.h"
#include "platform/jet/JetFormat.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvMaster.h"
#include "label/face/DvLBL2Library.h"
#include "manageinfo/face/DvMNINF2Library.h"
#include "xmltools/face/DvXMLD2Library.h"

#include <QApplication>
#include <QPointer>

namespace DvD20::mdlMain {
namespace {
QPointer<frmMain> g_mainForm;

void LetEventsRun() { QCoreApplication::processEvents(); }
}  // namespace

bool Main() {
    if (QCoreApplication::applicationName().isEmpty())
        QCoreApplication::setApplicationName(QStringLiteral("DvD20"));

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
    auto* splash = new frmSplash();
    SetSplashForm(splash);
    splash->SetVersionInfoMode(false);
    splash->show();
    LetEventsRun();
    splash->repaint();

    // 5. Engine and masters (missing masters are reported by the database layer at once; the masters
    // themselves open when first used, so that the window and the start dialog do not wait for their
    // schemas). The photo product's Jet files are read through the reader program beside this one.
    jet::RegisterJetFormat(mdlAppCommon::RunningProgramFolder() + QStringLiteral("/dvjetread"));
    mdlDBAccess::InitDatabaseEngine(false, mdlDBAccess::MasterOpening::WhenFirstUsed);

    // 6. String conversion component.
    mdlStringConv::InitStringCtrl();
    CSHBF::RegisterClass();
    // The libraries' public classes, made by class identifier (the export, its data-check copy, the check).
    DvXMLD2::RegisterLibrary();
    DvLBL2::RegisterLibrary();
    DvMNINF2::RegisterLibrary();
    DvMSTED2::RegisterLibrary();
    DvIVED2::RegisterLibrary();
    DvDCD2::DataCheck::RegisterClass();
    BackupComponent::RegisterClass();
    TemplateMasterComponent::RegisterClasses();

    // 7. Main window; it hides the splash at the end of its loading.
    g_mainForm = new frmMain();
    g_mainForm->setAttribute(Qt::WA_DeleteOnClose);
    basPreventMultInstances::SetMainWindow(g_mainForm);
    g_mainForm->ShowMainWindow();
    LetEventsRun();

    // 8. The splash is done.
    if (frmSplash* shown = GetSplashForm()) {
        shown->close();
        delete shown;
        SetSplashForm(nullptr);
    }
    return true;
}

frmMain* GetMainForm() { return g_mainForm; }

void ResetForms() {
    g_mainForm = nullptr;
    SetSplashForm(nullptr);
}

}  // namespace DvD20::mdlMain
