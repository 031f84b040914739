#include "main/items/mdlRuleSurveyResult.h"

#include "common/PointerDefault.h"
#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/frmAddSurveyResult.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <memory>

namespace DvD20::mdlRuleSurveyResult {

namespace {
const QString kKey = QStringLiteral("docsurveyresult");
// The fields of the rule rows, in row order.
const char* const kFields[] = {"ClassPath",       "ResultClassPath", "Class_S_Path",  "Class_B",
                               "SurvResultName",  "FileType",        "Format",        "SoftwareName",
                               "SoftwareVersion", "SoftMakerName",   "SoftMakerAddr", "SoftMakerTag"};
constexpr qint32 kFirstWordList = 14;  // rows 5 to 10 offer the word lists 14 to 19
QString wordLists[6];

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}
qint32 number(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;
dao::Recordset openResult(qint32 infoid) {
    return mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_INFO, QString(), QStringLiteral("infoid=?"),
                                           QStringLiteral("infoid"), false, {infoid});
}
qint32 countOf(const QString& where) {
    return mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), mdlDBAccess::GetTaskTableName(tnSURV_RESULT_INFO),
                                     where, QString());
}
// The width of the number column: the digits of the number of all results + 1, kept within 1 to 9.
int numberWidth() {
    const int width = static_cast<int>(QString::number(countOf(QString())).size()) + 1;
    return width < 1 ? 1 : (width > 8 ? 9 : width);
}
bool hidesSubclass(const QString& classPath, const QString& resultClassPath) {
    return classPath == QLatin1String("CHIKEI") && resultClassPath == QLatin1String("DATA");
}
ListItem* itemOf(ListView* list, qint32 infoid) { return list ? list->Item(kKey + QString::number(infoid)) : nullptr; }

// Writes the numbers of the pair's results, in infoid order, into the list's number column.
void rewriteNumbers(ListView* list, const QString& pairWhere) {
    if (!list || !list->Column(QStringLiteral("vno")))
        return;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_INFO, QStringLiteral("infoid,vno"), pairWhere,
                                                        QStringLiteral("infoid"), false);
    QList<QPair<qint32, qint32>> rows;
    while (rs && !rs.Eof()) {
        rows << qMakePair(number(rs, "infoid"), number(rs, "vno"));
        rs.MoveNext();
    }
    if (rows.isEmpty())
        return;
    const int width = static_cast<int>(QString::number(rows.last().second).size()) + 1;
    for (const auto& row : rows)
        if (ListItem* item = itemOf(list, row.first))
            mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("vno"),
                                             mdlRuleCommon::PadLeftBlanks(QString::number(row.second), width));
}

// Renumbers vno 1, 2, ... over the pair's results in infoid order.
// The files of the moved results, through old infoid + offset to the new one; no mark stays behind.
bool moveResultFiles(const QMap<qint32, qint32>& moves, qint32 offset) {
    bool done = true;
    {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("infoid,flags1"),
                                                            QString(), QStringLiteral("id"), false);
        done = Checked(static_cast<bool>(rs));
        while (done && !rs.Eof()) {
            const qint32 old = number(rs, "infoid");
            if (moves.contains(old))
                done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("infoid"), old + offset)) &&
                       Checked(rs.SetValue(QStringLiteral("flags1"), 1)) && Checked(rs.Update());
            rs.MoveNext();
        }
    }
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("infoid,flags1"),
                                                            QStringLiteral("flags1<>0"), QStringLiteral("id"), false);
        done = Checked(static_cast<bool>(rs));
        while (done && !rs.Eof()) {
            const qint32 parked = number(rs, "infoid") - offset;
            if (moves.contains(parked))
                done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("infoid"), moves.value(parked))) &&
                       Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
            rs.MoveNext();
        }
    }
    return done && mdlDBAccess::GetTaskDatabase().Execute(
                       QStringLiteral("UPDATE tSURV_RESULT_FILES SET flags1 = 0 WHERE flags1 <> 0"));
}

