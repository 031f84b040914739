#include "manageinfo/records/RecordTables.h"

#include "common/basErrTrap.h"
#include "manageinfo/entry/mdlDv1DB.h"
#include "manageinfo/entry/mdlIV5DB.h"
#include "platform/base/ErrObject.h"

#include <QRegularExpression>
#include <QStringList>

namespace DvMNINF2::RecordTables {

const char* const kPlaceFields[8] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm",
                                     "PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm"};
const char* const kBoundaryFields[4] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};

EditorKit::Dms& BoundaryAt(EditorKit::Boundary& boundary, int index) {
    return index == 0 ? boundary.west : index == 1 ? boundary.east : index == 2 ? boundary.north : boundary.south;
}
const EditorKit::Dms& BoundaryAt(const EditorKit::Boundary& boundary, int index) {
    return index == 0 ? boundary.west : index == 1 ? boundary.east : index == 2 ? boundary.north : boundary.south;
}

QString FieldText(const dao::Recordset& rs, const char* field) {
    return mdlIV5DB::FieldToText(rs.Value(QLatin1String(field)));
}

StationEntry StationOf(const dao::Recordset& rs, const char* prefix) {
    const QString p = QLatin1String(prefix);
    const auto part = [&](const char* suffix) { return mdlIV5DB::FieldToText(rs.Value(p + QLatin1String(suffix))); };
    return {part("Sn"), part("Sm"), part("En"), part("Em")};
}

bool ReadRows(dao::Database db, const QString& sql, const dao::Params& params,
              const std::function<void(const dao::Recordset&)>& take) {
    dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    if (!rs)
        return false;
    for (; !rs.Eof(); rs.MoveNext())
        take(rs);
    rs.Close();
    return true;
}

bool ReplaceRows(dao::Database db, const QString& table, const QString& columns, const QList<dao::Params>& rows) {
    if (!db.Execute(QStringLiteral("DELETE FROM ") + table))
        return false;
    const QString marks =
        QStringList(columns.split(QLatin1Char(',')).size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks);
    for (const dao::Params& row : rows)
        if (!db.Execute(sql, row))
            return false;
    return true;
}

QDate StoredDate(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (digits.match(text).hasMatch()) {
        const QDate date(text.mid(0, 4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
        if (date.isValid())
            return date;
    }
    return EditorKit::Today();
}

bool SaveInTransaction(const std::function<bool(dao::Database db)>& write) {
    dao::Database db = mdlDv1DB::GetTaskDatabase();
    dao::Workspace ws = mdlDv1DB::GetWorkspace();
    if (!db || !ws)
        return false;
    Err::Clear();
    if (!ws.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    if (write(db) && ws.CommitTrans())
        return true;
    const Err::Record failure = Err::Current();
    ws.Rollback();
    Err::Raise(failure.Number, failure.Description, failure.Source);
    basErrTrap::ShowErrorMessage();
    return false;
}

bool FinishRow(dao::Recordset& rs, bool ok) {
    if (ok)
        ok = rs.Update();
    if (!ok) {
        const Err::Record failure = Err::Current();
        rs.CancelUpdate();
        Err::Raise(failure.Number, failure.Description, failure.Source);
    }
    rs.Close();
    return ok;
}

}  // namespace DvMNINF2::RecordTables
