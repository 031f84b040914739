#include "main/items/mdlRuleBoringOthrs.h"

#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/GeoFileRows.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QMap>

namespace DvD20::mdlRuleBoringOthrs {

namespace {
const QString kKey = QStringLiteral("docbrgothrs");
const long kRuleBase = 15000;
QMap<qint32, QString> comboLists;

const char* const kFields[] = {"FileName", "SoftwareName", "SoftwareVersion", "SoftMakerName", "Naiyo", "Comments"};
const int kRowCount = 6;

// The word list of grid rows 1 to 4; 0 for another row.
qint32 wordListOfRow(int row) {
    switch (row) {
    case 1: return wlBoringOthrsSoftwareName;
    case 2: return wlBoringOthrsSoftwareVersion;
    case 3: return wlBoringOthrsSoftMakerName;
    case 4: return wlBoringOthrsNaiyo;
    default: return 0;
    }
}

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}
qint32 number(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
dao::Recordset openItem(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QStringLiteral("ID=?"), QString(),
                                           false, {id});
}

using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;

void offerWord(qint32 list, const QString& word) {
    if (list <= 0 || word.isEmpty())
        return;
    if (mdlDBAccess::AddWordListItem(list, word))
        comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list)
        return;
    const auto file = ItemSteps::RowFile::Stored(mdlDBAccess::GetBoringOthrsFolder(), text(rs, "FileName"));
    item->SetTag(file.exists ? file.path : QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        const QString value = key == QLatin1String("vno") ? mdlRuleCommon::PadLeftBlanks(text(rs, "vno"), 3)
                                                          : mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1)
            item->SetText(value);
        else
            item->SetSubItem(i - 1, value);
    }
}

// The value cell of a grid row counted from the first non-fixed row, written when the grid has it.
void setValueCell(FlexGrid* grid, int row, const QString& value) {
    if (!grid)
        return;
    const int r = grid->FixedRows() + row, c = grid->FixedCols();
    if (r < grid->Rows() && c < grid->Cols())
        grid->SetTextMatrix(r, c, value);
}

// Re-keys moved list items through old id + offset and refills them.
void renameKeys(ListView* list, const QMap<qint32, qint32>& moves, qint32 offset) {
    const QMap<qint32, ListItem*> moved = ItemSteps::RekeyListItems(list, kKey, moves, offset);
    for (auto it = moved.begin(); it != moved.end(); ++it)
        FillListRow(it.value(), list, it.key());
}

// Numbers vno 1, 2, ... in id order.
bool renumberVno() {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(), QStringLiteral("ID"), false);
    bool done = Checked(static_cast<bool>(rs));
    for (qint32 n = 1; done && !rs.Eof(); ++n) {
        done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("vno"), n)) && Checked(rs.Update());
        rs.MoveNext();
    }
    return done;
}
}  // namespace

QString ComboList(qint32 wordList) { return comboLists.value(wordList); }

void LoadComboLists() {
    for (int row = 1; row <= 4; ++row)
        comboLists[wordListOfRow(row)] = mdlDBAccess::GetWordList(wordListOfRow(row), QStringLiteral("|"));
}

qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        tnBORING_OTHRS_ELECFILES, QStringLiteral("COUNT(*) AS [filecount]"), QString(), QString(), false);
    if (!rs || rs.Eof())
        return 0;
    return number(rs, "filecount");
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("電子データファイル名"), 1650, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftwareName"), QStringLiteral("電子データ用ソフトウェア名"), 1650,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftwareVersion"), QStringLiteral("電子データ用ソフトウェアバージョン情報"), 1650,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftMakerName"), QStringLiteral("電子データ用ソフトウェアメーカ名"), 1650,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Naiyo"), QStringLiteral("電子データファイル内容"), 1650, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openItem(id);
    if (rs && !rs.Eof())
        fillRowFrom(item, list, rs);
}

void FillDocumentList(ListView* list) {
    GeoFileRows::FillDocumentList(
        list, SetListColumns,
        [] {
            return mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(), QStringLiteral("ID"),
                                                   false);
        },
        kKey, QStringLiteral("ID"), [list](ListItem* item, const dao::Recordset& rs) { fillRowFrom(item, list, rs); },
        LoadComboLists);
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list || id <= 0)
        return;
    if (ListItem* item = list->Item(kKey + QString::number(id)))
        FillListRow(item, list, id);
}

void RefreshListRowOf(qint32 id, ListView* list) { RefreshListRow(id, list); }

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    GeoFileRows::FillDetailGrid(grid, id, openItem, kRuleBase, [](const dao::Recordset& rs) {
        QStringList values;
        for (const char* field : kFields)
            values << text(rs, field);
        return values;
    });
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const int row = grid->Row() - grid->FixedRows();
    if (row == 0)
        grid->SetComboList(QStringLiteral("..."));
    else if (wordListOfRow(row) > 0)
        grid->SetComboList(comboLists.value(wordListOfRow(row)));
    else
        grid->SetComboList(QString());
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    ItemSteps::CellRules rules;
    if (!ItemSteps::BeginCellSave(grid, row, 0, value, cancel, rules, [&] { return DeleteItemFile(id, grid); }))
        return;
    const qint32 limit = rules.limit;
    const qint32 charClass = rules.charClass;
    QString converted = value;
    bool done = true;
    if (row >= 0 && row < kRowCount) {
        dao::Recordset rs = openItem(id);
        done = ItemSteps::EditOrAdd(rs, QStringLiteral("ID"), id);
        converted = mdlStringConv::ConvertString(value, charClass, limit, 0, false);
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        if (done)
            done = Checked(rs.SetValue(QString::fromLatin1(kFields[row]), converted)) && Checked(rs.Update());
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    value = converted;
    offerWord(wordListOfRow(row), value);
}

