/*
 * Keeps the rows of tBORING_ST_INFO and the list view that shows them in step. Adding, deleting
 * and reordering each run in one transaction, and the list is touched only after the commit, so a
 * rollback leaves it as it was. A list item is found by kRowKey plus the row's id; since deleting
 * and reordering change ids, both go through MoveIds for the database and then RekeyRows for the
 * list. The candidate lists for the grids are kept here between calls and rebuilt with the
 * document list.
 */
#include "main/items/mdlRuleBoringTestListAny.h"

#include "common/mdlStringConv.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"

#include <QMap>

namespace DvD20::mdlRuleBoringTestListAny {

namespace {

const QString kRowKey = QStringLiteral("docbrglstany");
// Tables whose infoid refers to tBORING_ST_INFO.id. DeleteItems and MoveIds both walk this array,
// so a table left out would keep entries under a stale id.
const char* const kSubTables[] = {"tBORING_ST_INFOPRESS",  "tBORING_ST_INFODISTOR", "tBORING_ST_INFOCBR",
                                  "tBORING_ST_INFOCBRFIX", "tBORING_ST_INFOCORN",   "tBORING_ST_INFOOTHRS"};

// Each list starts as "|", the form for no candidates, so the getters are usable before the first
// LoadComboLists.
struct ComboLists {
    QString folders = QStringLiteral("|");
    QString locations = QStringLiteral("|");
    QString samples = QStringLiteral("|");
};

ComboLists& Lists() {
    static ComboLists lists;
    return lists;
}

using SoilTestSteps::CandidateList;
using SoilTestSteps::Exec;
using SoilTestSteps::Long;

// The column keys double as field names: FillListRow reads the recordset by them, so a key must
// match its field.
void SetListColumns(ListView* list) {
    list->ClearColumns();
    list->AddColumn(QStringLiteral("PosName"), QStringLiteral("地点名"), 2100);
    list->AddColumn(QStringLiteral("SampleNo"), QStringLiteral("試料番号"), 900);
    list->AddColumn(QStringLiteral("topdepth"), QStringLiteral("上端深度"), 900);
    list->AddColumn(QStringLiteral("bottomdepth"), QStringLiteral("下端深度"), 900);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    // vno is added last but moved to position 1.
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list)
        return;
    // vno is padded to three places, so 7 becomes two blanks and 7, and numbers compared as text
    // keep their order up to 999.
    SoilTestSteps::SetRowValues(item, list, [&rs](const QString& key) {
        const QString value = mdlDBAccess::FieldToText(rs.Value(key));
        return key == QLatin1String("vno") ? mdlRuleCommon::PadLeftBlanks(value, 3) : value;
    });
    Err::Clear();
}

// Moves row ids old -> new with their sub-table rows, through ids above every real one.
bool MoveIds(const QMap<qint32, qint32>& moves) {
    // Direct moves would collide: in a swap of 2 and 3, the first update would put two rows under
    // id 3. The caller must hold a transaction, since a failure can leave rows half moved.
    const qint32 offset = SoilTestSteps::TemporaryOffset(tnBORING_ST_INFO, QStringLiteral("id"));
    QStringList subTables;
    for (const char* table : kSubTables)
        subTables << QString::fromLatin1(table);
    if (!SoilTestSteps::MoveIds(QStringLiteral("tBORING_ST_INFO"), QStringLiteral("id"), subTables,
                                QStringLiteral("infoid"), moves, offset))
        return false;
    // vno follows the id order.
    return SoilTestSteps::RenumberVno(tnBORING_ST_INFO, QStringLiteral("id"), QString(), QStringLiteral("id"), {});
}

// Call this only after the moves are committed, because the last step reads the rows back from the
// database.
void RekeyRows(ListView* list, const QMap<qint32, qint32>& moves) {
    if (!list)
        return;
    // First pass: moved items are parked under keys with "~", so that in a swap of 2 and 3 neither
    // takes a key still in use.
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        if (ListItem* item = list->Item(kRowKey + QString::number(it.key())))
            list->RekeyItem(item, kRowKey + QStringLiteral("~") + QString::number(it.key()));
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        if (ListItem* item = list->Item(kRowKey + QStringLiteral("~") + QString::number(it.key())))
            list->RekeyItem(item, kRowKey + QString::number(it.value()));
    // Unmoved rows are refreshed too, because MoveIds renumbers vno for the whole table.
    for (ListItem* item : list->Items())
        RefreshListRow(mdlRuleCommon::GetKeyId(item->Key(), kRowKey), list);
}

}  // namespace

// One part is enough for the point: "12" and "" give "12.", "" and "5" give ".5".
QString JoinSeconds(const QString& seconds, const QString& fraction) {
    return seconds.isEmpty() && fraction.isEmpty() ? QString() : seconds + QLatin1Char('.') + fraction;
}

// The lists are snapshots of tables that the methods here don't write, so adding or deleting a
// data row needs no reload.
void LoadComboLists() {
    Lists().folders = CandidateList(tnBORING_GTST, QStringLiteral("path"), QStringLiteral("testid"));
    Lists().locations = CandidateList(tnBORING_GTST, QStringLiteral("posname"), QStringLiteral("testid"));
    Lists().samples = CandidateList(tnBORING_DATA_L, QStringLiteral("sampNo"), QStringLiteral("dataid, vno, sampid"));
}

