#include "main/items/mdlRuleBoringTest.h"

#include "main/items/Document.h"
#include "main/items/RuleTableGrid.h"

#include "common/mdlStringConv.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleBoringTestAny.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QFileInfo>
#include <QMap>

#include <functional>

namespace DvD20::mdlRuleBoringTest {

namespace {

const QString kListKey = QStringLiteral("docbrgtestinfo");
const QString kNodeKey = QStringLiteral("dirbrgtest");
const QString kTestsKey = QStringLiteral("dirbrgtstany");

QString KindNodeKey(qint32 kind) {
    switch (kind) {
    case 1: return QStringLiteral("boring_gtst_brg");
    case 2: return QStringLiteral("boring_gtst_bra");
    case 3: return QStringLiteral("boring_gtst_sit");
    default: return QString();
    }
}

using SoilTestSteps::Exec;
using SoilTestSteps::Long;
using SoilTestSteps::Ok;
using SoilTestSteps::Text;

qint32 Count(qint32 table, const QString& where, const dao::Params& params) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QStringLiteral("COUNT(*) AS [filecount]"), where,
                                                        QString(), false, params);
    const qint32 count = rs && !rs.Eof() ? Long(rs, "filecount") : 0;
    Err::Clear();
    return count;
}

qint32 TemporaryOffset() { return SoilTestSteps::TemporaryOffset(tnBORING_GTST, QStringLiteral("testid")); }

// Moves position ids old -> new with their comment lines and tests, through the temporary range.
bool MovePositionIds(const QMap<qint32, qint32>& moves, qint32 offset) {
    return SoilTestSteps::MoveIds(QStringLiteral("tBORING_GTST"), QStringLiteral("testid"),
                                  {QStringLiteral("tBORING_GTST_POSCOMMENTS"), QStringLiteral("tBORING_GTST_ANY")},
                                  QStringLiteral("testid"), moves, offset);
}

bool RenumberKind(qint32 kind) {
    return SoilTestSteps::RenumberVno(tnBORING_GTST, QStringLiteral("testid"), QStringLiteral("TestType=?"),
                                      QStringLiteral("testid"), {kind});
}

void SetListColumns(ListView* list) {
    list->ClearColumns();
    list->AddColumn(QStringLiteral("posname"), QStringLiteral("地点名"), 2100);
    list->AddColumn(QStringLiteral("path"), QStringLiteral("フォルダ"), 2100);
    list->AddColumn(QStringLiteral("BEDFileName"), QStringLiteral("ボーリング交換用データのファイル名"), 2100);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("filecount"), QStringLiteral("試験数"), 990);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list)
        return;
    SoilTestSteps::SetRowValues(item, list, [&rs](const QString& key) {
        if (key == QLatin1String("filecount"))
            return mdlRuleCommon::PadLeftBlanks(QString::number(CountTests(Long(rs, "testid"))), 3);
        if (key == QLatin1String("vno"))
            return mdlRuleCommon::PadLeftBlanks(mdlDBAccess::FieldToText(rs.Value(key)), 3);
        return mdlDBAccess::FieldToText(rs.Value(key));
    });
    Err::Clear();
}

void RefillRow(ListView* list, qint32 id) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QString(), QStringLiteral("testid=?"), QString(), false, {id});
    if (rs && !rs.Eof())
        FillListRow(list->Item(kListKey + QString::number(id)), list, rs);
    Err::Clear();
}

// Re-keys the nodes and rows of moved positions through the temporary range.
void RekeyViews(const QMap<qint32, qint32>& moves, qint32 offset, ListView* list, TreeView* tree) {
    auto rekeyNode = [tree](const QString& from, const QString& to) {
        if (TreeNode* node = tree->Node(from))
            tree->RekeyNode(node, to);
    };
    auto rekeyRow = [list](const QString& from, const QString& to) {
        if (ListItem* item = list->Item(from))
            list->RekeyItem(item, to);
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
            const qint32 from = pass == 0 ? it.key() : it.key() + offset;
            const qint32 to = pass == 0 ? it.key() + offset : it.value();
            if (tree) {
                rekeyNode(kNodeKey + QString::number(from), kNodeKey + QString::number(to));
                rekeyNode(kTestsKey + QString::number(from), kTestsKey + QString::number(to));
            }
            if (list)
                rekeyRow(kListKey + QString::number(from), kListKey + QString::number(to));
        }
    }
    if (list)
        for (auto it = moves.cbegin(); it != moves.cend(); ++it)
            RefillRow(list, it.value());
}

