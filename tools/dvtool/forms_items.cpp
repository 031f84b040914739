// The windows of the item controllers: the report file dialogs, the drawing dialogs, the pop-up
// editors and the column title dialog. With --task they show drawing 1, report 1 or its first
// original file.
#include "tools/dvtool/FormRegistry.h"

#include "main/items/PopupEditors.h"
#include "main/items/frmDrawAddedZumenType.h"
#include "main/items/DrawCoordinateDialogs.h"
#include "main/items/frmDrawFileName.h"
#include "main/items/frmDrawLayers.h"
#include "main/items/frmDrawTargetKoshus.h"
#include "main/items/frmEditDrawFolders.h"
#include "main/items/frmEditFileProperty.h"
#include "main/items/OrgFileInfoReportDialogs.h"
#include "main/items/frmSelectDrawing.h"
#include "main/items/frmSetColTitle.h"
#include "main/items/PopupCells.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"

using namespace DvD20;

namespace {
QString firstOrgFile() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("reportid=1"),
                                                        QStringLiteral("id"), false);
    if (!rs || rs.Eof())
        return QString();
    return mdlDBAccess::GetReportOrgFolder() + QLatin1Char('/') +
           mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName")));
}

QString reportFile() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("ReportFileName"),
                                                        QStringLiteral("reportid=1"), QString(), false);
    if (!rs || rs.Eof())
        return QString();
    const QString name = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ReportFileName")));
    return name.isEmpty() ? QString() : mdlDBAccess::GetReportFolder() + QLatin1Char('/') + name;
}

// A pop-up editor prepared from an example cell of its kind, shown as a plain window.
QWidget* popup(quint32 kind, const char* cell) {
    const qint32 code = static_cast<qint32>(kind);
    QWidget* editor = PopupEditors::Create(PopupCells::SettingsFor(code).editor, nullptr);
    PopupEditors::Apply(
        editor, PopupCells::PrepareInputs(code, QString::fromUtf8(cell), QStringLiteral("P21"), QStringLiteral("1")));
    return editor;
}

template <typename List>
QWidget* drawingList(const DvFormContext& context) {
    auto* dialog = new List();
    dialog->SetFolderType(0);
    if (!context.TaskFolder.isEmpty())
        dialog->SetLinkID(1);
    return dialog;
}
}  // namespace

static DvFormRegistrar orgInfo1("frmEditOrgFileInfoReport1", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmEditOrgFileInfoReport1();
    d->SetComboSoftware(mdlDBAccess::GetWordList(5, QStringLiteral("\r\n")));
    d->SetFileName(firstOrgFile());
    return d;
});
static DvFormRegistrar orgInfo2("frmEditOrgFileInfoReport2", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmEditOrgFileInfoReport2();
    d->SetComboSoftware(mdlDBAccess::GetWordList(5, QStringLiteral("\r\n")));
    d->SetComboFileTitleJP(mdlDBAccess::GetWordList(56, QStringLiteral("\r\n")));
    d->SetFileName(firstOrgFile());
    return d;
});
static DvFormRegistrar colTitle("frmSetColTitle", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmSetColTitle();
    FlexGrid grid;
    grid.SetRows(3);
    grid.SetCols(7);
    const char* titles[] = {"", "", "", "土質・岩種", "色調", "観察記事", "N値"};
    for (int c = 3; c < 7; ++c)
        grid.SetTextMatrix(2, c, QString::fromUtf8(titles[c]));
    d->InitTrv(&grid);
    return d;
});
static DvFormRegistrar selectDrawing("frmSelectDrawing", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmSelectDrawing();
    d->SetStdType(mdlDBAccess::GetStandardDrawing());
    d->LoadLists();
    return d;
});
static DvFormRegistrar fileProperty("frmEditFileProperty", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmEditFileProperty();
    const QString path = reportFile();
    if (!path.isEmpty())
        d->SetFileName(path);
    return d;
});
static DvFormRegistrar targetKoshus("frmDrawTargetKoshus", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmDrawTargetKoshus();
    d->SetFolderType(0);
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnDRAWING, QStringLiteral("TargetKosyu"),
                                                        QStringLiteral("zumenid=1"), QString(), false);
    if (rs && !rs.Eof())
        d->SetKoshuNumber(mdlDBAccess::FieldToText(rs.Value(QStringLiteral("TargetKosyu"))).left(3));
    return d;
});
static DvFormRegistrar targetKoshu("frmDrawTargetKoshu", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmDrawTargetKoshu();
    d->SetKoshuNumber(QStringLiteral("100"));
    return d;
});
static DvFormRegistrar addedType("frmDrawAddedZumenType", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmDrawAddedZumenType();
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=1"), QString(), false);
    if (rs && !rs.Eof()) {
        const QString mark = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("AddedZumenTypeMark")));
        const QString note = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("AddedZumenTypeNote")));
        d->PresetFromCell((mark + QStringLiteral("  ") + note).trimmed(),
                          mdlDBAccess::FieldToText(rs.Value(QStringLiteral("OutputFileName"))));
    }
    return d;
});
static DvFormRegistrar folders("frmEditDrawFolders", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmEditDrawFolders();
    d->SetFolderType(0);
    return d;
});
static DvFormRegistrar folder("frmEditDrawFolder",
                              [](const DvFormContext&) -> QWidget* { return new frmEditDrawFolder(); });