bool renumberPair(const QString& pairWhere) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_INFO, QStringLiteral("infoid,vno"), pairWhere,
                                                        QStringLiteral("infoid"), false);
    if (!Checked(static_cast<bool>(rs)))
        return false;
    qint32 vno = 0;
    while (!rs.Eof()) {
        if (!(Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("vno"), ++vno)) && Checked(rs.Update())))
            return false;
        rs.MoveNext();
    }
    return true;
}
}  // namespace

long RuleBase() {
    const qint32 edition = mdlDBAccess::GetStandardIndexD();
    return (edition == 1 || edition == 2) ? 6600 : 19600;
}

QString ConvertRowValue(int row, const QString& value, bool* changed) {
    const long r = RuleBase() + 10 * (row + 1);
    const QString converted =
        mdlStringConv::ConvertString(value, mdlRuleCommon::RuleLong(r + 3), mdlRuleCommon::RuleLong(r + 2), 0, false);
    if (changed)
        *changed = !mdlStringConv::GetLastDescription().isEmpty();
    return converted;
}

qint32 GetItemCount(int surveyClass, int resultKind) {
    return countOf(mdlRuleSurveyCommon::GetSurveyClassPathWhere(surveyClass, resultKind));
}

qint32 GetResultFileCount(qint32 infoid) {
    return mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), mdlDBAccess::GetTaskTableName(tnSURV_RESULT_FILES),
                                     QStringLiteral("infoid=?"), QString(), {infoid});
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("ClassPath"), QStringLiteral("測量区分フォルダ名"), 1500, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("ResultClassPath"), QStringLiteral("測量成果区分フォルダ名"), 1500,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Class_S_Path"), QStringLiteral("測量細区分フォルダ名"), 1500,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Class_B"), QStringLiteral("測量細分類"), 2100, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SurvResultName"), QStringLiteral("測量成果名称"), 2100, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ListView::lvwColumnLeft);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& rs, int width, bool hideSubclass) {
    if (!item || !list)
        return;
    width = width < 1 ? 1 : (width > 8 ? 9 : width);
    item->SetTag(QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        QString value;
        if (key == QLatin1String("vno"))
            value = mdlRuleCommon::PadLeftBlanks(text(rs, "vno"), width);
        else if (key == QLatin1String("filecount"))
            value = mdlRuleCommon::PadLeftBlanks(QString::number(GetResultFileCount(number(rs, "infoid"))), 3);
        else if (key == QLatin1String("Class_S_Path") && hideSubclass)
            value.clear();
        else
            value = mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1)
            item->SetText(value);
        else
            item->SetSubItem(i - 1, value);
    }
}

void LoadComboLists() {
    for (int i = 0; i < 6; ++i)
        wordLists[i] = mdlDBAccess::GetWordList(kFirstWordList + i, QStringLiteral("|"));
}

void FillDocumentList(int surveyClass, int resultKind, ListView* list) {
    if (!list)
        return;
    mdlRuleCommon::LocalTimeScope times;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    const int width = numberWidth();
    const bool hide = surveyClass == 3 && resultKind == 2;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        tnSURV_RESULT_INFO, QString(), mdlRuleSurveyCommon::GetSurveyClassPathWhere(surveyClass, resultKind),
        QStringLiteral("infoid"), false);
    list->BeginBatch();
    while (rs && !rs.Eof()) {
        ListItem* item = list->AddItem(kKey + QString::number(number(rs, "infoid")), QString(), QString(),
                                       QStringLiteral("DOCUMENT"));
        FillListRow(item, list, rs, width, hide);
        rs.MoveNext();
    }
    list->EndBatch();
    list->setVisible(visible);
    LoadComboLists();
}

