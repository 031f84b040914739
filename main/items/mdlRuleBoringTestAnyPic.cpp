#include "main/items/mdlRuleBoringTestAnyPic.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/ItemHost.h"
#include "main/items/frmBoringTestAnyPicInfo.h"
#include "main/items/mdlAppandListIcon.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace DvD20::mdlRuleBoringTestAnyPic {

namespace {

const QString kRowKey = QStringLiteral("filetestpic");

using SoilTestSteps::Exec;
using SoilTestSteps::Long;
using SoilTestSteps::Text;

QString PicPath(const QString& fileName) {
    return ItemFiles::StoredPath(mdlDBAccess::GetBoringTestPicFolder(), fileName);
}

dao::Recordset OpenPhoto(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QString(), QStringLiteral("id=?"), QString(), false,
                                           {id});
}

void SetListColumns(ListView* list) {
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("デジタル試料供試体写真ファイル名"), 2100);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620);
    list->AddColumn(QStringLiteral("Contents"), QStringLiteral("写真内容"), 2400);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list)
        return;
    const auto file = ItemSteps::RowFile::Stored(mdlDBAccess::GetBoringTestPicFolder(), Text(rs, "FileName"));
    item->SetTag(file.exists ? file.path : QString());
    SoilTestSteps::SetRowValues(item, list, [&](const QString& key) {
        QString value;
        if (ItemSteps::FileColumnText(key, file, value))
            return value;
        if (key == QLatin1String("vno"))
            return mdlRuleCommon::PadLeftBlanks(Text(rs, "vno"), 3);
        return mdlDBAccess::FieldToText(rs.Value(key));
    });
    Err::Clear();
}

ListItem* AddRow(ListView* list, const dao::Recordset& rs) {
    const QString path = PicPath(Text(rs, "FileName"));
    QString icon = QStringLiteral("UNKNOWN");
    if (!path.isEmpty() && basFileExist::FileExists(path)) {
        const QString key = mdlAppandListIcon::GetFileTypeIcon(list->SmallIcons(), path);
        if (!key.isEmpty())
            icon = key;
    }
    ListItem* item = list->AddItem(kRowKey + QString::number(Long(rs, "id")), QString(), QString(), icon);
    FillListRow(item, list, rs);
    return item;
}

void PadNumberColumns(ListView* list) {
    mdlRuleCommon::PadColumn(list, QStringLiteral("vno"));
    mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize"));
}

// vno 1, 2, ... of the test's photographs in the given order.
bool RenumberVno(qint32 anyid, const QString& order) {
    return SoilTestSteps::RenumberVno(tnBORING_GTST_ANYPIC, QStringLiteral("id"), QStringLiteral("anyid=?"), order,
                                      {anyid});
}

}  // namespace

qint32 GetItemCount(qint32 anyid) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QStringLiteral("COUNT(*) AS [filecount] "),
                                        QStringLiteral("anyid=?"), QString(), false, {anyid});
    const qint32 count = rs && !rs.Eof() ? Long(rs, "filecount") : 0;
    Err::Clear();
    return count;
}

void FillFileList(qint32 anyid, ListView* list) {
    SoilTestSteps::RefillList(list, SetListColumns, [&] {
        if (anyid > 0) {
            dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
                tnBORING_GTST_ANYPIC, QString(), QStringLiteral("anyid=?"), QStringLiteral("id"), false, {anyid});
            list->BeginBatch();
            while (rs && !rs.Eof()) {
                AddRow(list, rs);
                rs.MoveNext();
            }
            list->EndBatch();
            Err::Clear();
        }
        if (list->ItemCount() > 0)
            PadNumberColumns(list);
    });
}

void RefreshFileListRow(qint32 id, ListView* list) {
    if (id <= 0 || !list)
        return;
    dao::Recordset rs = OpenPhoto(id);
    if (rs && !rs.Eof())
        FillListRow(list->Item(kRowKey + QString::number(id)), list, rs);
    Err::Clear();
}

