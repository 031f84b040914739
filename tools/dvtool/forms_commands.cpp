// The windows of the main window's commands: options, application links, search, the missing-file
// list and the backup's progress.
#include "tools/dvtool/FormRegistry.h"

#include "common/BackupProgressDialog.h"
#include "main/mainwindow/frmAppLinkEdit.h"
#include "main/mainwindow/frmAppLinkList.h"
#include "main/mainwindow/frmOptionD.h"
#include "main/search/frmSearch.h"
#include "main/search/frmSearchLinklostD.h"
#include "main/search/mdlSearchD.h"

using namespace DvD20;

static DvFormRegistrar optionForm("frmOptionD", [](const DvFormContext& context) -> QWidget* {
    auto* form = new frmOptionD();
    const QString page = context.Option(QStringLiteral("--page"));
    if (!page.isEmpty())
        form->SetSelectedTabKey(page);
    return form;
});

static DvFormRegistrar appLinkListForm("frmAppLinkList",
                                       [](const DvFormContext&) -> QWidget* { return new frmAppLinkList(); });

static DvFormRegistrar appLinkEditForm("frmAppLinkEdit", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmAppLinkEdit();
    form->SetFileExt(QStringLiteral("PDF"));
    form->SetSettingEnabled(1);
    return form;
});

static DvFormRegistrar searchForm("frmSearch", [](const DvFormContext&) -> QWidget* { return new frmSearch(); });

static DvFormRegistrar linklostForm("frmSearchLinklostD", [](const DvFormContext& context) -> QWidget* {
    auto* form = new frmSearchLinklostD();
    if (!context.TaskFolder.isEmpty())
        form->SetLists(mdlSearchD::ScanMissingFiles());
    return form;
});

static DvFormRegistrar backupProgressForm("BackupProgressDialog", [](const DvFormContext&) -> QWidget* {
    auto* form = new BackupProgressDialog();
    form->ShowFile(QStringLiteral("REPORT/ORG/報告書本編.pdf"), 3, 10);
    return form;
});
