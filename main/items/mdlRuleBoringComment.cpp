#include "main/items/mdlRuleBoringComment.h"

#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/base/LineBreak.h"

#include <QStringList>

namespace DvD20::mdlRuleBoringComment {

namespace {

bool ok(bool done) {
    if (!done && Err::Number() == 0)
        Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}
}  // namespace

long RuleBase(int kind) {
    switch (kind) {
    case 1: return 15500;
    case 2: return 15600;
    case 3: return 15700;
    case 4: return 15800;
    default: return 0;
    }
}

int CommentTable(int kind, int row) {
    switch (kind) {
    case 1: return row == 0 ? tnBORING_COMMENTS : row == 1 ? tnBORING_PIC_COMMENTS : 0;
    case 2: return row == 0 ? tnBORING_GTST_COMMENTS : 0;
    case 3: return row == 0 ? tnBORING_ST_COMMENTS : 0;
    case 4: return row == 0 ? tnBORING_OTHRS_COMMENTS : 0;
    default: return 0;
    }
}

QString ReadComment(int table) {
    QStringList lines;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(table, QStringLiteral("[Comments]"), QString(), QStringLiteral("[vno]"), false);
    while (rs && !rs.Eof()) {
        lines << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Comments")));
        rs.MoveNext();
    }
    return lines.join(kCrLf);
}

void FillDetailGrid(int kind, FlexGrid* grid) {
    const long base = RuleBase(kind);
    if (!grid || base == 0)
        return;
    mdlRuleCommon::PrepareDetailGrid(grid);
    grid->SetMergeCells(0);
    const int n = mdlRuleCommon::RuleRowCount(base);
    QStringList values;
    for (int row = 0; row < n; ++row) {
        const int table = CommentTable(kind, row);
        values << (table ? ReadComment(table) : QString());
    }
    mdlRuleCommon::LayoutDetailGrid(grid, base, values);
    if (n > 0) {
        grid->Select(0, 2);
        grid->SetTopRow(0);
        grid->SetLeftCol(grid->FixedCols());
        grid->SetTag(QStringLiteral("-1"));
    }
    mdlRuleCommon::FinishDetailGrid(grid);
}

void SaveDetailCell(int kind, FlexGrid* grid, int row, QString& value, bool& cancel) {
    const int table = CommentTable(kind, row);
    if (table == 0) {
        cancel = true;
        return;
    }
    // A comment has no file row.
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, -1, value, cancel, rules, [] { return false; }))
        return;
    const qint32 limit = rules.limit;
    const qint32 charClass = rules.charClass;
    bool done = mdlDBAccess::DeleteTableRows(table, QString(), QString());
    QStringList kept;
    dao::Recordset rs;
    if (done) {
        rs = mdlDBAccess::OpenTableRecordset(table, QString(), QString(), QStringLiteral("[vno]"), false);
        done = ok(static_cast<bool>(rs));
    }
    const QStringList parts = QString(value).replace(kCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& part : parts) {
        if (!done)
            break;
        const QString line = mdlStringConv::ConvertString(part, charClass, limit, 0, false);
        if (line.isEmpty())
            continue;
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        kept << line;
        done = ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("Comments"), line)) &&
               ok(rs.SetValue(QStringLiteral("vno"), static_cast<qint32>(kept.size()))) && ok(rs.Update());
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = kept.join(kCrLf);
}

}  // namespace DvD20::mdlRuleBoringComment
