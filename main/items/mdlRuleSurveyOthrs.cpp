/*
 * Shows and stores two texts per survey class, keyed by SurvResultID: a note in one record of
 * tnSURV_RESULT, and a multi-line text kept as one record per line in tnSURV_RESULT_RESERVE.
 * Filling joins the line records in vno order and hands both texts to the rule table grid. Saving
 * runs between BeginCellSave, which must succeed first, and EndCellSave, which takes the result of
 * the table writes. The caller's value is replaced by the converted text only after EndCellSave
 * succeeds.
 */
#include "main/items/mdlRuleSurveyOthrs.h"

#include "common/mdlStringConv.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/ItemSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/base/LineBreak.h"

#include <QStringList>

namespace DvD20::mdlRuleSurveyOthrs {

namespace {

using ItemSteps::Checked;

bool validClass(int surveyClass) { return surveyClass >= 1 && surveyClass <= 6; }

// An empty value raises no notice, whatever GetLastDescription returns. The flag is only set here,
// not cleared, so one converted line among several is enough to raise it.
QString convert(const QString& value, qint32 charClass, qint32 limit) {
    const QString converted = mdlStringConv::ConvertString(value, charClass, limit, 0, false);
    if (!value.isEmpty() && !mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    return converted;
}

// A text's lines: CR LF separates them, and so does a bare line feed.
QStringList lines(const QString& text) {
    QString flat = text;
    // Reducing CR LF first keeps a stray CR off the line ends. Empty text still gives one line, an
    // empty one.
    flat.replace(kCrLf, QStringLiteral("\n"));
    return flat.split(QLatin1Char('\n'));
}

bool saveNote(int surveyClass, const QString& note) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT, QString(), QStringLiteral("SurvResultID=?"),
                                                        QStringLiteral("vno"), false, {surveyClass});
    return ItemSteps::EditOrAdd(rs, QStringLiteral("SurvResultID"), surveyClass) &&
           Checked(rs.SetValue(QStringLiteral("compnote"), note)) && Checked(rs.SetValue(QStringLiteral("vno"), 1)) &&
           Checked(rs.Update());
}

// Replaces the whole text: the class's records are deleted, then added anew. False can come back
// after the delete or after some of the adds, so the caller must pass it on to EndCellSave.
bool saveReserve(int surveyClass, const QStringList& kept) {
    if (!mdlDBAccess::DeleteTableRows(tnSURV_RESULT_RESERVE, QString(), QStringLiteral("SurvResultID=?"),
                                      {surveyClass}))
        return false;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_RESERVE, QString(), QStringLiteral("SurvResultID=?"),
                                        QStringLiteral("vno"), false, {surveyClass});
    if (!Checked(static_cast<bool>(rs)))
        return false;
    // Numbers run from 1 without gaps and carry the line order for reading: "a", "b" get 1 and 2.
    // An empty list leaves the class without records.
    qint32 vno = 0;
    for (const QString& line : kept)
        if (!(Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("Reserve"), line)) &&
              Checked(rs.SetValue(QStringLiteral("SurvResultID"), surveyClass)) &&
              Checked(rs.SetValue(QStringLiteral("vno"), ++vno)) && Checked(rs.Update())))
            return false;
    return true;
}
}  // namespace

void FillDetailGrid(int surveyClass, FlexGrid* grid) {
    if (!grid || !validClass(surveyClass))
        return;
    QString note;
    dao::Recordset first = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT, QString(), QStringLiteral("SurvResultID=?"),
                                                           QStringLiteral("vno"), false, {surveyClass});
    if (first && !first.Eof())
        note = mdlDBAccess::FieldToText(first.Value(QStringLiteral("compnote")));
    // Leading empty lines disappear: while the text is empty the next line replaces it.
    QString reserve;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_RESERVE, QString(), QStringLiteral("SurvResultID=?"),
                                        QStringLiteral("vno"), false, {surveyClass});
    while (rs && !rs.Eof()) {
        const QString line = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Reserve")));
        // Only leading empty lines vanish: "", "a", "", "b" becomes "a", an empty line, "b".
        reserve = reserve.isEmpty() ? line : reserve + kCrLf + line;
        rs.MoveNext();
    }
    RuleTableGrid::Fill(grid, kRuleBase, {note, reserve}, true);
    if (grid->Rows() > 0) {
        grid->Select(0, 2);
        grid->SetTag(QStringLiteral("-1"));
    }
}

void SaveDetailCell(int surveyClass, FlexGrid* grid, int row, QString& value, bool& cancel) {
    if (!grid || !validClass(surveyClass)) {
        cancel = true;
        return;
    }
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, cancel, rules, true))
        return;
    // Stays true for rows other than 0 and 1, which write nothing and keep their value.
    bool done = true;
    QString saved = value;
    if (row == 0) {
        saved = convert(value, rules.charClass, rules.limit);
        done = saveNote(surveyClass, saved);
    } else if (row == 1) {
        // The byte limit holds for each line.
        QStringList kept;
        for (const QString& part : lines(value)) {
            const QString line = convert(part, rules.charClass, rules.limit);
            // Tested after conversion, so a line that converts to nothing is dropped too: "a", "",
            // "b" is stored and returned as two lines.
            if (!line.isEmpty())
                kept << line;
        }
        done = saveReserve(surveyClass, kept);
        saved = kept.join(kCrLf);
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = saved;
}

}  // namespace DvD20::mdlRuleSurveyOthrs
