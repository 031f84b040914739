/*
 * Moves a record's child data between the task database and in-memory lists. Loads pass through
 * ReadRows, which hands each row to a callback, while saves collect bound parameter rows that
 * ReplaceRows inserts after emptying the table. The route functions apply both to the four child
 * tables keyed by RosenID. A failing step returns false with its error left pending in Err, so
 * steps are chained with && and stop at the first failure. SaveInTransaction wraps a whole save
 * and turns that pending error into a rollback and a message.
 */
#include "manageinfo/records/RecordTables.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlIV5DB.h"
#include "platform/base/ErrObject.h"

#include <QRegularExpression>
#include <QStringList>

namespace DvMNINF2::RecordTables {

const char* const kPlaceFields[8] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm",
                                     "PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm"};
// The sides stand in the same order as the indexes of BoundaryAt, so the two must change together.
const char* const kBoundaryFields[4] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};

// Index 3 is not tested for: whatever is not 0, 1 or 2 ends at south.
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
    // The prefix and each suffix join to a column name: "PlaceP" reads PlacePSn, PlacePSm,
    // PlacePEn and PlacePEm.
    const QString p = QLatin1String(prefix);
    const auto part = [&](const char* suffix) { return mdlIV5DB::FieldToText(rs.Value(p + QLatin1String(suffix))); };
    return {part("Sn"), part("Sm"), part("En"), part("Em")};
}

bool ReadRows(dao::Database db, const QString& sql, const dao::Params& params,
              const std::function<void(const dao::Recordset&)>& take) {
    dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    // Only a statement that fails to open counts as failure; one that finds no rows returns true
    // without calling take.
    if (!rs)
        return false;
    for (; !rs.Eof(); rs.MoveNext())
        take(rs);
    rs.Close();
    return true;
}

bool ReplaceRows(dao::Database db, const QString& table, const QString& columns, const QList<dao::Params>& rows) {
    // The delete and the inserts are separate statements, so a failure part way leaves the table
    // incomplete until the surrounding transaction is rolled back.
    if (!db.Execute(QStringLiteral("DELETE FROM ") + table))
        return false;
    // One mark per column name: "LRCodeID, RosenID, LRCode, vno" splits into four and gives "?, ?,
    // ?, ?". Each parameter row must therefore hold as many values as columns has names.
    const QString marks =
        QStringList(columns.split(QLatin1Char(',')).size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks);
    for (const dao::Params& row : rows)
        if (!db.Execute(sql, row))
            return false;
    return true;
}

QList<dao::Params> CodeRowParams(const QList<CodeRow>& grid) {
    QList<dao::Params> rows;
    for (const CodeRow& row : grid) {
        const QString code = row.code.trimmed(), text = row.text.trimmed();
        if (code.isEmpty() && text.isEmpty())
            continue;
        // Counting the rows kept, not the grid rows, leaves no gaps: a filled, a blank and a
        // filled row are numbered 1 and 2.
        const int n = int(rows.size()) + 1;
        rows.append({n, code, text, n});
    }
    return rows;
}

QList<dao::Params> NumberedLines(const QStringList& lines) {
    QList<dao::Params> rows;
    for (const QString& line : lines) {
        // Empty lines are kept and numbered here, unlike the blank rows in CodeRowParams.
        const int n = int(rows.size()) + 1;
        rows.append({n, line, n});
    }
    return rows;
}

bool ReadRouteChildren(dao::Database db, const QString& tablePrefix, const dao::Params& rosenId, RouteChildren& read) {
    const auto sql = [&tablePrefix](const char* table) {
        return QStringLiteral("SELECT * FROM %1%2 WHERE RosenID = ? ORDER BY vno;")
            .arg(tablePrefix, QLatin1String(table));
    };
    // The callbacks append to the lists, so read has to arrive empty for each route. After a
    // failure the later tables are not read and the lists hold only part of the route.
    return ReadRows(db, sql("_KASENCODE"), rosenId,
                    [&](const dao::Recordset& rs) { read.kasen << FieldText(rs, "KasenCode"); }) &&
           ReadRows(db, sql("_LRCODE"), rosenId,
                    [&](const dao::Recordset& rs) { read.lr << EditorKit::TwoDigits(FieldText(rs, "LRCode")); }) &&
           ReadRows(db, sql("_SOKUTEN"), rosenId,
                    [&](const dao::Recordset& rs) { read.sokuten << StationOf(rs, "PlaceP"); }) &&
           ReadRows(db, sql("_KYORIHYO"), rosenId,
                    [&](const dao::Recordset& rs) { read.kyorihyo << StationOf(rs, "PlaceM"); });
}

