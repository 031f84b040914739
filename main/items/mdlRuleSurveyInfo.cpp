#include "main/items/mdlRuleSurveyInfo.h"

#include "common/ChangeNames.h"
#include "common/PointerDefault.h"
#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/frmAddSurveyInfo.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>

namespace DvD20::mdlRuleSurveyInfo {

namespace {
constexpr long kRuleBase = 6400;
const QString kKey = QStringLiteral("docsurveyinfo");
const char* const kClassFolders[] = {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};
// The fields of the rule rows, in row order.
const char* const kFields[] = {"class",   "class_s",  "RecordPath", "ResultPath", "PlaceNo",
                               "Grade",   "MapLevel", "picType",    "Resolution", "ADClass",
                               "NMClass", "Area",     "Distance",   "points",     "models"};

QString placeNoList = QStringLiteral("|");

QString className(int surveyClass) { return mdlRuleSurveyCommon::GetSurveyClassName(surveyClass); }
QString classFolder(int surveyClass) {
    return surveyClass >= 1 && surveyClass <= 6 ? QString::fromLatin1(kClassFolders[surveyClass - 1]) : QString();
}

using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;

bool exec(const QString& sql, const dao::Params& params) {
    return Checked(mdlDBAccess::GetTaskDatabase().Execute(sql, params));
}

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

dao::Recordset openInfo(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QString(), QStringLiteral("id=?"), QStringLiteral("id"),
                                           false, {id});
}

ListItem* itemOf(ListView* list, qint32 id) { return list ? list->Item(kKey + QString::number(id)) : nullptr; }

bool isMarkCharacter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

// An information of the class as the numbering reads it.
struct Info {
    qint32 id = 0;
    QString classS;
    QString recordPath;
    QString resultPath;
    QString pathMark;
};

// The class's informations in id order; ok false when the table could not be read.
QList<Info> readClass(int surveyClass, bool& done) {
    QList<Info> rows;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QString(), QStringLiteral("class=?"),
                                                        QStringLiteral("id"), false, {className(surveyClass)});
    done = Checked(static_cast<bool>(rs));
    while (done && !rs.Eof()) {
        Info row;
        row.id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id")));
        row.classS = text(rs, "class_s");
        row.recordPath = text(rs, "RecordPath");
        row.resultPath = text(rs, "ResultPath");
        row.pathMark = text(rs, "PathMark");
        rows << row;
        rs.MoveNext();
    }
    return rows;
}

bool belongsTo(const Info& row, const QString& subclass) { return row.classS.startsWith(subclass); }

qint32 countRows() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QStringLiteral("COUNT(*) AS [idcount]"),
                                                        QString(), QString(), false);
    return rs && !rs.Eof() ? mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("idcount"))) : 0;
}

int numberWidth(qint32 highest) { return static_cast<int>(QString::number(highest).size()) + 1; }

// The folder path an information of a re-marked subclass gets: the base (its mark stripped) with the
// new mark when the base carried one, else the bare base.
QString retarget(const QString& base, bool baseMarked, const QString& mark) { return baseMarked ? base + mark : base; }

// The folder paths a subclass's informations are re-targeted from: the base path (the preferred
// information's own, else the first in id order that has one) without its mark, and whether the paths
// carry marks at all. Paths carry marks when they differ between the informations (each has its own
// folder); a path held by one information alone does when it ends in that information's mark. A
// folder name's last letter is no mark by itself: a subclass whose master asks for no mark keeps its
// paths.
struct BasePaths {
    QString record;
    QString result;
    bool recordMarked = false;
    bool resultMarked = false;
};

bool pathsMarked(const QList<QPair<QString, QString>>& pathsAndMarks) {
    if (pathsAndMarks.isEmpty())
        return false;
    if (pathsAndMarks.size() == 1) {
        const QString& path = pathsAndMarks.first().first;
        const QString& mark = pathsAndMarks.first().second;
        return !mark.isEmpty() && mdlRuleSurveyCommon::GetSubclassFolder(path).size() > mark.size() &&
               path.endsWith(mark);
    }
    for (const auto& one : pathsAndMarks)
        if (one.first != pathsAndMarks.first().first)
            return true;
    return false;
}

