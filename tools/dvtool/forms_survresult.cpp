// The survey result dialogs. With --task: the add dialog for the records (測量記録) of 基準点測量, its ticks
// run, and the subtitle dialog of result file 1.
#include "tools/dvtool/FormRegistry.h"

#include "main/items/frmAddSurveyResult.h"
#include "main/items/frmEditOrgFileInfoSurvey.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include "taskdb/mdlDBAccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace DvD20;

namespace {
DvFormRegistrar addSurveyResult("frmAddSurveyResult", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmAddSurveyResult();
    form->SetSurveyInfoType(1);
    form->SetSurveyResultType(1);
    QElapsedTimer clock;
    clock.start();
    while (form->TicksPending() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return form;
});

DvFormRegistrar editOrgFileInfoSurvey("frmEditOrgFileInfoSurvey", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmEditOrgFileInfoSurvey();
    form->SetComboSoftware(mdlDBAccess::GetWordList(wlSurveyFileSubtitle, QStringLiteral("\r\n")));
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("id=1"), QString(), false);
    if (rs && !rs.Eof()) {
        form->SetFileName(
            mdlRuleSurveyResultFiles::StoredFilePath(mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("infoid"))),
                                                     mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName")))));
        form->SetSoftware(mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileSubTitle"))));
    }
    return form;
});
}  // namespace
