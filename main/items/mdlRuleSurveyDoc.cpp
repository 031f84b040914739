#include "main/items/mdlRuleSurveyDoc.h"

#include "common/CString.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSurveyDocFileInfo.h"
#include "main/items/mdlAppandListIcon.h"
#include "main/items/mdlItemFiles.h"
#include "main/items/mdlRuleCommon.h"
#include "main/taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <memory>

namespace DvD20::mdlRuleSurveyDoc {

namespace {
const QString kKey = QStringLiteral("docsurveydoc");

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}
qint32 number(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
QString docPath(const QString& fileName) { return mdlItemFiles::StoredPath(mdlDBAccess::GetSurveyDocFolder(), fileName); }
bool ok(bool done) {
    if (!done && Err::Number() == 0) Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}
void rollbackWithMessage() {
    basErrTrap::ShowErrorMessage();
    mdlDBAccess::RollbackTransaction();
}
dao::Recordset openDoc(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QStringLiteral("id=?"), QStringLiteral("id"), false, {id});
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs) {
    if (!item || !list) return;
    const QString path = docPath(text(rs, "FileName"));
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    item->SetTag(exists ? path : QString());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        QString value;
        if (key == QLatin1String("FileName")) value = text(rs, "FileName");
        else if (key == QLatin1String("FileSize")) value = mdlRuleCommon::FileSizeText(path, exists);
        else if (key == QLatin1String("FileType"))
            value = exists ? basFileIO::GetFileTypeName(path) : QStringLiteral("( ! ) リンク切れ");
        else if (key == QLatin1String("Date")) value = mdlRuleCommon::FileDateText(path, exists);
        else if (key == QLatin1String("SurveyDocType")) value = DocTypeText(number(rs, "SurveyDocType"));
        else value = mdlDBAccess::FieldToText(rs.Value(key));
        if (i == 1) item->SetText(value);
        else item->SetSubItem(i - 1, value);
    }
}

ListItem* addItem(ListView* list, const dao::Recordset& rs) {
    const QString path = docPath(text(rs, "FileName"));
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    ListItem* item = list->AddItem(kKey + QString::number(number(rs, "id")));
    if (!item) return nullptr;
    QString icon = exists ? mdlAppandListIcon::GetFileTypeIcon(list->SmallIcons(), path) : QString();
    if (icon.isEmpty() || !item->SetSmallIcon(icon)) item->SetSmallIcon(QStringLiteral("UNKNOWN"));
    fillRowFrom(item, list, rs);
    return item;
}

// Renames list keys in two steps (old -> old + offset -> new) so no key is held twice, and writes the new
// number into the No column.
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
        mdlRuleCommon::SetListItemColumn(list, it.value(), QStringLiteral("vno"), QString::number(to));
    }
}
}  // namespace

QString DocTypeText(qint32 type) {
    switch (type) {
    case 1: return QStringLiteral("特記仕様書");
    case 2: return QStringLiteral("協議書");
    case 3: return QStringLiteral("実施報告書");
    default: return QString();
    }
}

qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QStringLiteral("COUNT(*) AS [filecount]"), QString(),
                                                        QString(), false);
    if (!rs || rs.Eof()) return 0;
    return number(rs, "filecount");
}

void SetListColumns(ListView* list) {
    if (!list) return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("ファイル名"), 1800, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 990, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SurveyDocType"), QStringLiteral("納品ファイルの種類"), 1620, ListView::lvwColumnLeft);
    if (vno) vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openDoc(id);
    if (rs && !rs.Eof()) fillRowFrom(item, list, rs);
}

void PadNumberColumns(ListView* list) { mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize")); }

void FillDocumentList(ListView* list) {
    if (!list) return;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QString(), QStringLiteral("id"), false);
    while (rs && !rs.Eof()) {
        addItem(list, rs);
        rs.MoveNext();
    }
    PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshFileListRow(qint32 id, ListView* list) {
    if (!list || id <= 0) return;
    ListItem* item = list->Item(kKey + QString::number(id));
    dao::Recordset rs = openDoc(id);
    if (!item || !rs || rs.Eof()) return;
    fillRowFrom(item, list, rs);
    PadNumberColumns(list);
}

qint32 RegisterItemFile(const CString& sources, ListView* list) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return 0;
    dao::Recordset all = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QString(), QStringLiteral("id"), false);
    if (!all) {
        rollbackWithMessage();
        return 0;
    }
    qint32 nextId = 1;
    if (!all.Eof()) {
        all.MoveLast();
        nextId = number(all, "id") + 1;
    }
    const QString folder = mdlDBAccess::GetSurveyDocFolder();
    QList<qint32> added;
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
        // The copy keeps the source's modification time (the list's date shows when the document was made).
        QFile copy(target);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        const bool done = ok(all.AddNew()) && ok(all.SetValue(QStringLiteral("id"), nextId)) &&
                          ok(all.SetValue(QStringLiteral("FileName"), basFileIO::GetFileName(target))) &&
                          ok(all.SetValue(QStringLiteral("SurveyDocType"), 2)) &&
                          ok(all.SetValue(QStringLiteral("vno"), nextId)) && ok(all.Update());
        if (!done) {
            rollbackWithMessage();
            return 0;
        }
        added << nextId++;
    }
    if (!mdlDBAccess::CommitTransaction()) {
        rollbackWithMessage();
        return 0;
    }
    if (list) {
        for (qint32 id : added) {
            dao::Recordset rs = openDoc(id);
            if (rs && !rs.Eof()) addItem(list, rs);
        }
        if (!added.isEmpty()) PadNumberColumns(list);
    }
    return static_cast<qint32>(added.size());
}