BasePaths basePaths(const QList<Info>& rows, const QString& subclass, qint32 preferredId) {
    BasePaths base;
    QList<QPair<QString, QString>> records, results;
    for (const Info& row : rows) {
        if (!belongsTo(row, subclass))
            continue;
        if (!row.recordPath.isEmpty())
            records << qMakePair(row.recordPath, row.pathMark);
        if (!row.resultPath.isEmpty())
            results << qMakePair(row.resultPath, row.pathMark);
        if (row.id == preferredId) {
            if (!row.recordPath.isEmpty())
                base.record = row.recordPath;
            if (!row.resultPath.isEmpty())
                base.result = row.resultPath;
        }
    }
    if (base.record.isEmpty() && !records.isEmpty())
        base.record = records.first().first;
    if (base.result.isEmpty() && !results.isEmpty())
        base.result = results.first().first;
    base.recordMarked = pathsMarked(records);
    base.resultMarked = pathsMarked(results);
    if (base.recordMarked)
        base.record = mdlRuleSurveyCommon::RemoveFolderPathMark(base.record);
    if (base.resultMarked)
        base.result = mdlRuleSurveyCommon::RemoveFolderPathMark(base.result);
    return base;
}

// Gives the results filed under each renamed subclass folder the new folder and mark. guard: only rows
// not moved yet (flags1 <> 1) are moved, and they are marked as moved.
bool moveResults(int surveyClass, int resultClass, const ChangeNames& names, bool guard) {
    const QString resultTable = mdlDBAccess::GetTaskTableName(tnSURV_RESULT_INFO);
    if (resultTable.isEmpty())
        return Checked(false);
    for (ChangeName* entry : names.NewEnum()) {
        const QString oldFolder = mdlRuleSurveyCommon::GetSubclassFolder(entry->SrcName);
        const QString newFolder = mdlRuleSurveyCommon::GetSubclassFolder(entry->NewName);
        const QString newMark = mdlRuleSurveyCommon::GetFolderPathMark(entry->NewName);
        if (oldFolder.isEmpty())
            continue;
        QString sql = QStringLiteral("UPDATE ") + resultTable + QStringLiteral(" SET Class_S_Path=?, PathMark=?") +
                      (guard ? QStringLiteral(", flags1=1") : QString()) +
                      QStringLiteral(" WHERE ClassPath=? AND ResultClassPath=? AND Class_S_Path=?") +
                      (guard ? QStringLiteral(" AND flags1<>1") : QString());
        const QString resultFolder = resultClass == 1 ? QStringLiteral("WORK") : QStringLiteral("DATA");
        if (!exec(sql, {newFolder, newMark, classFolder(surveyClass), resultFolder, oldFolder}))
            return false;
    }
    return true;
}

QString table() { return mdlDBAccess::GetTaskTableName(tnSURVEY_INFO); }

// Renames list keys in two steps (old -> old + offset -> new) so no key is held twice at any moment.
void rekey(ListView* list, const QMap<qint32, qint32>& moves, qint32 offset) {
    if (!list)
        return;
    QMap<qint32, ListItem*> parked;
    for (auto it = moves.begin(); it != moves.end(); ++it)
        if (ListItem* item = itemOf(list, it.key())) {
            item->SetKey(kKey + QString::number(it.key() + offset));
            parked.insert(it.key(), item);
        }
    for (auto it = parked.begin(); it != parked.end(); ++it)
        it.value()->SetKey(kKey + QString::number(moves.value(it.key())));
}

void refillRow(ListView* list, qint32 id, int width) {
    ListItem* item = itemOf(list, id);
    dao::Recordset rs = openInfo(id);
    if (item && rs && !rs.Eof())
        FillListRow(item, list, rs, width);
}
}  // namespace

QString SubclassOf(const QString& storedName) {
    if (!storedName.isEmpty() && isMarkCharacter(storedName.back()))
        return storedName.left(storedName.size() - 1);
    return storedName;
}

qint32 GetItemCount(int surveyClass) {
    if (className(surveyClass).isEmpty())
        return 0;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QStringLiteral("COUNT(*) AS [DocCount]"),
                                        QStringLiteral("class=?"), QString(), false, {className(surveyClass)});
    Err::Clear();
    return rs && !rs.Eof() ? mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("DocCount"))) : 0;
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("class"), QStringLiteral("測量区分"), 2100, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("class_s"), QStringLiteral("測量細区分"), 2100, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("PlaceNo"), QStringLiteral("測量区域No(番号)"), 900, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Grade"), QStringLiteral("等級"), 900, ListView::lvwColumnLeft);
    ColumnHeader* number = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    if (number)
        number->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& record, int width) {
    if (!item || !list || !record)
        return;
    width = qBound(1, width, 9);
    item->SetTag(QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        ColumnHeader* column = list->Column(i);
        QString value = mdlDBAccess::FieldToText(record.Value(column->Key()));
        if (column->Key() == QLatin1String("vno"))
            value = mdlRuleCommon::PadLeftBlanks(value, width);
        mdlRuleCommon::SetListItemColumn(list, item, column->Key(), value);
    }
}

