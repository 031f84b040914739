// The windows of the standalone checker: its wizard and its own photo settings dialog.
#include "tools/dvtool/CheckerForms.h"
#include "tools/dvtool/FormRegistry.h"

#include "checker/frmCheckPhotoXML.h"
#include "checker/SettingsDialogs.h"
#include "checker/frmCheckXMLKir.h"
#include "platform/ui/TabPages.h"

using namespace quelck3;

namespace CheckerForms {

QStringList Names() { return SettingsDialogs::FormNames(); }

DvDCD2::CheckSettingDialog* Make(const QString& name, bool hasCode, int code) {
    if (hasCode)
        return SettingsDialogs::MakeForm(name, code, nullptr);
    int defaultCode = 0;
    if (name.startsWith(QLatin1String("frmCheckINDEX_D")) || name == QLatin1String("frmCheckREPORT_03"))
        defaultCode = 4;
    else if (name == QLatin1String("frmCheckDRAWING_03"))
        defaultCode = 5;
    else if (name == QLatin1String("frmCheckPhotoXML"))
        defaultCode = 9;
    else if (name.startsWith(QLatin1String("frmCheckSURV")))
        defaultCode = 3;
    return SettingsDialogs::MakeForm(name, defaultCode, nullptr);
}

}  // namespace CheckerForms

// The wizard as the program opens it without a command line (page 1); --page N shows page N
// without running its entry (page 10 would start a check).
static DvFormRegistrar checkerWizard("frmCheckXMLKir", [](const DvFormContext& context) -> QWidget* {
    auto* wizard = new frmCheckXMLKir();
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt();
    if (page > 1 && page <= wizard->tabWizard->PageCount()) {
        wizard->tabWizard->blockSignals(true);
        wizard->tabWizard->setCurrentIndex(page - 1);
        wizard->tabWizard->blockSignals(false);
    }
    return wizard;
});

// The photo dialog as the wizard opens it for the newest edition (--code N for another).
static DvFormRegistrar checkerPhoto("frmCheckPhotoXML", [](const DvFormContext& context) -> QWidget* {
    auto* dialog = new frmCheckPhotoXML();
    dialog->LoadCheckSetting(context.Option(QStringLiteral("--code"), QStringLiteral("9")).toInt());
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt();
    dialog->tabMain->SetSelectedPage(page);
    return dialog;
});
