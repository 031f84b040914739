#include "main/items/mdlRuleSurveyBase.h"

#include "common/mdlStringConv.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/base/LineBreak.h"

#include <QStringList>

namespace DvD20::mdlRuleSurveyBase {

namespace {
const long kBase = 6000;
const qint32 kSpecNameList = 12;
QString specNames;

using ItemSteps::Checked;

QString firstValue(int table, const QString& field, const QString& order) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), QString(), order, false);
    if (!rs || rs.Eof())
        return QString();
    return mdlDBAccess::FieldToText(rs.Value(field));
}

QString convert(const QString& value, qint32 charClass, qint32 limit) {
    const QString converted = mdlStringConv::ConvertString(value, charClass, limit, 0, false);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    return converted;
}

// Edits the first row of table in order (adds one to an empty table) and stores field.
bool storeFirst(int table, const QString& order, const QString& field, const QString& text) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), QString(), order, false);
    if (!Checked(static_cast<bool>(rs)))
        return false;
    const bool opened = rs.Eof() ? Checked(rs.AddNew()) : Checked(rs.Edit());
    return opened && Checked(rs.SetValue(field, text)) && Checked(rs.Update());
}
}  // namespace

QString SpecNameList() { return specNames; }

void LoadComboLists() { specNames = mdlDBAccess::GetWordList(kSpecNameList, QStringLiteral("|")); }

void FillDetailGrid(FlexGrid* grid) {
    if (!grid)
        return;
    mdlRuleCommon::PrepareDetailGrid(grid);
    const int n = mdlRuleCommon::RuleRowCount(kBase);
    QStringList reserve;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_RESERVE, QStringLiteral("[Reserve]"), QString(),
                                                        QStringLiteral("[vno]"), false);
    while (rs && !rs.Eof()) {
        reserve << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Reserve")));
        rs.MoveNext();
    }
    const QStringList values{firstValue(tnSURVEY_BASE, QStringLiteral("SupportNo"), QStringLiteral("[id]")),
                             firstValue(tnSURVEY_BASE, QStringLiteral("SpecName"), QStringLiteral("[id]")),
                             QStringLiteral("KITEN"),
                             QStringLiteral("SUIJUN"),
                             QStringLiteral("CHIKEI"),
                             QStringLiteral("ROSEN"),
                             QStringLiteral("KASEN"),
                             QStringLiteral("YOUCHI"),
                             QStringLiteral("DOC"),
                             firstValue(tnSURVEY, QStringLiteral("compnote"), QStringLiteral("[vno]")),
                             reserve.join(kCrLf)};
    mdlRuleCommon::LayoutDetailGrid(grid, kBase, values.mid(0, n));
    if (n > 0) {
        grid->Select(0, 2);
        grid->SetTopRow(0);
        grid->SetLeftCol(grid->FixedCols());
        grid->SetTag(QStringLiteral("-1"));
    }
    mdlRuleCommon::FinishDetailGrid(grid);
    LoadComboLists();
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const int row = grid->Row() - grid->FixedRows();
    if (row == 0)
        grid->SetComboList(QStringLiteral("|99999999"));
    else if (row == 1)
        grid->SetComboList(specNames);
    else
        grid->SetComboList(QString());
}

void SaveDetailCell(FlexGrid* grid, int row, QString& value, bool& cancel) {
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, cancel, rules))
        return;
    bool done = true;
    QString saved = value;
    if (row == 0 || row == 1) {
        saved = convert(value, rules.charClass, rules.limit);
        done = storeFirst(tnSURVEY_BASE, QStringLiteral("[id]"),
                          row == 0 ? QStringLiteral("SupportNo") : QStringLiteral("SpecName"), saved);
    } else if (row == 9) {
        saved = convert(value, rules.charClass, rules.limit);
        done = storeFirst(tnSURVEY, QStringLiteral("[vno]"), QStringLiteral("compnote"), saved);
    } else if (row == 10) {
        QStringList kept;
        done = mdlDBAccess::DeleteTableRows(tnSURVEY_RESERVE, QString(), QString());
        dao::Recordset rs;
        if (done) {
            rs =
                mdlDBAccess::OpenTableRecordset(tnSURVEY_RESERVE, QString(), QString(), QStringLiteral("[vno]"), false);
            done = Checked(static_cast<bool>(rs));
        }
        for (const QString& part : value.split(kCrLf)) {
            if (!done)
                break;
            const QString line = convert(part, rules.charClass, 0);
            if (line.isEmpty())
                continue;
            kept << line;
            done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("Reserve"), line)) &&
                   Checked(rs.SetValue(QStringLiteral("vno"), static_cast<qint32>(kept.size()))) &&
                   Checked(rs.Update());
        }
        saved = kept.join(kCrLf);
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = saved;
    if (row == 1 && !value.isEmpty() && mdlDBAccess::AddWordListItem(kSpecNameList, value))
        LoadComboLists();
}

}  // namespace DvD20::mdlRuleSurveyBase
