#include "main/items/mdlRuleReport.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/Document.h"
#include "main/items/mdlItemFiles.h"
#include "main/items/mdlRuleCommon.h"
#include "main/taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace DvD20::mdlRuleReport {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
QMap<qint32, QString> comboLists;

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

dao::Recordset openReport(qint32 id, const QString& fields = QString()) {
    return mdlDBAccess::OpenTableRecordset(tnREPORT, fields, QStringLiteral("reportid=?"), QString(), false, {id});
}

QString reportPath(const QString& fileName) {
    return mdlItemFiles::StoredPath(mdlDBAccess::GetReportFolder(), fileName);
}

// The field of a grid row by block; "" for the reserve row and rows beyond the block.
QString fieldOfRow(long base, int row) {
    static const char* const f5000[] = {"ReportName", "ReportSubTitle", "ReportFileName", "SoftwareName",
                                        "DesignItem", "ResultItem", "CompNote"};
    static const char* const f18000[] = {"ReportName", "ReportSubTitle", "ReportFileName", "ReportFileNameJP",
                                         "SoftwareName", "DesignItem", "ResultItem", "CompNote"};
    if (base == 5000) return row >= 0 && row < 7 ? QString::fromLatin1(f5000[row]) : QString();
    return row >= 0 && row < 8 ? QString::fromLatin1(f18000[row]) : QString();
}

int reserveRow(long base) { return base == 5000 ? 7 : 8; }

// The word list of a grid row, -1 for none.
qint32 wordListOfRow(long base, int row) {
    static const qint32 l5000[] = {0, 1, -1, 2, 3, 4};
    static const qint32 l18000[] = {0, 1, -1, 55, 2, 3, 4};
    if (base == 5000) return row >= 0 && row < 6 ? l5000[row] : -1;
    return row >= 0 && row < 7 ? l18000[row] : -1;
}

void offerWord(qint32 list, const QString& word) {
    if (list < 0 || word.isEmpty()) return;
    if (mdlDBAccess::AddWordListItem(list, word)) comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

void rollbackWithMessage() {
    basErrTrap::ShowErrorMessage();
    mdlDBAccess::RollbackTransaction();
}

// Fails with the pending error when the last database call failed.
bool ok(bool done) {
    if (!done && Err::Number() == 0) Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}
}  // namespace

long RuleBase() {
    const qint32 code = mdlDBAccess::GetStandardIndexD();
    return (code == 1 || code == 2) ? 5000 : 18000;
}

QString ComboList(qint32 wordList) { return comboLists.value(wordList); }

qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("COUNT(*) AS [filecount] "),
                                                        QString(), QString(), false);
    if (!rs || rs.Eof()) return 0;
    return mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount")));
}

Documents GetTreeDocuments() {
    Documents documents;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("reportid, reportname"), QString(),
                                                        QStringLiteral("reportid"), false);
    while (rs && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid")));
        if (Document* d = documents.Add(QStringLiteral("dirreport") + QString::number(id), text(rs, "ReportName")))
            d->SetID(id);
        rs.MoveNext();
    }
    return documents;
}

void SetListColumns(ListView* list) {
    if (!list) return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("reportname"), QStringLiteral("名称"), 2700, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("reportsubtitle"), QStringLiteral("副題"), 2700, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("reportfilename"), QStringLiteral("ファイル名"), 2700, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ListView::lvwColumnLeft);
    if (vno) vno->SetPosition(1);
}

qint32 GetFileCount(qint32 id) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QStringLiteral("COUNT(*) AS [filecount] "),
                                                        QStringLiteral("reportid=?"), QString(), false, {id});
    if (!rs || rs.Eof()) return 0;
    return mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount")));
}

// The number of files of every report, read at once for a whole list.
static QHash<qint32, qint32> fileCounts() {
    QHash<qint32, qint32> counts;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    if (!db) return counts;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT reportid, COUNT(*) AS filecount FROM ") +
                                         mdlDBAccess::GetTaskTableName(tnREPORT_ORGFILES) +
                                         QStringLiteral(" GROUP BY reportid"));
    while (rs && !rs.Eof()) {
        counts.insert(mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid"))),
                      mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount"))));
        rs.MoveNext();
    }
    return counts;
}

