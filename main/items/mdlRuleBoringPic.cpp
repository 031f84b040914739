#include "main/items/mdlRuleBoringPic.h"

#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/GeoFileRows.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>

namespace DvD20::mdlRuleBoringPic {

namespace {
const QString kKey = QStringLiteral("doccorepic");
const long kRuleBase = 13500;
QMap<qint32, QString> comboLists;

// The field of each grid row.
const char* const kFields[] = {"PicFileName", "BoringPicType", "boringName",   "boringNo",   "topdepth", "bottomdepth",
                               "ShootDate",   "shootTime",     "shootWeather", "shootplace", "comments"};
const int kRowCount = 11;

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}
qint32 number(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
dao::Recordset openPic(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnBORING_PIC, QString(), QStringLiteral("boringpicid=?"), QString(), false,
                                           {id});
}

using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;

void offerWord(qint32 list, const QString& word) {
    if (word.isEmpty())
        return;
    if (mdlDBAccess::AddWordListItem(list, word))
        comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

// One more than the digits of a count, kept within 1..9.
int widthFor(qint32 count) {
    const int w = static_cast<int>(QString::number(count).size()) + 1;
    return qBound(1, w, 9);
}
qint32 countAll() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_PIC, QStringLiteral("COUNT(*) AS [idcount]"),
                                                        QString(), QString(), false);
    return rs && !rs.Eof() ? number(rs, "idcount") : 0;
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, int width) {
    if (!item || !list)
        return;
    const auto file = ItemSteps::RowFile::Stored(mdlDBAccess::GetBoringPicFolder(), text(rs, "PicFileName"));
    item->SetTag(file.exists ? file.path : QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        QString value;
        if (key == QLatin1String("vno"))
            value = mdlRuleCommon::PadLeftBlanks(text(rs, "vno"), width);
        else if (key == QLatin1String("BoringPicType"))
            value = GetPicTypeText(number(rs, "BoringPicType"));
        else if (!ItemSteps::FileColumnText(key, file, value))
            value = mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1)
            item->SetText(value);
        else
            item->SetSubItem(i - 1, value);
    }
}

// Writes the value cell of a grid row when the grid has it.
void setValueCell(FlexGrid* grid, int row, const QString& value) {
    if (grid && grid->Rows() > 2 && grid->Cols() > 2 && row < grid->Rows())
        grid->SetTextMatrix(row, 2, value);
}
}  // namespace

QString GetPicTypeText(qint32 type) {
    return type == 2 ? QStringLiteral("コア写真整理結果") : QStringLiteral("コア写真");
}

QString ComboList(qint32 wordList) { return comboLists.value(wordList); }

void LoadComboLists() {
    for (qint32 list : {qint32(wlBoringPicWeather), qint32(wlBoringPicPlace)})
        comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

qint32 GetItemCount(qint32 boringId) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_PIC, QStringLiteral("COUNT(*) AS [filecount]"),
                                                        QStringLiteral("boringNo=?"), QString(), false, {boringId});
    if (!rs || rs.Eof())
        return 0;
    return number(rs, "filecount");
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("PicFileName"), QStringLiteral("写真ファイル名"), 2100, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("BoringPicType"), QStringLiteral("成果品の種類"), 2100, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("shootdate"), QStringLiteral("撮影年月日"), 1800, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id, int numberWidth) {
    dao::Recordset rs = openPic(id);
    if (rs && !rs.Eof())
        fillRowFrom(item, list, rs, numberWidth);
}

void PadNumberColumns(ListView* list) {
    mdlRuleCommon::PadColumn(list, QStringLiteral("vno"));
    mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize"));
}

void FillDocumentList(qint32 boringId, ListView* list) {
    int width = 0;
    GeoFileRows::FillDocumentList(
        list, SetListColumns,
        [&] {
            width = widthFor(GetItemCount(boringId));
            return mdlDBAccess::OpenTableRecordset(tnBORING_PIC, QString(), QStringLiteral("boringNo=?"),
                                                   QStringLiteral("boringpicid"), false, {boringId});
        },
        kKey, QStringLiteral("boringpicid"),
        [&](ListItem* item, const dao::Recordset& rs) { fillRowFrom(item, list, rs, width); },
        [list] {
            LoadComboLists();
            PadNumberColumns(list);
        });
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list || id <= 0)
        return;
    ListItem* item = list->Item(kKey + QString::number(id));
    dao::Recordset rs = openPic(id);
    if (!item || !rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, widthFor(countAll()));
    PadNumberColumns(list);
}