bool DeleteItemFile(qint32 id, FlexGrid* grid) {
    if (id <= 0)
        return false;
    dao::Recordset rs = openItem(id);
    return GeoFileRows::DeleteRowFile(tnBORING_OTHRS_ELECFILES, rs, QStringLiteral("FileName"),
                                      mdlDBAccess::GetBoringOthrsFolder(), QStringLiteral("地質調査資料"),
                                      QStringLiteral("(名称なし)"), [grid] { setValueCell(grid, 0, QString()); });
}

bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid) {
    Q_UNUSED(list);
    if (id <= 0)
        return false;
    dao::Recordset rs = openItem(id);
    ItemFiles::Staging staging;
    const QString target = GeoFileRows::BeginRowFileRegistration(
        rs, source, QStringLiteral("FileName"), mdlDBAccess::GetBoringOthrsFolder(),
        [](const QString&) { return QStringLiteral("標題"); }, staging);
    if (target.isEmpty())
        return false;
    const QString stored = basFileIO::GetFileName(target);
    const int dot = static_cast<int>(stored.lastIndexOf(QLatin1Char('.')));
    const QString extension = dot >= 0 ? stored.mid(dot + 1) : QString();
    // The defaults of rows 1 to 4: software name, version and maker from the application links, the
    // content from the file's name.
    const QString defaults[5] = {QString(), mdlDBAccess::GetSoftwareText(extension, mdlDBAccess::spName),
                                 mdlDBAccess::GetSoftwareText(extension, mdlDBAccess::spVersion),
                                 mdlDBAccess::GetSoftwareText(extension, mdlDBAccess::spMaker),
                                 basFileIO::GetBaseName(target)};
    bool applied[5] = {true, false, false, false, false};
    bool done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("FileName"), stored));
    for (int row = 1; done && row <= 4; ++row) {
        if (!text(rs, kFields[row]).isEmpty())
            continue;
        applied[row] = true;
        done = Checked(rs.SetValue(QString::fromLatin1(kFields[row]), defaults[row]));
    }
    if (done)
        done = Checked(rs.Update());
    if (done)
        for (int row = 1; row <= 4; ++row)
            offerWord(wordListOfRow(row), defaults[row]);
    if (!ItemSteps::EndFileRegistration(done, target, staging))
        return false;
    setValueCell(grid, 0, stored);
    for (int row = 1; row <= 4; ++row)
        if (applied[row])
            setValueCell(grid, row, defaults[row]);
    return true;
}

qint32 AddNewItem(TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    dao::Recordset rs;
    qint32 id = 0;
    if (!GeoFileRows::BeginNewRow(tnBORING_OTHRS_ELECFILES, QStringLiteral("ID"), rs, id))
        return 0;
    const qint32 count = rs.RecordCount();
    const bool done = Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("ID"), id)) &&
                      Checked(rs.SetValue(QStringLiteral("vno"), count + 1)) && Checked(rs.Update()) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return 0;
    }
    if (list) {
        ListItem* item = list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        FillListRow(item, list, id);
        ItemSteps::SelectNewListItem(list, item);
    }
    return id;
}

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    if (id <= 0)
        return false;
    GeoFileRows::RowFile file;
    if (!GeoFileRows::ConfirmRowDelete(openItem(id), QStringLiteral("FileName"), mdlDBAccess::GetBoringOthrsFolder(),
                                       QStringLiteral("地質調査資料"), file))
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = mdlDBAccess::DeleteTableRows(tnBORING_OTHRS_ELECFILES, QString(), QStringLiteral("ID=?"), {id});
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(),
                                                              QStringLiteral("ID"), false);
        done = Checked(static_cast<bool>(rest));
        for (qint32 next = 1; done && !rest.Eof(); ++next) {
            const qint32 old = number(rest, "ID");
            if (old != next) {
                moves.insert(old, next);
                done = Checked(rest.Edit()) && Checked(rest.SetValue(QStringLiteral("ID"), next)) &&
                       Checked(rest.Update());
            }
            rest.MoveNext();
        }
    }
    if (done)
        done = renumberVno();
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // The file goes to the trash only once the row is gone for good.
    if (file.exists)
        ItemSteps::TrashUnnamedFiles(tnBORING_OTHRS_ELECFILES, QStringLiteral("FileName"), {file.path});
    if (list) {
        list->RemoveItem(kKey + QString::number(id));
        renameKeys(list, moves, 10000);
    }
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    // The numbers run 1, 2, ... in the new order.
    qint32 offset = 0;
    const QMap<qint32, qint32> moves = ItemSteps::ApplyNewOrder(
        tnBORING_OTHRS_ELECFILES, order, GetItemCount(), offset, [](const QMap<qint32, qint32>& steps, qint32 aside) {
            return ItemSteps::MoveRows(tnBORING_OTHRS_ELECFILES, QStringLiteral("ID"), steps, aside, false) &&
                   renumberVno();
        });
    if (!moves.isEmpty())
        renameKeys(list, moves, offset);
}

}  // namespace DvD20::mdlRuleBoringOthrs
