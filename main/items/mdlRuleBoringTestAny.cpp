// Soil tests of a position: the list, adding, deleting and reordering.
#include "main/items/mdlRuleBoringTestAny.h"

#include "common/basFileExist.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace DvD20::mdlRuleBoringTestAny {

namespace {

// Keeps the soil tests of a position in step between the test table, its child tables and the rows
// of the list. Test ids run over all positions and also form the list row keys, so adding,
// deleting and reordering change the database inside one transaction and touch files and list rows
// after the commit. Deleting and reordering share one path: a map of old to new ids goes through
// MoveIds, RenumberVno recounts within the positions, and RekeyRows repeats the map on the list.
// Rows are filled from the stored record, not from values in memory.
const QString kRowKey = QStringLiteral("docbrgtstany");
// The tables whose rows belong to a test by its anyid.
const qint32 kChildTables[] = {tnBORING_GTST_ANYPIC, tnBORING_GTST_ANYCOMMENTS, tnBORING_GTST_ANYORGREF};

using SoilTestSteps::Exec;
using SoilTestSteps::Long;
using SoilTestSteps::Text;

// Offset of the range ids pass through while they are moved, needed because a move may aim at an
// id that another test still holds.
qint32 TemporaryOffset() { return SoilTestSteps::TemporaryOffset(tnBORING_GTST_ANY, QStringLiteral("anyid")); }

// Moves test ids old -> new in the test table and its child tables, through the temporary range.
bool MoveIds(const QMap<qint32, qint32>& moves, qint32 offset) {
    // The child tables carry the test id under the same column name as the test table, so one map
    // moves a test together with its child rows.
    QStringList children;
    for (qint32 table : kChildTables)
        children << mdlDBAccess::GetTaskTableName(table);
    return SoilTestSteps::MoveIds(QStringLiteral("tBORING_GTST_ANY"), QStringLiteral("anyid"), children,
                                  QStringLiteral("anyid"), moves, offset);
}

// vno 1, 2, ... within each position in anyid order (only the position given, or all).
bool RenumberVno(qint32 position = -1) {
    // Rows come grouped by position and in id order within it, which the count below relies on.
    // Call this after ids have moved: both the order and the anyid kept in changes must be the new
    // ones. A negative position means all.
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        tnBORING_GTST_ANY, QStringLiteral("anyid, testid, vno"), position < 0 ? QString() : QStringLiteral("testid=?"),
        QStringLiteral("testid, anyid"), false, position < 0 ? dao::Params{} : dao::Params{position});
    // Changes are collected first and written after the walk, so no row is updated while the
    // recordset is being read.
    QList<QPair<qint32, qint32>> changes;  // anyid, vno
    qint32 lastPosition = 0, vno = 0;
    bool first = true;
    while (rs && !rs.Eof()) {
        const qint32 testid = Long(rs, "testid");
        // A new testid starts again at 1. Rows (testid, anyid) of (1, 1), (1, 4), (2, 2) get vno
        // 1, 2, 1.
        vno = (first || testid != lastPosition) ? 1 : vno + 1;
        first = false;
        lastPosition = testid;
        if (Long(rs, "vno") != vno)
            changes.append({Long(rs, "anyid"), vno});
        rs.MoveNext();
    }
    // The first failed update ends the loop; what was already written is left to the caller's
    // rollback.
    for (const auto& change : changes)
        if (!Exec(QStringLiteral("UPDATE tBORING_GTST_ANY SET vno=? WHERE anyid=?"), {change.second, change.first}))
            return false;
    return true;
}

