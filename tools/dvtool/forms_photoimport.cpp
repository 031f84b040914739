// The photo import wizard: --task DIR gives the open task, --ivg the photo product's data file as
// the source kind, --page N (1 to 4) the page shown, reached through the page-change steps.
#include "tools/dvtool/FormRegistry.h"

#include "xmltools/photoimport/frmImportPHOTO.h"
#include "taskdb/TaskFiles.h"

static DvFormRegistrar photoImportWizard("frmImportPHOTO", [](const DvFormContext& context) -> QWidget* {
    auto* form = new DvXMLD2::frmImportPHOTO();
    form->SetReadType(context.Options.contains(QStringLiteral("--ivg")) ? 1 : 0);
    if (!context.TaskFolder.isEmpty())
        form->SetCurrentKojiFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder));
    const int page = qBound(1, context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt(), 4);
    form->SelectPage(page);
    return form;
});