void FillDocumentList(int surveyClass, ListView* list) {
    if (!list)
        return;
    mdlRuleCommon::LocalTimeScope times;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    const int width = numberWidth(countRows());
    if (!className(surveyClass).isEmpty()) {
        list->BeginBatch();
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QString(), QStringLiteral("class=?"),
                                                            QStringLiteral("id"), false, {className(surveyClass)});
        while (rs && !rs.Eof()) {
            const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id")));
            FillListRow(list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT")),
                        list, rs, width);
            rs.MoveNext();
        }
        list->EndBatch();
    }
    Err::Clear();
    list->setVisible(visible);
    LoadPlaceNoList();
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!itemOf(list, id))
        return;
    refillRow(list, id, numberWidth(countRows()));
    Err::Clear();
}

void RefreshListRow(int /*surveyClass*/, qint32 id, ListView* list) { RefreshListRow(id, list); }

void LoadPlaceNoList() {
    placeNoList = QStringLiteral("|");
    QStringList numbers;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_PLACE, QStringLiteral("PlaceNo"), QString(),
                                                        QStringLiteral("id"), false);
    while (rs && !rs.Eof()) {
        numbers << text(rs, "PlaceNo");
        rs.MoveNext();
    }
    Err::Clear();
    if (!numbers.isEmpty())
        placeNoList = QStringLiteral("|") + numbers.join(QLatin1Char('|'));
}

QString PlaceNoList() { return placeNoList; }

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid)
        return;
    dao::Recordset rs = openInfo(id);
    if (!rs || rs.Eof()) {
        Err::Clear();
        RuleTableGrid::Fill(grid, kRuleBase, {}, false);
        return;
    }
    QStringList values;
    for (const char* field : kFields)
        values << text(rs, field);
    RuleTableGrid::Fill(grid, kRuleBase, values, true);
}

void FillDetailGrid(int /*surveyClass*/, FlexGrid* grid, qint32 id) { FillDetailGrid(grid, id); }

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    switch (grid->Row() - grid->FixedRows()) {
    case 4: grid->SetComboList(placeNoList); break;
    case 5: grid->SetComboList(QStringLiteral("|10|11|12|13|14|21|22|23|24|25")); break;
    case 7:
    case 9: grid->SetComboList(QStringLiteral("|1|2")); break;
    case 10: grid->SetComboList(QStringLiteral("|1|2|3")); break;
    default: grid->SetComboList(QString()); break;
    }
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    if (!grid || row < 0 || row > 14) {
        cancel = true;
        return;
    }
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, cancel, rules))
        return;
    dao::Recordset rs = openInfo(id);
    // A new row takes its id as its number too.
    const bool adding = rs && rs.Eof();
    bool done = ItemSteps::EditOrAdd(rs, QStringLiteral("id"), id) &&
                (!adding || Checked(rs.SetValue(QStringLiteral("vno"), id)));
    // The accuracy items are always converted; the first four rows are never stored.
    const QString saved = mdlStringConv::ConvertString(value, rules.charClass, rules.limit, 0, row >= 4);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    if (done && row >= 4)
        done = Checked(rs.SetValue(QString::fromLatin1(kFields[row]), saved));
    if (done)
        done = Checked(rs.Update());
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = saved;
}

void SaveDetailCell(int /*surveyClass*/, FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    SaveDetailCell(grid, id, row, value, cancel);
}

