// Soil tests of a position: the detail grid of one test (rule block 14100) and its candidate lists.
#include "main/items/mdlRuleBoringTestAny.h"

#include "common/mdlStringConv.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"

namespace DvD20::mdlRuleBoringTestAny {

namespace {

const long kRuleBase = 14100;
const int kCommentRow = 15;
// The fields of grid rows 0 to 14.
const char* const kRowFields[] = {"TSFileName", "TSSoftwareName", "ORGFileName", "ORGSoftwareName", "TestCode",
                                  "RuleNo",     "StandardNo",     "TestName",    "TestNo",          "Extract",
                                  "topdepth",   "bottomdepth",    "TestBegin",   "TestEnd",         "Tester"};
// Word lists of the software and tester rows.
const qint32 kSheetSoftwareList = 37, kExchangeSoftwareList = 38, kTesterList = 39;

// The candidate lists (module state, rebuilt with every test list).
QString g_sheetSoftware, g_exchangeSoftware, g_testers, g_sampleNumbers;

using SoilTestSteps::Ok;
using SoilTestSteps::Text;

QString SampleNumbers() {
    return SoilTestSteps::CandidateList(tnBORING_DATA_L, QStringLiteral("sampNo"),
                                        QStringLiteral("dataid, vno, sampid"));
}

// The word list of a grid row and the candidate list it feeds; 0 for a row without one.
qint32 WordListOfRow(int row) {
    switch (row) {
    case 1: return kSheetSoftwareList;
    case 3: return kExchangeSoftwareList;
    case 14: return kTesterList;
    default: return 0;
    }
}

QString& CandidatesOfList(qint32 list) {
    if (list == kSheetSoftwareList)
        return g_sheetSoftware;
    if (list == kExchangeSoftwareList)
        return g_exchangeSoftware;
    return g_testers;
}

}  // namespace

void LoadComboLists() {
    g_sheetSoftware = mdlDBAccess::GetWordList(kSheetSoftwareList, QStringLiteral("|"));
    g_exchangeSoftware = mdlDBAccess::GetWordList(kExchangeSoftwareList, QStringLiteral("|"));
    g_testers = mdlDBAccess::GetWordList(kTesterList, QStringLiteral("|"));
    g_sampleNumbers = SampleNumbers();
}

void FillDetailGrid(FlexGrid* grid, qint32 n) {
    if (!grid)
        return;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid=?"),
                                                        QStringLiteral("anyid"), false, {n});
    const bool found = rs && !rs.Eof();
    QStringList values;
    if (found) {
        for (int row = 0; row < kCommentRow; ++row) {
            const QString value = Text(rs, kRowFields[row]);
            values << (row == 10 || row == 11 ? mdlRuleCommon::AddUnitM(value) : value);
        }
        values << SoilTestSteps::CommentText(tnBORING_GTST_ANYCOMMENTS, QStringLiteral("anyid"), n);
    }
    Err::Clear();
    RuleTableGrid::Fill(grid, kRuleBase, values, found);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    switch (grid->Row() - grid->FixedRows()) {
    case 0:
    case 2:
    case 10:
    case 11:
    case 12:
    case 13: grid->SetComboList(QStringLiteral("...")); break;
    case 1: grid->SetComboList(g_sheetSoftware); break;
    case 3: grid->SetComboList(g_exchangeSoftware); break;
    case 8: grid->SetComboList(g_sampleNumbers); break;
    case 14: grid->SetComboList(g_testers); break;
    default: grid->SetComboList(QString()); break;
    }
}

void SaveDetailCell(FlexGrid* grid, qint32 n, int row, QString& text, bool& cancel) {
    if (row < 0) {
        cancel = true;
        return;
    }
    // Rows 0 and 2 are file rows: the user who clears one deletes its file (after the question) and
    // the field with it.
    const int fileRow = row == 0 || row == 2 ? row : -1;
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, fileRow, text, cancel, rules,
                                  [&] { return DeleteItemFile(n, row, grid); }))
        return;
    const qint32 limit = rules.limit;
    const qint32 charClass = rules.charClass;
    bool done = true;
    QString shown = text;
    if (row < kCommentRow) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid=?"),
                                                            QString(), false, {n});
        done = ItemSteps::EditOrAdd(rs, QStringLiteral("anyid"), n);
        shown = mdlStringConv::ConvertString(text, charClass, limit, 0, row >= 10 && row <= 13);
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        if (done)
            done = Ok(rs.SetValue(QString::fromLatin1(kRowFields[row]), shown)) && Ok(rs.Update());
        if (row == 10 || row == 11)
            shown = mdlRuleCommon::AddUnitM(shown);
    } else if (row == kCommentRow) {
        done = SoilTestSteps::SaveCommentLines(tnBORING_GTST_ANYCOMMENTS, QStringLiteral("anyid"), n, text, charClass,
                                               limit, shown);
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    text = shown;
    // A new software name or tester is offered at the next edit.
    if (const qint32 list = WordListOfRow(row);
        list != 0 && !shown.isEmpty() && mdlDBAccess::AddWordListItem(list, shown))
        CandidatesOfList(list) = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

}  // namespace DvD20::mdlRuleBoringTestAny
