// The windows of the disc labels around printing: the progress window, the print-position editor,
// the page set-up and the preview (of a task's layout with --task DIR [--layout NAME]), the designer and
// its dialogs.
#include "tools/dvtool/FormRegistry.h"

#include "common/mdlAppCommon.h"
#include "label/designer/basRegistry2.h"
#include "label/designer/frmDesign.h"
#include "label/designer/frmFukusha.h"
#include "label/designer/frmMoveBar.h"
#include "label/designer/frmOption.h"
#include "label/designer/frmPictureProperty.h"
#include "label/designer/frmViewZoom.h"
#include "label/state/LibraryState.h"
#include "label/labeldata/CodeListPickers.h"
#include "label/labeldata/frmKojiInfo.h"
#include "label/designer/frmProperty.h"
#include "label/stylefile/basDesignFileIO.h"
#include "label/stylefile/frmCreateLayout.h"
#include "label/stylefile/frmReferSelectLayout.h"
#include "label/stylefile/frmSelectLayout.h"
#include "label/state/CDesignSheet.h"
#include "label/print/basPrintPosition.h"
#include "label/print/frmPageSet.h"
#include "platform/ui/TabPages.h"
#include "label/print/frmPreviewSheet.h"
#include "label/print/frmPrtPos.h"
#include "label/print/frmPrtStatus.h"
#include "label/stylefile/TaskStyleFile.h"
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/LabelDesignScript.h"

#include <QDir>
#include <QLabel>

using namespace DvLBL2;

namespace {

// The progress window as it stands before its run: the picture must not print.
class PrintStatusPicture : public frmPrtStatus {
public:
    PrintStatusPicture() : frmPrtStatus(PrintJobRecord()) {}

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

// --page 2 shows the margins.
static DvFormRegistrar pageSetup("frmPageSet", [](const DvFormContext& context) -> QWidget* {
    auto* form = new frmPageSet();
    form->atbMain->setCurrentIndex(context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt() - 1);
    return form;
});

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

// The designer and its dialogs.

namespace {

QString TaskOf(const DvFormContext& context, const char* form) {
    if (context.TaskFolder.isEmpty())
        DvTool::Err(QString::fromLatin1(form) + QStringLiteral(" needs --task DIR"));
    return context.TaskFolder;
}

frmDesign* Designer(const DvFormContext& context, const char* form, const QString& layout) {
    const QString task = TaskOf(context, form);
    if (task.isEmpty())
        return nullptr;
    QString error;
    frmDesign* designer = DvTool::OpenDesignerWindow(task, layout, error);
    if (!designer)
        DvTool::Err(error);
    return designer;
}

}  // namespace

static DvFormRegistrar design("frmDesign", [](const DvFormContext& context) -> QWidget* {
    return Designer(context, "frmDesign", context.Option(QStringLiteral("--layout")));
});

static DvFormRegistrar selectLayout("frmSelectLayout", [](const DvFormContext& context) -> QWidget* {
    frmDesign* designer = Designer(context, "frmSelectLayout", QString());
    return designer ? new frmSelectLayout(designer) : nullptr;
});

static DvFormRegistrar kojiInfo("frmKojiInfo", [](const DvFormContext& context) -> QWidget* {
    frmDesign* designer = Designer(context, "frmKojiInfo", QString());
    return designer ? new frmKojiInfo(designer) : nullptr;
});

static DvFormRegistrar property("frmProperty", [](const DvFormContext& context) -> QWidget* {
    const QString layout = context.Option(QStringLiteral("--layout"), QStringLiteral("*"));
    frmDesign* designer = Designer(context, "frmProperty", layout);
    if (!designer)
        return nullptr;
    frmProperty* window = designer->EnsurePropertyWindow();
    window->ShowProperty();
    return window;
});

static DvFormRegistrar referSelect("frmReferSelectLayout", [](const DvFormContext& context) -> QWidget* {
    const QString file = context.Option(QStringLiteral("--file"));
    if (file.isEmpty() || !basDesignFileIO::CheckStyleFile(file) || !basDesignFileIO::Load_ReferStyle_File(file)) {
        DvTool::Err(QStringLiteral("frmReferSelectLayout needs --file TLD, a style file"));
        return nullptr;
    }
    return new frmReferSelectLayout();
});

static DvFormRegistrar createLayout("frmCreateLayout",
                                    [](const DvFormContext&) -> QWidget* { return new frmCreateLayout(); });

static DvFormRegistrar selectOrder("frmSelectOrder", [](const DvFormContext&) -> QWidget* {
    auto* picker = new frmSelectOrder();
    picker->OpenDatabase(mdlAppCommon::ProgramFileForReading(QStringLiteral("Order.dat")));
    return picker;
});

static DvFormRegistrar selectAddress("frmSelectAddress", [](const DvFormContext&) -> QWidget* {
    auto* picker = new frmSelectAddress();
    picker->OpenDatabase(mdlAppCommon::ProgramFileForReading(QStringLiteral("Address.dat")));
    return picker;
});

static DvFormRegistrar option("frmOption", [](const DvFormContext&) -> QWidget* {
    basRegistry2::GetRegPalam();
    return new frmOption();
});

static DvFormRegistrar viewZoom("frmViewZoom",
                                [](const DvFormContext&) -> QWidget* { return new frmViewZoom(nullptr); });

static DvFormRegistrar pictureProperty("frmPictureProperty", [](const DvFormContext&) -> QWidget* {
    return new frmPictureProperty(nullptr);
});

static DvFormRegistrar moveBar("frmMoveBar", [](const DvFormContext&) -> QWidget* { return new frmMoveBar(nullptr); });

static DvFormRegistrar fukusha("frmFukusha", [](const DvFormContext&) -> QWidget* { return new frmFukusha(nullptr); });
