#include "main/items/mdlRuleSurveyResultFiles.h"

#include "common/CString.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/ItemHost.h"
#include "main/items/frmEditOrgFileInfoSurvey.h"
#include "main/items/mdlAppandListIcon.h"
#include "main/items/mdlItemFiles.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "main/taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QDir>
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
bool ok(bool done) {
    if (!done && Err::Number() == 0) Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}
void rollbackWithMessage() {
    basErrTrap::ShowErrorMessage();
    mdlDBAccess::RollbackTransaction();
}
dao::Recordset openFile(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("id=?"), QStringLiteral("id"),
                                           false, {id});
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list) return;
    const QString path = StoredFilePath(number(rs, "infoid"), text(rs, "FileName"));
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    item->SetTag(exists ? path : QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        QString value;
        if (key == QLatin1String("FileSize")) value = mdlRuleCommon::FileSizeText(path, exists);
        else if (key == QLatin1String("FileType"))
            value = exists ? basFileIO::GetFileTypeName(path) : QStringLiteral("( ! ) リンク切れ");
        else if (key == QLatin1String("Date")) value = mdlRuleCommon::FileDateText(path, exists);
        else value = mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1) item->SetText(value);
        else item->SetSubItem(i - 1, value);
    }
}

ListItem* addItem(ListView* list, const dao::Recordset& rs) {
    const QString path = StoredFilePath(number(rs, "infoid"), text(rs, "FileName"));
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    ListItem* item = list->AddItem(kKey + QString::number(number(rs, "id")));
    if (!item) return nullptr;
    QString icon = exists ? mdlAppandListIcon::GetFileTypeIcon(list->SmallIcons(), path) : QString();
    if (icon.isEmpty() || !item->SetSmallIcon(icon)) item->SetSmallIcon(QStringLiteral("UNKNOWN"));
    fillRowFrom(item, list, rs);
    return item;
}

void removeFiles(const QStringList& paths) {
    for (const QString& path : paths) QFile::remove(path);
}
}  // namespace

QString StoredFilePath(qint32 infoid, const QString& fileName) {
    const QString folder = mdlRuleSurveyCommon::GetSurveyResultFolder(infoid);
    return folder.isEmpty() ? QString() : mdlItemFiles::StoredPath(folder, fileName);
}

void SetListColumns(ListView* list) {
    if (!list) return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("ファイル名"), 2100, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("FileSubTitle"), QStringLiteral("測量成果ファイル名副題"), 2400, ListView::lvwColumnLeft);
    if (vno) vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openFile(id);
    if (rs && !rs.Eof()) fillRowFrom(item, list, rs);
}

void PadNumberColumns(ListView* list) {
    mdlRuleCommon::PadColumn(list, QStringLiteral("vno"));
    mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize"));
}

void FillFileList(qint32 infoid, ListView* list) {
    if (!list) return;
    const bool visible = list->isVisible();
    list->setVisible(false);
    SetListColumns(list);
    list->ClearItems();
    if (infoid > 0) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=?"),
                                                            QStringLiteral("vno"), false, {infoid});
        while (rs && !rs.Eof()) {
            addItem(list, rs);
            rs.MoveNext();
        }
        if (list->ItemCount() > 0) PadNumberColumns(list);
    }
    list->setVisible(visible);
}

void RefreshFileListRow(qint32 id, ListView* list) {
    if (!list || id <= 0) return;
    ListItem* item = list->Item(kKey + QString::number(id));
    dao::Recordset rs = openFile(id);
    if (item && rs && !rs.Eof()) fillRowFrom(item, list, rs);
}

