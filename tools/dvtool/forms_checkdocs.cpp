// The windows of the data check, the document commands and the templates.
#include "tools/dvtool/FormRegistry.h"

#include "common/TemplateComponents.h"
#include "main/mainwindow/frmCheckBusy.h"
#include "main/mainwindow/frmSelectFileTemplate.h"
#include "platform/ui/ListView.h"

#include <QPushButton>

#include <QLabel>
#include <QProgressBar>

using namespace DvD20;

static DvFormRegistrar checkBusyForm("frmCheckBusy", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmCheckBusy();
    form->lblStatus1->setText(QStringLiteral("提出データをチェックしています..."));
    form->lblStatus2->setText(QStringLiteral("報告書ファイル: REPORT/REP01.PDF"));
    form->pbrMain->setValue(40);
    return form;
});

static DvFormRegistrar selectTemplateForm("frmSelectFileTemplate", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmSelectFileTemplate();
    form->LoadData(1);
    if (form->lvwList->ItemCount() == 0)
        form->lvwList->AddItem(QString(), QStringLiteral("国土交通省 土木設計業務等の電子納品要領(案)"));
    form->cmdCreate->setEnabled(true);
    return form;
});

static DvFormRegistrar templateSelectForm("frmTemplateSelectFile", [](const DvFormContext&) -> QWidget* {
    return new frmTemplateSelectFile(QStringLiteral("report"));
});

static DvFormRegistrar templateMasterForm("frmTemplateMaster",
                                          [](const DvFormContext&) -> QWidget* { return new frmTemplateMaster(); });
