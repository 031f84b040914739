#include "main/items/mdlRuleBoringTestList.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/base/LineBreak.h"

#include <QFile>
#include <QFileInfo>

namespace DvD20::mdlRuleBoringTestList {

namespace {

const int kFileRow = 5;

dao::Recordset OpenHeader() {
    return mdlDBAccess::OpenTableRecordset(tnBORING_ST, QString(), QString(), QStringLiteral("id"), false);
}

void WriteGridCell(FlexGrid* grid, const QString& text) {
    if (!grid || grid->Rows() <= grid->FixedRows() + kFileRow || grid->Cols() <= grid->FixedCols())
        return;
    grid->SetTextMatrix(grid->FixedRows() + kFileRow, grid->FixedCols(), text);
}

using SoilTestSteps::Ok;

const long kRuleBase = 14300;
const qint32 kArrangerList = 40, kCompanyList = 41;
// The fields of grid rows 0 to 5.
const char* const kRowFields[] = {"INVName", "ArrDate", "ArrPerson", "CompName", "OrderName", "FileName"};

// The candidate lists (module state, rebuilt with every fill of the grid).
QString g_workNames, g_arrangers, g_companies, g_orderers;

// "|" and each non-Null value of the work records' field, in table order.
QString WorkRecordList(const char* field, bool trimmed) {
    QString list;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnGYOMU, QString::fromLatin1(field), QString(), QStringLiteral("ID"), false);
    while (rs && !rs.Eof()) {
        const QVariant value = rs.Value(QString::fromLatin1(field));
        const QString text = trimmed ? mdlDBAccess::FieldToText(value).trimmed() : mdlDBAccess::FieldToText(value);
        if (!value.isNull() && (!trimmed || !text.isEmpty()))
            list += QLatin1Char('|') + text;
        rs.MoveNext();
    }
    Err::Clear();
    return list;
}

}  // namespace