QString FolderNameList() { return Lists().folders; }
QString LocationNameList() { return Lists().locations; }
QString SampleNumberList() { return Lists().samples; }

// A failed read also counts as 0, which makes ApplyItemOrder stop without changing anything.
qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QStringLiteral("COUNT(*) AS [filecount] "),
                                                        QString(), QString(), false);
    const qint32 count = rs && !rs.Eof() ? Long(rs, "filecount") : 0;
    Err::Clear();
    return count;
}

void FillDocumentList(ListView* list) {
    if (!list)
        return;
    // The list is hidden while it is refilled and then gets its earlier state back, so one that
    // was hidden stays hidden.
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QString(), QString(), QStringLiteral("id"), false);
    SoilTestSteps::AddDocumentRows(list, rs, kRowKey, "id", FillListRow);
    Err::Clear();
    LoadComboLists();
    list->setVisible(visible);
}

// A row no longer in the table leaves its list item unchanged; an id without a list item is
// ignored by FillListRow.
void RefreshListRow(qint32 id, ListView* list) {
    if (!list)
        return;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QString(), QStringLiteral("id=?"),
                                                        QStringLiteral("id"), false, {id});
    if (rs && !rs.Eof())
        FillListRow(list->Item(kRowKey + QString::number(id)), list, rs);
    Err::Clear();
}

qint32 AddNewItem(TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    // Counted before the insert: with four rows present the new one gets vno 5.
    const qint32 count = GetItemCount();
    qint32 id = 0;
    if (!SoilTestSteps::NextId(tnBORING_ST_INFO, QStringLiteral("id"), id)) {
        // Nothing has been written yet, so the transaction is simply closed and 0 returned without
        // a message.
        mdlDBAccess::CommitTransaction();
        Err::Clear();
        return 0;
    }
    const QString name =
        mdlStringConv::ConvertString(QStringLiteral("新しい地点") + QString::number(id), 6, 255, 0, false);
    if (!Exec(QStringLiteral("INSERT INTO tBORING_ST_INFO (id, PosName, vno, flags1) VALUES (?, ?, ?, 0)"),
              {id, name, count + 1}) ||
        !mdlDBAccess::CommitTransaction()) {
        ItemSteps::RollbackWithMessage();
        return 0;
    }
    if (list) {
        // The item is added without text; RefreshListRow finds it by this key and fills it from
        // the stored row.
        ListItem* item = list->AddItem(kRowKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        RefreshListRow(id, list);
        if (item) {
            list->SetSelectedItem(item);
            item->EnsureVisible();
        }
    }
    return id;
}

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    QString name;
    if (id > 0) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QStringLiteral("PosName"),
                                                            QStringLiteral("id=?"), QString(), false, {id});
        if (rs && !rs.Eof())
            name = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("PosName")));
        Err::Clear();
    }
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    // No is the default button, and any answer but Yes leaves before the database is touched.
    if (MsgBox::Show(QStringLiteral("選択された地点 '") + name + QStringLiteral("' を削除してもよろしいですか?\r\n"),
                     MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = Exec(QStringLiteral("DELETE FROM tBORING_ST_INFO WHERE id=?"), {id});
    for (const char* table : kSubTables)
        done = done &&
               Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE infoid=?"), {id});
    QMap<qint32, qint32> moves;
    // Read after the deletion: with 3 gone from 1 to 5, the moves are 4 to 3 and 5 to 4.
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QStringLiteral("id"), QString(),
                                                            QStringLiteral("id"), false);
        moves = SoilTestSteps::GapMoves(rs, "id");
    }
    done = done && MoveIds(moves) && mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return false;
    }
    if (list) {
        // The deleted item must go first, because the next row may take over its key.
        list->RemoveItem(kRowKey + QString::number(id));
        RekeyRows(list, moves);
    }
    return true;
}

void ApplyItemOrder(const QList<qint32>& newIds, ListView* list, void* spare) {
    Q_UNUSED(spare);
    QMap<qint32, qint32> moves;
    // Index 0 stands for no row. For {0, 2, 1, 3} the moves are 1 to 2 and 2 to 1, and row 3
    // stays. No two rows may end up with the same id.
    for (int i = 1; i < newIds.size(); ++i)
        if (newIds.at(i) > 0 && newIds.at(i) != i)
            moves.insert(i, newIds.at(i));
    if (GetItemCount() == 0)
        return;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    // The moves, the reset of flags1 in all rows and the commit succeed or fail together.
    if (!MoveIds(moves) || !Exec(QStringLiteral("UPDATE tBORING_ST_INFO SET flags1=0 WHERE flags1<>0")) ||
        !mdlDBAccess::CommitTransaction()) {
        ItemSteps::RollbackWithMessage();
        return;
    }
    RekeyRows(list, moves);
}

}  // namespace DvD20::mdlRuleBoringTestListAny
