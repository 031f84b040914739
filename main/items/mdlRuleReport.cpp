#include "main/items/mdlRuleReport.h"

#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/Document.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/base/LineBreak.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace DvD20::mdlRuleReport {

namespace {
QMap<qint32, QString> comboLists;

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

dao::Recordset openReport(qint32 id, const QString& fields = QString()) {
    return mdlDBAccess::OpenTableRecordset(tnREPORT, fields, QStringLiteral("reportid=?"), QString(), false, {id});
}

QString reportPath(const QString& fileName) { return ItemFiles::StoredPath(mdlDBAccess::GetReportFolder(), fileName); }

// The field of a grid row by block; "" for the reserve row and rows beyond the block.
QString fieldOfRow(long base, int row) {
    static const char* const f5000[] = {"ReportName", "ReportSubTitle", "ReportFileName", "SoftwareName",
                                        "DesignItem", "ResultItem",     "CompNote"};
    static const char* const f18000[] = {"ReportName",   "ReportSubTitle", "ReportFileName", "ReportFileNameJP",
                                         "SoftwareName", "DesignItem",     "ResultItem",     "CompNote"};
    if (base == 5000)
        return row >= 0 && row < 7 ? QString::fromLatin1(f5000[row]) : QString();
    return row >= 0 && row < 8 ? QString::fromLatin1(f18000[row]) : QString();
}

int reserveRow(long base) { return base == 5000 ? 7 : 8; }

// The word list of a grid row, -1 for none.
qint32 wordListOfRow(long base, int row) {
    static const qint32 l5000[] = {0, 1, -1, 2, 3, 4};
    static const qint32 l18000[] = {0, 1, -1, 55, 2, 3, 4};
    if (base == 5000)
        return row >= 0 && row < 6 ? l5000[row] : -1;
    return row >= 0 && row < 7 ? l18000[row] : -1;
}

void offerWord(qint32 list, const QString& word) {
    if (list < 0 || word.isEmpty())
        return;
    if (mdlDBAccess::AddWordListItem(list, word))
        comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;
}  // namespace

long RuleBase() {
    const qint32 code = mdlDBAccess::GetStandardIndexD();
    return (code == 1 || code == 2) ? 5000 : 18000;
}

QString ComboList(qint32 wordList) { return comboLists.value(wordList); }

qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("COUNT(*) AS [filecount] "), QString(),
                                                        QString(), false);
    if (!rs || rs.Eof())
        return 0;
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
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("reportname"), QStringLiteral("名称"), 2700, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("reportsubtitle"), QStringLiteral("副題"), 2700, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("reportfilename"), QStringLiteral("ファイル名"), 2700, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("filecount"), QStringLiteral("ファイル数"), 990, ListView::lvwColumnLeft);
    if (vno)
        vno->SetPosition(1);
}

qint32 GetFileCount(qint32 id) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QStringLiteral("COUNT(*) AS [filecount] "),
                                                        QStringLiteral("reportid=?"), QString(), false, {id});
    if (!rs || rs.Eof())
        return 0;
    return mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount")));
}

// The number of files of every report, read at once for a whole list.
static QHash<qint32, qint32> fileCounts() {
    QHash<qint32, qint32> counts;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    if (!db)
        return counts;
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT reportid, COUNT(*) AS filecount FROM ") +
                         mdlDBAccess::GetTaskTableName(tnREPORT_ORGFILES) + QStringLiteral(" GROUP BY reportid"));
    while (rs && !rs.Eof()) {
        counts.insert(mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid"))),
                      mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount"))));
        rs.MoveNext();
    }
    return counts;
}

namespace {
// The report list's columns as a fill reads them, with the fields its own columns are made of.
struct RowColumns {
    RowColumns(const ListView* list, const dao::Recordset& rs)
        : columns(ItemSteps::ListColumns(list, rs)), id(ItemSteps::FieldColumn(rs, QStringLiteral("reportid"))),
          vno(ItemSteps::FieldColumn(rs, QStringLiteral("vno"))),
          fileName(ItemSteps::FieldColumn(rs, QStringLiteral("ReportFileName"))) {}
    QVector<ItemSteps::ListColumn> columns;
    ItemSteps::ListColumn id;
    ItemSteps::ListColumn vno;
    ItemSteps::ListColumn fileName;
};
}  // namespace

