#include "checker/SettingsDialogs.h"

#include "checker/basRegCtrl.h"
#include "checker/frmCheckPhotoXML.h"
#include "datacheck/settings/frmCheckDataSheetXML.h"
#include "datacheck/settings/DocumentCheckDialogs.h"
#include "datacheck/settings/GeologyCheckDialogs.h"
#include "datacheck/settings/ListCheckDialogs.h"
#include "datacheck/settings/frmSelectDataSheet.h"

#include <QCheckBox>

#include <memory>

namespace quelck3::SettingsDialogs {

namespace {

using namespace DvDCD2;

// The survey-result dialog of the checker: its document page cannot be opened, so its two values
// are neither read nor written (the profile supplies them).
class SurvCheckWizardDialog : public frmCheckSURV_02 {
public:
    using frmCheckSURV_02::frmCheckSURV_02;

protected:
    bool PageAvailable(int page, int code) const override {
        return page != 5 && frmCheckSURV_02::PageAvailable(page, code);
    }
};

CheckSettingDialog* Bound(CheckSettingDialog* dialog) {
    dialog->SetStore(ProfileStore());
    return dialog;
}

CheckSettingDialog* Document(DocumentCheckDialogBase* dialog, qint32 code) {
    Bound(dialog);
    dialog->LoadCheckSetting(code);
    return dialog;
}

}  // namespace

CheckSettingStore ProfileStore() {
    CheckSettingStore store;
    store.Root = QStringLiteral("xmlckwd");
    store.Read = [](const QString& section, const QString& name, const QVariant& def) -> QVariant {
        return basRegCtrl::Read(section, name, def.toString());
    };
    store.Write = [](const QString& section, const QString& name, const QVariant& value) {
        basRegCtrl::Write(section, name, value.toString());
    };
    return store;
}

QString FormOfKind(int kind, qint32 code) {
    static const char* const forms[15] = {
        "",
        "frmCheckREPORT_03",
        "frmCheckDRAWING_03",
        "frmCheckPhotoXML",
        "frmCheckSURVEY_02",
        "frmCheckSURV_02",
        "frmCheckBoringXML",
        "frmCheckBedXML",
        "frmCheckCorePicXML",
        "frmCheckStlistXML",
        "frmCheckOthrFlsXML",
        "frmCheckGrndTstXML",
        "frmSelectDataSheet",
        "frmCheckINDXML",
        "frmCheckGRPXML",
    };
    if (kind == 0)
        return (code == 4 || code == 5) ? QStringLiteral("frmCheckINDEX_D03") : QStringLiteral("frmCheckINDEX_D02");
    if (kind < 0 || kind > 14)
        return QString();
    return QString::fromLatin1(forms[kind]);
}

QStringList FormNames() {
    return {"frmCheckINDEX_D02",  "frmCheckINDEX_D03",  "frmCheckREPORT_03",    "frmCheckDRAWING_03",
            "frmCheckPhotoXML",   "frmCheckSURVEY_02",  "frmCheckSURV_02",      "frmCheckBoringXML",
            "frmCheckBedXML",     "frmCheckCorePicXML", "frmCheckStlistXML",    "frmCheckOthrFlsXML",
            "frmCheckGrndTstXML", "frmSelectDataSheet", "frmCheckDataSheetXML", "frmCheckINDXML",
            "frmCheckGRPXML"};
}

CheckSettingDialog* MakeForm(const QString& form, qint32 code, QWidget* wizard) {
    if (form == QLatin1String("frmCheckINDEX_D02"))
        return Document(new frmCheckINDEX_D02(wizard), code);
    if (form == QLatin1String("frmCheckINDEX_D03"))
        return Document(new frmCheckINDEX_D03(wizard), code);
    if (form == QLatin1String("frmCheckREPORT_03"))
        return Document(new frmCheckREPORT_03(wizard), code);
    if (form == QLatin1String("frmCheckDRAWING_03"))
        return Document(new frmCheckDRAWING_03(wizard), code);
    if (form == QLatin1String("frmCheckSURVEY_02"))
        return Document(new frmCheckSURVEY_02(wizard), code);
    if (form == QLatin1String("frmCheckSURV_02")) {
        CheckSettingDialog* dialog = Document(new SurvCheckWizardDialog(wizard), code);
        // The file-content switch does not reach the page that is not offered.
        if (auto* box = qobject_cast<QCheckBox*>(dialog->Control(QStringLiteral("chkDOC(0)"))))
            box->setCheckState(Qt::Unchecked);
        return dialog;
    }
    if (form == QLatin1String("frmCheckPhotoXML")) {
        auto* dialog = new frmCheckPhotoXML(wizard);
        dialog->LoadCheckSetting(code);
        return dialog;
    }
    if (form == QLatin1String("frmSelectDataSheet")) {
        auto* dialog = new frmSelectDataSheet(wizard);
        Bound(dialog);
        return dialog;
    }
    if (form == QLatin1String("frmCheckDataSheetXML")) {
        auto* dialog = new frmCheckDataSheetXML(wizard);
        Bound(dialog);
        dialog->SetOwner(wizard);
        dialog->SetDataSheetType(code);
        return dialog;
    }
    GeologyCheckDialogBase* geology = nullptr;
    ListCheckDialogBase* list = nullptr;
    if (form == QLatin1String("frmCheckBoringXML")) {
        geology = new frmCheckBoringXML(wizard);  // no edition: the geodetic-datum box always shows
    } else if (form == QLatin1String("frmCheckCorePicXML")) {
        geology = new frmCheckCorePicXML(wizard);
    } else if (form == QLatin1String("frmCheckOthrFlsXML")) {
        geology = new frmCheckOthrFlsXML(wizard);
    } else if (form == QLatin1String("frmCheckGrndTstXML")) {
        auto* dialog = new frmCheckGrndTstXML(wizard);
        dialog->SetStandardType(2);  // the newest edition: every box, no location page
        geology = dialog;
    } else if (form == QLatin1String("frmCheckStlistXML")) {
        auto* dialog = new frmCheckStlistXML(wizard);
        dialog->SetStandardType(2);
        list = dialog;
    } else if (form == QLatin1String("frmCheckBedXML")) {
        list = new frmCheckBedXML(wizard);
    } else if (form == QLatin1String("frmCheckINDXML")) {
        list = new frmCheckINDXML(wizard);
    } else if (form == QLatin1String("frmCheckGRPXML")) {
        list = new frmCheckGRPXML(wizard);
    }
    if (geology) {
        Bound(geology);
        geology->SetOwner(wizard);
        geology->LoadCheckSetting();
        return geology;
    }
    if (list) {
        Bound(list);
        list->SetOwner(wizard);
        list->LoadCheckSetting();
        return list;
    }
    return nullptr;
}

CheckSettingDialog* Make(int kind, qint32 code, QWidget* wizard) {
    const QString form = FormOfKind(kind, code);
    return form.isEmpty() ? nullptr : MakeForm(form, code, wizard);
}

void Show(int kind, qint32 code, QWidget* wizard) {
    std::unique_ptr<CheckSettingDialog> dialog(Make(kind, code, wizard));
    if (!dialog)
        return;
    CheckSettingDialog::OpenModal(dialog.get(), wizard, dialog->FormName(),
                                  kind <= 5 ? QString::number(code) : QString());
}

}  // namespace quelck3::SettingsDialogs
