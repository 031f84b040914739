// The windows of the disc labels around printing: the progress window, the print-position editor,
// the page set-up and the preview (of a task's layout with --task DIR [--layout NAME]).
#include "tools/dvtool/FormRegistry.h"

#include "label/entry/LibraryState.h"
#include "label/model/CDesignSheet.h"
#include "label/print/basPrintPosition.h"
#include "label/print/frmPageSet.h"
#include "label/print/frmPreviewSheet.h"
#include "label/print/frmPrtPos.h"
#include "label/print/frmPrtStatus.h"
#include "label/stylefile/TaskStyleFile.h"
#include "tools/dvtool/DvCommand.h"

#include <QDir>
#include <QLabel>

using namespace DvLBL2;

namespace {

// The progress window as it stands before its run: the picture must not print.
class PrintStatusPicture : public frmPrtStatus {
protected:
    void showEvent(QShowEvent* event) override { QDialog::showEvent(event); }
};

}  // namespace

static DvFormRegistrar printStatus("frmPrtStatus", [](const DvFormContext&) -> QWidget* {
    auto* form = new PrintStatusPicture();
    form->lblSheetName->setText(QStringLiteral("CD-Rラベル"));
    form->lblMsg->setText(QStringLiteral("1ページ目を印刷中..."));
    return form;
});

static DvFormRegistrar printPositions("frmPrtPos", [](const DvFormContext&) -> QWidget* {
    basPrintPosition::OpenPrtPosFile();
    return new frmPrtPos();
});

static DvFormRegistrar pageSetup("frmPageSet", [](const DvFormContext&) -> QWidget* { return new frmPageSet(); });

static DvFormRegistrar preview("frmPreviewSheet", [](const DvFormContext& context) -> QWidget* {
    if (context.TaskFolder.isEmpty()) {
        DvTool::Err(QStringLiteral("frmPreviewSheet needs --task DIR"));
        return nullptr;
    }
    if (EditionCode == 0)
        EditionCode = 2;
    WorkFolder = QDir(context.TaskFolder).absolutePath() + QLatin1Char('/');
    bool created = false;
    if (!TaskStyleFile::Open(created) || DesignSheets->Count() == 0) {
        DvTool::Err(QStringLiteral("cannot open the style file of ") + context.TaskFolder);
        return nullptr;
    }
    const QString layout = context.Option(QStringLiteral("--layout"));
    auto sheet = layout.isEmpty() ? DesignSheets->Item(1) : DesignSheets->Item(layout);
    if (!sheet) {
        DvTool::Err(QStringLiteral("no layout ") + layout);
        return nullptr;
    }
    CurrentLayoutName = sheet->Name;
    basPrintPosition::OpenPrtPosFile();
    return new frmPreviewSheet();
});
