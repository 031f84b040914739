#pragma once
// The table steps both records' loads and saves share: child rows read in their order, a child table
// rewritten whole with bound values, a record row's field set with the failure kept, and a save run in
// one transaction of the library's workspace that is rolled back and shown on failure.
#include "manageinfo/records/WorkRecord.h"
#include "platform/dao/Dao.h"

#include <QDate>
#include <QString>

#include <functional>

namespace DvMNINF2::RecordTables {

// The place fields of a work or construction record (start and end station, then start and end
// distance marker, each number and metres) and its boundary fields (west, east, north, south).
extern const char* const kPlaceFields[8];
extern const char* const kBoundaryFields[4];
// The boundary coordinate of index 0 west, 1 east, 2 north, 3 south.
EditorKit::Dms& BoundaryAt(EditorKit::Boundary& boundary, int index);
const EditorKit::Dms& BoundaryAt(const EditorKit::Boundary& boundary, int index);

// A field's value as text ("" for Null).
QString FieldText(const dao::Recordset& rs, const char* field);
// A station or distance-marker entry of the four fields prefix + Sn, Sm, En, Em.
StationEntry StationOf(const dao::Recordset& rs, const char* prefix);
// The rows of a statement in their order; false with the error pending when it cannot be read.
bool ReadRows(dao::Database db, const QString& sql, const dao::Params& params,
              const std::function<void(const dao::Recordset&)>& take);
// Deletes every row of table and inserts rows (values in the order of columns, "a, b, c").
bool ReplaceRows(dao::Database db, const QString& table, const QString& columns, const QList<dao::Params>& rows);
// A grid's rows that are not blank after trimming, as (n, code, text, n) with n from 1.
QList<dao::Params> CodeRowParams(const QList<CodeRow>& grid);
// Lines as (n, line, n) with n from 1.
QList<dao::Params> NumberedLines(const QStringList& lines);

// The child rows of a route, in their order: river codes, left/right codes, stations, distance markers.
struct RouteChildren {
    QStringList kasen, lr;
    QList<StationEntry> sokuten, kyorihyo;
};
// Reads the child rows of route rosenId from tablePrefix + "_KASENCODE", "_LRCODE", "_SOKUTEN" and
// "_KYORIHYO"; false with the error pending when one cannot be read.
bool ReadRouteChildren(dao::Database db, const QString& tablePrefix, const dao::Params& rosenId, RouteChildren& read);
// Gives the route each list that was read; an empty list keeps what the route has.
void TakeRouteChildren(RoadRecord& road, const RouteChildren& read);
// Rewrites the same four tables from the routes (the n-th route is RosenID n); empty entries are left
// out and vno counts within a route.
bool ReplaceRouteChildren(dao::Database db, const QString& tablePrefix, const QList<RoadRecord>& roads);

// A stored "yyyymmdd"; anything else, eight digits that make no calendar date included, is today.
QDate StoredDate(const QString& text);
// Runs write inside one transaction of the library's workspace on the task database: committed when
// it returns true; else rolled back and the failure shown. False without a task database.
bool SaveInTransaction(const std::function<bool(dao::Database db)>& write);
// Ends an edited or added row: Update when every field was set, else the pending row is cancelled and
// the first failure kept pending. Closes the recordset.
bool FinishRow(dao::Recordset& rs, bool ok);

}  // namespace DvMNINF2::RecordTables