qint32 AddNewItem(int surveyClass, TreeView* tree, ListView* list, QWidget* owner) {
    (void)tree;
    if (className(surveyClass).isEmpty())
        return 0;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    auto stop = [] {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        return 0;
    };
    bool done = true;
    const QList<Info> before = readClass(surveyClass, done);
    if (!done)
        return stop();
    const qint32 count = static_cast<qint32>(before.size());
    if (count + 1 >= 100) {
        MsgBox::Show(QStringLiteral("要領(案)の制限上、測量情報は 99 個までしか追加できません。"),
                     MsgBox::vbExclamation, QStringLiteral("追加不可"), owner);
        return stop();
    }

    QString classText, classS, recordPath, resultPath;
    bool recordAddMark = false, resultAddMark = false, edit = false;
    {
        PointerDefault pointer;
        auto dialog = std::make_unique<frmAddSurveyInfo>(owner ? owner : ItemHost::OwnerWindow());
        dialog->SetSurveyInfoType(surveyClass);
        ItemHost::RunDialog(dialog.get());
        if (owner)
            owner->update();
        edit = dialog->Edit();
        if (edit) {
            classText = dialog->Class();
            classS = dialog->ClassS();
            recordPath = dialog->RecordPath();
            resultPath = dialog->ResultPath();
            recordAddMark = dialog->RecordAddMark();
            resultAddMark = dialog->ResultAddMark();
        }
    }
    if (!edit || classS.isEmpty())
        return stop();

    QList<Info> same;
    for (const Info& row : before)
        if (belongsTo(row, classS))
            same << row;
    const int m = static_cast<int>(same.size());
    if (m >= 35) {
        MsgBox::Show(QStringLiteral("要領(案)の制限上、ひとつの測量細区分は 35 個までしか追加できません。"),
                     MsgBox::vbExclamation, QStringLiteral("追加不可"), owner);
        return stop();
    }
    const QString mark = mdlRuleSurveyCommon::GetPathMark(m + 1);
    qint32 remarked = 0;
    if (m == 1 && same.first().classS != classS + QLatin1Char('A')) {
        remarked = same.first().id;
        done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET class_s=?, PathMark='A' WHERE id=?"),
                    {classS + QLatin1Char('A'), remarked});
    }
    qint32 id = 1;
    dao::Recordset rs;
    if (done) {
        rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QString(), QString(), QStringLiteral("id"), false);
        done = Checked(static_cast<bool>(rs));
    }
    if (done && !rs.Eof()) {
        rs.MoveLast();
        id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id"))) + 1;
    }
    if (done)
        done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("id"), id)) &&
               Checked(rs.SetValue(QStringLiteral("vno"), count + 1)) &&
               Checked(rs.SetValue(QStringLiteral("class"), classText)) &&
               Checked(rs.SetValue(QStringLiteral("class_s"), m + 1 > 1 ? classS + mark : classS)) &&
               Checked(rs.SetValue(QStringLiteral("RecordPath"), recordAddMark ? recordPath + mark : recordPath)) &&
               Checked(rs.SetValue(QStringLiteral("ResultPath"), resultAddMark ? resultPath + mark : resultPath)) &&
               Checked(rs.SetValue(QStringLiteral("PathMark"), mark)) &&
               Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done)
        return stop();

    if (list) {
        ListItem* item = list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        refillRow(list, id, 3);
        for (ListItem* selected : list->SelectedItems())
            selected->SetSelected(false);
        if (item) {
            list->SetSelectedItem(item);
            item->EnsureVisible();
        }
        if (ListItem* other = remarked ? itemOf(list, remarked) : nullptr) {
            refillRow(list, remarked, 3);
            if (item)
                item->SetSelected(false);
            list->SetSelectedItem(other);
            other->EnsureVisible();
        }
    }
    Err::Clear();
    return id;
}

