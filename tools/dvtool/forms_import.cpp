// The import wizards for `dvtool grab`.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/FormRegistry.h"
#include "tools/dvtool/ImportAnswers.h"

#include "platform/ui/FileDialogs.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/import/frmImportXML.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Presses Next as the user would until page (1 to 6), false with a reason for a page out of range
// or a page the wizard did not leave:
// the file chosen on page 2 through the file dialog's Select button, the target folder of --save
// typed on page 3 (else the one the wizard proposes). Page 5 runs the import, which ends on page 6
// with its findings; what the run asks is answered as ANSWERS of `dvtool import` say (--question
// yes to create the target folder) and written to standard error.
bool DrivePages(DvXMLD2::ImportWizardForm* form, QPushButton* select, QLineEdit* saveTo, const DvFormContext& context,
                const QString& fileOption) {
    const int page = DvWizardPage(context, 6);
    if (!page)
        return false;
    QStringList options = context.Options;
    DvTool::ImportAnswers answers;
    QString error;
    if (!answers.Take(options, error)) {
        DvTool::Err(error);
        context.BadUsage = true;
        return false;
    }
    answers.Install();
    const QString file = context.Option(fileOption);
    // Next on the page the wizard stands on, as long as it went on from the one before.
    const auto next = [&](int from) {
        if (page > from && form->Page() == from)
            form->cmdNext->click();
    };
    next(1);
    if (!file.isEmpty()) {
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(file));
        FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
        select->click();
        FileDialogs::ClearAnswerer();
    }
    next(2);
    const QString target = context.Option(QStringLiteral("--save"));
    if (page >= 4 && !target.isEmpty() && saveTo->isEnabled())
        saveTo->setText(QDir::cleanPath(QDir::current().absoluteFilePath(target)));
    next(3);
    next(4);
    return DvWizardReached(form->objectName(), form->Page(), page);
}

// frmImportXML [--index FILE] [--save DIR] [--page N] [ANSWERS]: page 2 filled through the file
// check, then Next pressed as the user would until page N (1 to 6).
static DvFormRegistrar importForm("frmImportXML", [](const DvFormContext& context) -> QWidget* {
    DvXMLD2::RegisterLibrary();
    auto form = std::make_unique<DvXMLD2::frmImportXML>();
    if (!DrivePages(form.get(), form->cmdSelect, form->txtSaveTo, context, QStringLiteral("--index")))
        return nullptr;
    return form.release();
});

// frmImportBORING [--task DIR] [--boring FILE] [--save DIR] [--page N] [ANSWERS]: DIR's design.dt as
// the open task (its geology replaced from page 5 on), page 2 filled through the file check, then Next
// pressed as the user would until page N (1 to 6).
static DvFormRegistrar boringForm("frmImportBORING", [](const DvFormContext& context) -> QWidget* {
    DvXMLD2::RegisterLibrary();
    auto form = std::make_unique<DvXMLD2::frmImportBORING>();
    if (!context.TaskFolder.isEmpty())
        form->SetCurrentKojiFile(DvD20::TaskFiles::DatabaseIn(context.TaskFolder));
    if (!DrivePages(form.get(), form->cmdSelect, form->txtSaveTo, context, QStringLiteral("--boring")))
        return nullptr;
    return form.release();
});

}  // namespace