void RefreshListRow(qint32 infoid, ListView* list) {
    ListItem* item = itemOf(list, infoid);
    if (!item)
        return;
    dao::Recordset rs = openResult(infoid);
    if (rs && !rs.Eof())
        FillListRow(item, list, rs, numberWidth(), hidesSubclass(text(rs, "ClassPath"), text(rs, "ResultClassPath")));
}
void RefreshListRow(int, int, qint32 infoid, ListView* list) { RefreshListRow(infoid, list); }
void RefreshListRowOf(qint32 infoid, ListView* list) { RefreshListRow(infoid, list); }

void FillDetailGrid(FlexGrid* grid, qint32 infoid, const QString& nodeKey) {
    if (!grid)
        return;
    const long base = RuleBase();
    dao::Recordset rs = openResult(infoid);
    const bool found = rs && !rs.Eof();
    QStringList values;
    if (found) {
        const int rows = mdlRuleCommon::RuleRowCount(base);
        for (int row = 0; row < rows && row < static_cast<int>(std::size(kFields)); ++row)
            values << ((row == 2 && nodeKey == QLatin1String("survey_chikei_data")) ? QString()
                                                                                    : text(rs, kFields[row]));
    }
    RuleTableGrid::Fill(grid, base, values, found);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const int row = grid->Row() - grid->FixedRows();
    grid->SetComboList(row >= 5 && row <= 10 ? wordLists[row - 5] : QString());
}

void SaveDetailCell(FlexGrid* grid, qint32 infoid, int row, QString& value, bool& cancel) {
    if (!grid || row < 0 || row > 11) {
        cancel = true;
        return;
    }
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, cancel, rules, true))
        return;
    dao::Recordset rs = openResult(infoid);
    bool done = ItemSteps::EditOrAdd(rs, QStringLiteral("infoid"), infoid);
    const QString saved = mdlStringConv::ConvertString(value, rules.charClass, rules.limit, 0, false);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    if (done && row >= 5)
        done = Checked(rs.SetValue(QString::fromLatin1(kFields[row]), saved));
    if (done)
        done = Checked(rs.Update());
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = saved;
    if (!value.isEmpty() && row >= 5 && row <= 10 && mdlDBAccess::AddWordListItem(kFirstWordList + row - 5, value))
        wordLists[row - 5] = mdlDBAccess::GetWordList(kFirstWordList + row - 5, QStringLiteral("|"));
}

void SaveDetailCell(int, int, FlexGrid* grid, qint32 infoid, int row, QString& value, bool& cancel) {
    SaveDetailCell(grid, infoid, row, value, cancel);
}

