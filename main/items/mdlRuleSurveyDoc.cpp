#include "main/items/mdlRuleSurveyDoc.h"

#include "common/CString.h"
#include "common/PointerHourglass.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSurveyDocFileInfo.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QFile>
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
QString docPath(const QString& fileName) { return ItemFiles::StoredPath(mdlDBAccess::GetSurveyDocFolder(), fileName); }
using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;
dao::Recordset openDoc(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QStringLiteral("id=?"), QStringLiteral("id"), false,
                                           {id});
}

// The row's file, looked at once.
ItemSteps::RowFile fileOf(const dao::Recordset& rs) {
    return ItemSteps::RowFile::Stored(mdlDBAccess::GetSurveyDocFolder(), text(rs, "FileName"));
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, const ItemSteps::RowFile& file) {
    // The kind column shows the kind's text, not its number.
    ItemSteps::FillFileListRow(item, list, rs, file, [&rs](const QString& key, QString& value) {
        if (key != QLatin1String("SurveyDocType"))
            return false;
        value = DocTypeText(number(rs, "SurveyDocType"));
        return true;
    });
}

ListItem* addItem(ListView* list, const dao::Recordset& rs) {
    const ItemSteps::RowFile file = fileOf(rs);
    ListItem* item = ItemSteps::AddFileListItem(list, kKey + QString::number(number(rs, "id")), file);
    if (item)
        fillRowFrom(item, list, rs, file);
    return item;
}

// Renames list keys in two steps (old -> old + offset -> new) so no key is held twice, and writes the new
// number into the No column.
void renameKeys(ListView* list, const QMap<qint32, qint32>& moves, qint32 offset) {
    const QMap<qint32, ListItem*> moved = ItemSteps::RekeyListItems(list, kKey, moves, offset);
    for (auto it = moved.begin(); it != moved.end(); ++it)
        mdlRuleCommon::SetListItemColumn(list, it.value(), QStringLiteral("vno"), QString::number(it.key()));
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
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QStringLiteral("COUNT(*) AS [filecount]"),
                                                        QString(), QString(), false);
    if (!rs || rs.Eof())
        return 0;
    return number(rs, "filecount");
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("ファイル名"), 1800, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 990, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SurveyDocType"), QStringLiteral("納品ファイルの種類"), 1620,
                    ListView::lvwColumnLeft);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id) {
    dao::Recordset rs = openDoc(id);
    if (rs && !rs.Eof())
        fillRowFrom(item, list, rs, fileOf(rs));
}

void PadNumberColumns(ListView* list) { mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize")); }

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
        mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QString(), QStringLiteral("id"), false);
    while (rs && !rs.Eof()) {
        addItem(list, rs);
        rs.MoveNext();
    }
    list->EndBatch();
    PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshFileListRow(qint32 id, ListView* list) {
    if (!list || id <= 0)
        return;
    ListItem* item = list->Item(kKey + QString::number(id));
    dao::Recordset rs = openDoc(id);
    if (!item || !rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, fileOf(rs));
    PadNumberColumns(list);
}

qint32 RegisterItemFile(const CString& sources, ListView* list) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    dao::Recordset all =
        mdlDBAccess::OpenTableRecordset(tnSURVEY_DOC, QString(), QString(), QStringLiteral("id"), false);
    if (!all) {
        RollbackWithMessage();
        return 0;
    }
    qint32 nextId = ItemSteps::LastValue(all, QStringLiteral("id")) + 1;
    const QString folder = mdlDBAccess::GetSurveyDocFolder();
    QList<qint32> added;
    QStringList copies;
    // A registration that does not land takes its copies away again.
    auto giveUp = [&copies] {
        RollbackWithMessage();
        for (const QString& copy : std::as_const(copies))
            QFile::remove(copy);
        return 0;
    };
    for (int i = 1; i <= sources.Count(); ++i) {
        // The copy keeps the source's modification time (the list's date shows when the document was made).
        const QString target = ItemSteps::CopyUnderFreeName(sources.Item(i), folder, true);
        if (target.isEmpty())
            continue;
        copies << target;
        const bool done = Checked(all.AddNew()) && Checked(all.SetValue(QStringLiteral("id"), nextId)) &&
                          Checked(all.SetValue(QStringLiteral("FileName"), basFileIO::GetFileName(target))) &&
                          Checked(all.SetValue(QStringLiteral("SurveyDocType"), 2)) &&
                          Checked(all.SetValue(QStringLiteral("vno"), nextId)) && Checked(all.Update());
        if (!done)
            return giveUp();
        added << nextId++;
    }
    if (!mdlDBAccess::CommitTransaction())
        return giveUp();
    if (list) {
        for (qint32 id : added) {
            dao::Recordset rs = openDoc(id);
            if (rs && !rs.Eof())
                addItem(list, rs);
        }
        if (!added.isEmpty())
            PadNumberColumns(list);
    }
    return static_cast<qint32>(added.size());
}

