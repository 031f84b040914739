#include "main/items/SoilTestSteps.h"

#include "common/mdlStringConv.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace DvD20::SoilTestSteps {

namespace {}

QString Text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

qint32 Long(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}

bool Ok(bool done) { return ItemSteps::Checked(done); }

bool Exec(const QString& sql, const dao::Params& params) {
    return Ok(mdlDBAccess::GetTaskDatabase().Execute(sql, params));
}

bool NextId(qint32 table, const QString& idField, qint32& id) {
    dao::Recordset last = mdlDBAccess::OpenTableRecordset(
        table, QStringLiteral("MAX(") + idField + QStringLiteral(") AS [top]"), QString(), QString(), false);
    if (!last)
        return false;
    id = (last.Eof() ? 0 : Long(last, "top")) + 1;
    return true;
}

qint32 TemporaryOffset(qint32 table, const QString& idField) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        table, QStringLiteral("MAX(") + idField + QStringLiteral(") AS [top]"), QString(), QString(), false);
    const qint32 top = rs && !rs.Eof() ? Long(rs, "top") : 0;
    return (top / 10000) * 10000 + 10000;
}

bool MoveIds(const QString& table, const QString& idField, const QStringList& childTables, const QString& childColumn,
             const QMap<qint32, qint32>& moves, qint32 offset) {
    const QString update = QStringLiteral("UPDATE ");
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
        if (!Exec(update + table + QStringLiteral(" SET ") + idField + QStringLiteral("=?, flags1=1 WHERE ") + idField +
                      QStringLiteral("=?"),
                  {it.value() + offset, it.key()}))
            return false;
        for (const QString& child : childTables)
            if (!Exec(update + child + QStringLiteral(" SET ") + childColumn + QStringLiteral("=? WHERE ") +
                          childColumn + QStringLiteral("=?"),
                      {it.value() + offset, it.key()}))
                return false;
    }
    if (!Exec(update + table + QStringLiteral(" SET ") + idField + QLatin1Char('=') + idField +
                  QStringLiteral("-?, flags1=0 WHERE ") + idField + QStringLiteral(">?"),
              {offset, offset}))
        return false;
    for (const QString& child : childTables)
        if (!Exec(update + child + QStringLiteral(" SET ") + childColumn + QLatin1Char('=') + childColumn +
                      QStringLiteral("-? WHERE ") + childColumn + QStringLiteral(">?"),
                  {offset, offset}))
            return false;
    return true;
}

QMap<qint32, qint32> GapMoves(dao::Recordset& rs, const char* idField) {
    QMap<qint32, qint32> moves;
    qint32 k = 0;
    while (rs && !rs.Eof()) {
        if (Long(rs, idField) != ++k)
            moves.insert(Long(rs, idField), k);
        rs.MoveNext();
    }
    return moves;
}

bool RenumberVno(qint32 table, const QString& idField, const QString& where, const QString& order,
                 const dao::Params& params) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(table, idField + QStringLiteral(", vno"), where, order, false, params);
    const QByteArray id = idField.toLatin1();
    QList<QPair<qint32, qint32>> changes;  // id, vno
    qint32 vno = 0;
    while (rs && !rs.Eof()) {
        if (Long(rs, "vno") != ++vno)
            changes.append({Long(rs, id.constData()), vno});
        rs.MoveNext();
    }
    const QString update = QStringLiteral("UPDATE ") + mdlDBAccess::GetTaskTableName(table) +
                           QStringLiteral(" SET vno=? WHERE ") + idField + QStringLiteral("=?");
    for (const auto& change : changes)
        if (!Exec(update, {change.second, change.first}))
            return false;
    return true;
}

QString CandidateList(qint32 table, const QString& field, const QString& order,
                      const std::function<QString(const QString&)>& shape) {
    QString list;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, field, QString(), order, false);
    while (rs && !rs.Eof()) {
        const QString value = mdlDBAccess::FieldToText(rs.Value(field));
        list += QLatin1Char('|') + (shape ? shape(value) : value);
        rs.MoveNext();
    }
    Err::Clear();
    return list.isEmpty() ? QStringLiteral("|") : list;
}

