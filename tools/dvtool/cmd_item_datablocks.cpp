// item show DIR core_X ID: one data block of boring ID (core_b ... core_z) as the geology data grid shows it.
#include "tools/dvtool/DataBlockPrint.h"
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemKinds.h"

#include "main/items/mdlRuleBoringDATA_Other.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"

#include <QFileInfo>

using namespace DvD20;

namespace DvTool {
// Prints one data block of a boring as tab-separated text for the item show command. DataBlockItem
// finds the table of the kind, opens the task, has the rule module fill a grid and hands that grid
// to PrintDataBlock. Two header lines, the column rules and the edit lists, come before the rows.
// The registrar at the end hooks DataBlockItem into the item command.
void PrintDataBlock(FlexGrid* grid) {
    const QStringList lists = mdlRuleBoringDATA_Other::ColumnEditLists();
    QStringList rule{QStringLiteral("rule")}, list{QStringLiteral("list")};
    // Column 0 is left out here and in the rows below, where the row number takes its place, so
    // the fields line up: a grid of 4 columns gives lines of 4 fields, the label or number and
    // then columns 1 to 3.
    for (int c = 1; c < grid->Cols(); ++c) {
        rule << Escape(grid->ColData(c).toString(), true);
        list << Escape(lists.value(c), true);
    }
    Out(rule.join(QLatin1Char('\t')));
    Out(list.join(QLatin1Char('\t')));
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList line{QString::number(r)};
        for (int c = 1; c < grid->Cols(); ++c)
            line << Escape(grid->TextMatrix(r, c), true);
        Out(line.join(QLatin1Char('\t')));
    }
}
}  // namespace DvTool

namespace {

// The table of a data-block kind ("core_b" ... "core_z"); 0 for another kind.
int DataTableOfKind(const QString& kind) {
    for (int i = 0; i < mdlRuleBoringDATA_Other::kDataFormCount; ++i)
        if (kind == QLatin1String(mdlRuleBoringDATA_Other::DataForms()[i].keyWord))
            return mdlRuleBoringDATA_Other::DataForms()[i].table;
    return 0;
}

int DataBlockItem(const QString& sub, const QStringList& args) {
    const int table = args.size() >= 2 ? DataTableOfKind(args.at(1)) : 0;
    if (table == 0)
        return -1;
    if (sub != QLatin1String("show")) {
        DvTool::Err(QStringLiteral("no such command for ") + args.at(1) + QStringLiteral(" (show only)"));
        return 2;
    }
    bool numeric = false;
    // With a wrong argument count toInt is not called and numeric stays false, so the one check
    // below covers both a wrong count and an ID that is no number.
    const qint32 boring = args.size() == 3 ? args.at(2).toInt(&numeric) : 0;
    if (!numeric) {
        DvTool::Err(QStringLiteral("usage: dvtool item show DIR core_X BORINGID"));
        return 2;
    }
    // Set before the task is opened, so that a message box raised while opening or filling goes to
    // the error output and gets its default answer instead of waiting for a user.
    MsgBox::SetAnswerer([](const MsgBox::Request& request) {
        DvTool::Err(DvTool::Escape(request.Title) + QLatin1Char('\t') + DvTool::Escape(request.Prompt));
        return MsgBox::DefaultAnswer(request.Buttons);
    });
    mdlDBAccess::InitDatabaseEngine(false);
    int rc = 0;
    if (!mdlDBAccess::OpenTask(QFileInfo(args.at(0)).absoluteFilePath())) {
        DvTool::Err(QStringLiteral("cannot open the task: ") + args.at(0));
        rc = 1;
    } else if (mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), mdlDBAccess::GetTaskTableName(tnBORING),
                                         QStringLiteral("[boringid] = ?"), QString(), {boring}) == 0) {
        DvTool::Err(QStringLiteral("no such boring: ") + args.at(2));
        rc = 1;
    } else {
        FlexGrid grid;
        mdlRuleBoringDATA_Other::FillDetailGrid(&grid, boring, table);
        DvTool::PrintDataBlock(&grid);
    }
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    MsgBox::ClearAnswerer();
    return rc;
}

DvItemKindRegistrar dataBlockKinds(DataBlockItem);

}  // namespace