void SetListColumns(ListView* list) {
    list->ClearColumns();
    // The column keys are also field names of the test table, because FillListRow reads the values
    // by key.
    list->AddColumn(QStringLiteral("TestName"), QStringLiteral("試験名称"), 2850);
    list->AddColumn(QStringLiteral("RuleNo"), QStringLiteral("規格番号"), 1650);
    list->AddColumn(QStringLiteral("StandardNo"), QStringLiteral("基準番号"), 1650);
    list->AddColumn(QStringLiteral("TestNo"), QStringLiteral("試料番号"), 570);
    list->AddColumn(QStringLiteral("Tester"), QStringLiteral("試験者"), 1200);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list)
        return;
    // The data sheet wins over the exchange file. The choice goes by the stored name, not by the
    // disk: with TSFileName set but its file gone, the tag stays empty even when an exchange file
    // exists.
    QString path;
    if (!Text(rs, "TSFileName").isEmpty())
        path = ItemFiles::StoredPath(mdlDBAccess::GetBoringTestFolder(), Text(rs, "TSFileName"));
    else if (!Text(rs, "ORGFileName").isEmpty())
        path = ItemFiles::StoredPath(mdlDBAccess::GetBoringTestOrgFolder(), Text(rs, "ORGFileName"));
    item->SetTag(!path.isEmpty() && basFileExist::FileExists(path) ? path : QString());
    SoilTestSteps::SetRowValues(item, list, [&rs](const QString& key) {
        return key == QLatin1String("vno") ? mdlRuleCommon::PadLeftBlanks(Text(rs, "vno"), 3)
                                           : mdlDBAccess::FieldToText(rs.Value(key));
    });
    Err::Clear();
}

// An unknown id gives an empty recordset, so callers test Eof before they read a field.
dao::Recordset OpenTest(qint32 n) {
    return mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid=?"),
                                           QStringLiteral("anyid"), false, {n});
}

void RefillRow(ListView* list, qint32 id) {
    dao::Recordset rs = OpenTest(id);
    if (rs && !rs.Eof())
        FillListRow(list->Item(kRowKey + QString::number(id)), list, rs);
}

// Re-keys the list rows of the moved tests through the temporary range and fills them again.
void RekeyRows(ListView* list, const QMap<qint32, qint32>& moves, qint32 offset) {
    if (!list)
        return;
    // Keys change first, since the refill looks each row up under its new id, the value in the
    // map. The records must already carry the new ids, so this runs after the commit.
    SoilTestSteps::RekeyRows(list, kRowKey, moves, offset);
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        RefillRow(list, it.value());
}

}  // namespace

qint32 GetItemCount(qint32 p) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QStringLiteral("COUNT(*) AS [filecount]"),
                                                        QStringLiteral("testid=?"), QString(), false, {p});
    const qint32 count = rs && !rs.Eof() ? Long(rs, "filecount") : 0;
    Err::Clear();
    return count;
}

void FillDocumentList(qint32 p, ListView* list) {
    // The rows are added in id order, the same order in which RenumberVno counts.
    SoilTestSteps::RefillList(list, SetListColumns, [&] {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("testid=?"),
                                                            QStringLiteral("anyid"), false, {p});
        SoilTestSteps::AddDocumentRows(list, rs, kRowKey, "anyid", FillListRow);
        Err::Clear();
        LoadComboLists();
    });
}

void RefreshListRow(qint32 n, ListView* list) {
    if (list)
        RefillRow(list, n);
}

qint32 AddNewItem(qint32 p, TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    // Counted before the insert, so that count + 1 is the next vno: with three tests in the
    // position the new one gets 4. The id is taken over all positions and can be much higher.
    const qint32 count = GetItemCount(p);
    qint32 id = 0;
    if (!SoilTestSteps::NextId(tnBORING_GTST_ANY, QStringLiteral("anyid"), id)) {
        // Nothing has been written yet; the commit just closes the transaction.
        mdlDBAccess::CommitTransaction();
        return 0;
    }
    const QString name =
        mdlStringConv::ConvertString(QStringLiteral("新しい試験") + QString::number(id), 6, 254, 0, false);
    if (!Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, vno) VALUES (?, ?, ?, ?)"),
              {id, p, name, count + 1}) ||
        !mdlDBAccess::CommitTransaction()) {
        ItemSteps::RollbackWithMessage();
        return 0;
    }
    if (list) {
        // The row is filled from the stored record, so it shows the texts as the database kept
        // them. Without a list this is skipped and the id is still returned.
        dao::Recordset rs = OpenTest(id);
        ListItem* item = list->AddItem(kRowKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        if (item && rs && !rs.Eof()) {
            FillListRow(item, list, rs);
            list->SetSelectedItem(item);
            item->EnsureVisible();
        }
    }
    return id;
}

