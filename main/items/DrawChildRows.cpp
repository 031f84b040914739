#include "main/items/DrawChildRows.h"

#include "common/basErrTrap.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"

#include <QWidget>

namespace DvD20::DrawChildRows {

QList<Row> Read(const QString& table, const QString& idField, const QStringList& columns, qint32 linkId) {
    QList<Row> rows;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    if (!db)
        return rows;
    QStringList fields{QLatin1Char('[') + idField + QLatin1Char(']')};
    for (const QString& c : columns)
        fields << QLatin1Char('[') + c + QLatin1Char(']');
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE [LinkID]=? ORDER BY [vno], [%3]")
                                             .arg(fields.join(QStringLiteral(", ")), table, idField),
                                         {linkId});
    while (rs && !rs.Eof()) {
        Row row;
        row.id = mdlDBAccess::FieldToLong(rs.Value(idField));
        for (const QString& c : columns)
            row.values << mdlDBAccess::FieldToText(rs.Value(c));
        rows << row;
        rs.MoveNext();
    }
    Err::Clear();
    return rows;
}

bool Rewrite(const QString& table, const QString& idField, const QStringList& columns, qint32 linkId,
             const QList<QStringList>& rows, QWidget* owner) {
    dao::Workspace ws = mdlDBAccess::GetWorkspace();
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    if (!ws || !db) {
        MsgBox::Show(QStringLiteral("データベースが初期化されていません。"), MsgBox::vbCritical,
                     owner ? owner->windowTitle() : QString(), owner);
        return false;
    }
    Err::Clear();
    if (!ws.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    bool done = db.Execute(QStringLiteral("DELETE FROM %1 WHERE [LinkID]=?").arg(table), {linkId});
    QStringList fields{QLatin1Char('[') + idField + QLatin1Char(']'), QStringLiteral("[LinkID]")};
    for (const QString& c : columns)
        fields << QLatin1Char('[') + c + QLatin1Char(']');
    fields << QStringLiteral("[vno]");
    dao::Recordset rs;
    if (done) {
        rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE [LinkID]=? ORDER BY [vno], [%3]")
                                  .arg(fields.join(QStringLiteral(", ")), table, idField),
                              {linkId});
        done = static_cast<bool>(rs);
    }
    for (int i = 0; done && i < rows.size(); ++i) {
        const qint32 id = mdlDBAccess::GetNextId(db, table, idField);
        done = rs.AddNew() && rs.SetValue(idField, id) && rs.SetValue(QStringLiteral("LinkID"), linkId);
        for (int c = 0; done && c < columns.size(); ++c)
            done = rs.SetValue(columns.at(c), rows.at(i).value(c));
        done = done && rs.SetValue(QStringLiteral("vno"), i + 1) && rs.Update();
    }
    if (done)
        done = ws.CommitTrans();
    if (!done) {
        if (Err::Number() == 0)
            Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
        basErrTrap::ShowErrorMessage();
        ws.Rollback();
    }
    return done;
}

}  // namespace DvD20::DrawChildRows