// The candidate lists of rows 0 to 2 (module state, rebuilt with every position list).
QString g_folderNames;
QString g_boringNames;
QString g_boringFiles;

const long kRuleBase = 14000;
const int kCommentRow = 7;
// The fields of grid rows 0 to 6.
const char* const kRowFields[] = {"path", "posname", "BEDFileName", "Longitude", "Latitude", "Land", "Altitude"};

// The d-m-s text of a stored longitude (3 degree digits) or latitude (2); "" for an empty value.
QString AngleText(const QString& stored, bool longitude) {
    QString text = stored, d, m, s, f;
    if (longitude)
        mdlRuleCommon::SplitLongitude(text, d, m, s, f);
    else
        mdlRuleCommon::SplitLatitude(text, d, m, s, f);
    return text;
}

}  // namespace

QString GetTestTypeWhere(qint32 kind) {
    if (kind < 1 || kind > 3)
        return QString();
    return QStringLiteral("TestType = ") + QString::number(kind);
}

qint32 GetItemCount(qint32 kind) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QStringLiteral("COUNT(*) AS [filecount] "),
                                                        GetTestTypeWhere(kind), QString(), false);
    const qint32 count = rs && !rs.Eof() ? Long(rs, "filecount") : 0;
    Err::Clear();
    return count;
}

QString TestAnyKey(qint32 id) { return kTestsKey + QString::number(id); }

Documents GetTreeDocuments(qint32 kind) {
    Documents documents;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QStringLiteral("testid, PosName"),
                                                        GetTestTypeWhere(kind), QStringLiteral("testid"), false);
    while (rs && !rs.Eof()) {
        const qint32 id = Long(rs, "testid");
        if (Document* d = documents.Add()) {
            d->SetKey(kNodeKey + QString::number(id));
            d->SetText(Text(rs, "PosName"));
            d->SetID(id);
        }
        rs.MoveNext();
    }
    Err::Clear();
    return documents;
}

std::optional<Document> GetTreeDocument(qint32 id) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QStringLiteral("testid, PosName"),
                                                        QStringLiteral("testid=?"), QString(), false, {id});
    if (!rs || rs.Eof()) {
        Err::Clear();
        return std::nullopt;
    }
    Document d;
    d.SetKey(kNodeKey + QString::number(id));
    d.SetText(Text(rs, "PosName"));
    d.SetID(id);
    return d;
}

void LoadComboLists() {
    using SoilTestSteps::CandidateList;
    g_folderNames =
        CandidateList(tnBORING, QStringLiteral("boringNo"), QStringLiteral("boringid"),
                      [](const QString& number) { return QStringLiteral("BRG") + mdlRuleCommon::Pad(number, 4); });
    g_boringNames = CandidateList(tnBORING_DATA_A, QStringLiteral("boringName"), QStringLiteral("boringNo"));
    g_boringFiles = CandidateList(tnBORING, QStringLiteral("BoringFile"), QStringLiteral("boringid"));
}

QString FolderNameList() { return g_folderNames; }

QString BoringNameList() { return g_boringNames; }

QString BoringFileList() { return g_boringFiles; }

void RefreshListRow(qint32 id, ListView* list) {
    if (list && list->isVisible())
        RefillRow(list, id);
}

