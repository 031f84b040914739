// The windows of the export: the wizard and its two dialogs.
#include "tools/dvtool/FormRegistry.h"

#include "xmltools/shared/frmConfirm.h"
#include "xmltools/export/frmExportDivide.h"
#include "xmltools/export/frmExportXML.h"
#include "taskdb/TaskFiles.h"

#include <memory>

using namespace DvXMLD2;

// frmExportXML [--task DIR] [--page N]: the wizard on DIR as the open task, Next pressed as the user
// would until page N (1 to 3); a page it does not leave fails the grab, naming it.
static DvFormRegistrar exportWizard("frmExportXML", [](const DvFormContext& context) -> QWidget* {
    const int page = DvWizardPage(context, 3);
    if (!page)
        return nullptr;
    auto form = std::make_unique<frmExportXML>();
    if (!context.TaskFolder.isEmpty()) {
        form->SetCurrentEditDvFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder));
        form->SetCurrentEditIVFile(DvD20::TaskFiles::PhotoDatabaseIn(context.TaskFolder));
    }
    form->Initialize();
    for (int i = 1; i < page && form->CurrentPage() == i; ++i)
        form->cmdNext->click();
    if (!DvWizardReached(QStringLiteral("frmExportXML"), form->CurrentPage(), page))
        return nullptr;
    return form.release();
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