qint32 RegisterItemFile(qint32 infoid, const CString& sources, ListView* list) {
    if (!list) return 0;
    // A result whose stored folder names are not the fixed ones has no folder: nothing goes anywhere.
    const QString folder = mdlRuleSurveyCommon::GetSurveyResultFolder(infoid);
    if (folder.isEmpty()) return 0;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        return 0;
    }
    qint32 vno = 0, nextId = 1;
    dao::Recordset own = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("vno"),
                                                         QStringLiteral("infoid=?"), QStringLiteral("vno"), false, {infoid});
    dao::Recordset all = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QString(), QStringLiteral("id"), false);
    if (!ok(own && all)) {
        rollbackWithMessage();
        return 0;
    }
    if (!own.Eof()) {
        own.MoveLast();
        vno = number(own, "vno");
    }
    if (!all.Eof()) {
        all.MoveLast();
        nextId = number(all, "id") + 1;
    }
    QList<qint32> added;
    QStringList copies;
    for (int i = 1; i <= sources.Count(); ++i) {
        const QString source = sources.Item(i);
        if (!basFileExist::FileExists(source)) continue;
        QDir().mkpath(folder);
        if (!QFileInfo(folder).isDir()) continue;
        // Nothing existing is overwritten: a taken name gets the first free numbered one, else the file is skipped.
        QString target = folder + QLatin1Char('/') + basFileIO::GetFileName(source);
        if (QFileInfo::exists(target)) target = mdlRuleCommon::GetUniqueFileName(target);
        if (target.isEmpty()) continue;
        const QString temp = mdlItemFiles::CopyToPrivateName(source, folder);
        if (temp.isEmpty()) continue;
        if (!QFile::rename(temp, target)) {
            QFile::remove(temp);
            continue;
        }
        copies << target;
        // The copy keeps the source's modification time (the list shows when the file was made).
        QFile copy(target);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        const bool done = ok(all.AddNew()) && ok(all.SetValue(QStringLiteral("id"), nextId)) &&
                          ok(all.SetValue(QStringLiteral("infoid"), infoid)) &&
                          ok(all.SetValue(QStringLiteral("FileName"), basFileIO::GetFileName(target))) &&
                          ok(all.SetValue(QStringLiteral("vno"), vno + 1)) &&
                          ok(all.SetValue(QStringLiteral("flags1"), 0)) && ok(all.Update());
        if (!done) {
            rollbackWithMessage();
            removeFiles(copies);
            return 0;
        }
        added << nextId++;
        ++vno;
    }
    if (!mdlDBAccess::CommitTransaction()) {
        rollbackWithMessage();
        removeFiles(copies);
        return 0;
    }
    for (qint32 id : added) {
        dao::Recordset rs = openFile(id);
        if (rs && !rs.Eof()) addItem(list, rs);
    }
    if (!added.isEmpty()) PadNumberColumns(list);
    return static_cast<qint32>(added.size());
}

bool DeleteItems(qint32 id, ListView* list) {
    if (id <= 0) return false;
    dao::Recordset row = openFile(id);
    if (!row || row.Eof()) return false;
    const QString fileName = text(row, "FileName");
    const qint32 infoid = number(row, "infoid");
    const QString path = StoredFilePath(infoid, fileName);
    row = dao::Recordset();
    const QString name = fileName.isEmpty() ? QStringLiteral("(名称なし)") : fileName;
    if (MsgBox::Show(QStringLiteral("選択されたファイル '") + name +
                         QStringLiteral("' を削除してもよろしいですか?\r\n\r\n(削除したファイルは Windows のごみ箱へ移動します。)"),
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
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("id>=?"),
                                                              QStringLiteral("id"), false, {id});
        done = ok(static_cast<bool>(rest));
        qint32 next = id;
        while (done && !rest.Eof()) {
            const qint32 old = number(rest, "id");
            if (old != next) {
                moves.insert(old, next);
                done = ok(rest.Edit()) && ok(rest.SetValue(QStringLiteral("id"), next)) && ok(rest.Update());
            }
            ++next;
            rest.MoveNext();
        }
    }
    QMap<qint32, qint32> numbers;  // id -> new vno of the result's files
    if (done && infoid > 0) {
        dao::Recordset own = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=?"),
                                                             QStringLiteral("vno"), false, {infoid});
        done = ok(static_cast<bool>(own));
        qint32 vno = 0;
        while (done && !own.Eof()) {
            numbers.insert(number(own, "id"), ++vno);
            done = ok(own.Edit()) && ok(own.SetValue(QStringLiteral("vno"), vno)) && ok(own.Update());
            own.MoveNext();
        }
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return false;
    }
    // The file goes to the trash only once its row is gone for good.
    if (!path.isEmpty() && basFileExist::FileExists(path)) mdlItemFiles::TrashFiles({path});
    if (list && infoid > 0) {
        list->RemoveItem(kKey + QString::number(id));
        for (auto it = moves.begin(); it != moves.end(); ++it)
            if (ListItem* item = list->Item(kKey + QString::number(it.key()))) item->SetKey(kKey + QString::number(it.value()));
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
        dialog = std::make_unique<frmEditOrgFileInfoSurvey>(mdlItemHost::OwnerWindow());
        dialog->SetComboSoftware(mdlDBAccess::GetWordList(wlSurveyFileSubtitle, QStringLiteral("\r\n")));
        dialog->SetFileName(path);
        dialog->SetSoftware(subtitle);
    }
    mdlItemHost::RunDialog(dialog.get());
    const QString newSubtitle = dialog->Software();
    const bool edit = dialog->Edit();
    dialog.reset();
    if (!edit) return 0;

    mdlItemHost::SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    Err::Clear();
    bool done = mdlDBAccess::BeginTransaction();
    const bool began = done;
    if (done) {
        dao::Recordset rs = openFile(id);
        done = ok(rs && !rs.Eof()) && ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("FileSubTitle"), newSubtitle)) &&
               ok(rs.Update());
        if (done) done = mdlDBAccess::CommitTransaction();
    }
    if (!done) {
        if (Err::Number() == 0) Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
        basErrTrap::ShowErrorMessage();
        if (began) mdlDBAccess::RollbackTransaction();
    }
    mdlDBAccess::EndEdit();
    mdlItemHost::SetDBWatchEnabled(true);
    if (!done) return 0;
    if (!newSubtitle.isEmpty()) mdlDBAccess::AddWordListItem(wlSurveyFileSubtitle, newSubtitle);
    return id;
}

