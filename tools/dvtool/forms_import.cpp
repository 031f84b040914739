// The import wizards for `dvtool grab`.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/FormRegistry.h"

#include "platform/ui/FileDialogs.h"
#include "xmltools/export/DvXMLD2Library.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/import/frmImportXML.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// frmImportXML [--index FILE] [--page N]: page 2 filled through the file check, then Next pressed
// as the user would until page N (1 to 3).
static DvFormRegistrar importForm("frmImportXML", [](const DvFormContext& context) -> QWidget* {
    DvXMLD2::RegisterLibrary();
    auto* form = new DvXMLD2::frmImportXML;
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt();
    const QString index = context.Option(QStringLiteral("--index"));
    if (page >= 2)
        form->cmdNext->click();
    if (!index.isEmpty()) {
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(index));
        FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
        form->cmdSelect->click();
        FileDialogs::ClearAnswerer();
    }
    if (page >= 3)
        form->cmdNext->click();
    return form;
});

// frmImportBORING [--task DIR] [--boring FILE] [--page N]: DIR's design.dt as the open task, page 2
// filled through the file check, then Next pressed as the user would until page N (1 to 3).
static DvFormRegistrar boringForm("frmImportBORING", [](const DvFormContext& context) -> QWidget* {
    DvXMLD2::RegisterLibrary();
    auto* form = new DvXMLD2::frmImportBORING;
    if (!context.TaskFolder.isEmpty())
        form->SetCurrentKojiFile(context.TaskFolder + QStringLiteral("/design.dt"));
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt();
    const QString boring = context.Option(QStringLiteral("--boring"));
    if (page >= 2)
        form->cmdNext->click();
    if (!boring.isEmpty()) {
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(boring));
        FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
        form->cmdSelect->click();
        FileDialogs::ClearAnswerer();
    }
    if (page >= 3)
        form->cmdNext->click();
    return form;
});

}  // namespace