// counts: the file counts of fileCounts(), or null to count this report's files alone.
static void fillRowFrom(ListItem* item, const RowColumns& plan, const dao::Recordset& rs,
                        const ItemSteps::RowFile& file, const QHash<qint32, qint32>* counts = nullptr) {
    if (!item)
        return;
    item->SetTag(file.exists ? file.path : QString());
    QStringList texts;
    texts.reserve(plan.columns.size());
    for (const ItemSteps::ListColumn& column : plan.columns) {
        QString value;
        if (column.key == QLatin1String("filecount")) {
            const qint32 id = mdlDBAccess::FieldToLong(ItemSteps::FieldValue(rs, plan.id));
            value = mdlRuleCommon::PadLeftBlanks(QString::number(counts ? counts->value(id) : GetFileCount(id)), 3);
        } else if (column.key == QLatin1String("vno"))
            value = mdlRuleCommon::PadLeftBlanks(ItemSteps::FieldText(rs, plan.vno), 3);
        else if (!ItemSteps::FileColumnText(column.file, file, value))
            value = ItemSteps::FieldText(rs, column);
        texts.append(value);
    }
    item->SetTexts(texts);
}

static void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, const ItemSteps::RowFile& file) {
    if (list)
        fillRowFrom(item, RowColumns(list, rs), rs, file);
}

void FillListRow(ListItem* item, ListView* list, qint32 id, const QString& path) {
    dao::Recordset rs = openReport(id);
    if (!rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, ItemSteps::RowFile(path));
}

void PadNumberColumns(ListView* list) { mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize")); }

void LoadComboLists() {
    for (qint32 list : {0, 1, 55, 2, 3, 4})
        comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

void FillDocumentList(ListView* list) {
    if (!list)
        return;
    // The report folder is listed and resolved once for all rows (for its links) and opened once for
    // the looks at its entries, and the time zone asked once a quarter hour met.
    PathRule::ListingScope listings;
    mdlRuleCommon::LocalTimeScope times;
    const QString folder = mdlDBAccess::GetReportFolder();
    ItemFiles::FolderScope folderHandle(folder);
    // Only the fields the list shows or keys its rows by.
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        tnREPORT, QStringLiteral("reportid, ReportName, ReportSubTitle, ReportFileName, vno"), QString(),
        QStringLiteral("reportid"), false);
    // The rows' files are looked at on helper threads while the old rows go.
    const QStringList fileNames = ItemSteps::LookAheadAtFiles(folderHandle, rs, QStringLiteral("ReportFileName"));
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    const QHash<qint32, qint32> counts = fileCounts();
    list->BeginBatch(rs ? static_cast<int>(rs.RecordCount()) : 0);
    const RowColumns plan(list, rs);
    for (qsizetype row = 0; rs && !rs.Eof(); ++row) {
        const qint32 id = mdlDBAccess::FieldToLong(ItemSteps::FieldValue(rs, plan.id));
        ListItem* item = list->AddItem(ItemSteps::RowKey(QLatin1StringView("docreport"), id), QString(), QString(),
                                       QStringLiteral("DOCUMENT"));
        const QString fileName = row < fileNames.size() ? fileNames[row] : ItemSteps::FieldText(rs, plan.fileName);
        fillRowFrom(item, plan, rs, ItemSteps::RowFile::Stored(folder, fileName), &counts);
        rs.MoveNext();
    }
    list->EndBatch();
    LoadComboLists();
    PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list)
        return;
    ListItem* item = list->Item(QStringLiteral("docreport") + QString::number(id));
    dao::Recordset rs = openReport(id);
    if (!item || !rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, ItemSteps::RowFile::Stored(mdlDBAccess::GetReportFolder(), text(rs, "ReportFileName")));
    PadNumberColumns(list);
}

