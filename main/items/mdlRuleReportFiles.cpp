#include "main/items/mdlRuleReportFiles.h"

#include "common/CString.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/OrgFileInfoReportDialogs.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "common/PointerHourglass.h"

#include <QFile>
#include <QMap>

namespace DvD20::mdlRuleReportFiles {

namespace {
QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}
qint32 number(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
QString orgPath(const QString& fileName) { return ItemFiles::StoredPath(mdlDBAccess::GetReportOrgFolder(), fileName); }
using ItemSteps::Checked;
using ItemSteps::RollbackWithMessage;

// width: the number column is padded with leading blanks to that many characters (1 to 9).
void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, const ItemSteps::RowFile& file, int width) {
    width = qBound(1, width, 9);
    ItemSteps::FillFileListRow(item, list, rs, file, [&rs, width](const QString& key, QString& value) {
        if (key != QLatin1String("vno"))
            return false;
        value = mdlRuleCommon::PadLeftBlanks(text(rs, "vno"), width);
        return true;
    });
}

ListItem* addItem(ListView* list, const dao::Recordset& rs) {
    const auto file = ItemSteps::RowFile::Stored(mdlDBAccess::GetReportOrgFolder(), text(rs, "FileName"));
    ListItem* item =
        ItemSteps::AddFileListItem(list, QStringLiteral("filereport") + QString::number(number(rs, "id")), file);
    if (item)
        fillRowFrom(item, list, rs, file, 3);
    return item;
}
}  // namespace

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("FileName"), QStringLiteral("ファイル名"), 2100, ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftwareName"), QStringLiteral("作成ソフトバージョン"), 2400,
                    ListView::lvwColumnLeft);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 fileId, const QString& path, int width) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"), QString(),
                                                        false, {fileId});
    if (!rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, ItemSteps::RowFile(path), width);
}

void PadNumberColumns(ListView* list) {
    mdlRuleCommon::PadColumn(list, QStringLiteral("vno"));
    mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize"));
}

void FillFileList(qint32 reportId, ListView* list) {
    if (!list)
        return;
    mdlRuleCommon::LocalTimeScope times;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    if (reportId >= 1) {
        list->BeginBatch();
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("reportid=?"),
                                                            QStringLiteral("id"), false, {reportId});
        while (rs && !rs.Eof()) {
            addItem(list, rs);
            rs.MoveNext();
        }
        list->EndBatch();
    }
    if (list->ItemCount() > 0)
        PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshFileListRow(qint32 fileId, ListView* list) {
    if (!list)
        return;
    ListItem* item = list->Item(QStringLiteral("filereport") + QString::number(fileId));
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"),
                                                        QStringLiteral("vno"), false, {fileId});
    if (!item || !rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, ItemSteps::RowFile::Stored(mdlDBAccess::GetReportOrgFolder(), text(rs, "FileName")), 3);
}

