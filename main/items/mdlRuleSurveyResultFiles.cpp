#include "main/items/mdlRuleSurveyResultFiles.h"

#include "common/CString.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/ItemHost.h"
#include "main/items/frmEditOrgFileInfoSurvey.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <memory>

namespace DvD20::mdlRuleSurveyResultFiles {

namespace {
const QString kKey = QStringLiteral("filesurvey");

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}
qint32 number(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;
dao::Recordset openFile(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("id=?"), QStringLiteral("id"),
                                           false, {id});
}

// The row's file, looked at once.
ItemSteps::RowFile fileOf(const dao::Recordset& rs) {
    const QString folder = mdlRuleSurveyCommon::GetSurveyResultFolder(number(rs, "infoid"));
    return folder.isEmpty() ? ItemSteps::RowFile(QString()) : ItemSteps::RowFile::Stored(folder, text(rs, "FileName"));
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, const ItemSteps::RowFile& file) {
    ItemSteps::FillFileListRow(item, list, rs, file);
}

ListItem* addItem(ListView* list, const dao::Recordset& rs) {
    const ItemSteps::RowFile file = fileOf(rs);
    ListItem* item = ItemSteps::AddFileListItem(list, kKey + QString::number(number(rs, "id")), file);
    if (item)
        fillRowFrom(item, list, rs, file);
    return item;
}

void removeFiles(const QStringList& paths) {
    for (const QString& path : paths)
        QFile::remove(path);
}
// The files of a result in a new order: the moved ones through old id + offset to their new ids
// (moved gets those that were there), then the result's numbers 1, 2, ... in the new id order.
bool reorderResultFiles(qint32 infoid, const QMap<qint32, qint32>& moves, qint32 offset, QMap<qint32, qint32>& moved) {
    bool done = true;
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=? AND id=?"),
                                            QStringLiteral("id"), false, {infoid, it.key()});
        done = Checked(static_cast<bool>(rs));
        if (done && !rs.Eof()) {
            moved.insert(it.key(), it.value());
            done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("id"), it.key() + offset)) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 1)) && Checked(rs.Update());
        }
    }
    for (auto it = moved.begin(); done && it != moved.end(); ++it) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("flags1<>0 AND id=?"),
                                            QStringLiteral("id"), false, {it.key() + offset});
        done = Checked(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("id"), it.value())) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
    }
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=?"),
                                                            QStringLiteral("id"), false, {infoid});
        done = Checked(static_cast<bool>(rs));
        qint32 vno = 0;
        while (done && !rs.Eof()) {
            done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("vno"), ++vno)) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
            rs.MoveNext();
        }
    }
    return done;
}

}  // namespace

QString StoredFilePath(qint32 infoid, const QString& fileName) {
    const QString folder = mdlRuleSurveyCommon::GetSurveyResultFolder(infoid);
    return folder.isEmpty() ? QString() : ItemFiles::StoredPath(folder, fileName);
}

void TrashUnnamedFiles(const QStringList& paths) {
    QStringList unnamed;
    for (const QString& path : paths) {
        if (path.isEmpty() || unnamed.contains(path))
            continue;
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("infoid, FileName"),
                                                            QStringLiteral("FileName=?"), QString(), false,
                                                            {QFileInfo(path).fileName()});
        // A table that cannot be read keeps the file: it is never lost for a failed look.
        bool named = !rs;
        for (; rs && !rs.Eof() && !named; rs.MoveNext())
            named = StoredFilePath(number(rs, "infoid"), text(rs, "FileName")) == path;
        Err::Clear();
        if (!named)
            unnamed << path;
    }
    if (!unnamed.isEmpty())
        ItemFiles::TrashFiles(unnamed);
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("ファイル名"), 2100, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("FileSubTitle"), QStringLiteral("測量成果ファイル名副題"), 2400,
                    ListView::lvwColumnLeft);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openFile(id);
    if (rs && !rs.Eof())
        fillRowFrom(item, list, rs, fileOf(rs));
}