qint32 AddNewItem(int surveyClass, int resultKind, TreeView* tree, ListView* list, QWidget* owner) {
    (void)tree;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        return 0;
    }
    auto dialog = std::make_unique<frmAddSurveyResult>(owner ? owner : ItemHost::OwnerWindow());
    dialog->SetSurveyInfoType(surveyClass);
    dialog->SetSurveyResultType(resultKind);
    if (!dialog->Addable()) {
        MsgBox::Show(QStringLiteral("測量成果情報を追加できる測量情報がないため、標題を追加できません。"
                                    "予め測量情報を追加してください。"),
                     MsgBox::vbExclamation, QString());
        dialog.reset();
        mdlDBAccess::RollbackTransaction();
        return 0;
    }
    {
        PointerDefault pointer;
        ItemHost::RunDialog(dialog.get());
    }
    if (!dialog->Edit()) {
        dialog.reset();
        mdlDBAccess::RollbackTransaction();
        return 0;
    }
    const QString classFolder = dialog->ClassFolder(), resultFolder = dialog->ClassResultFolder();
    const QStringList values{dialog->ClassSFolder(), dialog->ClassBunrui(), dialog->ResultName(),   dialog->PathMark(),
                             dialog->FileHeader1(),  dialog->FileHeader2(), dialog->ResultFileExt()};
    dialog.reset();
    const qint32 n = countOf(mdlRuleSurveyCommon::GetSurveyClassPathWhere(surveyClass, resultKind));
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_INFO, QString(), QString(), QStringLiteral("infoid"), false);
    bool done = Checked(static_cast<bool>(rs));
    qint32 infoid = 1;
    if (done && !rs.Eof()) {
        rs.MoveLast();
        infoid = number(rs, "infoid") + 1;
    }
    if (done) {
        done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("infoid"), infoid)) &&
               Checked(rs.SetValue(QStringLiteral("vno"), n + 1)) &&
               Checked(rs.SetValue(QStringLiteral("ClassPath"), classFolder)) &&
               Checked(rs.SetValue(QStringLiteral("ResultClassPath"), resultFolder)) &&
               Checked(rs.SetValue(QStringLiteral("Class_S_Path"), values[0])) &&
               Checked(rs.SetValue(QStringLiteral("Class_B"), values[1])) &&
               Checked(rs.SetValue(QStringLiteral("SurvResultName"), values[2])) &&
               Checked(rs.SetValue(QStringLiteral("PathMark"), values[3])) &&
               Checked(rs.SetValue(QStringLiteral("FileHeader1"), values[4])) &&
               Checked(rs.SetValue(QStringLiteral("FileHeader2"), values[5])) &&
               Checked(rs.SetValue(QStringLiteral("FileType"), values[6])) &&
               Checked(rs.SetValue(QStringLiteral("flags1"), 0));
        for (const char* empty :
             {"Format", "SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr", "SoftMakerTag"})
            done = done && Checked(rs.SetValue(QString::fromLatin1(empty), QString()));
        done = done && Checked(rs.Update());
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return 0;
    }
    if (list) {
        ListItem* item =
            list->AddItem(kKey + QString::number(infoid), QString(), QString(), QStringLiteral("DOCUMENT"));
        dao::Recordset added = openResult(infoid);
        if (item && added && !added.Eof())
            FillListRow(item, list, added, 3, surveyClass == 3 && resultKind == 2);
        for (ListItem* selected : list->SelectedItems())
            selected->SetSelected(false);
        if (item) {
            list->SetSelectedItem(item);
            item->EnsureVisible();
        }
    }
    return infoid;
}