bool IsCodePickerRow(const FlexGrid* grid) {
    if (!grid)
        return false;
    // Counts from the first row below the fixed ones: with one fixed row, grid rows 5 to 8
    // qualify. RowSel equal to Row rules out a selection over several rows.
    const int row = grid->Row() - grid->FixedRows();
    return row >= 4 && row <= 7 && grid->RowSel() == grid->Row();
}

// Walks the complete test, reference and photograph tables, not just the rows of test n, because a
// path is given up for the trash only if no other test names it. In the result files come first,
// folders after them.
QStringList FilesOnlyTestNames(qint32 n) {
    const QString testFolder = mdlDBAccess::GetBoringTestFolder();
    const QString orgFolder = mdlDBAccess::GetBoringTestOrgFolder();
    const QString picFolder = mdlDBAccess::GetBoringTestPicFolder();
    QStringList own;
    QSet<QString> others;
    // Own paths must exist on disk and are kept once, as written. Paths of other tests are noted
    // whether they exist or not, cleaned and in lower case, so that spellings differing in case
    // count as the same file.
    auto note = [&](bool mine, const QString& path, bool folder) {
        if (path.isEmpty())
            return;
        if (!mine) {
            others.insert(QDir::cleanPath(path).toLower());
            return;
        }
        const QFileInfo info(path);
        if ((folder ? info.isDir() : info.isFile()) && !own.contains(path))
            own << path;
    };
    dao::Recordset tests =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QString(), QStringLiteral("anyid"), false);
    while (tests && !tests.Eof()) {
        const bool mine = Long(tests, "anyid") == n;
        note(mine, ItemFiles::StoredPath(testFolder, Text(tests, "TSFileName")), false);
        note(mine, ItemFiles::StoredPath(orgFolder, Text(tests, "ORGFileName")), false);
        tests.MoveNext();
    }
    dao::Recordset refs =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYORGREF, QString(), QString(), QStringLiteral("id"), false);
    QStringList ownFolders;
    while (refs && !refs.Eof()) {
        const bool mine = Long(refs, "anyid") == n;
        const QString path = Text(refs, "Path");
        // An empty Path means the file lies directly in the exchange folder. That folder is shared
        // between tests, so the check on path below keeps it from becoming a candidate for the
        // trash.
        const QString dir = path.isEmpty() ? orgFolder : ItemFiles::StoredPath(orgFolder, path);
        if (!dir.isEmpty()) {
            if (!path.isEmpty()) {
                if (mine && QFileInfo(dir).isDir() && !ownFolders.contains(dir))
                    ownFolders << dir;
                else if (!mine)
                    others.insert(QDir::cleanPath(dir).toLower());
            }
            if (!Text(refs, "FileName").isEmpty())
                note(mine, ItemFiles::StoredPath(dir, Text(refs, "FileName")), false);
        }
        refs.MoveNext();
    }
    dao::Recordset pics =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QString(), QString(), QStringLiteral("id"), false);
    while (pics && !pics.Eof()) {
        note(Long(pics, "anyid") == n, ItemFiles::StoredPath(picFolder, Text(pics, "FileName")), false);
        pics.MoveNext();
    }
    Err::Clear();
    // If tests 3 and 5 name the same photograph, a call for test 3 finds it in both own and others
    // and leaves it out here.
    QStringList result;
    for (const QString& file : own)
        if (!others.contains(QDir::cleanPath(file).toLower()))
            result << file;
    for (const QString& folder : ownFolders)
        if (!others.contains(QDir::cleanPath(folder).toLower()))
            result << folder;
    return result;
}