qint32 RegisterItemFile(qint32 anyid, const CString& files, ListView* list) {
    if (!list)
        return 0;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    dao::Recordset last = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QStringLiteral("MAX(vno) AS [top]"),
                                                          QStringLiteral("anyid=?"), QString(), false, {anyid});
    qint32 n = last && !last.Eof() ? Long(last, "top") : 0;
    dao::Recordset top = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QStringLiteral("MAX(id) AS [top]"),
                                                         QString(), QString(), false);
    qint32 nextId = (top && !top.Eof() ? Long(top, "top") : 0) + 1;
    Err::Clear();
    const QString folder = mdlDBAccess::GetBoringTestPicFolder();
    QList<qint32> added;
    QStringList copies;
    bool failed = false;
    for (int i = 1; i <= files.Count() && !failed; ++i) {
        const QString source = files.Item(i);
        if (!basFileExist::FileExists(source))
            continue;
        basFileIO::CreateFolderTree(folder);
        if (!QFileInfo(folder).isDir())
            continue;
        // A private copy first, then the free name: nothing existing is replaced.
        const QString temp = ItemFiles::CopyToPrivateName(source, folder);
        if (temp.isEmpty())
            continue;
        const QString target =
            mdlRuleCommon::GetUniqueFileName(folder + QLatin1Char('/') + basFileIO::GetFileName(source));
        if (target.isEmpty() || !QFile::rename(temp, target)) {
            QFile::remove(temp);
            continue;
        }
        copies << target;
        if (!Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYPIC (id, anyid, FileName, Contents, vno, flags1) "
                                 "VALUES (?, ?, ?, ?, ?, 0)"),
                  {nextId, anyid, basFileIO::GetFileName(target), QString(), n + 1})) {
            failed = true;
            break;
        }
        added << nextId++;
        ++n;
    }
    if (failed || !mdlDBAccess::CommitTransaction()) {
        ItemSteps::RollbackWithMessage();
        // The rows are gone: so go the copies made for them.
        for (const QString& copy : copies)
            QFile::remove(copy);
        return 0;
    }
    for (qint32 id : added) {
        dao::Recordset rs = OpenPhoto(id);
        if (rs && !rs.Eof())
            AddRow(list, rs);
    }
    Err::Clear();
    if (!added.isEmpty())
        PadNumberColumns(list);
    return qint32(added.size());
}

bool DeleteItems(qint32 id, ListView* list) {
    QString fileName;
    QString path;
    qint32 anyid = 0;
    if (id >= 1) {
        dao::Recordset rs = OpenPhoto(id);
        if (rs && !rs.Eof()) {
            fileName = Text(rs, "FileName");
            path = PicPath(fileName);
            anyid = Long(rs, "anyid");
        }
        Err::Clear();
    }
    const QString shown = fileName.isEmpty() ? QStringLiteral("(名称なし)") : fileName;
    if (MsgBox::Show(QStringLiteral("選択されたファイル '") + shown +
                         QStringLiteral("' を削除してもよろしいですか?\r\n\r\n") +
                         QStringLiteral("(削除したファイルはごみ箱へ移動します。)"),
                     MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = Exec(QStringLiteral("DELETE FROM tBORING_GTST_ANYPIC WHERE id=?"), {id});
    // Close the gap: the photographs above move down by one, in id order.
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QStringLiteral("id"),
                                                            QStringLiteral("id>=?"), QStringLiteral("id"), false, {id});
        qint32 next = id;
        while (rs && !rs.Eof()) {
            if (Long(rs, "id") != next)
                moves.insert(Long(rs, "id"), next);
            ++next;
            rs.MoveNext();
        }
    }
    for (auto it = moves.cbegin(); done && it != moves.cend(); ++it)
        done = Exec(QStringLiteral("UPDATE tBORING_GTST_ANYPIC SET id=? WHERE id=?"), {it.value(), it.key()});
    if (done && anyid > 0)
        done = RenumberVno(anyid, QStringLiteral("vno"));
    // The file goes only when no other photograph still names it.
    bool trash = !path.isEmpty() && basFileExist::FileExists(path);
    if (done && trash) {
        dao::Recordset others = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QStringLiteral("FileName"),
                                                                QString(), QString(), false);
        while (others && !others.Eof()) {
            if (Text(others, "FileName").compare(fileName, Qt::CaseInsensitive) == 0)
                trash = false;
            others.MoveNext();
        }
    }
    done = done && mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return false;
    }
    if (trash)
        ItemFiles::TrashFiles({path});
    if (list && anyid > 0) {
        list->RemoveItem(kRowKey + QString::number(id));
        for (auto it = moves.cbegin(); it != moves.cend(); ++it)
            if (ListItem* item = list->Item(kRowKey + QString::number(it.key())))
                list->RekeyItem(item, kRowKey + QString::number(it.value()));
        for (ListItem* item : list->Items())
            RefreshFileListRow(mdlRuleCommon::GetKeyId(item->Key(), kRowKey), list);
    }
    return true;
}