void RefreshTreeText(qint32 id, TreeView* tree) {
    if (!tree)
        return;
    TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(id));
    dao::Recordset rs = openReport(id, QStringLiteral("ReportName"));
    if (!node || !rs || rs.Eof())
        return;
    node->SetText(text(rs, "ReportName"));
}

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid)
        return;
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
    dao::Recordset reserve =
        mdlDBAccess::OpenTableRecordset(tnREPORT_RESERVE, QStringLiteral("[Reserve]"), QStringLiteral("reportid=?"),
                                        QStringLiteral("[vno]"), false, {id});
    while (reserve && !reserve.Eof()) {
        lines << text(reserve, "Reserve");
        reserve.MoveNext();
    }
    if (reserveRow(base) < values.size())
        values[reserveRow(base)] = lines.join(kCrLf);
    mdlRuleCommon::LayoutDetailGrid(grid, base, values);
    mdlRuleCommon::FinishDetailGrid(grid);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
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
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, 2, value, cancel, rules, [&] { return DeleteItemFile(id, grid); }))
        return;
    const qint32 limit = rules.limit;
    const qint32 charClass = rules.charClass;
    const long base = RuleBase();
    bool done = true;
    dao::Recordset rs = openReport(id);
    if (!rs)
        done = false;
    else if (rs.Eof())
        done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("reportid"), id));
    else
        done = Checked(rs.Edit());
    QString saved = mdlStringConv::ConvertString(value, charClass, limit, 0, false);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    const QString field = fieldOfRow(base, row);
    if (done && !field.isEmpty())
        done = Checked(rs.SetValue(field, saved));
    if (done)
        done = Checked(rs.Update());
    if (done && row == reserveRow(base)) {
        done = mdlDBAccess::DeleteTableRows(tnREPORT_RESERVE, QString(), QStringLiteral("reportid=?"), {id});
        QStringList kept;
        const QStringList parts = value.split(kCrLf);
        dao::Recordset lines;
        if (done && !parts.isEmpty())
            lines = mdlDBAccess::OpenTableRecordset(tnREPORT_RESERVE, QString(), QStringLiteral("reportid=?"),
                                                    QStringLiteral("[vno]"), false, {id});
        for (const QString& part : parts) {
            if (!done)
                break;
            const QString line = mdlStringConv::ConvertString(part, charClass, limit, 0, false);
            if (!mdlStringConv::GetLastDescription().isEmpty() && !line.isEmpty())
                mdlStringConv::SetConvertNoticePending(true);
            if (line.isEmpty())
                continue;
            kept << line;
            done = lines && Checked(lines.AddNew()) && Checked(lines.SetValue(QStringLiteral("reportid"), id)) &&
                   Checked(lines.SetValue(QStringLiteral("Reserve"), line)) &&
                   Checked(lines.SetValue(QStringLiteral("vno"), static_cast<qint32>(kept.size()))) &&
                   Checked(lines.Update());
        }
        saved = kept.join(kCrLf);
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = saved;
    offerWord(wordListOfRow(base, row), value);
}

qint32 AddNewItem(TreeView* tree, ListView* list, const QString& name, const QString& software) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QString(), QStringLiteral("reportid"), false);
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
    const bool done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("reportid"), id)) &&
                      Checked(rs.SetValue(QStringLiteral("ReportName"), itemName)) &&
                      Checked(rs.SetValue(QStringLiteral("ReportFileNameJP"), QString())) &&
                      Checked(rs.SetValue(QStringLiteral("SoftwareName"), soft)) &&
                      Checked(rs.SetValue(QStringLiteral("vno"), id)) && Checked(rs.Update());
    if (!done) {
        RollbackWithMessage();
        return 0;
    }
    if (!name.isEmpty()) {
        offerWord(0, name);
        offerWord(2, soft);
    }
    if (!mdlDBAccess::CommitTransaction()) {
        RollbackWithMessage();
        return 0;
    }
    TreeNode* node = nullptr;
    if (tree)
        node = tree->AddNode(QStringLiteral("report"), TreeView::tvwChild,
                             QStringLiteral("dirreport") + QString::number(id), itemName, QStringLiteral("docclose"),
                             QStringLiteral("docopen"));
    ListItem* item = nullptr;
    if (list) {
        item = list->AddItem(QStringLiteral("docreport") + QString::number(id), QString(), QString(),
                             QStringLiteral("DOCUMENT"));
        dao::Recordset added = openReport(id);
        if (item && added && !added.Eof())
            fillRowFrom(item, list, added,
                        ItemSteps::RowFile::Stored(mdlDBAccess::GetReportFolder(), text(added, "ReportFileName")));
    }
    if (!item && tree && node) {
        if (TreeNode* selected = tree->SelectedItem())
            selected->SetSelected(false);
        tree->SetSelectedItem(node);
        node->EnsureVisible();
    } else if (item) {
        ItemSteps::SelectNewListItem(list, item);
        if (node) {
            if (node->Parent() && !node->Parent()->Expanded())
                node->Parent()->SetExpanded(true);
            node->EnsureVisible();
        }
    }
    return id;
}