bool DeleteItems(qint32 id, ListView* list) {
    if (id < 1)
        return false;
    QString storedClass, storedName, ownRecordPath, ownResultPath;
    {
        dao::Recordset rs = openInfo(id);
        if (rs && !rs.Eof()) {
            storedClass = text(rs, "class");
            storedName = text(rs, "class_s");
            ownRecordPath = text(rs, "RecordPath");
            ownResultPath = text(rs, "ResultPath");
        }
        Err::Clear();
    }
    int surveyClass = 0;
    for (int c = 1; c <= 6 && surveyClass == 0; ++c)
        if (storedClass.startsWith(className(c)))
            surveyClass = c;
    if (surveyClass == 0 || storedName.isEmpty())
        return false;
    const QString subclass = SubclassOf(storedName);

    // Results filed under its record or result subclass folder keep it; the others (OTHRS) do not.
    const QString resultTable = mdlDBAccess::GetTaskTableName(tnSURV_RESULT_INFO);
    auto filed = [&](const QString& resultFolder, const QString& path) -> qint32 {
        const QString folder = mdlRuleSurveyCommon::GetSubclassFolder(path);
        if (folder.isEmpty())
            return 0;
        return mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), resultTable,
                                         QStringLiteral("ClassPath=? AND ResultClassPath=? AND Class_S_Path=?"),
                                         QString(), {classFolder(surveyClass), resultFolder, folder});
    };
    if (filed(QStringLiteral("WORK"), ownRecordPath) + filed(QStringLiteral("DATA"), ownResultPath) >= 1) {
        MsgBox::Show(
            QStringLiteral("この測量情報に関連付けられた測量記録／測量成果が登録されているため削除できません。\r\n"
                           "先に関連付けられた測量記録／測量成果を削除してから行なってください。"),
            MsgBox::vbExclamation, QStringLiteral("削除不可"));
        return false;
    }
    const qint32 rowsBefore = countRows();
    if (rowsBefore == 0)
        return false;
    if (MsgBox::Show(QStringLiteral("選択された測量情報 '") + storedName +
                         QStringLiteral("' を削除してもよろしいですか?\r\n"),
                     MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = true;
    QList<Info> rows = readClass(surveyClass, done);
    // The base paths: the deleted information's own, else (a path it did not have) the first of its
    // subclass that has one, so that no remaining path is cut down to its mark.
    const BasePaths base = basePaths(rows, subclass, id);

    int count = 0;
    for (const Info& row : rows)
        if (belongsTo(row, subclass))
            ++count;
    if (done)
        done = exec(QStringLiteral("DELETE FROM ") + table() + QStringLiteral(" WHERE id=?"), {id});
    QSet<qint32> remembered;
    ChangeNames recordNames, resultNames;
    int n = 0;
    for (Info& row : rows) {
        if (!done)
            break;
        if (row.id == id || !belongsTo(row, subclass))
            continue;
        ++n;
        const QString mark = mdlRuleSurveyCommon::GetPathMark(n);
        QString newName = row.classS;
        if (count == 2)
            newName = subclass;
        else if (row.classS != subclass + mark)
            newName = subclass + mark;
        if (row.classS != subclass + mark)
            remembered.insert(row.id);
        QString newRecord = row.recordPath, newResult = row.resultPath;
        if (!row.recordPath.isEmpty())
            newRecord = retarget(base.record, base.recordMarked, mark);
        if (!row.resultPath.isEmpty())
            newResult = retarget(base.result, base.resultMarked, mark);
        if (newRecord != row.recordPath)
            recordNames.Add(row.recordPath, newRecord, row.recordPath);
        if (newResult != row.resultPath)
            resultNames.Add(row.resultPath, newResult, row.resultPath);
        if (newName != row.classS || newRecord != row.recordPath || newResult != row.resultPath ||
            row.pathMark != mark) {
            remembered.insert(row.id);
            done = exec(QStringLiteral("UPDATE ") + table() +
                            QStringLiteral(" SET class_s=?, RecordPath=?, ResultPath=?, PathMark=? WHERE id=?"),
                        {newName, newRecord, newResult, mark, row.id});
        }
    }
    // vno within the class, then ids without gaps over the whole table (moving down never collides).
    if (done) {
        QList<Info> left = readClass(surveyClass, done);
        for (int i = 0; done && i < left.size(); ++i)
            done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET vno=? WHERE id=?"),
                        {i + 1, left[i].id});
    }
    QMap<qint32, qint32> moves;
    if (done) {
        QList<qint32> ids;
        QSet<qint32> ofClass;
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QStringLiteral("id,class"), QString(),
                                                            QStringLiteral("id"), false);
        done = Checked(static_cast<bool>(rs));
        while (done && !rs.Eof()) {
            const qint32 one = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id")));
            ids << one;
            if (text(rs, "class") == storedClass)
                ofClass.insert(one);
            rs.MoveNext();
        }
        rs = dao::Recordset();
        for (int k = 0; done && k < ids.size(); ++k) {
            if (ids[k] == k + 1)
                continue;
            moves.insert(ids[k], k + 1);
            done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET id=? WHERE id=?"), {k + 1, ids[k]});
        }
        for (auto it = moves.begin(); it != moves.end(); ++it)
            if (ofClass.contains(it.key()))
                remembered.insert(it.key());
    }
    if (done)
        done = moveResults(surveyClass, 1, recordNames, false) && moveResults(surveyClass, 2, resultNames, false);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    if (list) {
        list->RemoveItem(kKey + QString::number(id));
        rekey(list, moves, (rowsBefore / 10000) * 10000 + 10000);
        for (qint32 old : remembered)
            refillRow(list, moves.value(old, old), 3);
    }
    Err::Clear();
    return true;
}