void RefreshTreeText(qint32 id, TreeView* tree) {
    if (!tree)
        return;
    TreeNode* node = tree->Node(kNodeKey + QString::number(id));
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QStringLiteral("PosName"),
                                                        QStringLiteral("testid=?"), QString(), false, {id});
    if (node && rs && !rs.Eof())
        node->SetText(Text(rs, "PosName"));
    Err::Clear();
}

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid)
        return;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QString(), QStringLiteral("testid=?"),
                                                        QStringLiteral("testid"), false, {id});
    const bool found = rs && !rs.Eof();
    QStringList values;
    if (found) {
        values << Text(rs, "path") << Text(rs, "posname") << Text(rs, "BEDFileName")
               << AngleText(Text(rs, "Longitude"), true) << AngleText(Text(rs, "Latitude"), false) << Text(rs, "Land")
               << mdlRuleCommon::AddUnitM(Text(rs, "Altitude"))
               << SoilTestSteps::CommentText(tnBORING_GTST_POSCOMMENTS, QStringLiteral("testid"), id);
    }
    Err::Clear();
    RuleTableGrid::Fill(grid, kRuleBase, values, found);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    switch (grid->Row() - grid->FixedRows()) {
    case 0: grid->SetComboList(g_folderNames); break;
    case 1: grid->SetComboList(g_boringNames); break;
    case 2: grid->SetComboList(g_boringFiles); break;
    case 3:
    case 4:
    case 6: grid->SetComboList(QStringLiteral("...")); break;
    case 5: grid->SetComboList(QStringLiteral("|0|1")); break;
    default: grid->SetComboList(QString()); break;
    }
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    if (row < 0) {
        cancel = true;
        return;
    }
    // A position has no file row.
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, -1, value, cancel, rules, [] { return false; }))
        return;
    const qint32 limit = rules.limit;
    const qint32 charClass = rules.charClass;
    bool done = true;
    QString shown = value;
    if (row <= 6) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QString(), QStringLiteral("testid=?"),
                                                            QString(), false, {id});
        done = ItemSteps::EditOrAdd(rs, QStringLiteral("testid"), id);
        const bool forced = row == 3 || row == 4 || row == 6;
        shown = mdlStringConv::ConvertString(value, charClass, limit, 0, forced);
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        const QString field = QString::fromLatin1(kRowFields[row]);
        if (row == 3 || row == 4) {
            QString d, m, s, f;
            if (row == 3)
                mdlRuleCommon::SplitLongitude(shown, d, m, s, f);
            else
                mdlRuleCommon::SplitLatitude(shown, d, m, s, f);
            if (!d.isEmpty() && !m.isEmpty() && !s.isEmpty() && !f.isEmpty()) {
                if (done)
                    done = Ok(rs.SetValue(field, d + m + s + QLatin1Char('.') + f));
            } else if (done) {
                // An empty coordinate keeps the stored one; the cell shows what stays stored.
                shown = AngleText(mdlDBAccess::FieldToText(rs.Value(field)), row == 3);
            }
        } else if (done) {
            done = Ok(rs.SetValue(field, shown));
            if (row == 6)
                shown = mdlRuleCommon::AddUnitM(shown);
        }
        if (done)
            done = Ok(rs.Update());
    } else if (row == kCommentRow) {
        // The comment lines are converted without a length limit.
        done = SoilTestSteps::SaveCommentLines(tnBORING_GTST_POSCOMMENTS, QStringLiteral("testid"), id, value,
                                               charClass, 0, shown);
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = shown;
}

qint32 CountTests(qint32 id) { return Count(tnBORING_GTST_ANY, QStringLiteral("testid=?"), {id}); }

qint32 CountTestPhotos(qint32 anyid) { return Count(tnBORING_GTST_ANYPIC, QStringLiteral("anyid=?"), {anyid}); }

void FillDocumentList(qint32 kind, ListView* list) {
    SoilTestSteps::RefillList(list, SetListColumns, [&] {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QString(), QStringLiteral("TestType=?"),
                                                            QStringLiteral("testid"), false, {kind});
        SoilTestSteps::AddDocumentRows(list, rs, kListKey, "testid", FillListRow);
        Err::Clear();
        LoadComboLists();
    });
}