bool DeleteItemFile(qint32 id, FlexGrid* grid) {
    if (id < 1)
        return false;
    dao::Recordset rs = openReport(id);
    if (!rs || rs.Eof())
        return false;
    QString name = text(rs, "ReportName");
    if (name.isEmpty())
        name = QStringLiteral("(報告書名なし)");
    const QString fileName = text(rs, "ReportFileName");
    const QString path = reportPath(fileName);
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    if (exists && !ItemSteps::ConfirmFileDelete(QStringLiteral("報告書"), name, fileName))
        return false;
    if (!ItemSteps::ClearFileField(rs, QStringLiteral("ReportFileName")))
        return false;
    if (grid && grid->Rows() > 2 && grid->Cols() > 2)
        grid->SetTextMatrix(2, 2, QString());
    if (exists)
        ItemSteps::TrashUnnamedFiles(tnREPORT, QStringLiteral("ReportFileName"), {path});
    return true;
}

bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid) {
    Q_UNUSED(list);
    if (id < 1)
        return false;
    dao::Recordset rs = openReport(id);
    if (!rs || rs.Eof())
        return false;
    QString name = text(rs, "ReportName");
    if (name.isEmpty())
        name = QStringLiteral("(報告書名なし)");
    const QString current = reportPath(text(rs, "ReportFileName"));
    if (!basFileExist::FileExists(source))
        return false;
    const bool currentExists = !current.isEmpty() && basFileExist::FileExists(current);
    if (currentExists &&
        !ItemSteps::ConfirmFileReplace(source, current, QStringLiteral("報告書 '") + name + QStringLiteral("' "),
                                       basFileIO::GetFileName(current)))
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    const QString folder = mdlDBAccess::GetReportFolder();
    ItemFiles::Staging staging;
    QString temp;
    QString target;
    bool registered = false;
    if (basFileExist::FileExists(source)) {
        QDir().mkpath(folder);
        if (QFileInfo(folder).isDir())
            temp = ItemFiles::CopyToPrivateName(source, folder);
        if (!temp.isEmpty() && (!currentExists || staging.SetAside(current))) {
            target = folder + QLatin1Char('/') + basFileIO::GetFileName(source);
            if (QFileInfo::exists(target))
                target = mdlRuleCommon::GetUniqueFileName(target);
            if (target.isEmpty() || !QFile::rename(temp, target))
                target.clear();
        }
        if (!target.isEmpty()) {
            const QString fileName = basFileIO::GetFileName(target).trimmed();
            const QString jpName = QFileInfo(target).completeBaseName().trimmed();
            const QString software = mdlStringConv::ConvertString(
                mdlDBAccess::GetFileSoftwareName(target, mdlDBAccess::spAll), 6, 128, 0, false);
            registered = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("ReportFileName"), fileName)) &&
                         Checked(rs.SetValue(QStringLiteral("ReportFileNameJP"), jpName)) &&
                         Checked(rs.SetValue(QStringLiteral("SoftwareName"), software)) && Checked(rs.Update());
            if (registered) {
                offerWord(55, jpName);
                offerWord(2, software);
            }
            if (!ItemSteps::EndFileRegistration(registered, target, staging))
                return false;
            const long base = RuleBase();
            if (grid && grid->Cols() > 2) {
                auto setCell = [&](int row, const QString& value) {
                    if (grid->Rows() > row)
                        grid->SetTextMatrix(row, 2, value);
                };
                setCell(2, fileName);
                if (base == 5000)
                    setCell(3, software);
                else {
                    setCell(3, jpName);
                    setCell(4, software);
                }
            }
            return true;
        }
        ItemSteps::ShowCopyFailed();
    } else {
        ItemSteps::ShowSourceMissing();
    }
    mdlDBAccess::RollbackTransaction();
    staging.Restore();
    if (!temp.isEmpty())
        QFile::remove(temp);
    return false;
}

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    QStringList files;
    dao::Recordset rs = openReport(id);
    QString name;
    QString reportFile;
    if (rs && !rs.Eof()) {
        name = text(rs, "ReportName");
        const QString path = reportPath(text(rs, "ReportFileName"));
        if (!path.isEmpty() && basFileExist::FileExists(path))
            files << (reportFile = path);
    }
    dao::Recordset org = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("reportid=?"),
                                                         QStringLiteral("vno"), false, {id});
    while (org && !org.Eof()) {
        const QString path = ItemFiles::StoredPath(mdlDBAccess::GetReportOrgFolder(), text(org, "FileName"));
        if (!path.isEmpty() && basFileExist::FileExists(path) && !files.contains(path))
            files << path;
        org.MoveNext();
    }
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    QStringList fileNames;
    for (const QString& file : files)
        fileNames << basFileIO::GetFileName(file);
    if (!ItemSteps::ConfirmItemDelete(QStringLiteral("報告書"), name, fileNames))
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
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
            if (old != next)
                map[old] = next;
            done = Checked(rest.Edit()) && Checked(rest.SetValue(QStringLiteral("reportid"), next)) &&
                   Checked(rest.SetValue(QStringLiteral("vno"), next)) && Checked(rest.Update());
            ++next;
            rest.MoveNext();
        }
    }
    for (qint32 table : {tnREPORT_ORGFILES, tnREPORT_RESERVE}) {
        if (!done || map.isEmpty())
            break;
        dao::Recordset child =
            mdlDBAccess::OpenTableRecordset(table, QString(), QStringLiteral("reportid>=?"), QString(), false, {id});
        done = static_cast<bool>(child);
        while (done && !child.Eof()) {
            const qint32 old = mdlDBAccess::FieldToLong(child.Value(QStringLiteral("reportid")));
            if (map.contains(old))
                done = Checked(child.Edit()) && Checked(child.SetValue(QStringLiteral("reportid"), map.value(old))) &&
                       Checked(child.Update());
            child.MoveNext();
        }
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    QStringList orgFiles = files;
    orgFiles.removeAll(reportFile);
    ItemSteps::TrashUnnamedFiles(tnREPORT, QStringLiteral("ReportFileName"), {reportFile});
    ItemSteps::TrashUnnamedFiles(tnREPORT_ORGFILES, QStringLiteral("FileName"), orgFiles);
    if (tree) {
        if (TreeNode* node = tree->Node(QStringLiteral("dirreport") + QString::number(id)))
            tree->RemoveNode(node);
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
    const QMap<qint32, qint32> moves = ItemSteps::OrderMoves(order);
    const int upper = order.size() - 1;
    auto newId = [&](qint32 j) { return (j >= 1 && j <= upper) ? order[j] : 0; };
    dao::Recordset count =
        mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("COUNT(*) AS [idcount]"), QString(), QString(), false);
    const qint32 n = (count && !count.Eof()) ? mdlDBAccess::FieldToLong(count.Value(QStringLiteral("idcount"))) : 0;
    if (n == 0)
        return;
    const qint32 k = (n / 10000) * 10000 + 10000;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    bool done = ItemSteps::MoveMainRows(tnREPORT, QStringLiteral("reportid"), order, k);
    for (qint32 table : {tnREPORT_ORGFILES, tnREPORT_RESERVE})
        done = done && ItemSteps::MoveChildRows(table, QStringLiteral("reportid"), upper, k, newId);
    for (qint32 table : {tnREPORT, tnREPORT_ORGFILES, tnREPORT_RESERVE})
        done = done && ItemSteps::ClearMarks(table);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return;
    }
    const QMap<qint32, ListItem*> moved = ItemSteps::RekeyListItems(list, QStringLiteral("docreport"), moves, k);
    for (auto it = moved.begin(); it != moved.end(); ++it)
        mdlRuleCommon::SetListItemColumn(list, it.value(), QStringLiteral("vno"),
                                         mdlRuleCommon::PadLeftBlanks(QString::number(it.key()), 3));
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