void RefreshListRowOf(qint32 id, ListView* list) { RefreshListRow(id, list); }

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    GeoFileRows::FillDetailGrid(grid, id, openPic, kRuleBase, [](const dao::Recordset& rs) {
        QStringList values;
        for (int row = 0; row < kRowCount; ++row) {
            const QString value = text(rs, kFields[row]);
            if (row == 1)
                values << GetPicTypeText(number(rs, "BoringPicType"));
            else if (row == 4 || row == 5)
                values << mdlRuleCommon::AddUnitM(value);
            else
                values << value;
        }
        return values;
    });
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    switch (grid->Row() - grid->FixedRows()) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7: grid->SetComboList(QStringLiteral("...")); break;
    case 1: grid->SetComboList(QStringLiteral("コア写真|コア写真整理結果")); break;
    case 8: grid->SetComboList(comboLists.value(wlBoringPicWeather)); break;
    case 9: grid->SetComboList(comboLists.value(wlBoringPicPlace)); break;
    default: grid->SetComboList(QString()); break;
    }
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, 0, value, cancel, rules, [&] { return DeleteItemFile(id, grid); }))
        return;
    const qint32 limit = rules.limit;
    const qint32 charClass = rules.charClass;
    QString shown = value;
    bool done = true;
    if (row >= 0 && row < kRowCount) {
        dao::Recordset rs = openPic(id);
        done = ItemSteps::EditOrAdd(rs, QStringLiteral("boringpicid"), id);
        // The number rows are converted even when the user switched the automatic conversion off.
        const bool force = row == 3 || row == 4 || row == 5;
        const QString converted = mdlStringConv::ConvertString(value, charClass, limit, 0, force);
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        if (row == 1) {
            const qint32 type =
                static_cast<qint32>(
                    QStringList{QStringLiteral("コア写真"), QStringLiteral("コア写真整理結果")}.indexOf(converted)) +
                1;
            if (done)
                done = Checked(rs.SetValue(QStringLiteral("BoringPicType"), type));
            shown = GetPicTypeText(type);
        } else {
            // A boring number that is no number is refused here by the table's Long column.
            if (done)
                done = Checked(rs.SetValue(QString::fromLatin1(kFields[row]), converted));
            shown = (row == 4 || row == 5) ? mdlRuleCommon::AddUnitM(converted) : converted;
        }
        if (done)
            done = Checked(rs.Update());
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = shown;
    if (row == 8)
        offerWord(wlBoringPicWeather, value);
    else if (row == 9)
        offerWord(wlBoringPicPlace, value);
}

bool DeleteItemFile(qint32 id, FlexGrid* grid) {
    if (id <= 0)
        return false;
    dao::Recordset rs = openPic(id);
    return GeoFileRows::DeleteRowFile(tnBORING_PIC, rs, QStringLiteral("PicFileName"),
                                      mdlDBAccess::GetBoringPicFolder(), QStringLiteral("コア写真"),
                                      QStringLiteral("(コア写真名なし)"), [grid] { setValueCell(grid, 0, QString()); });
}

QString PlaceRegisteredFile(const QString& source, const QString& folder, const QString& current,
                            ItemFiles::Staging& staging) {
    return ItemSteps::PlaceFile(source, folder, current, staging);
}

bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid) {
    Q_UNUSED(list);
    if (id <= 0)
        return false;
    dao::Recordset rs = openPic(id);
    ItemFiles::Staging staging;
    const QString target = GeoFileRows::BeginRowFileRegistration(
        rs, source, QStringLiteral("PicFileName"), mdlDBAccess::GetBoringPicFolder(),
        [](const QString& fileName) {
            return QStringLiteral("コア写真 '") + (fileName.isEmpty() ? QStringLiteral("(コア写真名なし)") : fileName) +
                   QStringLiteral("' ");
        },
        staging);
    if (target.isEmpty())
        return false;
    const QString stored = basFileIO::GetFileName(target);
    const QString shot = QFileInfo(target).lastModified().toString(QStringLiteral("yyyy-MM-dd"));
    const bool done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("PicFileName"), stored)) &&
                      Checked(rs.SetValue(QStringLiteral("ShootDate"), shot)) && Checked(rs.Update());
    if (!ItemSteps::EndFileRegistration(done, target, staging))
        return false;
    setValueCell(grid, 0, stored);
    setValueCell(grid, 6, shot);
    return true;
}