void PadNumberColumns(ListView* list) {
    mdlRuleCommon::PadColumn(list, QStringLiteral("vno"));
    mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize"));
}

void FillFileList(qint32 infoid, ListView* list) {
    if (!list)
        return;
    mdlRuleCommon::LocalTimeScope times;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    if (infoid > 0) {
        list->BeginBatch();
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=?"),
                                                            QStringLiteral("vno"), false, {infoid});
        while (rs && !rs.Eof()) {
            addItem(list, rs);
            rs.MoveNext();
        }
        list->EndBatch();
        if (list->ItemCount() > 0)
            PadNumberColumns(list);
    }
    list->setVisible(visible);
}

void RefreshFileListRow(qint32 id, ListView* list) {
    if (!list || id <= 0)
        return;
    ListItem* item = list->Item(kKey + QString::number(id));
    dao::Recordset rs = openFile(id);
    if (item && rs && !rs.Eof())
        fillRowFrom(item, list, rs, fileOf(rs));
}

qint32 RegisterItemFile(qint32 infoid, const CString& sources, ListView* list) {
    if (!list)
        return 0;
    // A result whose stored folder names are not the fixed ones has no folder: nothing goes anywhere.
    const QString folder = mdlRuleSurveyCommon::GetSurveyResultFolder(infoid);
    if (folder.isEmpty())
        return 0;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        return 0;
    }
    dao::Recordset own = mdlDBAccess::OpenTableRecordset(
        tnSURV_RESULT_FILES, QStringLiteral("vno"), QStringLiteral("infoid=?"), QStringLiteral("vno"), false, {infoid});
    dao::Recordset all =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QString(), QStringLiteral("id"), false);
    if (!Checked(own && all)) {
        RollbackWithMessage();
        return 0;
    }
    qint32 vno = ItemSteps::LastValue(own, QStringLiteral("vno"));
    qint32 nextId = ItemSteps::LastValue(all, QStringLiteral("id")) + 1;
    QList<qint32> added;
    QStringList copies;
    for (int i = 1; i <= sources.Count(); ++i) {
        // The copy keeps the source's modification time (the list shows when the file was made).
        const QString target = ItemSteps::CopyUnderFreeName(sources.Item(i), folder, true);
        if (target.isEmpty())
            continue;
        copies << target;
        const bool done = Checked(all.AddNew()) && Checked(all.SetValue(QStringLiteral("id"), nextId)) &&
                          Checked(all.SetValue(QStringLiteral("infoid"), infoid)) &&
                          Checked(all.SetValue(QStringLiteral("FileName"), basFileIO::GetFileName(target))) &&
                          Checked(all.SetValue(QStringLiteral("vno"), vno + 1)) &&
                          Checked(all.SetValue(QStringLiteral("flags1"), 0)) && Checked(all.Update());
        if (!done) {
            RollbackWithMessage();
            removeFiles(copies);
            return 0;
        }
        added << nextId++;
        ++vno;
    }
    if (!mdlDBAccess::CommitTransaction()) {
        RollbackWithMessage();
        removeFiles(copies);
        return 0;
    }
    for (qint32 id : added) {
        dao::Recordset rs = openFile(id);
        if (rs && !rs.Eof())
            addItem(list, rs);
    }
    if (!added.isEmpty())
        PadNumberColumns(list);
    return static_cast<qint32>(added.size());
}