void ApplyItemOrder(int surveyClass, QVector<qint32>& order, ListView* list) {
    if (className(surveyClass).isEmpty())
        return;
    QMap<qint32, qint32> moves;
    for (int i = 1; i < order.size(); ++i) {
        if (order[i] == i)
            order[i] = 0;
        if (order[i] > 0)
            moves.insert(i, order[i]);
    }
    const qint32 rowCount = countRows();
    if (rowCount == 0)
        return;
    const qint32 offset = (rowCount / 10000) * 10000 + 10000;
    // Only a permutation of the class's own ids keeps the ids 1 to n without gaps.
    bool done = true;
    QSet<qint32> ids;
    for (const Info& row : readClass(surveyClass, done))
        ids.insert(row.id);
    QSet<qint32> from, to;
    for (auto it = moves.begin(); it != moves.end(); ++it) {
        from.insert(it.key());
        to.insert(it.value());
    }
    Err::Clear();
    if (!done || from != to || !ids.contains(from))
        return;
    if (!mdlDBAccess::BeginTransaction())
        return;
    for (auto it = moves.begin(); done && it != moves.end(); ++it)
        done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET id=?, flags1=1 WHERE id=?"),
                    {it.key() + offset, it.key()});
    for (auto it = moves.begin(); done && it != moves.end(); ++it)
        done =
            exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET id=?, flags1=0 WHERE id=? AND flags1<>0"),
                 {it.value(), it.key() + offset});
    if (done)
        done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET flags1=0 WHERE flags1<>0"), {});
    QList<Info> rows;
    if (done)
        rows = readClass(surveyClass, done);
    for (int i = 0; done && i < rows.size(); ++i)
        done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET vno=? WHERE id=?"), {i + 1, rows[i].id});

    // The subclasses with two or more marked informations, in the order of their second one.
    QStringList seen, toMark;
    for (const Info& row : rows) {
        if (row.classS.isEmpty() || !isMarkCharacter(row.classS.back()))
            continue;
        const QString subclass = SubclassOf(row.classS);
        if (!seen.contains(subclass))
            seen << subclass;
        else if (!toMark.contains(subclass))
            toMark << subclass;
    }
    QSet<qint32> handled;
    for (const QString& subclass : toMark) {
        if (!done)
            break;
        ChangeNames recordNames, resultNames;
        const BasePaths base = basePaths(rows, subclass, 0);
        int n = 0;
        for (const Info& row : rows) {
            if (!done)
                break;
            // An information re-marked for an earlier subclass is not taken again.
            if (handled.contains(row.id) || !belongsTo(row, subclass))
                continue;
            handled.insert(row.id);
            const QString mark = mdlRuleSurveyCommon::GetPathMark(++n);
            if (row.classS == subclass + mark)
                continue;
            QString newRecord = row.recordPath, newResult = row.resultPath;
            if (!row.recordPath.isEmpty())
                newRecord = retarget(base.record, base.recordMarked, mark);
            if (!row.resultPath.isEmpty())
                newResult = retarget(base.result, base.resultMarked, mark);
            if (newRecord != row.recordPath)
                recordNames.Add(row.recordPath, newRecord, row.recordPath);
            if (newResult != row.resultPath)
                resultNames.Add(row.resultPath, newResult, row.resultPath);
            done =
                exec(QStringLiteral("UPDATE ") + table() +
                         QStringLiteral(" SET class_s=?, RecordPath=?, ResultPath=?, PathMark=?, flags1=1 WHERE id=?"),
                     {subclass + mark, newRecord, newResult, mark, row.id});
        }
        // Each result row moves once: swapped folders (A to B and B to A) do not run into each other.
        if (done)
            done = moveResults(surveyClass, 1, recordNames, true) && moveResults(surveyClass, 2, resultNames, true);
    }
    if (done)
        done = exec(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET flags1=0 WHERE class=? AND flags1<>0"),
                    {className(surveyClass)});
    if (done)
        done = exec(QStringLiteral("UPDATE ") + mdlDBAccess::GetTaskTableName(tnSURV_RESULT_INFO) +
                        QStringLiteral(" SET flags1=0 WHERE ClassPath=? AND flags1<>0"),
                    {classFolder(surveyClass)});
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return;
    }
    if (list) {
        rekey(list, moves, offset);
        const int width = rows.isEmpty() ? 2 : numberWidth(static_cast<qint32>(rows.size()));
        for (const Info& row : rows)
            refillRow(list, row.id, width);
    }
    Err::Clear();
}

}  // namespace DvD20::mdlRuleSurveyInfo
