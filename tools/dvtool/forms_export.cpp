// The windows of the export: the wizard and its two dialogs.
#include "tools/dvtool/FormRegistry.h"

#include "xmltools/shared/frmConfirm.h"
#include "xmltools/export/frmExportDivide.h"
#include "xmltools/export/frmExportXML.h"
#include "taskdb/TaskFiles.h"

using namespace DvXMLD2;

static DvFormRegistrar exportWizard("frmExportXML", [](const DvFormContext& context) -> QWidget* {
    auto* form = new frmExportXML();
    if (!context.TaskFolder.isEmpty()) {
        form->SetCurrentEditDvFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder));
        form->SetCurrentEditIVFile(DvD20::TaskFiles::PhotoDatabaseIn(context.TaskFolder));
    }
    form->Initialize();
    const int page = qBound(1, context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt(), 3);
    for (int i = 1; i < page; ++i)
        form->cmdNext->click();
    return form;
});

static DvFormRegistrar divideDialog("frmExportDivide", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmExportDivide();
    form->SetDiskSize(640);
    form->SetSectorSize(2048);
    return form;
});

static DvFormRegistrar confirmDialog("frmConfirm", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmConfirm();
    form->SetBtnType(2);
    form->SetImageIcon(2);
    form->SetMessage(QString());
    return form;
});