bool RegisterItemFile(int row, const QString& source, FlexGrid* grid) {
    if (row != kFileRow)
        return false;
    dao::Recordset rs = OpenHeader();
    if (!rs || rs.Eof()) {
        Err::Clear();
        return false;
    }
    const QString folder = mdlDBAccess::GetBoringTestFolder();
    const QString name = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName")));
    const QString current = name.isEmpty() ? QString() : ItemFiles::StoredPath(folder, name);
    const bool currentExists = !current.isEmpty() && basFileExist::FileExists(current);
    if (currentExists) {
        if (ItemFiles::SameFile(source, current)) {
            MsgBox::Show(
                QStringLiteral(
                    "追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
                MsgBox::vbExclamation, QStringLiteral("登録中止"));
            return false;
        }
        if (MsgBox::Show(QStringLiteral("電子土質試験結果一覧表ファイル '") + basFileIO::GetFileName(current) +
                             QStringLiteral("' が既に存在しています。") + kCrLf +
                             QStringLiteral("このファイルを置き換えますか?") + kCrLf +
                             QStringLiteral("(置き換えられるファイルはごみ箱へ移動します。)"),
                         MsgBox::vbExclamation | MsgBox::vbOKCancel, QStringLiteral("置き換え確認")) != MsgBox::vbOK)
            return false;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    if (!basFileExist::FileExists(source)) {
        ItemSteps::ShowSourceMissing();
        mdlDBAccess::RollbackTransaction();
        return false;
    }
    // The copy first, then the current file set aside, the new one under its name; the old file goes
    // to the trash only after the commit, and every step is undone on a failure.
    basFileIO::CreateFolderTree(folder);
    QString temp = QFileInfo(folder).isDir() ? ItemFiles::CopyToPrivateName(source, folder) : QString();
    ItemFiles::Staging staging;
    QString target;
    if (!temp.isEmpty() && (!currentExists || staging.SetAside(current))) {
        const QString wanted =
            mdlRuleCommon::GetUniqueFileName(folder + QLatin1Char('/') + basFileIO::GetFileName(source));
        if (!wanted.isEmpty() && QFile::rename(temp, wanted)) {
            target = wanted;
            temp.clear();
        }
    }
    if (target.isEmpty()) {
        MsgBox::Show(QStringLiteral("追加元ファイルのコピーに失敗しました。"), MsgBox::vbCritical,
                     QStringLiteral("エラー"));
        mdlDBAccess::RollbackTransaction();
        staging.Restore();
        if (!temp.isEmpty())
            QFile::remove(temp);
        return false;
    }
    const QString stored = basFileIO::GetFileName(target);
    const bool done = Ok(rs.Edit()) && Ok(rs.SetValue(QStringLiteral("FileName"), stored)) && Ok(rs.Update()) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        QFile::remove(target);
        staging.Restore();
        return false;
    }
    staging.Discard();
    WriteGridCell(grid, stored);
    return true;
}

bool DeleteItemFile(int row, FlexGrid* grid) {
    if (row != kFileRow)
        return false;
    dao::Recordset rs = OpenHeader();
    if (!rs || rs.Eof()) {
        Err::Clear();
        return false;
    }
    const QString name = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName")));
    const QString path = name.isEmpty() ? QString() : ItemFiles::StoredPath(mdlDBAccess::GetBoringTestFolder(), name);
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    if (exists &&
        MsgBox::Show(QStringLiteral("電子土質試験結果一覧表ファイル '") + name + QStringLiteral("' を削除しますか?") +
                         kCrLf + kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)"),
                     MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    const bool done = Ok(rs.Edit()) && Ok(rs.SetValue(QStringLiteral("FileName"), QString())) && Ok(rs.Update()) &&
                      mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        return false;
    }
    if (exists)
        ItemFiles::TrashFiles({path});
    WriteGridCell(grid, QString());
    return true;
}

QString GetWorkNameList() {
    const QString list = WorkRecordList("GyomuName", false);
    return list.isEmpty() ? QStringLiteral("|") : list;
}

QString GetCompanyNameList() {
    const QString list = WorkRecordList("CompName", true);
    return list.isEmpty() ? QString() : list + mdlDBAccess::GetWordList(kCompanyList, QStringLiteral("|"));
}

QString GetOrderNameList() {
    const QString list = WorkRecordList("OrderName", false);
    return list.isEmpty() ? QStringLiteral("|") : list;
}

void LoadComboLists() {
    g_workNames = GetWorkNameList();
    g_arrangers = mdlDBAccess::GetWordList(kArrangerList, QStringLiteral("|"));
    g_companies = GetCompanyNameList();
    g_orderers = GetOrderNameList();
}

void FillDetailGrid(FlexGrid* grid) {
    if (!grid)
        return;
    QStringList values;
    dao::Recordset rs = OpenHeader();
    for (const char* field : kRowFields)
        values << (rs && !rs.Eof() ? mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field))) : QString());
    Err::Clear();
    RuleTableGrid::Fill(grid, kRuleBase, values, true);
    // The header always opens on its first value.
    if (grid->Rows() > 0) {
        grid->Select(0, 2);
        grid->SetTag(QStringLiteral("-1"));
    }
    LoadComboLists();
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    switch (grid->Row() - grid->FixedRows()) {
    case 0: grid->SetComboList(g_workNames); break;
    case 1:
    case kFileRow: grid->SetComboList(QStringLiteral("...")); break;
    case 2: grid->SetComboList(g_arrangers); break;
    case 3: grid->SetComboList(g_companies); break;
    case 4: grid->SetComboList(g_orderers); break;
    default: grid->SetComboList(QString()); break;
    }
}

void SaveDetailCell(FlexGrid* grid, int row, QString& text, bool& cancel) {
    if (!grid || row < 0) {
        cancel = true;
        return;
    }
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = mdlRuleCommon::RuleLong(r + 2);
    const qint32 charClass = mdlRuleCommon::RuleLong(r + 3);
    if (row == kFileRow) {
        if (text.isEmpty()) {
            if (!DeleteItemFile(kFileRow, grid))
                cancel = true;
            return;
        }
        // A typed file name is not stored: the cell keeps showing the registered file.
        dao::Recordset rs = OpenHeader();
        text = rs && !rs.Eof() ? mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))) : QString();
        Err::Clear();
        return;
    }
    if (row > 4)
        return;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    dao::Recordset rs = OpenHeader();
    bool done = Ok(static_cast<bool>(rs));
    if (done)
        done = rs.Eof() ? Ok(rs.AddNew()) : Ok(rs.Edit());
    const QString stored = mdlStringConv::ConvertString(text, charClass, limit, 0, row == 1);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    if (done)
        done = Ok(rs.SetValue(QString::fromLatin1(kRowFields[row]), stored)) && Ok(rs.Update());
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    text = stored;
    // A new arranger or company is offered at once.
    if (!stored.isEmpty() && row == 2 && mdlDBAccess::AddWordListItem(kArrangerList, stored))
        g_arrangers = mdlDBAccess::GetWordList(kArrangerList, QStringLiteral("|"));
    if (!stored.isEmpty() && row == 3 && mdlDBAccess::AddWordListItem(kCompanyList, stored))
        g_companies = GetCompanyNameList();
}

}  // namespace DvD20::mdlRuleBoringTestList
