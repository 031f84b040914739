#include "main/items/mdlRuleSurveyPlace.h"

#include "common/mdlStringConv.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QMap>
#include <QStringList>

namespace DvD20::mdlRuleSurveyPlace {

namespace {
const QString kKey = QStringLiteral("docsurveyplace");
const char* const kAngleFields[] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};
const char* const kPlaneFields[] = {"PlaceF", "PlaceFW", "PlaceFE", "PlaceFN", "PlaceFS"};

using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;

QString text(const dao::Recordset& rs, const QString& field) { return mdlDBAccess::FieldToText(rs.Value(field)); }

dao::Recordset openPlace(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnSURVEY_PLACE, QString(), QStringLiteral("id=?"), QStringLiteral("id"),
                                           false, {id});
}

// The field a grid row stores; "" for the read-only area number and unknown rows.
QString fieldOfRow(int row) {
    if (row == 1)
        return QStringLiteral("PlaceName");
    if (row >= 2 && row <= 5)
        return QString::fromLatin1(kAngleFields[row - 2]);
    if (row >= 6 && row <= 10)
        return QString::fromLatin1(kPlaneFields[row - 6]);
    return QString();
}

QString angleText(const QString& stored) {
    QString value = stored, d, m, s;
    if (value.isEmpty())
        return QString();
    mdlRuleCommon::SplitDegMinSec(value, d, m, s);
    return mdlRuleCommon::JoinDegMinSec(d, m, s);
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list)
        return;
    item->SetTag(QString());
    for (const QString& key : {QStringLiteral("PlaceNo"), QStringLiteral("PlaceName")})
        mdlRuleCommon::SetListItemColumn(list, item, key, text(rs, key));
}

ListItem* itemOf(ListView* list, qint32 id) { return list ? list->Item(kKey + QString::number(id)) : nullptr; }

// Renames list keys in two steps (old -> old + offset -> new) so no key is held twice at any moment, and
// writes the new number into the area-number column.
void renameKeys(ListView* list, const QMap<qint32, qint32>& moves, qint32 offset) {
    if (!list)
        return;
    const QMap<qint32, ListItem*> moved = ItemSteps::RekeyListItems(list, kKey, moves, offset);
    for (auto it = moved.begin(); it != moved.end(); ++it)
        mdlRuleCommon::SetListItemColumn(list, it.value(), QStringLiteral("PlaceNo"), QString::number(it.key()));
    PadNumberColumns(list);
}
}  // namespace

long RuleBase() { return mdlDBAccess::GetStandardSurvey() == 1 ? 6200 : 19200; }

qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_PLACE, QStringLiteral("COUNT(*) AS [placecount]"),
                                                        QString(), QString(), false);
    if (!rs || rs.Eof())
        return 0;
    return mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("placecount")));
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    ColumnHeader* number =
        list->AddColumn(QStringLiteral("PlaceNo"), QStringLiteral("測量区域番号"), 1350, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("PlaceName"), QStringLiteral("測量区域名"), 3225, ListView::lvwColumnLeft);
    if (number)
        number->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openPlace(id);
    if (rs && !rs.Eof())
        fillRowFrom(item, list, rs);
}

void PadNumberColumns(ListView* list) { mdlRuleCommon::PadColumn(list, QStringLiteral("PlaceNo")); }