qint32 AddNewItem(qint32 kind, TreeView* tree, ListView* list) {
    if (kind < 1 || kind > 3)
        return 0;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    const qint32 count = Count(tnBORING_GTST, QStringLiteral("TestType=?"), {kind});
    qint32 id = 0;
    if (!SoilTestSteps::NextId(tnBORING_GTST, QStringLiteral("testid"), id)) {
        mdlDBAccess::RollbackTransaction();
        Err::Clear();
        return 0;
    }
    const QString name =
        mdlStringConv::ConvertString(QStringLiteral("新しい地点") + QString::number(id), 6, 128, 0, false);
    if (!Exec(
            QStringLiteral("INSERT INTO tBORING_GTST (testid, TestType, posname, vno, flags1) VALUES (?, ?, ?, ?, 0)"),
            {id, kind, name, count + 1}) ||
        !mdlDBAccess::CommitTransaction()) {
        ItemSteps::RollbackWithMessage();
        return 0;
    }
    TreeNode* node = nullptr;
    if (tree) {
        node = tree->AddNode(KindNodeKey(kind), TreeView::tvwChild, kNodeKey + QString::number(id), name,
                             QStringLiteral("docclose"), QStringLiteral("docopen"));
        if (node)
            tree->AddNode(node, TreeView::tvwChild, kTestsKey + QString::number(id), QStringLiteral("各種試験情報"),
                          QStringLiteral("close"), QStringLiteral("open"));
    }
    ListItem* row = nullptr;
    if (list) {
        row = list->AddItem(kListKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        RefillRow(list, id);
    }
    if (row) {
        list->SetSelectedItem(row);
        row->EnsureVisible();
        if (node && node->parent())
            node->parent()->setExpanded(true);
    } else if (node) {
        tree->setCurrentItem(node);
        tree->scrollToItem(node);
    }
    return id;
}

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    dao::Recordset position =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QString(), QStringLiteral("testid=?"), QString(), false, {id});
    if (!position || position.Eof()) {
        Err::Clear();
        return false;
    }
    const qint32 kind = Long(position, "TestType");
    QString name = mdlDBAccess::FieldToText(position.Value(QStringLiteral("posname")));
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    QList<qint32> tests;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        tnBORING_GTST_ANY, QStringLiteral("anyid"), QStringLiteral("testid=?"), QStringLiteral("anyid"), false, {id});
    while (rs && !rs.Eof()) {
        tests << Long(rs, "anyid");
        rs.MoveNext();
    }
    // What goes to the trash: the files of the position's tests that no other row names.
    QStringList files, folders;
    for (qint32 test : tests)
        for (const QString& path : mdlRuleBoringTestAny::FilesOnlyTestNames(test)) {
            QStringList& into = QFileInfo(path).isDir() ? folders : files;
            if (!into.contains(path))
                into << path;
        }
    if (!SoilTestSteps::ConfirmTestDelete(name, static_cast<int>(files.size()),
                                          files.size() == 1 ? QFileInfo(files.first()).fileName() : QString()))
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    const qint32 offset = TemporaryOffset();
    bool done = Exec(QStringLiteral("DELETE FROM tBORING_GTST WHERE testid=?"), {id}) &&
                Exec(QStringLiteral("DELETE FROM tBORING_GTST_POSCOMMENTS WHERE testid=?"), {id}) &&
                Exec(QStringLiteral("DELETE FROM tBORING_GTST_ANY WHERE testid=?"), {id});
    for (qint32 test : tests)
        for (const char* table : {"tBORING_GTST_ANYPIC", "tBORING_GTST_ANYCOMMENTS", "tBORING_GTST_ANYORGREF"})
            done =
                done &&
                Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE anyid=?"), {test});
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnBORING_GTST, QStringLiteral("testid"), QString(),
                                                              QStringLiteral("testid"), false);
        moves = SoilTestSteps::GapMoves(rest, "testid");
    }
    QMap<qint32, qint32> testMoves;
    done = done && MovePositionIds(moves, offset) && RenumberKind(kind) &&
           (tests.isEmpty() || mdlRuleBoringTestAny::CloseTestIdGaps(testMoves)) && mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return false;
    }
    // Committed: now the files go, then the folders.
    ItemFiles::TrashFiles(files);
    ItemFiles::TrashFiles(folders);
    if (tree) {
        if (TreeNode* node = tree->Node(kNodeKey + QString::number(id)))
            tree->RemoveNode(node);
    }
    if (list)
        list->RemoveItem(kListKey + QString::number(id));
    RekeyViews(moves, offset, list, tree);
    return true;
}

void ApplyItemOrder(qint32 kind, const QList<qint32>& map, ListView* list, TreeView* tree) {
    QMap<qint32, qint32> moves;
    for (int k = 1; k < map.size(); ++k)
        if (map.at(k) > 0 && map.at(k) != k)
            moves.insert(k, map.at(k));
    if (Count(tnBORING_GTST, QString(), {}) == 0)
        return;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    const qint32 offset = TemporaryOffset();
    const bool done = MovePositionIds(moves, offset) && RenumberKind(kind) &&
                      Exec(QStringLiteral("UPDATE tBORING_GTST SET flags1=0 WHERE flags1<>0")) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return;
    }
    RekeyViews(moves, offset, list, tree);
}

}  // namespace DvD20::mdlRuleBoringTest
