#include "main/items/mdlRuleBoringOthrs.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/mdlItemFiles.h"
#include "main/items/mdlRuleBoringPic.h"
#include "main/items/mdlRuleCommon.h"
#include "main/taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QFile>
#include <QMap>

namespace DvD20::mdlRuleBoringOthrs {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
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
    return mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QStringLiteral("ID=?"), QString(), false, {id});
}
QString itemPath(const QString& fileName) { return mdlItemFiles::StoredPath(mdlDBAccess::GetBoringOthrsFolder(), fileName); }

bool ok(bool done) {
    if (!done && Err::Number() == 0) Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}
void rollbackWithMessage() {
    basErrTrap::ShowErrorMessage();
    mdlDBAccess::RollbackTransaction();
}
void offerWord(qint32 list, const QString& word) {
    if (list <= 0 || word.isEmpty()) return;
    if (mdlDBAccess::AddWordListItem(list, word)) comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list) return;
    const QString path = itemPath(text(rs, "FileName"));
    item->SetTag(!path.isEmpty() && basFileExist::FileExists(path) ? path : QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        const QString value = key == QLatin1String("vno") ? mdlRuleCommon::PadLeftBlanks(text(rs, "vno"), 3)
                                                          : mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1) item->SetText(value);
        else item->SetSubItem(i - 1, value);
    }
}

// The value cell of a grid row counted from the first non-fixed row, written when the grid has it.
void setValueCell(FlexGrid* grid, int row, const QString& value) {
    if (!grid) return;
    const int r = grid->FixedRows() + row, c = grid->FixedCols();
    if (r < grid->Rows() && c < grid->Cols()) grid->SetTextMatrix(r, c, value);
}

// Re-keys moved list items through old id + offset, so no key is held twice, and refills them.
void renameKeys(ListView* list, const QMap<qint32, qint32>& moves, qint32 offset) {
    if (!list) return;
    QMap<qint32, ListItem*> parked;
    for (auto it = moves.begin(); it != moves.end(); ++it)
        if (ListItem* item = list->Item(kKey + QString::number(it.key()))) {
            item->SetKey(kKey + QString::number(it.key() + offset));
            parked.insert(it.key(), item);
        }
    for (auto it = parked.begin(); it != parked.end(); ++it) {
        const qint32 to = moves.value(it.key());
        it.value()->SetKey(kKey + QString::number(to));
        FillListRow(it.value(), list, to);
    }
}

// Numbers vno 1, 2, ... in id order.
bool renumberVno() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(), QStringLiteral("ID"), false);
    bool done = ok(static_cast<bool>(rs));
    for (qint32 n = 1; done && !rs.Eof(); ++n) {
        done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("vno"), n)) && ok(rs.Update());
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
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QStringLiteral("COUNT(*) AS [filecount]"),
                                                        QString(), QString(), false);
    if (!rs || rs.Eof()) return 0;
    return number(rs, "filecount");
}

void SetListColumns(ListView* list) {
    if (!list) return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("電子データファイル名"), 1650, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftwareName"), QStringLiteral("電子データ用ソフトウェア名"), 1650, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftwareVersion"), QStringLiteral("電子データ用ソフトウェアバージョン情報"), 1650,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftMakerName"), QStringLiteral("電子データ用ソフトウェアメーカ名"), 1650, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Naiyo"), QStringLiteral("電子データファイル内容"), 1650, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    if (vno) vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openItem(id);
    if (rs && !rs.Eof()) fillRowFrom(item, list, rs);
}

void FillDocumentList(ListView* list) {
    if (!list) return;
    const bool visible = list->isVisible();
    list->setVisible(false);
    SetListColumns(list);
    list->ClearItems();
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(), QStringLiteral("ID"), false);
    while (rs && !rs.Eof()) {
        ListItem* item = list->AddItem(kKey + QString::number(number(rs, "ID")), QString(), QString(), QStringLiteral("DOCUMENT"));
        fillRowFrom(item, list, rs);
        rs.MoveNext();
    }
    LoadComboLists();
    list->setVisible(visible);
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list || id <= 0) return;
    if (ListItem* item = list->Item(kKey + QString::number(id))) FillListRow(item, list, id);
}