void FillDocumentList(ListView* list) {
    if (!list)
        return;
    mdlRuleCommon::LocalTimeScope times;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    list->BeginBatch();
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURVEY_PLACE, QString(), QString(), QStringLiteral("id"), false);
    while (rs && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id")));
        fillRowFrom(list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT")), list,
                    rs);
        rs.MoveNext();
    }
    list->EndBatch();
    PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshListRow(qint32 id, ListView* list) {
    ListItem* item = itemOf(list, id);
    dao::Recordset rs = openPlace(id);
    if (item && rs && !rs.Eof())
        fillRowFrom(item, list, rs);
    if (list)
        PadNumberColumns(list);
}

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid)
        return;
    dao::Recordset rs = openPlace(id);
    const bool found = rs && !rs.Eof();
    QStringList values;
    if (found) {
        values << text(rs, QStringLiteral("PlaceNo")) << text(rs, QStringLiteral("PlaceName"));
        for (const char* field : kAngleFields)
            values << angleText(text(rs, QString::fromLatin1(field)));
        for (const char* field : kPlaneFields)
            values << text(rs, QString::fromLatin1(field));
    }
    RuleTableGrid::Fill(grid, RuleBase(), values, found);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const int row = grid->Row() - grid->FixedRows();
    if (row >= 2 && row <= 5)
        grid->SetComboList(QStringLiteral("..."));
    else if (row == 6)
        grid->SetComboList(QStringLiteral("|01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19"));
    else
        grid->SetComboList(QString());
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    if (!grid || row < 0 || row > 10) {
        cancel = true;
        return;
    }
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, cancel, rules))
        return;
    dao::Recordset rs = openPlace(id);
    bool done = ItemSteps::EditOrAdd(rs, QStringLiteral("id"), id);
    QString saved = mdlStringConv::ConvertString(value, rules.charClass, rules.limit, 0, row >= 2);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    QString stored = saved;
    if (row >= 2 && row <= 5) {
        QString d, m, s;
        mdlRuleCommon::SplitDegMinSec(saved, d, m, s);
        stored = d + m + s;
    }
    const QString field = fieldOfRow(row);
    if (done && !field.isEmpty())
        done = Checked(rs.SetValue(field, stored));
    if (done)
        done = Checked(rs.Update());
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = saved;
}

qint32 AddNewItem(TreeView* tree, ListView* list) {
    (void)tree;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    // The area number is text: the highest is taken by its numeric value, so the eleventh place gets 11.
    qint32 highest = 0;
    dao::Recordset numbers =
        mdlDBAccess::OpenTableRecordset(tnSURVEY_PLACE, QStringLiteral("PlaceNo"), QString(), QString(), false);
    bool done = Checked(static_cast<bool>(numbers));
    while (done && !numbers.Eof()) {
        highest = qMax(highest, mdlRuleCommon::TextToLong(text(numbers, QStringLiteral("PlaceNo"))));
        numbers.MoveNext();
    }
    dao::Recordset rs;
    qint32 id = 1;
    if (done) {
        rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_PLACE, QString(), QString(), QStringLiteral("id"), false);
        done = Checked(static_cast<bool>(rs));
    }
    if (done && !rs.Eof()) {
        rs.MoveLast();
        id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id"))) + 1;
    }
    const QString name = mdlStringConv::ConvertString(QStringLiteral("新しい測量区域"), 6, 128, 0, false);
    if (done)
        done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("id"), id)) &&
               Checked(rs.SetValue(QStringLiteral("PlaceNo"), QString::number(highest + 1))) &&
               Checked(rs.SetValue(QStringLiteral("PlaceName"), name)) && Checked(rs.Update());
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return 0;
    }
    if (list) {
        ListItem* item = list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        FillListRow(item, list, id);
        PadNumberColumns(list);
        ItemSteps::SelectNewListItem(list, item);
    }
    return id;
}

bool DeleteItems(qint32 id, ListView* list) {
    QString name;
    if (id > 0) {
        dao::Recordset rs = openPlace(id);
        if (rs && !rs.Eof())
            name = text(rs, QStringLiteral("PlaceName"));
    }
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    if (MsgBox::Show(QStringLiteral("選択された場所情報 '") + name +
                         QStringLiteral("' を削除してもよろしいですか?\r\n"),
                     MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = mdlDBAccess::DeleteTableRows(tnSURVEY_PLACE, QString(), QStringLiteral("id=?"), {id});
    QMap<qint32, qint32> moves;
    if (done)
        done = ItemSteps::CloseIdGap(tnSURVEY_PLACE, id, moves, [](dao::Recordset& rs, qint32 next) {
            return Checked(rs.SetValue(QStringLiteral("PlaceNo"), QString::number(next)));
        });
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    if (list) {
        list->RemoveItem(kKey + QString::number(id));
        renameKeys(list, moves, 0);
    }
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    // The area number follows the id.
    qint32 offset = 0;
    const QMap<qint32, qint32> moves = ItemSteps::ApplyNewOrder(
        tnSURVEY_PLACE, order, GetItemCount(), offset, [](const QMap<qint32, qint32>& steps, qint32 aside) {
            return ItemSteps::MoveRowsWithNumberText(tnSURVEY_PLACE, QStringLiteral("PlaceNo"), steps, aside);
        });
    if (!moves.isEmpty())
        renameKeys(list, moves, offset);
}

}  // namespace DvD20::mdlRuleSurveyPlace
