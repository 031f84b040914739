// The check settings windows: the hub, the kind chooser and the settings dialogs of every file kind,
// each made as the hub opens it with the entry class's default editions (index 4, drawing 5, photo 9,
// survey 3, geology 2; data sheets of kind 0).
#include "tools/dvtool/CheckSetForms.h"
#include "tools/dvtool/FormRegistry.h"

#include "datacheck/settings/frmCheckDataSheetXML.h"
#include "datacheck/settings/DocumentCheckDialogs.h"
#include "datacheck/settings/GeologyCheckDialogs.h"
#include "datacheck/settings/ListCheckDialogs.h"
#include "datacheck/settings/frmCheckXML.h"
#include "datacheck/settings/frmSelectDataSheet.h"
#include "platform/ui/TabPages.h"

using namespace DvDCD2;

namespace CheckSetForms {

QStringList Names() {
    return {"frmCheckXML",        "frmSelectDataSheet", "frmCheckDataSheetXML", "frmCheckINDEX_D02",
            "frmCheckINDEX_D03",  "frmCheckREPORT_03",  "frmCheckDRAWING_03",   "frmCheckSURVEY_02",
            "frmCheckSURV_02",    "frmCheckBoringXML",  "frmCheckBedXML",       "frmCheckCorePicXML",
            "frmCheckGrndTstXML", "frmCheckStlistXML",  "frmCheckOthrFlsXML",   "frmCheckINDXML",
            "frmCheckGRPXML"};
}

CheckSettingDialog* Make(const QString& name, bool hasCode, int code) {
    auto document = [&](DocumentCheckDialogBase* dialog, int defaultCode) {
        dialog->LoadCheckSetting(hasCode ? code : defaultCode);
        return dialog;
    };
    if (name == QLatin1String("frmCheckXML")) {
        auto* hub = new frmCheckXML;
        hub->SetStandardTypePhoto(9);
        hub->SetStandardTypeIndexD(4);
        hub->SetStandardTypeDrawing(5);
        hub->SetStandardTypeSurvey(3);
        hub->SetStandardTypeBoring(hasCode ? code : 2);
        return hub;
    }
    if (name == QLatin1String("frmSelectDataSheet"))
        return new frmSelectDataSheet;
    if (name == QLatin1String("frmCheckDataSheetXML")) {
        auto* dialog = new frmCheckDataSheetXML;
        dialog->SetDataSheetType(hasCode ? code : 0);
        return dialog;
    }
    if (name == QLatin1String("frmCheckINDEX_D02"))
        return document(new frmCheckINDEX_D02, 4);
    if (name == QLatin1String("frmCheckINDEX_D03"))
        return document(new frmCheckINDEX_D03, 4);
    if (name == QLatin1String("frmCheckREPORT_03"))
        return document(new frmCheckREPORT_03, 4);
    if (name == QLatin1String("frmCheckDRAWING_03"))
        return document(new frmCheckDRAWING_03, 5);
    if (name == QLatin1String("frmCheckSURVEY_02"))
        return document(new frmCheckSURVEY_02, 3);
    if (name == QLatin1String("frmCheckSURV_02"))
        return document(new frmCheckSURV_02, 3);
    GeologyCheckDialogBase* geology = nullptr;
    ListCheckDialogBase* list = nullptr;
    if (name == QLatin1String("frmCheckBoringXML"))
        geology = new frmCheckBoringXML;
    else if (name == QLatin1String("frmCheckCorePicXML"))
        geology = new frmCheckCorePicXML;
    else if (name == QLatin1String("frmCheckOthrFlsXML"))
        geology = new frmCheckOthrFlsXML;
    else if (name == QLatin1String("frmCheckGrndTstXML")) {
        auto* dialog = new frmCheckGrndTstXML;
        dialog->SetStandardType(hasCode ? code : 2);
        geology = dialog;
    } else if (name == QLatin1String("frmCheckStlistXML")) {
        auto* dialog = new frmCheckStlistXML;
        dialog->SetStandardType(hasCode ? code : 2);
        list = dialog;
    } else if (name == QLatin1String("frmCheckBedXML"))
        list = new frmCheckBedXML;
    else if (name == QLatin1String("frmCheckINDXML"))
        list = new frmCheckINDXML;
    else if (name == QLatin1String("frmCheckGRPXML"))
        list = new frmCheckGRPXML;
    if (geology) {
        geology->LoadCheckSetting();
        return geology;
    }
    if (list) {
        list->LoadCheckSetting();
        return list;
    }
    return nullptr;
}

}  // namespace CheckSetForms

namespace {
struct Registrations {
    Registrations() {
        for (const QString& name : CheckSetForms::Names()) {
            static QList<QByteArray> keep;
            keep << name.toUtf8();
            DvFormRegistrar(keep.last().constData(), [name](const DvFormContext& context) -> QWidget* {
                // --page N shows another page of the tab control; --code N what the opener passes.
                bool hasCode = false;
                const int code = context.Option("--code").toInt(&hasCode);
                CheckSettingDialog* form = CheckSetForms::Make(name, hasCode, code);
                const int page = context.Option("--page", "0").toInt();
                if (form && form->Tabs() && page > 0)
                    form->Tabs()->SetSelectedPage(page);
                return form;
            });
        }
    }
} registrations;
}  // namespace