void TakeRouteChildren(RoadRecord& road, const RouteChildren& read) {
    if (!read.kasen.isEmpty())
        road.KasenCodes = read.kasen;
    if (!read.lr.isEmpty())
        road.LRCodes = read.lr;
    if (!read.sokuten.isEmpty())
        road.Sokuten = read.sokuten;
    if (!read.kyorihyo.isEmpty())
        road.Kyorihyo = read.kyorihyo;
}

bool ReplaceRouteChildren(dao::Database db, const QString& tablePrefix, const QList<RoadRecord>& roads) {
    // Rows of all routes are collected first because ReplaceRows empties the whole table; calling
    // it once per route would delete the rows of the routes before.
    QList<dao::Params> kasen, lr, sokuten, kyorihyo;
    for (qsizetype i = 0; i < roads.size(); ++i) {
        const RoadRecord& road = roads[i];
        const int n = int(i) + 1;
        // The first column runs on through all routes while vno restarts in each. Two routes with
        // two river codes each give first columns 1, 2, 3, 4 and vno 1, 2, 1, 2.
        int vno = 0;
        for (const QString& code : road.KasenCodes)
            if (!code.isEmpty())
                kasen.append({int(kasen.size()) + 1, n, code, ++vno});
        vno = 0;
        for (const QString& code : road.LRCodes)
            if (!code.isEmpty())
                lr.append({int(lr.size()) + 1, n, EditorKit::TwoDigits(code), ++vno});
        const auto stations = [n](const QList<StationEntry>& entries, QList<dao::Params>& rows) {
            int vno = 0;
            for (const StationEntry& e : entries)
                if (!e.IsEmpty())
                    rows.append({int(rows.size()) + 1, n, e.startNo, e.startOffset, e.endNo, e.endOffset, ++vno});
        };
        stations(road.Sokuten, sokuten);
        stations(road.Kyorihyo, kyorihyo);
    }
    return ReplaceRows(db, tablePrefix + QStringLiteral("_KASENCODE"),
                       QStringLiteral("KasenCodeID, RosenID, KasenCode, vno"), kasen) &&
           ReplaceRows(db, tablePrefix + QStringLiteral("_LRCODE"), QStringLiteral("LRCodeID, RosenID, LRCode, vno"),
                       lr) &&
           ReplaceRows(db, tablePrefix + QStringLiteral("_SOKUTEN"),
                       QStringLiteral("PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno"), sokuten) &&
           ReplaceRows(db, tablePrefix + QStringLiteral("_KYORIHYO"),
                       QStringLiteral("PlaceMID, RosenID, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, vno"), kyorihyo);
}

QDate StoredDate(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (digits.match(text).hasMatch()) {
        // "20240230" passes the pattern but makes no valid date, so it falls through to today.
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
    // Drops any earlier error, so that the message below reports this save.
    Err::Clear();
    if (!ws.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    if (write(db) && ws.CommitTrans())
        return true;
    // The failure is copied before the rollback and raised again after it, so that the rollback
    // cannot replace the error shown.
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
        // As in SaveInTransaction, the first failure is held across the cleanup call, here
        // CancelUpdate, so the caller still finds it pending.
        const Err::Record failure = Err::Current();
        rs.CancelUpdate();
        Err::Raise(failure.Number, failure.Description, failure.Source);
    }
    rs.Close();
    return ok;
}

}  // namespace DvMNINF2::RecordTables