// counts: the file counts of fileCounts(), or null to count this report's files alone.
static void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, const QString& path,
                        const QHash<qint32, qint32>* counts = nullptr) {
    if (!item || !list) return;
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    item->SetTag(exists ? path : QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        QString value;
        if (key == QLatin1String("FileSize")) value = mdlRuleCommon::FileSizeText(path, exists);
        else if (key == QLatin1String("FileType"))
            value = exists ? basFileIO::GetFileTypeName(path) : QStringLiteral("( ! ) リンク切れ");
        else if (key == QLatin1String("Date")) value = mdlRuleCommon::FileDateText(path, exists);
        else if (key == QLatin1String("filecount")) {
            const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid")));
            value = mdlRuleCommon::PadLeftBlanks(QString::number(counts ? counts->value(id) : GetFileCount(id)), 3);
        } else if (key == QLatin1String("vno"))
            value = mdlRuleCommon::PadLeftBlanks(text(rs, "vno"), 3);
        else value = mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1) item->SetText(value);
        else item->SetSubItem(i - 1, value);
    }
}

void FillListRow(ListItem* item, ListView* list, qint32 id, const QString& path) {
    dao::Recordset rs = openReport(id);
    if (!rs || rs.Eof()) return;
    fillRowFrom(item, list, rs, path);
}

void PadNumberColumns(ListView* list) { mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize")); }

void LoadComboLists() {
    for (qint32 list : {0, 1, 55, 2, 3, 4}) comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

void FillDocumentList(ListView* list) {
    if (!list) return;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    const QHash<qint32, qint32> counts = fileCounts();
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QString(), QStringLiteral("reportid"), false);
    while (rs && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid")));
        ListItem* item = list->AddItem(QStringLiteral("docreport") + QString::number(id), QString(), QString(),
                                       QStringLiteral("DOCUMENT"));
        fillRowFrom(item, list, rs, reportPath(text(rs, "ReportFileName")), &counts);
        rs.MoveNext();
    }
    LoadComboLists();
    PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list) return;
    ListItem* item = list->Item(QStringLiteral("docreport") + QString::number(id));
    dao::Recordset rs = openReport(id);
    if (!item || !rs || rs.Eof()) return;
    fillRowFrom(item, list, rs, reportPath(text(rs, "ReportFileName")));
    PadNumberColumns(list);
}

void RefreshTreeText(qint32 id, TreeView* tree) {
    if (!tree) return;
    TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(id));
    dao::Recordset rs = openReport(id, QStringLiteral("ReportName"));
    if (!node || !rs || rs.Eof()) return;
    node->SetText(text(rs, "ReportName"));
}

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid) return;
    mdlRuleCommon::PrepareDetailGrid(grid);
    const long base = RuleBase();
    const int n = mdlRuleCommon::RuleRowCount(base);
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QStringLiteral("reportid=?"),
                                                        QStringLiteral("reportid"), false, {id});
    if (id < 1 || !rs || rs.Eof()) {
        mdlRuleCommon::EmptyDetailGrid(grid);
        mdlRuleCommon::FinishDetailGrid(grid);
        return;
    }
    QStringList values;
    for (int row = 0; row < n; ++row) {
        const QString field = fieldOfRow(base, row);
        values << (field.isEmpty() ? QString() : mdlDBAccess::FieldToText(rs.Value(field)));
    }
    QStringList lines;
    dao::Recordset reserve = mdlDBAccess::OpenTableRecordset(tnREPORT_RESERVE, QStringLiteral("[Reserve]"),
                                                             QStringLiteral("reportid=?"), QStringLiteral("[vno]"), false, {id});
    while (reserve && !reserve.Eof()) {
        lines << text(reserve, "Reserve");
        reserve.MoveNext();
    }
    if (reserveRow(base) < values.size()) values[reserveRow(base)] = lines.join(kCrLf);
    mdlRuleCommon::LayoutDetailGrid(grid, base, values);
    mdlRuleCommon::FinishDetailGrid(grid);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid) return;
    const long base = RuleBase();
    const int r = grid->Row() - grid->FixedRows();
    if (r == 2) {
        grid->SetComboList(QStringLiteral("..."));
        return;
    }
    const qint32 list = wordListOfRow(base, r);
    grid->SetComboList(list < 0 ? QString() : comboLists.value(list));
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    if (!grid) {
        cancel = true;
        return;
    }
    const long base = RuleBase();
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = mdlRuleCommon::RuleLong(r + 2);
    const qint32 charClass = mdlRuleCommon::RuleLong(r + 3);
    if (row == 2 && value.isEmpty()) {
        if (!DeleteItemFile(id, grid)) cancel = true;
        return;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    bool done = true;
    dao::Recordset rs = openReport(id);
    if (!rs) done = false;
    else if (rs.Eof()) done = ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("reportid"), id));
    else done = ok(rs.Edit());
    QString saved = mdlStringConv::ConvertString(value, charClass, limit, 0, false);
    if (!mdlStringConv::GetLastDescription().isEmpty()) mdlStringConv::SetConvertNoticePending(true);
    const QString field = fieldOfRow(base, row);
    if (done && !field.isEmpty()) done = ok(rs.SetValue(field, saved));
    if (done) done = ok(rs.Update());
    if (done && row == reserveRow(base)) {
        done = mdlDBAccess::DeleteTableRows(tnREPORT_RESERVE, QString(), QStringLiteral("reportid=?"), {id});
        QStringList kept;
        const QStringList parts = value.split(kCrLf);
        dao::Recordset lines;
        if (done && !parts.isEmpty())
            lines = mdlDBAccess::OpenTableRecordset(tnREPORT_RESERVE, QString(), QStringLiteral("reportid=?"),
                                                    QStringLiteral("[vno]"), false, {id});
        for (const QString& part : parts) {
            if (!done) break;
            const QString line = mdlStringConv::ConvertString(part, charClass, limit, 0, false);
            if (!mdlStringConv::GetLastDescription().isEmpty() && !line.isEmpty())
                mdlStringConv::SetConvertNoticePending(true);
            if (line.isEmpty()) continue;
            kept << line;
            done = lines && ok(lines.AddNew()) && ok(lines.SetValue(QStringLiteral("reportid"), id)) &&
                   ok(lines.SetValue(QStringLiteral("Reserve"), line)) &&
                   ok(lines.SetValue(QStringLiteral("vno"), static_cast<qint32>(kept.size()))) && ok(lines.Update());
        }
        saved = kept.join(kCrLf);
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        cancel = true;
        return;
    }
    value = saved;
    offerWord(wordListOfRow(base, row), value);
}