bool DeleteItems(const CString& ids, ListView* list) {
    if (ids.Count() == 0)
        return false;
    QList<qint32> collected;
    QStringList names, paths;
    qint32 smallest = 0;
    for (int i = 1; i <= ids.Count(); ++i) {
        bool numeric = false;
        const qint32 id = ids.Item(i).trimmed().toInt(&numeric);
        if (!numeric || id <= 0 || collected.contains(id))
            continue;
        dao::Recordset rs = openDoc(id);
        if (!rs || rs.Eof())
            continue;
        collected << id;
        names << text(rs, "FileName");
        paths << docPath(text(rs, "FileName"));
        if (smallest == 0 || id < smallest)
            smallest = id;
    }
    if (collected.isEmpty())
        return false;
    const QString prompt = (collected.size() >= 2 ? QStringLiteral("選択された ") + QString::number(collected.size()) +
                                                        QStringLiteral(" 個のファイルを削除してもよろしいですか?")
                                                  : QStringLiteral("選択されたファイル '") + names.first() +
                                                        QStringLiteral("' を削除してもよろしいですか?")) +
                           QStringLiteral("\r\n\r\n(削除したファイルはごみ箱へ移動します。)");
    if (MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = true;
    for (qint32 id : collected)
        done = done && mdlDBAccess::DeleteTableRows(tnSURVEY_DOC, QString(), QStringLiteral("id=?"), {id});
    QMap<qint32, qint32> moves;
    if (done)
        done = ItemSteps::CloseIdGap(tnSURVEY_DOC, smallest, moves, [](dao::Recordset& rs, qint32 id) {
            return Checked(rs.SetValue(QStringLiteral("vno"), id));
        });
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // The files go to the trash only once the rows are gone for good.
    QStringList existing;
    for (const QString& path : paths)
        if (!path.isEmpty() && basFileExist::FileExists(path) && !existing.contains(path))
            existing << path;
    ItemSteps::TrashUnnamedFiles(tnSURVEY_DOC, QStringLiteral("FileName"), existing);
    if (list) {
        for (qint32 id : collected)
            list->RemoveItem(kKey + QString::number(id));
        renameKeys(list, moves, 0);
    }
    return true;
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list) {
    qint32 offset = 0;
    const QMap<qint32, qint32> moves = ItemSteps::ApplyNewOrder(
        tnSURVEY_DOC, order, GetItemCount(), offset, [](const QMap<qint32, qint32>& steps, qint32 aside) {
            return ItemSteps::MoveRows(tnSURVEY_DOC, QStringLiteral("id"), steps, aside, true);
        });
    if (!moves.isEmpty())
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
        dialog = std::make_unique<frmSurveyDocFileInfo>(ItemHost::OwnerWindow());
        dialog->SetFileName(path);
        dialog->SetSurveyDocType(type);
    }
    ItemHost::RunDialog(dialog.get());
    const qint32 newType = dialog->SurveyDocType();
    const bool edit = dialog->Edit();
    dialog.reset();
    if (!edit)
        return 0;

    return ItemSteps::SaveRowFields(tnSURVEY_DOC, id, {{QStringLiteral("SurveyDocType"), newType}}) ? id : 0;
}

}  // namespace DvD20::mdlRuleSurveyDoc