qint32 RegisterItemFile(qint32 reportId, const CString& sources, ListView* list) {
    if (!list)
        return 0;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    QStringList copies;  // removed again when the call rolls back
    auto fail = [&]() {
        RollbackWithMessage();
        for (const QString& copy : copies)
            QFile::remove(copy);
        return 0;
    };
    dao::Recordset own = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("reportid=?"),
                                                         QStringLiteral("vno"), false, {reportId});
    if (!own)
        return fail();
    qint32 n = ItemSteps::LastValue(own, QStringLiteral("vno"));
    dao::Recordset all =
        mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QString(), QStringLiteral("id"), false);
    if (!all)
        return fail();
    qint32 nextId = ItemSteps::LastValue(all, QStringLiteral("id")) + 1;
    const QString folder = mdlDBAccess::GetReportOrgFolder();
    QList<qint32> added;
    for (int i = 1; i <= sources.Count(); ++i) {
        // The copy takes the time of copying: the list's date shows when the file was registered.
        const QString source = sources.Item(i);
        const QString target = ItemSteps::CopyUnderFreeName(source, folder, false);
        if (target.isEmpty())
            continue;
        copies << target;
        const QString software = mdlStringConv::ConvertString(
            mdlDBAccess::GetFileSoftwareName(source, mdlDBAccess::spAll), 6, 128, 0, false);
        const bool done = Checked(all.AddNew()) && Checked(all.SetValue(QStringLiteral("id"), nextId)) &&
                          Checked(all.SetValue(QStringLiteral("reportid"), reportId)) &&
                          Checked(all.SetValue(QStringLiteral("FileName"), basFileIO::GetFileName(target))) &&
                          Checked(all.SetValue(QStringLiteral("SoftwareName"), software)) &&
                          Checked(all.SetValue(QStringLiteral("vno"), n + 1)) && Checked(all.Update());
        if (!done)
            return fail();
        added << nextId;
        ++nextId;
        if (!software.isEmpty())
            mdlDBAccess::AddWordListItem(2, software);
        ++n;
    }
    if (!mdlDBAccess::CommitTransaction())
        return fail();
    for (qint32 id : added) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"),
                                                            QString(), false, {id});
        if (rs && !rs.Eof())
            addItem(list, rs);
    }
    if (!added.isEmpty())
        PadNumberColumns(list);
    return static_cast<qint32>(added.size());
}

bool DeleteItems(qint32 fileId, ListView* list) {
    QString name;
    QString path;
    qint32 report = 0;
    if (fileId >= 1) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"),
                                                            QStringLiteral("id"), false, {fileId});
        if (rs && !rs.Eof()) {
            name = text(rs, "FileName");
            path = orgPath(name);
            report = number(rs, "reportid");
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    if (MsgBox::Show(QStringLiteral("選択されたファイル '") + name + QStringLiteral("' を削除してもよろしいですか?") +
                         QStringLiteral("\r\n\r\n(削除したファイルはごみ箱へ移動します。)"),
                     MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) == MsgBox::vbNo)
        return false;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = mdlDBAccess::DeleteTableRows(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"), {fileId});
    QMap<qint32, qint32> map;
    if (done)
        done = ItemSteps::CloseIdGap(tnREPORT_ORGFILES, fileId, map);
    if (done && report >= 1)
        done = ItemSteps::RenumberOwnRows(tnREPORT_ORGFILES, QStringLiteral("reportid"), report);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    if (!path.isEmpty())
        ItemSteps::TrashUnnamedFiles(tnREPORT_ORGFILES, QStringLiteral("FileName"), {path});
    if (list && report >= 1) {
        list->RemoveItem(QStringLiteral("filereport") + QString::number(fileId));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            ListItem* item = list->Item(QStringLiteral("filereport") + QString::number(it.key()));
            if (!item)
                continue;
            item->SetKey(QStringLiteral("filereport") + QString::number(it.value()));
            dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QStringLiteral("vno"),
                                                                QStringLiteral("id=?"), QString(), false, {it.value()});
            if (rs && !rs.Eof())
                mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("vno"), text(rs, "vno"));
        }
    }
    return true;
}