void RefreshListRowOf(qint32 id, ListView* list) { RefreshListRow(id, list); }

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid) return;
    mdlRuleCommon::PrepareDetailGrid(grid);
    dao::Recordset rs = id > 0 ? openItem(id) : dao::Recordset();
    if (!rs || rs.Eof()) {
        mdlRuleCommon::EmptyDetailGrid(grid);
        mdlRuleCommon::FinishDetailGrid(grid);
        return;
    }
    QStringList values;
    for (const char* field : kFields) values << text(rs, field);
    mdlRuleCommon::LayoutDetailGrid(grid, kRuleBase, values);
    mdlRuleCommon::FinishDetailGrid(grid);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid) return;
    const int row = grid->Row() - grid->FixedRows();
    if (row == 0) grid->SetComboList(QStringLiteral("..."));
    else if (wordListOfRow(row) > 0) grid->SetComboList(comboLists.value(wordListOfRow(row)));
    else grid->SetComboList(QString());
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel) {
    if (!grid) {
        cancel = true;
        return;
    }
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = mdlRuleCommon::RuleLong(r + 2);
    const qint32 charClass = mdlRuleCommon::RuleLong(r + 3);
    if (row == 0 && value.isEmpty()) {
        if (!DeleteItemFile(id, grid)) cancel = true;
        return;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    QString converted = value;
    bool done = true;
    if (row >= 0 && row < kRowCount) {
        dao::Recordset rs = openItem(id);
        if (!rs) done = ok(false);
        else if (rs.Eof()) done = ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("ID"), id));
        else done = ok(rs.Edit());
        converted = mdlStringConv::ConvertString(value, charClass, limit, 0, false);
        if (!mdlStringConv::GetLastDescription().isEmpty()) mdlStringConv::SetConvertNoticePending(true);
        if (done) done = ok(rs.SetValue(QString::fromLatin1(kFields[row]), converted)) && ok(rs.Update());
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        cancel = true;
        return;
    }
    value = converted;
    offerWord(wordListOfRow(row), value);
}

bool DeleteItemFile(qint32 id, FlexGrid* grid) {
    if (id <= 0) return false;
    dao::Recordset rs = openItem(id);
    if (!rs || rs.Eof()) return false;
    const QString fileName = text(rs, "FileName");
    const QString name = fileName.isEmpty() ? QStringLiteral("(名称なし)") : fileName;
    const QString path = itemPath(fileName);
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    if (exists &&
        MsgBox::Show(QStringLiteral("選択された地質調査資料 '") + name + QStringLiteral("' のファイル '") + fileName +
                         QStringLiteral("' を削除しますか?") + kCrLf + kCrLf +
                         QStringLiteral("(削除したファイルは Windows のごみ箱へ移動します。)"),
                     MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    const bool done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("FileName"), QString())) && ok(rs.Update()) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return false;
    }
    setValueCell(grid, 0, QString());
    // The file goes only once the row no longer names it.
    if (exists) mdlItemFiles::TrashFiles({path});
    return true;
}

bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid) {
    Q_UNUSED(list);
    if (id <= 0) return false;
    dao::Recordset rs = openItem(id);
    if (!rs || rs.Eof() || !basFileExist::FileExists(source)) return false;
    const QString fileName = text(rs, "FileName");
    const QString current = itemPath(fileName);
    if (!current.isEmpty() && basFileExist::FileExists(current)) {
        if (mdlItemFiles::SameFile(source, current)) {
            MsgBox::Show(QStringLiteral("追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
                         MsgBox::vbExclamation, QStringLiteral("登録中止"));
            return false;
        }
        if (MsgBox::Show(QStringLiteral("選択された標題にはファイル '") + fileName + QStringLiteral("' が既に存在しています。") + kCrLf +
                             QStringLiteral("このファイルを置き換えますか?") + kCrLf +
                             QStringLiteral("(置き換えられるファイルは Windows のごみ箱へ移動します。)"),
                         MsgBox::vbExclamation | MsgBox::vbOKCancel, QStringLiteral("置き換え確認")) == MsgBox::vbCancel)
            return false;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    mdlItemFiles::Staging staging;
    if (!basFileExist::FileExists(source)) {
        MsgBox::Show(QStringLiteral("追加元ファイルが見つからないため置き換えを中断します。") + kCrLf +
                         QStringLiteral("追加元ファイルが削除されたか、デバイスから読み取れません。"),
                     MsgBox::vbCritical, QStringLiteral("エラー"));
        mdlDBAccess::RollbackTransaction();
        return false;
    }
    const QString target =
        mdlRuleBoringPic::PlaceRegisteredFile(source, mdlDBAccess::GetBoringOthrsFolder(), current, staging);
    if (target.isEmpty()) {
        MsgBox::Show(QStringLiteral("追加元ファイルのコピーに失敗しました。"), MsgBox::vbCritical, QStringLiteral("エラー"));
        mdlDBAccess::RollbackTransaction();
        staging.Restore();
        return false;
    }
    const QString stored = basFileIO::GetFileName(target);
    const int dot = static_cast<int>(stored.lastIndexOf(QLatin1Char('.')));
    const QString extension = dot >= 0 ? stored.mid(dot + 1) : QString();
    // The defaults of rows 1 to 4: software name, version and maker from the application links, the
    // content from the file's name.
    const QString defaults[5] = {QString(), mdlDBAccess::GetSoftwareText(extension, mdlDBAccess::spName),
                                 mdlDBAccess::GetSoftwareText(extension, mdlDBAccess::spVersion),
                                 mdlDBAccess::GetSoftwareText(extension, mdlDBAccess::spMaker), basFileIO::GetBaseName(target)};
    bool applied[5] = {true, false, false, false, false};
    bool done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("FileName"), stored));
    for (int row = 1; done && row <= 4; ++row) {
        if (!text(rs, kFields[row]).isEmpty()) continue;
        applied[row] = true;
        done = ok(rs.SetValue(QString::fromLatin1(kFields[row]), defaults[row]));
    }
    if (done) done = ok(rs.Update());
    if (done)
        for (int row = 1; row <= 4; ++row) offerWord(wordListOfRow(row), defaults[row]);
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        QFile::remove(target);
        staging.Restore();
        return false;
    }
    staging.Discard();
    setValueCell(grid, 0, stored);
    for (int row = 1; row <= 4; ++row)
        if (applied[row]) setValueCell(grid, row, defaults[row]);
    return true;
}