void ApplyItemOrder(qint32 infoid, QVector<qint32>& order, ListView* list) {
    QMap<qint32, qint32> moves;
    for (int j = 1; j < order.size(); ++j)
        if (order[j] > 0) moves.insert(j, order[j]);
    const qint32 count = mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(),
                                                   mdlDBAccess::GetTaskTableName(tnSURV_RESULT_FILES), QString(), QString());
    if (count == 0 || moves.isEmpty()) return;
    const qint32 offset = (count / 10000) * 10000 + 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    bool done = true;
    QMap<qint32, qint32> moved;  // old id -> new id of the rows that were there
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=? AND id=?"),
                                                            QStringLiteral("id"), false, {infoid, it.key()});
        done = ok(static_cast<bool>(rs));
        if (done && !rs.Eof()) {
            moved.insert(it.key(), it.value());
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("id"), it.key() + offset)) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 1)) && ok(rs.Update());
        }
    }
    for (auto it = moved.begin(); done && it != moved.end(); ++it) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("flags1<>0 AND id=?"),
                                                            QStringLiteral("id"), false, {it.key() + offset});
        done = ok(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("id"), it.value())) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 0)) && ok(rs.Update());
    }
    // The result's numbers follow the new ids, so they run 1, 2, ... in the new order.
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QString(), QStringLiteral("infoid=?"),
                                                            QStringLiteral("id"), false, {infoid});
        done = ok(static_cast<bool>(rs));
        qint32 vno = 0;
        while (done && !rs.Eof()) {
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("vno"), ++vno)) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 0)) && ok(rs.Update());
            rs.MoveNext();
        }
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return;
    }
    if (!list) return;
    QList<ListItem*> parked;
    for (auto it = moved.begin(); it != moved.end(); ++it)
        if (ListItem* item = list->Item(kKey + QString::number(it.key()))) {
            item->SetKey(kKey + QString::number(it.key() + offset));
            parked << item;
        }
    for (auto it = moved.begin(); it != moved.end(); ++it)
        if (ListItem* item = list->Item(kKey + QString::number(it.key() + offset))) item->SetKey(kKey + QString::number(it.value()));
    for (ListItem* item : list->Items()) FillListRow(item, list, mdlRuleCommon::GetKeyId(item->Key(), kKey));
    PadNumberColumns(list);
}

}  // namespace DvD20::mdlRuleSurveyResultFiles