void RekeyRows(ListView* list, const QString& keyPrefix, const QMap<qint32, qint32>& moves, qint32 offset) {
    if (!list)
        return;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        if (ListItem* item = list->Item(keyPrefix + QString::number(it.key())))
            list->RekeyItem(item, keyPrefix + QString::number(it.key() + offset));
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        if (ListItem* item = list->Item(keyPrefix + QString::number(it.key() + offset)))
            list->RekeyItem(item, keyPrefix + QString::number(it.value()));
}

void SetRowValues(ListItem* item, ListView* list, const std::function<QString(const QString& key)>& valueOf) {
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString value = valueOf(list->Column(i)->Key());
        if (i == 1)
            item->SetText(value);
        else
            item->SetSubItem(i - 1, value);
    }
}

void RefillList(ListView* list, const std::function<void(ListView*)>& setColumns, const std::function<void()>& fill) {
    if (!list)
        return;
    mdlRuleCommon::LocalTimeScope times;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    setColumns(list);
    fill();
    list->setVisible(visible);
}

void AddDocumentRows(ListView* list, dao::Recordset& rs, const QString& keyPrefix, const char* idField,
                     const std::function<void(ListItem*, ListView*, const dao::Recordset&)>& fillRow) {
    list->BeginBatch();
    while (rs && !rs.Eof()) {
        fillRow(list->AddItem(keyPrefix + QString::number(Long(rs, idField)), QString(), QString(),
                              QStringLiteral("DOCUMENT")),
                list, rs);
        rs.MoveNext();
    }
    list->EndBatch();
}

QString CommentText(qint32 table, const QString& idField, qint32 id) {
    QStringList lines;
    dao::Recordset comments = mdlDBAccess::OpenTableRecordset(
        table, QStringLiteral("Comments"), idField + QStringLiteral("=?"), QStringLiteral("vno"), false, {id});
    while (comments && !comments.Eof()) {
        lines << Text(comments, "Comments");
        comments.MoveNext();
    }
    return lines.join(kCrLf);
}

bool SaveCommentLines(qint32 table, const QString& idField, qint32 id, const QString& text, qint32 charClass,
                      qint32 limit, QString& kept) {
    bool done = mdlDBAccess::DeleteTableRows(table, QString(), idField + QStringLiteral("=?"), {id});
    const QString insert = QStringLiteral("INSERT INTO ") + mdlDBAccess::GetTaskTableName(table) +
                           QStringLiteral(" (") + idField +
                           QStringLiteral(", Comments, vno, flags1) VALUES (?, ?, ?, 0)");
    QStringList lines;
    for (const QString& part : text.split(kCrLf)) {
        if (!done)
            break;
        const QString line = mdlStringConv::ConvertString(part, charClass, limit, 0, false);
        if (line.isEmpty())
            continue;
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        lines << line;
        done = Exec(insert, {id, line, static_cast<qint32>(lines.size())});
    }
    kept = lines.join(kCrLf);
    return done;
}

bool ConfirmTestDelete(const QString& name, int fileCount, const QString& onlyFile) {
    QString prompt =
        QStringLiteral("選択された試験情報 '") + name + QStringLiteral("' を削除してもよろしいですか?") + kCrLf;
    if (fileCount == 1)
        prompt += kCrLf + QStringLiteral("(この試験情報に関連付けられたファイル '") + onlyFile +
                  QStringLiteral("' はごみ箱へ移動します。)");
    else if (fileCount > 1)
        prompt += kCrLf + QStringLiteral("(この試験情報に関連付けられた ") + QString::number(fileCount) +
                  QStringLiteral(" 個のファイルはごみ箱へ移動します。)");
    return MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                        QStringLiteral("削除確認")) == MsgBox::vbYes;
}

}  // namespace DvD20::SoilTestSteps
