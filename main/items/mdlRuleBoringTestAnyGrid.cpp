// Soil tests of a position: the detail grid of one test (rule block 14100) and its candidate lists.
#include "main/items/mdlRuleBoringTestAny.h"

#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/mdlRuleCommon.h"
#include "main/taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"

namespace DvD20::mdlRuleBoringTestAny {

namespace {

const long kRuleBase = 14100;
const int kCommentRow = 15;
const QString kCrLf = QStringLiteral("\r\n");
// The fields of grid rows 0 to 14.
const char* const kRowFields[] = {"TSFileName", "TSSoftwareName", "ORGFileName", "ORGSoftwareName", "TestCode",
                                  "RuleNo",     "StandardNo",     "TestName",    "TestNo",          "Extract",
                                  "topdepth",   "bottomdepth",    "TestBegin",   "TestEnd",         "Tester"};
// Word lists of the software and tester rows.
const qint32 kSheetSoftwareList = 37, kExchangeSoftwareList = 38, kTesterList = 39;

// The candidate lists (module state, rebuilt with every test list).
QString g_sheetSoftware, g_exchangeSoftware, g_testers, g_sampleNumbers;

QString Text(const dao::Recordset& rs, const char* field)
{
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

bool Ok(bool done)
{
    if (!done && Err::Number() == 0)
        Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}

QString SampleNumbers()
{
    QString list;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_DATA_L, QStringLiteral("sampNo"), QString(),
                                                        QStringLiteral("dataid, vno, sampid"), false);
    while (rs && !rs.Eof()) {
        list += QLatin1Char('|') + Text(rs, "sampNo");
        rs.MoveNext();
    }
    Err::Clear();
    return list.isEmpty() ? QStringLiteral("|") : list;
}

// The word list of a grid row and the candidate list it feeds; 0 for a row without one.
qint32 WordListOfRow(int row)
{
    switch (row) {
    case 1: return kSheetSoftwareList;
    case 3: return kExchangeSoftwareList;
    case 14: return kTesterList;
    default: return 0;
    }
}

QString& CandidatesOfList(qint32 list)
{
    if (list == kSheetSoftwareList)
        return g_sheetSoftware;
    if (list == kExchangeSoftwareList)
        return g_exchangeSoftware;
    return g_testers;
}

}  // namespace

void LoadComboLists()
{
    g_sheetSoftware = mdlDBAccess::GetWordList(kSheetSoftwareList, QStringLiteral("|"));
    g_exchangeSoftware = mdlDBAccess::GetWordList(kExchangeSoftwareList, QStringLiteral("|"));
    g_testers = mdlDBAccess::GetWordList(kTesterList, QStringLiteral("|"));
    g_sampleNumbers = SampleNumbers();
}

void FillDetailGrid(FlexGrid* grid, qint32 n)
{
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
        QStringList lines;
        dao::Recordset comments = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYCOMMENTS, QStringLiteral("Comments"),
                                                                  QStringLiteral("anyid=?"), QStringLiteral("vno"), false, {n});
        while (comments && !comments.Eof()) {
            lines << Text(comments, "Comments");
            comments.MoveNext();
        }
        values << lines.join(kCrLf);
    }
    Err::Clear();
    RuleTableGrid::Fill(grid, kRuleBase, values, found);
}

void PrepareCellEdit(FlexGrid* grid)
{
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

void SaveDetailCell(FlexGrid* grid, qint32 n, int row, QString& text, bool& cancel)
{
    if (!grid || row < 0) {
        cancel = true;
        return;
    }
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = mdlRuleCommon::RuleLong(r + 2);
    const qint32 charClass = mdlRuleCommon::RuleLong(r + 3);
    if ((row == 0 || row == 2) && text.isEmpty()) {
        // The user cleared a file cell: the file goes (after the question) and the field with it.
        if (!DeleteItemFile(n, row, grid))
            cancel = true;
        return;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    bool done = true;
    QString shown = text;
    if (row < kCommentRow) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid=?"), QString(),
                                                            false, {n});
        done = Ok(static_cast<bool>(rs));
        if (done)
            done = rs.Eof() ? Ok(rs.AddNew()) && Ok(rs.SetValue(QStringLiteral("anyid"), n)) : Ok(rs.Edit());
        shown = mdlStringConv::ConvertString(text, charClass, limit, 0, row >= 10 && row <= 13);
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        if (done)
            done = Ok(rs.SetValue(QString::fromLatin1(kRowFields[row]), shown)) && Ok(rs.Update());
        if (row == 10 || row == 11)
            shown = mdlRuleCommon::AddUnitM(shown);
    } else if (row == kCommentRow) {
        done = mdlDBAccess::DeleteTableRows(tnBORING_GTST_ANYCOMMENTS, QString(), QStringLiteral("anyid=?"), {n});
        QStringList kept;
        for (const QString& part : text.split(kCrLf)) {
            if (!done)
                break;
            const QString line = mdlStringConv::ConvertString(part, charClass, limit, 0, false);
            if (line.isEmpty())
                continue;
            if (!mdlStringConv::GetLastDescription().isEmpty())
                mdlStringConv::SetConvertNoticePending(true);
            kept << line;
            done = Ok(mdlDBAccess::GetTaskDatabase().Execute(
                QStringLiteral("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments, vno, flags1) VALUES (?, ?, ?, 0)"),
                {n, line, static_cast<qint32>(kept.size())}));
        }
        shown = kept.join(kCrLf);
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        cancel = true;
        return;
    }
    text = shown;
    // A new software name or tester is offered at the next edit.
    if (const qint32 list = WordListOfRow(row); list != 0 && !shown.isEmpty() && mdlDBAccess::AddWordListItem(list, shown))
        CandidatesOfList(list) = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

}  // namespace DvD20::mdlRuleBoringTestAny