void ApplyItemOrder(qint32 reportId, QVector<qint32>& order, ListView* list) {
    const int upper = order.size() - 1;
    auto newId = [&](qint32 j) { return (j >= 1 && j <= upper) ? order[j] : 0; };
    dao::Recordset count = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QStringLiteral("COUNT(*) AS [idcount]"),
                                                           QString(), QString(), false);
    const qint32 n = (count && !count.Eof()) ? number(count, "idcount") : 0;
    if (n == 0)
        return;
    const qint32 k = (n / 10000) * 10000 + 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    bool done = true;
    for (int pass = 0; pass < 2 && done; ++pass) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QStringLiteral("id,vno, flags1"),
                                            QStringLiteral("reportid=?"), QStringLiteral("id"), false, {reportId});
        done = static_cast<bool>(rs);
        for (qint32 j = 1; done && j <= upper; ++j) {
            if (!newId(j))
                continue;
            rs.FindFirst(QStringLiteral("id=?"), {pass == 0 ? j : j + k});
            if (rs.NoMatch())
                continue;
            if (pass == 0)
                done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("id"), j + k)) &&
                       Checked(rs.SetValue(QStringLiteral("flags1"), 1)) && Checked(rs.Update());
            else
                done =
                    Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("id"), newId(j))) && Checked(rs.Update());
        }
    }
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QStringLiteral("id,vno, flags1"),
                                                            QStringLiteral("flags1<>0"), QStringLiteral("id"), false);
        done = static_cast<bool>(rs);
        qint32 vno = 1;
        while (done && !rs.Eof()) {
            done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("flags1"), 0)) &&
                   Checked(rs.SetValue(QStringLiteral("vno"), vno++)) && Checked(rs.Update());
            rs.MoveNext();
        }
    }
    if (done)
        done = ItemSteps::ClearMarks(tnREPORT_ORGFILES);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return;
    }
    if (!list)
        return;
    QMap<qint32, qint32> moves;
    for (qint32 j = 1; j <= upper; ++j)
        if (newId(j))
            moves.insert(j, newId(j));
    ItemSteps::RekeyListItems(list, QStringLiteral("filereport"), moves, k);
    for (qint32 j = 1; j <= upper; ++j) {
        if (!newId(j))
            continue;
        ListItem* item = list->Item(QStringLiteral("filereport") + QString::number(newId(j)));
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"),
                                                            QString(), false, {newId(j)});
        if (item && rs && !rs.Eof())
            fillRowFrom(item, list, rs,
                        ItemSteps::RowFile::Stored(mdlDBAccess::GetReportOrgFolder(), text(rs, "FileName")), 3);
    }
}

qint32 EditFileInfo(qint32 fileId) {
    QString path, jpName, software;
    {
        PointerHourglass hourglass;
        if (fileId >= 1) {
            dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT_ORGFILES, QString(), QStringLiteral("id=?"),
                                                                QStringLiteral("vno"), false, {fileId});
            if (rs && !rs.Eof()) {
                path = orgPath(text(rs, "FileName"));
                jpName = text(rs, "FileNameJP");
                software = text(rs, "SoftwareName");
            }
        }
    }
    const qint32 code = mdlDBAccess::GetStandardIndexD();
    const bool simple = code == 1 || code == 2;
    std::unique_ptr<OrgFileInfoReportDialogBase> dialog;
    if (simple) {
        auto* d = new frmEditOrgFileInfoReport1(ItemHost::OwnerWindow());
        d->SetComboSoftware(mdlDBAccess::GetWordList(5, QStringLiteral("\r\n")));
        d->SetFileName(path);
        d->SetSoftware(software);
        dialog.reset(d);
    } else {
        auto* d = new frmEditOrgFileInfoReport2(ItemHost::OwnerWindow());
        d->SetComboFileTitleJP(mdlDBAccess::GetWordList(56, QStringLiteral("\r\n")));
        d->SetComboSoftware(mdlDBAccess::GetWordList(5, QStringLiteral("\r\n")));
        d->SetFileName(path);
        d->SetFileTitleJP(jpName);
        d->SetSoftware(software);
        dialog.reset(d);
    }
    ItemHost::RunDialog(dialog.get());
    const QString newSoftware = dialog->Software();
    const QString newJpName = simple ? jpName : static_cast<frmEditOrgFileInfoReport2*>(dialog.get())->FileTitleJP();
    const bool edit = dialog->Edit();
    dialog.reset();
    if (!edit)
        return 0;

    if (!ItemSteps::SaveRowFields(
            tnREPORT_ORGFILES, fileId,
            {{QStringLiteral("FileNameJP"), newJpName}, {QStringLiteral("SoftwareName"), newSoftware}}))
        return 0;
    if (!newJpName.isEmpty())
        mdlDBAccess::AddWordListItem(56, newJpName);
    if (!newSoftware.isEmpty())
        mdlDBAccess::AddWordListItem(5, newSoftware);
    return fileId;
}

}  // namespace DvD20::mdlRuleReportFiles
