// The geology code pickers. With --task they read that task's judgement tables; the rock-class picker
// shows boring 1.
#include "tools/dvtool/FormRegistry.h"

#include "main/items/CodePicker.h"
#include "main/items/frmSurveyDocFileInfo.h"
#include "main/items/CodePickers.h"
#include "taskdb/mdlDBAccess.h"

using namespace DvD20;

namespace {
QWidget* makePicker(CodePickers::PickerType type, int kind) {
    CodePicker* picker = CodePickers::CreatePicker(type);
    CodePickers::OpenPicker(picker, kind, CodePickers::MasterPath(), 1);
    picker->SetSelectCode(QString());
    return picker;
}

DvFormRegistrar brgData("frmSelectBrgData", [](const DvFormContext& c) {
    return makePicker(CodePickers::BrgData, c.Option(QStringLiteral("--kind"), QStringLiteral("0")).toInt());
});
DvFormRegistrar brgGCode("frmSelectBrgGCode",
                         [](const DvFormContext&) { return makePicker(CodePickers::BrgGCode, 22); });
DvFormRegistrar brgT1Code("frmSelectBrgT1Code",
                          [](const DvFormContext&) { return makePicker(CodePickers::BrgT1Code, 81); });
DvFormRegistrar gkindCode("frmSelectGKindCode",
                          [](const DvFormContext&) { return makePicker(CodePickers::GKindCode, 14); });
DvFormRegistrar ageCode("frmSelectAgeCode", [](const DvFormContext&) { return makePicker(CodePickers::AgeCode, 30); });
DvFormRegistrar harbor("frmSelectHarbor", [](const DvFormContext&) { return makePicker(CodePickers::Harbor, 12); });
// The kind of survey document 1 (with --task; an empty dialog without).
DvFormRegistrar surveyDocInfo("frmSurveyDocFileInfo", [](const DvFormContext&) {
    auto* form = new frmSurveyDocFileInfo();
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QStringLiteral("id=1"), QString(), false);
    if (rs && !rs.Eof()) {
        form->SetFileName(mdlDBAccess::GetSurveyDocFolder() + QLatin1Char('/') +
                          mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))));
        form->SetSurveyDocType(mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("SurveyDocType"))));
    }
    return form;
});
}  // namespace