qint32 EditFileInfo(qint32 id) {
    QString path, contents;
    if (id > 0) {
        dao::Recordset rs = OpenPhoto(id);
        if (rs && !rs.Eof()) {
            path = PicPath(Text(rs, "FileName"));
            contents = Text(rs, "Contents");
        }
        Err::Clear();
    }
    frmBoringTestAnyPicInfo window(ItemHost::OwnerWindow());
    window.SetFileName(path);
    window.SetContents(contents);
    ItemHost::RunDialog(&window);
    if (!window.Edit())
        return 0;
    ItemHost::SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    Err::Clear();
    bool done = mdlDBAccess::BeginTransaction();
    dao::Recordset rs = OpenPhoto(id);
    done = done && rs && !rs.Eof() && rs.Edit() && rs.SetValue(QStringLiteral("Contents"), window.Contents()) &&
           rs.Update() && mdlDBAccess::CommitTransaction();
    if (!done) {
        if (Err::Number() != 0)
            basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
    }
    mdlDBAccess::EndEdit();
    ItemHost::SetDBWatchEnabled(true);
    return done ? id : 0;
}

void ApplyItemOrder(qint32 anyid, const QList<qint32>& map, ListView* list) {
    QMap<qint32, qint32> moves;
    for (int k = 1; k < map.size(); ++k)
        if (map.at(k) != 0)
            moves.insert(k, map.at(k));
    dao::Recordset top = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QStringLiteral("MAX(id) AS [top]"),
                                                         QString(), QString(), false);
    if (!top || top.Eof() || top.Value(QStringLiteral("top")).isNull()) {
        Err::Clear();
        return;
    }
    // Temporary ids lie above every real one, gaps included.
    const qint32 offset = (Long(top, "top") / 10000) * 10000 + 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    bool done = true;
    for (auto it = moves.cbegin(); done && it != moves.cend(); ++it)
        done = Exec(QStringLiteral("UPDATE tBORING_GTST_ANYPIC SET id=?, flags1=1 WHERE id=? AND anyid=?"),
                    {it.value() + offset, it.key(), anyid});
    done = done && Exec(QStringLiteral("UPDATE tBORING_GTST_ANYPIC SET id=id-? WHERE id>?"), {offset, offset}) &&
           RenumberVno(anyid, QStringLiteral("id")) &&
           Exec(QStringLiteral("UPDATE tBORING_GTST_ANYPIC SET flags1=0 WHERE flags1<>0")) &&
           mdlDBAccess::CommitTransaction();
    if (!done) {
        ItemSteps::RollbackWithMessage();
        return;
    }
    if (!list)
        return;
    SoilTestSteps::RekeyRows(list, kRowKey, moves, offset);
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        RefreshFileListRow(it.value(), list);
}

}  // namespace DvD20::mdlRuleBoringTestAnyPic