bool CloseTestIdGaps(QMap<qint32, qint32>& moves) {
    moves.clear();
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QStringLiteral("anyid"), QString(),
                                                        QStringLiteral("anyid"), false);
    // Ids 1, 2, 4, 5 give the moves 4 to 3 and 5 to 4.
    moves = SoilTestSteps::GapMoves(rs, "anyid");
    return MoveIds(moves, TemporaryOffset());
}

bool DeleteItems(qint32 n, TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    dao::Recordset test = OpenTest(n);
    if (!test || test.Eof()) {
        Err::Clear();
        return false;
    }
    QString name = Text(test, "TestName");
    const qint32 position = Long(test, "testid");
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    // Collected before the rows are deleted, since the file names are read from them.
    const QStringList trash = FilesOnlyTestNames(n);
    int fileCount = 0;
    QString onlyFile;
    // Folders are left out of the count. onlyFile ends up as the name of the last file, which
    // identifies the file when the count is 1.
    for (const QString& path : trash)
        if (QFileInfo(path).isFile()) {
            ++fileCount;
            onlyFile = QFileInfo(path).fileName();
        }
    if (!SoilTestSteps::ConfirmTestDelete(name, fileCount, onlyFile))
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = Exec(QStringLiteral("DELETE FROM tBORING_GTST_ANY WHERE anyid=?"), {n});
    // The child rows have to go before the ids close up: the next test may take over id n and
    // would otherwise inherit them.
    for (qint32 table : kChildTables)
        done = done && Exec(QStringLiteral("DELETE FROM ") + mdlDBAccess::GetTaskTableName(table) +
                                QStringLiteral(" WHERE anyid=?"),
                            {n});
    // Close the gap: the remaining tests take 1, 2, ... in id order.
    QMap<qint32, qint32> moves;
    // Read after the deletion and before any id moves, the same state from which CloseTestIdGaps
    // takes its own offset. The list rows need it after the commit.
    const qint32 offset = TemporaryOffset();
    // Recounting this one position is enough: closing gaps keeps the order of the ids, so the
    // counts in other positions do not change.
    done = done && CloseTestIdGaps(moves) && RenumberVno(position) && mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return false;
    }
    // Committed: now the files go (files first, then the reference folders).
    QStringList files, folders;
    for (const QString& path : trash)
        (QFileInfo(path).isDir() ? folders : files) << path;
    ItemFiles::TrashFiles(files);
    ItemFiles::TrashFiles(folders);
    if (list) {
        // The row of n goes first, because RekeyRows may give its key to the test that follows.
        list->RemoveItem(kRowKey + QString::number(n));
        RekeyRows(list, moves, offset);
    }
    return true;
}

void ApplyItemOrder(const QList<qint32>& newIds, ListView* list, void* spare) {
    Q_UNUSED(spare);
    QMap<qint32, qint32> moves;
    // Index 0 is unused. The list {0, 2, 1, 3} gives the moves 1 to 2 and 2 to 1, while 3 stays.
    // Duplicates are not checked here, so the caller must not give one id to two tests.
    for (int j = 1; j < newIds.size(); ++j)
        if (newIds.at(j) != 0 && newIds.at(j) != j)
            moves.insert(j, newIds.at(j));
    dao::Recordset any =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QStringLiteral("anyid"), QString(), QString(), false);
    if (!any || any.Eof()) {
        Err::Clear();
        return;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    const qint32 offset = TemporaryOffset();
    // Ids move first because RenumberVno counts in id order, here over all positions since the map
    // may touch several. flags1 is reset in the same transaction, so a rollback brings it back
    // too.
    const bool done = MoveIds(moves, offset) && RenumberVno() &&
                      Exec(QStringLiteral("UPDATE tBORING_GTST_ANY SET flags1=0 WHERE flags1<>0")) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return;
    }
    RekeyRows(list, moves, offset);
}

}  // namespace DvD20::mdlRuleBoringTestAny
