// The windows of the management-information library: the confirmations of the registration files,
// the code pickers (filled from the program's code lists) and the station popup.
#include "tools/dvtool/FormRegistry.h"

#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/kojieditors/KojiInfoEditor.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "manageinfo/workeditors/frmGyomuInfo.h"
#include "manageinfo/workeditors/frmGyomuInfo2.h"
#include "platform/ui/TabPages.h"
#include "taskdb/TaskFiles.h"

#include <QLineEdit>
#include <QTabWidget>

using namespace DvMNINF2;

namespace {

template <typename Picker>
QWidget* OpenPicker(QString (*path)()) {
    mdlDv1DB::InitDatabaseEngine();
    auto* picker = new Picker;
    picker->OpenDatabase(path());
    return picker;
}

// A work editor loaded as the entry loads it, from the task of --task (without one, as for a task
// without a database).
template <typename Editor>
QWidget* OpenWorkEditor(const DvFormContext& context) {
    mdlDv1DB::InitDatabaseEngine();
    if (!context.TaskFolder.isEmpty() && !mdlDv1DB::OpenTaskFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder)))
        return nullptr;
    mdlDv1DB::OpenDesignMaster(true);
    mdlDv1DB::OpenTecrisMaster(true);
    auto* editor = new Editor;
    editor->LoadForm();
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt();
    editor->tabMain->SetSelectedPage(page);
    return editor;
}

// A construction editor on the task of --task as the entry opens it (masters read-only, RuleTypeKoji of
// --rule, 0 by default), on the page of --page.
template <typename Editor>
QWidget* OpenKojiEditor(const DvFormContext& context) {
    mdlDv1DB::InitDatabaseEngine();
    if (!context.TaskFolder.isEmpty())
        mdlDv1DB::OpenTaskFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder));
    mdlDv1DB::OpenKojiInfo(true);
    mdlDv1DB::OpenCorinsMaster(true);
    auto* editor = new Editor;
    editor->SetRuleTypeKoji(qint16(context.Option(QStringLiteral("--rule"), QStringLiteral("0")).toInt()));
    editor->tabMain->setCurrentIndex(context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt() - 1);
    return editor;
}

}  // namespace

static DvFormRegistrar gyomuInfo2Form("frmGyomuInfo2", [](const DvFormContext& context) {
    return OpenWorkEditor<frmGyomuInfo2>(context);
});
static DvFormRegistrar gyomuInfoForm("frmGyomuInfo", [](const DvFormContext& context) {
    return OpenWorkEditor<frmGyomuInfo>(context);
});
static DvFormRegistrar kojiInfoC2Form("frmKojiInfoC2", &OpenKojiEditor<frmKojiInfoC2>);
static DvFormRegistrar kojiInfoCForm("frmKojiInfoC", &OpenKojiEditor<frmKojiInfoC>);

static DvFormRegistrar tecrisForm("frmTecris", [](const DvFormContext&) -> QWidget* {
    auto* dialog = new frmTecris;
    dialog->SetData(2, QStringLiteral("業務名称"));
    dialog->SetData(3, QStringLiteral("2004/06/01"));
    dialog->SetData(20, QStringLiteral("5.0.1"));
    for (int row : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        dialog->SetData(row, QString());
    return dialog;
});

static DvFormRegistrar corinsForm("frmCorinsC", [](const DvFormContext&) -> QWidget* {
    auto* dialog = new frmCorinsC;
    dialog->SetSystemName(QStringLiteral("CORINS"));
    dialog->SetSystemVersion(QStringLiteral("6.0"));
    for (int row = 0; row < 20; ++row)
        dialog->SetData(row, row == 1 ? QStringLiteral("工事名称") : QString());
    return dialog;
});

static DvFormRegistrar bunyaForm("frmSelectBunya", [](const DvFormContext&) {
    return OpenPicker<frmSelectBunya>(&mdlDv1DB::GetTecrisPath);
});
static DvFormRegistrar rosenForm("frmSelectRosen", [](const DvFormContext&) {
    return OpenPicker<frmSelectRosen>(&mdlDv1DB::GetTecrisPath);
});
static DvFormRegistrar kosyuForm("frmSelectKosyu", [](const DvFormContext&) {
    return OpenPicker<frmSelectKosyu>(&mdlDv1DB::GetCorinsPath);
});
static DvFormRegistrar keywordForm("frmSelectKeyword", [](const DvFormContext&) {
    return OpenPicker<frmSelectKeyword>(&mdlDv1DB::GetTecrisPath);
});
static DvFormRegistrar orderForm("DvMNINF2::frmSelectOrder", [](const DvFormContext&) {
    return OpenPicker<frmSelectOrder>(&mdlDv1DB::GetOrderListPath);
});
static DvFormRegistrar addressForm("DvMNINF2::frmSelectAddress", [](const DvFormContext&) {
    return OpenPicker<frmSelectAddress>(&mdlDv1DB::GetAddressPath);
});

static DvFormRegistrar sokutenForm("DvMNINF2::frmInputSokuten", [](const DvFormContext&) -> QWidget* {
    auto* popup = new frmInputSokuten(nullptr);
    popup->SetPalam1(QStringLiteral("0012"));
    popup->SetPalam2(QStringLiteral("345"));
    return popup;
});