bool DeleteItems(qint32 infoid, ListView* list) {
    if (infoid < 1)
        return false;
    QString name;
    int surveyClass = 0, resultKind = 0;
    {
        dao::Recordset rs = openResult(infoid);
        if (!rs || rs.Eof())
            return false;
        name = text(rs, "SurvResultName");
        surveyClass = mdlRuleSurveyCommon::GetSurveyClassNo(text(rs, "ClassPath"));
        resultKind = mdlRuleSurveyCommon::GetResultClassNo(text(rs, "ResultClassPath"));
    }
    // The result's files that exist; a stored name that is no plain name counts as missing.
    QStringList files;
    dao::Recordset own =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("FileName"), QStringLiteral("infoid=?"),
                                        QStringLiteral("vno"), false, {infoid});
    while (own && !own.Eof()) {
        const QString path = mdlRuleSurveyResultFiles::StoredFilePath(infoid, text(own, "FileName"));
        if (!path.isEmpty() && QFileInfo(path).isFile() && !files.contains(path))
            files << path;
        own.MoveNext();
    }
    own = dao::Recordset();
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    QString prompt =
        QStringLiteral("選択された測量情報 '") + name + QStringLiteral("' を削除してもよろしいですか?\r\n");
    if (files.size() == 1)
        prompt += QStringLiteral("\r\n(この測量情報に関連付けられたファイル '") + QFileInfo(files.first()).fileName() +
                  QStringLiteral("' はごみ箱へ移動します。)");
    else if (files.size() >= 2)
        prompt += QStringLiteral("\r\n(この測量情報に関連付けられた ") + QString::number(files.size()) +
                  QStringLiteral(" 個のファイルはごみ箱へ移動します。)");
    if (MsgBox::Show(prompt, MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    bool done = mdlDBAccess::DeleteTableRows(tnSURV_RESULT_INFO, QString(), QStringLiteral("infoid=?"), {infoid}) &&
                mdlDBAccess::DeleteTableRows(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=?"), {infoid});
    // Close the gap: the results behind the deleted one move down by one, their files with them.
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_INFO, QStringLiteral("infoid"), QStringLiteral("infoid>=?"),
                                            QStringLiteral("infoid"), false, {infoid});
        done = Checked(static_cast<bool>(rs));
        qint32 next = infoid;
        while (done && !rs.Eof()) {
            const qint32 old = number(rs, "infoid");
            moves.insert(old, next);
            if (old != next)
                done =
                    Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("infoid"), next)) && Checked(rs.Update());
            ++next;
            rs.MoveNext();
        }
    }
    if (done) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("infoid"), QStringLiteral("infoid>=?"),
                                            QStringLiteral("infoid"), false, {infoid});
        done = Checked(static_cast<bool>(rs));
        while (done && !rs.Eof()) {
            const qint32 old = number(rs, "infoid");
            if (moves.contains(old) && moves.value(old) != old)
                done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("infoid"), moves.value(old))) &&
                       Checked(rs.Update());
            rs.MoveNext();
        }
    }
    // Only a result of a known class and result class has a pair whose numbers close up.
    const QString pairWhere = (surveyClass > 0 && resultKind > 0)
                                  ? mdlRuleSurveyCommon::GetSurveyClassPathWhere(surveyClass, resultKind)
                                  : QString();
    if (done && !pairWhere.isEmpty())
        done = renumberPair(pairWhere);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // The files go to the trash only once the rows are gone for good.
    mdlRuleSurveyResultFiles::TrashUnnamedFiles(files);
    if (!list)
        return true;
    list->RemoveItem(kKey + QString::number(infoid));
    for (auto it = moves.begin(); it != moves.end(); ++it)
        if (it.key() != it.value())
            if (ListItem* item = itemOf(list, it.key()))
                item->SetKey(kKey + QString::number(it.value()));
    if (!pairWhere.isEmpty())
        rewriteNumbers(list, pairWhere);
    return true;
}

void ApplyItemOrder(int surveyClass, int resultKind, QVector<qint32>& order, ListView* list) {
    QVector<qint32> map = order;  // the caller's map stays as it is
    const QString pairWhere = mdlRuleSurveyCommon::GetSurveyClassPathWhere(surveyClass, resultKind);
    qint32 offset = 0;
    // Two phases, so that no two rows ever share an infoid; the files follow their results through
    // the same offset, and the pair's numbers run 1, 2, ... in the new order.
    const QMap<qint32, qint32> moves = ItemSteps::ApplyNewOrder(
        tnSURV_RESULT_INFO, map, countOf(QString()), offset,
        [&pairWhere](const QMap<qint32, qint32>& steps, qint32 aside) {
            return ItemSteps::MoveRows(tnSURV_RESULT_INFO, QStringLiteral("infoid"), steps, aside, false) &&
                   moveResultFiles(steps, aside) && (pairWhere.isEmpty() || renumberPair(pairWhere));
        });
    if (moves.isEmpty() || !list)
        return;
    QList<QPair<ListItem*, qint32>> parked;
    for (auto it = moves.begin(); it != moves.end(); ++it)
        if (ListItem* item = itemOf(list, it.key())) {
            item->SetKey(kKey + QString::number(it.key() + offset));
            parked << qMakePair(item, it.value());
        }
    for (const auto& p : parked)
        p.first->SetKey(kKey + QString::number(p.second));
    if (!pairWhere.isEmpty())
        rewriteNumbers(list, pairWhere);
}

}  // namespace DvD20::mdlRuleSurveyResult