qint32 AddNewItem(TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return 0;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(), QStringLiteral("ID"), false);
    if (!rs) {
        rollbackWithMessage();
        return 0;
    }
    const qint32 count = rs.RecordCount();
    qint32 id = 1;
    if (!rs.Eof()) {
        rs.MoveLast();
        id = number(rs, "ID") + 1;
    }
    const bool done = ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("ID"), id)) &&
                      ok(rs.SetValue(QStringLiteral("vno"), count + 1)) && ok(rs.Update()) && mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return 0;
    }
    if (list) {
        ListItem* item = list->AddItem(kKey + QString::number(id), QString(), QString(), QStringLiteral("DOCUMENT"));
        FillListRow(item, list, id);
        for (ListItem* selected : list->SelectedItems()) selected->SetSelected(false);
        if (item) {
            list->SetSelectedItem(item);
            item->EnsureVisible();
        }
    }
    return id;
}

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    Q_UNUSED(tree);
    if (id <= 0) return false;
    dao::Recordset rs = openItem(id);
    if (!rs || rs.Eof()) return false;
    const QString fileName = text(rs, "FileName");
    const QString path = itemPath(fileName);
    const bool hasFile = !path.isEmpty() && basFileExist::FileExists(path);
    const QString name = fileName.isEmpty() ? QStringLiteral("(名称なし)") : fileName;
    QString prompt = QStringLiteral("選択された地質調査資料 '") + name + QStringLiteral("' を削除してもよろしいですか?") + kCrLf;
    if (hasFile)
        prompt += kCrLf + QStringLiteral("(この地質調査資料に関連付けられたファイル '") + fileName +
                  QStringLiteral("' は Windows のごみ箱へ移動します。)");
    if (MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    bool done = mdlDBAccess::DeleteTableRows(tnBORING_OTHRS_ELECFILES, QString(), QStringLiteral("ID=?"), {id});
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rest =
            mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QString(), QStringLiteral("ID"), false);
        done = ok(static_cast<bool>(rest));
        for (qint32 next = 1; done && !rest.Eof(); ++next) {
            const qint32 old = number(rest, "ID");
            if (old != next) {
                moves.insert(old, next);
                done = ok(rest.Edit()) && ok(rest.SetValue(QStringLiteral("ID"), next)) && ok(rest.Update());
            }
            rest.MoveNext();
        }
    }
    if (done) done = renumberVno();
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return false;
    }
    // The file goes to the trash only once the row is gone for good.
    if (hasFile) mdlItemFiles::TrashFiles({path});
    if (list) {
        list->RemoveItem(kKey + QString::number(id));
        renameKeys(list, moves, 10000);
    }
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    QMap<qint32, qint32> moves;
    for (int i = 1; i < order.size(); ++i) {
        if (order[i] == i) order[i] = 0;
        if (order[i] != 0) moves.insert(i, order[i]);
    }
    const qint32 count = GetItemCount();
    if (count == 0 || moves.isEmpty()) return;
    const qint32 offset = (count / 10000 + 1) * 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return;
    bool done = true;
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = openItem(it.key());
        done = ok(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("ID"), it.key() + offset)) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 1)) && ok(rs.Update());
    }
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(),
                                                            QStringLiteral("flags1<>0 AND ID=?"), QString(), false,
                                                            {it.key() + offset});
        done = ok(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("ID"), it.value())) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 0)) && ok(rs.Update());
    }
    if (done) done = renumberVno();
    if (done) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnBORING_OTHRS_ELECFILES, QString(), QStringLiteral("flags1<>0"), QString(), false);
        done = ok(static_cast<bool>(rs));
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
    renameKeys(list, moves, offset);
}

}  // namespace DvD20::mdlRuleBoringOthrs