qint32 AddNewItem(TreeView* tree, ListView* list, const QString& name, const QString& software) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return 0;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QString(), QStringLiteral("reportid"), false);
    if (!rs) {
        mdlDBAccess::RollbackTransaction();
        return 0;
    }
    qint32 id = 1;
    if (!rs.Eof()) {
        rs.MoveLast();
        id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid"))) + 1;
    }
    QString itemName = name.isEmpty() ? QStringLiteral("新しい報告書") + QString::number(id) : name;
    itemName = mdlStringConv::ConvertString(itemName, 6, 128, 0, false);
    const QString soft = mdlStringConv::ConvertString(software, 6, 128, 0, false);
    const bool done = ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("reportid"), id)) &&
                      ok(rs.SetValue(QStringLiteral("ReportName"), itemName)) &&
                      ok(rs.SetValue(QStringLiteral("ReportFileNameJP"), QString())) &&
                      ok(rs.SetValue(QStringLiteral("SoftwareName"), soft)) && ok(rs.SetValue(QStringLiteral("vno"), id)) &&
                      ok(rs.Update());
    if (!done) {
        rollbackWithMessage();
        return 0;
    }
    if (!name.isEmpty()) {
        offerWord(0, name);
        offerWord(2, soft);
    }
    if (!mdlDBAccess::CommitTransaction()) {
        rollbackWithMessage();
        return 0;
    }
    TreeNode* node = nullptr;
    if (tree)
        node = tree->AddNode(QStringLiteral("report"), TreeView::tvwChild, QStringLiteral("dirreport") + QString::number(id),
                             itemName, QStringLiteral("docclose"), QStringLiteral("docopen"));
    ListItem* item = nullptr;
    if (list) {
        item = list->AddItem(QStringLiteral("docreport") + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        dao::Recordset added = openReport(id);
        if (item && added && !added.Eof()) fillRowFrom(item, list, added, reportPath(text(added, "ReportFileName")));
    }
    if (!item && tree && node) {
        if (TreeNode* selected = tree->SelectedItem()) selected->SetSelected(false);
        tree->SetSelectedItem(node);
        node->EnsureVisible();
    } else if (item) {
        for (ListItem* selected : list->SelectedItems()) selected->SetSelected(false);
        list->SetSelectedItem(item);
        item->EnsureVisible();
        if (node) {
            if (node->Parent() && !node->Parent()->Expanded()) node->Parent()->SetExpanded(true);
            node->EnsureVisible();
        }
    }
    return id;
}