qint32 AddNewItem(TreeView* tree, ListView* list, const QString& text, const QString& boringName,
                  const QString& boringKey) {
    Q_UNUSED(tree);
    Q_UNUSED(text);
    dao::Recordset rs;
    qint32 id = 0;
    if (!GeoFileRows::BeginNewRow(tnBORING_PIC, QStringLiteral("boringpicid"), rs, id))
        return 0;
    const qint32 boringNo = VbVal::LongOf(boringKey);
    bool done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("boringpicid"), id)) &&
                Checked(rs.SetValue(QStringLiteral("vno"), id)) &&
                Checked(rs.SetValue(QStringLiteral("boringName"), boringName));
    if (done && boringNo > 0)
        done = Checked(rs.SetValue(QStringLiteral("boringNo"), boringNo));
    if (done)
        done = Checked(rs.Update()) && mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return 0;
    }
    if (list) {
        ListItem* item = list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        FillListRow(item, list, id, widthFor(countAll()));
        PadNumberColumns(list);
        ItemSteps::SelectNewListItem(list, item);
    }
    return id;
}

bool DeleteItems(qint32 id, ListView* list) {
    if (id <= 0)
        return false;
    GeoFileRows::RowFile file;
    if (!GeoFileRows::ConfirmRowDelete(openPic(id), QStringLiteral("PicFileName"), mdlDBAccess::GetBoringPicFolder(),
                                       QStringLiteral("コア写真"), file))
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = mdlDBAccess::DeleteTableRows(tnBORING_PIC, QString(), QStringLiteral("boringpicid=?"), {id});
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnBORING_PIC, QString(), QStringLiteral("boringpicid>=?"),
                                                              QStringLiteral("boringpicid"), false, {id});
        done = Checked(static_cast<bool>(rest));
        qint32 next = id;
        while (done && !rest.Eof()) {
            const qint32 old = number(rest, "boringpicid");
            if (old != next)
                moves.insert(old, next);
            done = Checked(rest.Edit()) && Checked(rest.SetValue(QStringLiteral("boringpicid"), next)) &&
                   Checked(rest.SetValue(QStringLiteral("vno"), next)) && Checked(rest.Update());
            ++next;
            rest.MoveNext();
        }
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // The file goes to the trash only once the row is gone for good.
    if (file.exists)
        ItemSteps::TrashUnnamedFiles(tnBORING_PIC, QStringLiteral("PicFileName"), {file.path});
    if (list) {
        const int width = widthFor(countAll());
        list->RemoveItem(kKey + QString::number(id));
        // Ascending old ids move down by one, so a new key is never held by a row still to move.
        for (auto it = moves.begin(); it != moves.end(); ++it)
            if (ListItem* item = list->Item(kKey + QString::number(it.key()))) {
                item->SetKey(kKey + QString::number(it.value()));
                mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("vno"),
                                                 mdlRuleCommon::PadLeftBlanks(QString::number(it.value()), width));
            }
        PadNumberColumns(list);
    }
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    const qint32 count = countAll();
    qint32 offset = 0;
    const QMap<qint32, qint32> moves = ItemSteps::ApplyNewOrder(
        tnBORING_PIC, order, count, offset, [](const QMap<qint32, qint32>& steps, qint32 aside) {
            return ItemSteps::MoveRows(tnBORING_PIC, QStringLiteral("boringpicid"), steps, aside, true);
        });
    if (moves.isEmpty() || !list)
        return;
    const int width = widthFor(count);
    const QMap<qint32, ListItem*> moved = ItemSteps::RekeyListItems(list, kKey, moves, offset);
    for (auto it = moved.begin(); it != moved.end(); ++it)
        mdlRuleCommon::SetListItemColumn(list, it.value(), QStringLiteral("vno"),
                                         mdlRuleCommon::PadLeftBlanks(QString::number(it.key()), width));
    PadNumberColumns(list);
}

}  // namespace DvD20::mdlRuleBoringPic
