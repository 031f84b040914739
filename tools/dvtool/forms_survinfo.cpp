// The survey information add dialog, for class 1 (基準点測量); with --task it offers the subclasses of
// that task's survey edition.
#include "tools/dvtool/FormRegistry.h"

#include "main/items/frmAddSurveyInfo.h"

using namespace DvD20;

namespace {
DvFormRegistrar addSurveyInfo("frmAddSurveyInfo", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmAddSurveyInfo();
    form->SetSurveyInfoType(1);
    return form;
});
}  // namespace