bool DeleteItems(qint32 id, ListView* list) {
    if (id <= 0)
        return false;
    dao::Recordset row = openFile(id);
    if (!row || row.Eof())
        return false;
    const QString fileName = text(row, "FileName");
    const qint32 infoid = number(row, "infoid");
    const QString path = StoredFilePath(infoid, fileName);
    row = dao::Recordset();
    const QString name = fileName.isEmpty() ? QStringLiteral("(名称なし)") : fileName;
    if (MsgBox::Show(
            QStringLiteral("選択されたファイル '") + name +
                QStringLiteral("' を削除してもよろしいですか?\r\n\r\n(削除したファイルはごみ箱へ移動します。)"),
            MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
            QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    bool done = mdlDBAccess::DeleteTableRows(tnSURV_RESULT_FILES, QString(), QStringLiteral("id=?"), {id});
    // The ids behind the deleted one close the gap, whatever result they belong to.
    QMap<qint32, qint32> moves;
    if (done)
        done = ItemSteps::CloseIdGap(tnSURV_RESULT_FILES, id, moves);
    QMap<qint32, qint32> numbers;  // id -> new vno of the result's files
    if (done && infoid > 0)
        done = ItemSteps::RenumberOwnRows(tnSURV_RESULT_FILES, QStringLiteral("infoid"), infoid, &numbers);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // The file goes to the trash only once its row is gone for good.
    if (!path.isEmpty() && basFileExist::FileExists(path))
        TrashUnnamedFiles({path});
    if (list && infoid > 0) {
        list->RemoveItem(kKey + QString::number(id));
        for (auto it = moves.begin(); it != moves.end(); ++it)
            if (ListItem* item = list->Item(kKey + QString::number(it.key())))
                item->SetKey(kKey + QString::number(it.value()));
        for (auto it = numbers.begin(); it != numbers.end(); ++it)
            if (ListItem* item = list->Item(kKey + QString::number(it.key())))
                mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("vno"), QString::number(it.value()));
        PadNumberColumns(list);
    }
    return true;
}

qint32 EditFileInfo(qint32 id) {
    QString path, subtitle;
    std::unique_ptr<frmEditOrgFileInfoSurvey> dialog;
    {
        PointerHourglass hourglass;
        if (id > 0) {
            dao::Recordset rs = openFile(id);
            if (rs && !rs.Eof()) {
                path = StoredFilePath(number(rs, "infoid"), text(rs, "FileName"));
                subtitle = text(rs, "FileSubTitle");
            }
        }
        dialog = std::make_unique<frmEditOrgFileInfoSurvey>(ItemHost::OwnerWindow());
        dialog->SetComboSoftware(mdlDBAccess::GetWordList(wlSurveyFileSubtitle, QStringLiteral("\r\n")));
        dialog->SetFileName(path);
        dialog->SetSoftware(subtitle);
    }
    ItemHost::RunDialog(dialog.get());
    const QString newSubtitle = dialog->Software();
    const bool edit = dialog->Edit();
    dialog.reset();
    if (!edit)
        return 0;

    if (!ItemSteps::SaveRowFields(tnSURV_RESULT_FILES, id, {{QStringLiteral("FileSubTitle"), newSubtitle}}))
        return 0;
    if (!newSubtitle.isEmpty())
        mdlDBAccess::AddWordListItem(wlSurveyFileSubtitle, newSubtitle);
    return id;
}

void ApplyItemOrder(qint32 infoid, QVector<qint32>& order, ListView* list) {
    QVector<qint32> map = order;  // the caller's map stays as it is
    const qint32 count = mdlDBAccess::CountRecords(
        mdlDBAccess::GetTaskDatabase(), mdlDBAccess::GetTaskTableName(tnSURV_RESULT_FILES), QString(), QString());
    qint32 offset = 0;
    QMap<qint32, qint32> moved;  // old id -> new id of the rows that were there
    const QMap<qint32, qint32> moves = ItemSteps::ApplyNewOrder(
        tnSURV_RESULT_FILES, map, count, offset, [infoid, &moved](const QMap<qint32, qint32>& steps, qint32 aside) {
            return reorderResultFiles(infoid, steps, aside, moved);
        });
    if (moves.isEmpty() || !list)
        return;
    ItemSteps::RekeyListItems(list, kKey, moved, offset);
    for (ListItem* item : list->Items())
        FillListRow(item, list, mdlRuleCommon::GetKeyId(item->Key(), kKey));
    PadNumberColumns(list);
}

}  // namespace DvD20::mdlRuleSurveyResultFiles