bool DeleteItemFile(qint32 id, FlexGrid* grid) {
    if (id < 1) return false;
    dao::Recordset rs = openReport(id);
    if (!rs || rs.Eof()) return false;
    QString name = text(rs, "ReportName");
    if (name.isEmpty()) name = QStringLiteral("(報告書名なし)");
    const QString fileName = text(rs, "ReportFileName");
    const QString path = reportPath(fileName);
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    if (exists) {
        const int answer = MsgBox::Show(QStringLiteral("選択された報告書 '") + name + QStringLiteral("' のファイル '") + fileName +
                                            QStringLiteral("' を削除しますか?") + kCrLf + kCrLf +
                                            QStringLiteral("(削除したファイルは Windows のごみ箱へ移動します。)"),
                                        MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                                        QStringLiteral("削除確認"));
        if (answer == MsgBox::vbNo) return false;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    const bool done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("ReportFileName"), QString())) && ok(rs.Update()) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return false;
    }
    if (grid && grid->Rows() > 2 && grid->Cols() > 2) grid->SetTextMatrix(2, 2, QString());
    if (exists) mdlItemFiles::TrashFiles({path});
    return true;
}

bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid) {
    Q_UNUSED(list);
    if (id < 1) return false;
    dao::Recordset rs = openReport(id);
    if (!rs || rs.Eof()) return false;
    QString name = text(rs, "ReportName");
    if (name.isEmpty()) name = QStringLiteral("(報告書名なし)");
    const QString current = reportPath(text(rs, "ReportFileName"));
    if (!basFileExist::FileExists(source)) return false;
    const bool currentExists = !current.isEmpty() && basFileExist::FileExists(current);
    if (currentExists) {
        if (mdlItemFiles::SameFile(source, current)) {
            MsgBox::Show(QStringLiteral("追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
                         MsgBox::vbExclamation, QStringLiteral("登録中止"));
            return false;
        }
        const int answer = MsgBox::Show(
            QStringLiteral("選択された報告書 '") + name + QStringLiteral("' にはファイル '") + basFileIO::GetFileName(current) +
                QStringLiteral("' が既に存在しています。") + kCrLf + QStringLiteral("このファイルを置き換えますか?") + kCrLf +
                QStringLiteral("(置き換えられるファイルは Windows のごみ箱へ移動します。)"),
            MsgBox::vbExclamation | MsgBox::vbOKCancel, QStringLiteral("置き換え確認"));
        if (answer == MsgBox::vbCancel) return false;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    const QString folder = mdlDBAccess::GetReportFolder();
    mdlItemFiles::Staging staging;
    QString temp;
    QString target;
    bool registered = false;
    if (basFileExist::FileExists(source)) {
        QDir().mkpath(folder);
        if (QFileInfo(folder).isDir()) temp = mdlItemFiles::CopyToPrivateName(source, folder);
        if (!temp.isEmpty() && (!currentExists || staging.SetAside(current))) {
            target = folder + QLatin1Char('/') + basFileIO::GetFileName(source);
            if (QFileInfo::exists(target)) target = mdlRuleCommon::GetUniqueFileName(target);
            if (target.isEmpty() || !QFile::rename(temp, target)) target.clear();
        }
        if (!target.isEmpty()) {
            const QString fileName = basFileIO::GetFileName(target).trimmed();
            const QString jpName = QFileInfo(target).completeBaseName().trimmed();
            const QString software = mdlStringConv::ConvertString(
                mdlDBAccess::GetFileSoftwareName(target, mdlDBAccess::spAll), 6, 128, 0, false);
            registered = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("ReportFileName"), fileName)) &&
                         ok(rs.SetValue(QStringLiteral("ReportFileNameJP"), jpName)) &&
                         ok(rs.SetValue(QStringLiteral("SoftwareName"), software)) && ok(rs.Update());
            if (registered) {
                offerWord(55, jpName);
                offerWord(2, software);
                registered = mdlDBAccess::CommitTransaction();
            }
            if (!registered) {
                rollbackWithMessage();
                QFile::remove(target);
                staging.Restore();
                return false;
            }
            staging.Discard();
            const long base = RuleBase();
            if (grid && grid->Cols() > 2) {
                auto setCell = [&](int row, const QString& value) {
                    if (grid->Rows() > row) grid->SetTextMatrix(row, 2, value);
                };
                setCell(2, fileName);
                if (base == 5000) setCell(3, software);
                else {
                    setCell(3, jpName);
                    setCell(4, software);
                }
            }
            return true;
        }
        MsgBox::Show(QStringLiteral("追加元ファイルのコピーに失敗しました。"), MsgBox::vbCritical, QStringLiteral("エラー"));
    } else {
        MsgBox::Show(QStringLiteral("追加元ファイルが見つからないため置き換えを中断します。") + kCrLf +
                         QStringLiteral("追加元ファイルが削除されたか、デバイスから読み取れません。"),
                     MsgBox::vbCritical, QStringLiteral("エラー"));
    }
    mdlDBAccess::RollbackTransaction();
    staging.Restore();
    if (!temp.isEmpty()) QFile::remove(temp);
    return false;
}

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    QStringList files;
    dao::Recordset rs = openReport(id);
    QString name;
    if (rs && !rs.Eof()) {
        name = text(rs, "ReportName");
        const QString path = reportPath(text(rs, "ReportFileName"));
        if (!path.isEmpty() && basFileExist::FileExists(path)) files << path;
    }
    dao::Recordset org = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("reportid=?"),
                                                         QStringLiteral("vno"), false, {id});
    while (org && !org.Eof()) {
        const QString path = mdlItemFiles::StoredPath(mdlDBAccess::GetReportOrgFolder(), text(org, "FileName"));
        if (!path.isEmpty() && basFileExist::FileExists(path) && !files.contains(path)) files << path;
        org.MoveNext();
    }
    if (name.isEmpty()) name = QStringLiteral("(名称なし)");
    QString prompt = QStringLiteral("選択された報告書 '") + name + QStringLiteral("' を削除してもよろしいですか?") + kCrLf;
    if (files.size() == 1)
        prompt += kCrLf + QStringLiteral("(この報告書に関連付けられたファイル '") + basFileIO::GetFileName(files.first()) +
                  QStringLiteral("' は Windows のごみ箱へ移動します。)");
    else if (files.size() > 1)
        prompt += kCrLf + QStringLiteral("(この報告書に関連付けられた ") + QString::number(files.size()) +
                  QStringLiteral(" 個のファイルは Windows のごみ箱へ移動します。)");
    if (MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    bool done = true;
    for (qint32 table : {tnREPORT, tnREPORT_ORGFILES, tnREPORT_RESERVE})
        done = done && mdlDBAccess::DeleteTableRows(table, QString(), QStringLiteral("reportid=?"), {id});
    QMap<qint32, qint32> map;
    qint32 last = 0;
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QStringLiteral("reportid>=?"),
                                                              QStringLiteral("reportid"), false, {id});
        done = static_cast<bool>(rest);
        qint32 next = id;
        while (done && !rest.Eof()) {
            const qint32 old = mdlDBAccess::FieldToLong(rest.Value(QStringLiteral("reportid")));
            last = old;
            if (old != next) map[old] = next;
            done = ok(rest.Edit()) && ok(rest.SetValue(QStringLiteral("reportid"), next)) &&
                   ok(rest.SetValue(QStringLiteral("vno"), next)) && ok(rest.Update());
            ++next;
            rest.MoveNext();
        }
    }
    for (qint32 table : {tnREPORT_ORGFILES, tnREPORT_RESERVE}) {
        if (!done || map.isEmpty()) break;
        dao::Recordset child = mdlDBAccess::OpenTableRecordset(table, QString(), QStringLiteral("reportid>=?"),
                                                               QString(), false, {id});
        done = static_cast<bool>(child);
        while (done && !child.Eof()) {
            const qint32 old = mdlDBAccess::FieldToLong(child.Value(QStringLiteral("reportid")));
            if (map.contains(old))
                done = ok(child.Edit()) && ok(child.SetValue(QStringLiteral("reportid"), map.value(old))) && ok(child.Update());
            child.MoveNext();
        }
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return false;
    }
    mdlItemFiles::TrashFiles(files);
    if (tree) {
        if (TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(id))) tree->RemoveNode(node);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(it.key())))
                node->SetKey(QStringLiteral("dirreport") + QString::number(it.value()));
    }
    if (list) {
        list->RemoveItem(QStringLiteral("docreport") + QString::number(id));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (ListItem* item = list->Item(QStringLiteral("docreport") + QString::number(it.key()))) {
                item->SetKey(QStringLiteral("docreport") + QString::number(it.value()));
                mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("vno"), QString::number(it.value()));
            }
        }
    }
    Q_UNUSED(last);
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list, TreeView* tree) {
    for (int j = 1; j < order.size(); ++j)
        if (order[j] == j) order[j] = 0;
    const int upper = order.size() - 1;
    auto newId = [&](qint32 j) { return (j >= 1 && j <= upper) ? order[j] : 0; };
    dao::Recordset count = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("COUNT(*) AS [idcount]"), QString(),
                                                           QString(), false);
    const qint32 n = (count && !count.Eof()) ? mdlDBAccess::FieldToLong(count.Value(QStringLiteral("idcount"))) : 0;
    if (n == 0) return;
    const qint32 k = (n / 10000) * 10000 + 10000;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return;
    bool done = true;
    {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("reportid,flags1"), QString(),
                                                            QStringLiteral("reportid"), false);
        done = static_cast<bool>(rs);
        for (qint32 j = 1; done && j <= upper; ++j) {
            if (!newId(j)) continue;
            rs.FindFirst(QStringLiteral("reportid=?"), {j});
            if (rs.NoMatch()) continue;
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("reportid"), j + k)) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 1)) && ok(rs.Update());
        }
    }
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("reportid,vno,flags1"),
                                                            QStringLiteral("flags1<>0"), QStringLiteral("reportid"), false);
        done = static_cast<bool>(rs);
        for (qint32 j = 1; done && j <= upper; ++j) {
            if (!newId(j)) continue;
            rs.FindFirst(QStringLiteral("reportid=?"), {j + k});
            if (rs.NoMatch()) continue;
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("reportid"), newId(j))) &&
                   ok(rs.SetValue(QStringLiteral("vno"), newId(j))) && ok(rs.SetValue(QStringLiteral("flags1"), 0)) &&
                   ok(rs.Update());
        }
    }
    for (qint32 table : {tnREPORT_ORGFILES, tnREPORT_RESERVE}) {
        if (!done) break;
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QStringLiteral("reportid,flags1"), QString(),
                                                            QStringLiteral("reportid"), false);
        done = static_cast<bool>(rs);
        while (done && !rs.Eof()) {
            const qint32 r = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid")));
            if (r >= 0 && r <= upper && newId(r))
                done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("reportid"), r + k)) &&
                       ok(rs.SetValue(QStringLiteral("flags1"), 1)) && ok(rs.Update());
            rs.MoveNext();
        }
        if (done) done = rs.MoveFirst() || rs.Eof();
        while (done && !rs.Eof()) {
            const qint32 r = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid"))) - k;
            const bool marked = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("flags1"))) != 0;
            if (marked && r >= 0 && r <= upper && newId(r))
                done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("reportid"), newId(r))) &&
                       ok(rs.SetValue(QStringLiteral("flags1"), 0)) && ok(rs.Update());
            rs.MoveNext();
        }
    }
    for (qint32 table : {tnREPORT, tnREPORT_ORGFILES, tnREPORT_RESERVE}) {
        if (!done) break;
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QStringLiteral("flags1"), QStringLiteral("flags1<>0"),
                                                            QString(), false);
        done = static_cast<bool>(rs);
        while (done && !rs.Eof()) {
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("flags1"), 0)) && ok(rs.Update());
            rs.MoveNext();
        }
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return;
    }
    if (list) {
        for (qint32 j = 1; j <= upper; ++j)
            if (newId(j))
                if (ListItem* item = list->Item(QStringLiteral("docreport") + QString::number(j)))
                    item->SetKey(QStringLiteral("docreport") + QString::number(j + k));
        for (qint32 j = 1; j <= upper; ++j)
            if (newId(j))
                if (ListItem* item = list->Item(QStringLiteral("docreport") + QString::number(j + k))) {
                    item->SetKey(QStringLiteral("docreport") + QString::number(newId(j)));
                    mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("vno"),
                                                     mdlRuleCommon::PadLeftBlanks(QString::number(newId(j)), 3));
                }
    }
    if (tree) {
        for (qint32 j = 1; j <= upper; ++j)
            if (newId(j))
                if (TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(j)))
                    node->SetKey(QStringLiteral("dirreport") + QString::number(j + k));
        for (qint32 j = 1; j <= upper; ++j)
            if (newId(j))
                if (TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(j + k)))
                    node->SetKey(QStringLiteral("dirreport") + QString::number(newId(j)));
    }
}

}  // namespace DvD20::mdlRuleReport