bool DeleteItems(const CString& ids, ListView* list) {
    if (ids.Count() == 0) return false;
    QList<qint32> collected;
    QStringList names, paths;
    qint32 smallest = 0;
    for (int i = 1; i <= ids.Count(); ++i) {
        bool numeric = false;
        const qint32 id = ids.Item(i).trimmed().toInt(&numeric);
        if (!numeric || id <= 0 || collected.contains(id)) continue;
        dao::Recordset rs = openDoc(id);
        if (!rs || rs.Eof()) continue;
        collected << id;
        names << text(rs, "FileName");
        paths << docPath(text(rs, "FileName"));
        if (smallest == 0 || id < smallest) smallest = id;
    }
    if (collected.isEmpty()) return false;
    const QString prompt = (collected.size() >= 2 ? QStringLiteral("選択された ") + QString::number(collected.size()) +
                                                        QStringLiteral(" 個のファイルを削除してもよろしいですか?")
                                                  : QStringLiteral("選択されたファイル '") + names.first() +
                                                        QStringLiteral("' を削除してもよろしいですか?")) +
                           QStringLiteral("\r\n\r\n(削除したファイルは Windows のごみ箱へ移動します。)");
    if (MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return false;
    bool done = true;
    for (qint32 id : collected)
        done = done && mdlDBAccess::DeleteTableRows(tnSURVEY_DOC, QString(), QStringLiteral("id=?"), {id});
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QStringLiteral("id>=?"),
                                                              QStringLiteral("id"), false, {smallest});
        done = ok(static_cast<bool>(rest));
        qint32 next = smallest;
        while (done && !rest.Eof()) {
            const qint32 old = number(rest, "id");
            if (old != next) moves.insert(old, next);
            done = ok(rest.Edit()) && ok(rest.SetValue(QStringLiteral("id"), next)) &&
                   ok(rest.SetValue(QStringLiteral("vno"), next)) && ok(rest.Update());
            ++next;
            rest.MoveNext();
        }
    }
    if (done) done = mdlDBAccess::CommitTransaction();
    if (!done) {
        rollbackWithMessage();
        return false;
    }
    // The files go to the trash only once the rows are gone for good.
    QStringList existing;
    for (const QString& path : paths)
        if (!path.isEmpty() && basFileExist::FileExists(path) && !existing.contains(path)) existing << path;
    if (!existing.isEmpty()) mdlItemFiles::TrashFiles(existing);
    if (list) {
        for (qint32 id : collected) list->RemoveItem(kKey + QString::number(id));
        renameKeys(list, moves, 0);
    }
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    QMap<qint32, qint32> moves;
    for (int j = 1; j < order.size(); ++j) {
        if (order[j] == j) order[j] = 0;
        if (order[j] > 0) moves.insert(j, order[j]);
    }
    const qint32 n = GetItemCount();
    if (n == 0 || moves.isEmpty()) return;
    const qint32 offset = (n / 10000) * 10000 + 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) return;
    bool done = true;
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = openDoc(it.key());
        done = ok(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("id"), it.key() + offset)) &&
                   ok(rs.SetValue(QStringLiteral("flags1"), 1)) && ok(rs.Update());
    }
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QStringLiteral("flags1<>0 AND id=?"),
                                                            QStringLiteral("id"), false, {it.key() + offset});
        done = ok(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("id"), it.value())) &&
                   ok(rs.SetValue(QStringLiteral("vno"), it.value())) && ok(rs.SetValue(QStringLiteral("flags1"), 0)) &&
                   ok(rs.Update());
    }
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QStringLiteral("flags1<>0"),
                                                            QStringLiteral("id"), false);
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

qint32 EditFileInfo(qint32 id) {
    QString path;
    qint32 type = 0;
    std::unique_ptr<frmSurveyDocFileInfo> dialog;
    {
        PointerHourglass hourglass;
        if (id > 0) {
            dao::Recordset rs = openDoc(id);
            if (rs && !rs.Eof()) {
                path = mdlDBAccess::GetSurveyDocFolder() + QLatin1Char('/') + text(rs, "FileName");
                type = number(rs, "SurveyDocType");
            }
        }
        dialog = std::make_unique<frmSurveyDocFileInfo>(mdlItemHost::OwnerWindow());
        dialog->SetFileName(path);
        dialog->SetSurveyDocType(type);
    }
    mdlItemHost::RunDialog(dialog.get());
    const qint32 newType = dialog->SurveyDocType();
    const bool edit = dialog->Edit();
    dialog.reset();
    if (!edit) return 0;

    mdlItemHost::SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    Err::Clear();
    bool done = mdlDBAccess::BeginTransaction();
    const bool began = done;
    if (done) {
        dao::Recordset rs = openDoc(id);
        done = ok(rs && !rs.Eof()) && ok(rs.Edit()) && ok(rs.SetValue(QStringLiteral("SurveyDocType"), newType)) &&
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
    return done ? id : 0;
}

}  // namespace DvD20::mdlRuleSurveyDoc