static DvFormRegistrar layers("frmDrawLayers", [](const DvFormContext& c) { return drawingList<frmDrawLayers>(c); });
static DvFormRegistrar layer("frmDrawLayer", [](const DvFormContext&) -> QWidget* { return new frmDrawLayer(); });
static DvFormRegistrar bls("frmDrawCoordinateBLs",
                           [](const DvFormContext& c) { return drawingList<frmDrawCoordinateBLs>(c); });
static DvFormRegistrar bl("frmDrawCoordinateBL",
                          [](const DvFormContext&) -> QWidget* { return new frmDrawCoordinateBL(); });
static DvFormRegistrar xys("frmDrawCoordinateXYs",
                           [](const DvFormContext& c) { return drawingList<frmDrawCoordinateXYs>(c); });
static DvFormRegistrar xy("frmDrawCoordinateXY",
                          [](const DvFormContext&) -> QWidget* { return new frmDrawCoordinateXY(); });
static DvFormRegistrar fileName("frmDrawFileName", [](const DvFormContext&) -> QWidget* {
    auto* d = new frmDrawFileName();
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=1"), QString(), false);
    d->SetFileExt(QStringLiteral("P21"));
    d->SetNumber(QStringLiteral("1"));
    d->SetFileName(rs && !rs.Eof() ? mdlDBAccess::FieldToText(rs.Value(QStringLiteral("OutputFileName"))) : QString());
    return d;
});
static DvFormRegistrar calendar("frmInputCalender",
                                [](const DvFormContext&) { return popup(0x80000001, "2004-06-01"); });
static DvFormRegistrar time_("frmInputTime", [](const DvFormContext&) { return popup(0x80001017, "9:05"); });
static DvFormRegistrar integer("frmInputInteger", [](const DvFormContext&) { return popup(0x80001011, "120 cm2/d"); });
static DvFormRegistrar decimal("frmInputDecimal", [](const DvFormContext&) { return popup(0x80001001, "12.50 m"); });
static DvFormRegistrar decimalNP("frmInputDecimalNP", [](const DvFormContext&) { return popup(0x8000100F, "45.5 %"); });
static DvFormRegistrar sokuten("frmInputSokuten", [](const DvFormContext&) { return popup(0x80000002, "0012 + 345"); });
static DvFormRegistrar coordinate("frmInputCoordinate",
                                  [](const DvFormContext&) { return popup(0x80000004, "135 度 30 分 45 秒"); });
static DvFormRegistrar coordinate2("frmInputCoordinate2",
                                   [](const DvFormContext&) { return popup(0x80001015, "135 度 49 分 58.2000 秒"); });
static DvFormRegistrar folderName("frmInputFolderName", [](const DvFormContext&) { return popup(0x80001014, ""); });
