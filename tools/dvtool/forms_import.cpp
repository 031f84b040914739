// The import wizards for `dvtool grab`.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/FormRegistry.h"

#include "platform/ui/FileDialogs.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/import/frmImportXML.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Presses Next as the user would until page (1 to 3), the file chosen on page 2 through the file
// dialog's Select button.
void DrivePages(DvXMLD2::ImportWizardForm* form, QPushButton* select, const DvFormContext& context,
                const QString& fileOption) {
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt();
    const QString file = context.Option(fileOption);
    if (page >= 2)
        form->cmdNext->click();
    if (!file.isEmpty()) {
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(file));
        FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
        select->click();
        FileDialogs::ClearAnswerer();
    }
    if (page >= 3)
        form->cmdNext->click();
}

// frmImportXML [--index FILE] [--page N]: page 2 filled through the file check, then Next pressed
// as the user would until page N (1 to 3).
static DvFormRegistrar importForm("frmImportXML", [](const DvFormContext& context) -> QWidget* {
    DvXMLD2::RegisterLibrary();
    auto* form = new DvXMLD2::frmImportXML;
    DrivePages(form, form->cmdSelect, context, QStringLiteral("--index"));
    return form;
});

// frmImportBORING [--task DIR] [--boring FILE] [--page N]: DIR's design.dt as the open task, page 2
// filled through the file check, then Next pressed as the user would until page N (1 to 3).
static DvFormRegistrar boringForm("frmImportBORING", [](const DvFormContext& context) -> QWidget* {
    DvXMLD2::RegisterLibrary();
    auto* form = new DvXMLD2::frmImportBORING;
    if (!context.TaskFolder.isEmpty())
        form->SetCurrentKojiFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder));
    DrivePages(form, form->cmdSelect, context, QStringLiteral("--boring"));
    return form;
});

}  // namespace
