/*
 * Carries a work record between the WorkRecord struct and tGYOMU with its child tables, for both
 * editions. Loading reads the header row first and the child lists after it, because the newer
 * edition's first route may borrow place fields from the header. On the way it puts aside in
 * loaded what the older edition does not show, and saving merges that back. A save needs a
 * completed load of the same record and writes header and children through one transaction
 * function, where the first failed step stops the rest.
 */
#include "manageinfo/records/WorkRecord.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/records/RecordTables.h"
#include "platform/base/ErrObject.h"

#include <functional>

namespace DvMNINF2 {

namespace {

using EditorKit::Dms;

// Widths for padding, in the order of PlaceFields: a station number takes 4 and its offset 3,
// while a distance-marker number and its offset take 3 each.
const int kPlaceWidths[8] = {4, 3, 4, 3, 3, 3, 3, 3};

constexpr auto Text = &RecordTables::FieldText;
using RecordTables::ReadRows;
using RecordTables::StoredDate;

// Grid rows read into rows 0, 1, ... of a grid that keeps its empty rows after them, then set to
// at least minimum rows when fewer were read.
template <typename Row>
void PlaceRead(QList<Row>& grid, const QList<Row>& read, int minimum) {
    // The grid's old row count becomes the number of empty rows after the data. With 2 grid rows
    // and 3 rows read the result has 5 rows, the last two empty.
    QList<Row> rows = read;
    for (qsizetype i = read.size(); i < read.size() + grid.size(); ++i)
        rows.append(Row());
    // With fewer rows than the minimum the padding is cut back to exactly the minimum: 2 routes
    // read into a 5-row grid give 7 rows here, then 5.
    if (read.size() < minimum)
        rows.resize(minimum);
    grid = rows;
}

// Reads the first row of tGYOMU, or sets start values when the table is empty; an empty table is
// no failure. Must run before LoadLists, which uses the edition's place fields read here.
bool LoadHeader(dao::Database db, WorkRecord& r, int naiyoCount) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU"), {}, dao::dbOpenSnapshot);
    if (!rs)
        return false;
    const bool newer = r.edition == WorkRecord::Edition::Newer;
    if (!rs.Eof()) {
        if (newer)
            r.TecrisVersion = Text(rs, "TecrisVersion");
        r.GyomuNo = Text(rs, "GyomuNo");
        r.GyomuCode = Text(rs, "GyomuCode");
        r.GyomuName = Text(rs, "GyomuName");
        r.GyomuBegin = StoredDate(Text(rs, "GyomuBegin"));
        r.GyomuEnd = StoredDate(Text(rs, "GyomuEnd"));
        if (newer)
            r.Land = Text(rs, "Land");
        // Each boundary is kept twice, as stored and as split into boxes. WriteHeader compares the
        // boxes with the split form to see whether the user changed them.
        for (int i = 0; i < 4; ++i) {
            const QString stored = Text(rs, RecordTables::kBoundaryFields[i]);
            RecordTables::BoundaryAt(r.boundary, i) = EditorKit::SplitDms(stored, newer);
            r.loaded.boundaries[i] = stored;
            r.loaded.splitBoundaries[i] = RecordTables::BoundaryAt(r.boundary, i);
        }
        for (int i = 0; i < 8; ++i)
            r.places[i] = Text(rs, RecordTables::kPlaceFields[i]);
        r.ShisetsuName = Text(rs, "ShisetsuName");
        r.OrderCode = Text(rs, "OrderCode");
        r.OrderName = Text(rs, "OrderName");
        r.OrderChargeName = Text(rs, "OrderChargeName");
        r.OrderChargeEmail = Text(rs, "OrderChargeEmail");
        r.CompCode = Text(rs, "CompCode");
        r.CompName = Text(rs, "CompName");
        // The stored number counts from 1, the list position from 0: with 10 entries "3" gives
        // position 2. A number outside the list, such as "0" or "11", falls back to the first
        // entry, and an empty list gives -1.
        const int n = int(EditorKit::LeadingNumber(Text(rs, "GyomuNaiyo")));
        r.GyomuNaiyo = (n >= 1 && n <= naiyoCount) ? n - 1 : (naiyoCount > 0 ? 0 : -1);
        r.GyomuGaiyo = Text(rs, "GyomuGaiyo");
    } else {
        // The same "0" that WriteHeader stores for an empty number or contractor code.
        r.GyomuNo = QStringLiteral("0");
        r.GyomuBegin = r.GyomuEnd = QDate::currentDate();
        r.CompCode = QStringLiteral("0");
        r.GyomuNaiyo = naiyoCount > 0 ? 0 : -1;
    }
    rs.Close();
    return true;
}

// Collects the routes first and then reads the child entries route by route, stopping at the first
// failure. The routes reach the record even then, so it keeps what was read.
bool LoadRoads(dao::Database db, WorkRecord& r) {
    QList<RoadRecord> roads;
    bool ok =
        ReadRows(db, QStringLiteral("SELECT * FROM tGYOMU_ROSEN ORDER BY vno,id"), {}, [&](const dao::Recordset& rs) {
            RoadRecord road;
            road.ID = rs.Value(QStringLiteral("ID")).toInt();
            road.RosenCode = Text(rs, "RosenCode");
            road.Rosen = Text(rs, "Rosen");
            road.RoadDivision = Text(rs, "RoadDivision");
            roads.append(road);
        });
    for (qsizetype n = 0; ok && n < roads.size(); ++n) {
        RoadRecord& road = roads[n];
        RecordTables::RouteChildren read;
        ok = RecordTables::ReadRouteChildren(db, QStringLiteral("tGYOMU_ROSENINFO"), {road.ID}, read);
        // The first route of a record the older editor wrote carries the place fields of tGYOMU.
        if (n == 0) {
            // Splits the eight place fields into one station entry (0 to 3) and one
            // distance-marker entry (4 to 7). Each is used only when the route has no entry of
            // that kind and the fields are not all empty, so entries of the route's own win.
            const StationEntry p{r.places[0], r.places[1], r.places[2], r.places[3]};
            const StationEntry m{r.places[4], r.places[5], r.places[6], r.places[7]};
            if (read.sokuten.isEmpty() && !p.IsEmpty())
                read.sokuten << p;
            if (read.kyorihyo.isEmpty() && !m.IsEmpty())
                read.kyorihyo << m;
        }
        RecordTables::TakeRouteChildren(road, read);
    }
    r.roads = roads;
    return ok;
}

// Reads the child tables one after another and returns at the first failure; lists read before it
// stay in the record. Rows come in vno order, the order in which a save numbered them.
bool LoadLists(dao::Database db, WorkRecord& r) {
    const bool newer = r.edition == WorkRecord::Edition::Newer;
    QList<CodeRow> addresses;
    if (!ReadRows(db, QStringLiteral("SELECT * FROM tGYOMU_ADDR ORDER BY vno,id"), {}, [&](const dao::Recordset& rs) {
            addresses.append({Text(rs, "AddrCode"), Text(rs, "Addr")});
        }))
        return false;
    PlaceRead(r.addresses, addresses, kAddressRows);
    if (newer) {
        if (!LoadRoads(db, r))
            return false;
    } else {
        // The older edition has no field for the road division, so it goes into a list parallel to
        // the routes: the same index in both means the same route.
        QList<CodeRow> routes;
        if (!ReadRows(db, QStringLiteral("SELECT * FROM tGYOMU_ROSEN ORDER BY vno,id"), {},
                      [&](const dao::Recordset& rs) {
                          routes.append({Text(rs, "RosenCode"), Text(rs, "Rosen")});
                          r.loaded.routeDivisions << Text(rs, "RoadDivision");
                      }))
            return false;
        // This copy is taken before padding, so its size is the number of routes really stored and
        // its indexes match routeDivisions.
        r.loaded.routes = routes;
        PlaceRead(r.routes, routes, kOlderRouteRows);
    }
    QStringList codes, words;
    if (!ReadRows(db, QStringLiteral("SELECT * FROM tGYOMU_BUNYACODE ORDER BY vno,id"), {},
                  [&](const dao::Recordset& rs) { codes << Text(rs, "BunyaCode"); }) ||
        !ReadRows(db, QStringLiteral("SELECT * FROM tGYOMU_KEYWORD ORDER BY vno,id"), {},
                  [&](const dao::Recordset& rs) { words << Text(rs, "Keyword"); }))
        return false;
    // Pads a single-column list to the grid's row count. In the older edition the surplus goes to
    // extra: of 5 work-field codes, 3 fill the grid and 2 wait for the save. The newer edition
    // keeps all of them in the grid.
    const auto fill = [newer](QStringList& grid, QStringList read, int rows, QStringList& extra) {
        if (!newer && read.size() > rows) {
            extra = read.mid(rows);
            read = read.mid(0, rows);
        }
        while (read.size() < rows)
            read << QString();
        grid = read;
    };
    fill(r.bunyaCodes, codes, kBunyaRows, r.loaded.extraBunyaCodes);
    fill(r.keywords, words, kKeywordRows, r.loaded.extraKeywords);
    QStringList lines;
    if (!ReadRows(db, QStringLiteral("SELECT * FROM tGYOMU_RESERVE ORDER BY vno,id"), {},
                  [&](const dao::Recordset& rs) { lines << Text(rs, "Reserve"); }))
        return false;
    // Without stored lines the reserve text keeps the value it had before the load.
    if (!lines.isEmpty())
        r.reserve = EditorKit::JoinReserveLines(lines);
    return true;
}

// ---- saving ----

class Writer {
public:
    explicit Writer(dao::Database db) : m_db(db) {}
    bool Replace(const QString& table, const QString& columns, const QList<dao::Params>& rows) {
        return RecordTables::ReplaceRows(m_db, table, columns, rows);
    }

private:
    dao::Database m_db;
};

// Writes the single header row, editing the first row when there is one and adding it otherwise.
// Fields that only the newer edition holds are left out in the older one, so their stored values
// are not overwritten with empty text.
bool WriteHeader(dao::Database db, const WorkRecord& r) {
    const bool newer = r.edition == WorkRecord::Edition::Newer;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU"));
    if (!rs)
        return false;
    bool ok = rs.Eof() ? rs.AddNew() : rs.Edit();
    // After the first value that cannot be set, the remaining ones are skipped and ok stays false
    // until FinishRow receives it.
    const auto set = [&](const char* field, const QVariant& value) {
        if (ok)
            ok = rs.SetValue(QLatin1String(field), value);
    };
    const auto orZero = [](const QString& text) { return text.isEmpty() ? QStringLiteral("0") : text; };
    if (newer)
        set("TecrisVersion", r.TecrisVersion);
    set("GyomuNo", orZero(r.GyomuNo));
    set("GyomuCode", r.GyomuCode);
    set("GyomuName", r.GyomuName);
    set("GyomuBegin", r.GyomuBegin.toString(QStringLiteral("yyyyMMdd")));
    set("GyomuEnd", r.GyomuEnd.toString(QStringLiteral("yyyyMMdd")));
    if (newer)
        set("Land", r.Land);
    for (int i = 0; i < 4; ++i) {
        const Dms& boxes = RecordTables::BoundaryAt(r.boundary, i);
        // The older editor's 3/2/2 boxes cannot hold every stored form: unchanged boxes keep it.
        const bool keep = !newer && boxes == r.loaded.splitBoundaries[i];
        set(RecordTables::kBoundaryFields[i], keep ? r.loaded.boundaries[i] : EditorKit::JoinDms(boxes, newer));
    }
    // The newer edition ignores r.places and writes the first entries of its first route, the
    // reverse of what LoadRoads takes from these fields. Without a route all eight stay empty.
    PlaceFields places;
    if (newer) {
        if (!r.roads.isEmpty()) {
            // value(0) gives an empty entry for an empty list, and the const reference keeps that
            // temporary alive to the end of the block.
            const StationEntry& p = r.roads.first().Sokuten.value(0);
            const StationEntry& m = r.roads.first().Kyorihyo.value(0);
            places = {p.startNo, p.startOffset, p.endNo, p.endOffset, m.startNo, m.startOffset, m.endNo, m.endOffset};
        }
    } else {
        places = r.places;
    }
    for (int i = 0; i < 8; ++i)
        set(RecordTables::kPlaceFields[i], EditorKit::ZeroPad(places[i], kPlaceWidths[i]));
    set("ShisetsuName", r.ShisetsuName);
    set("OrderCode", r.OrderCode);
    set("OrderName", r.OrderName);
    set("OrderChargeName", r.OrderChargeName);
    set("OrderChargeEmail", r.OrderChargeEmail);
    set("CompCode", orZero(r.CompCode));
    set("CompName", r.CompName);
    set("GyomuNaiyo", QString::number(r.GyomuNaiyo + 1));
    set("GyomuGaiyo", r.GyomuGaiyo);
    return RecordTables::FinishRow(rs, ok);
}

// Replaces the child tables in turn. An early false leaves some of them already replaced, so this
// must run inside the caller's transaction.
bool WriteChildren(dao::Database db, const WorkRecord& r) {
    Writer w(db);
    const bool newer = r.edition == WorkRecord::Edition::Newer;
    if (!w.Replace(QStringLiteral("tGYOMU_ADDR"), QStringLiteral("id, AddrCode, Addr, vno"),
                   RecordTables::CodeRowParams(r.addresses)))
        return false;

    if (newer) {
        QList<dao::Params> roads;
        for (qsizetype i = 0; i < r.roads.size(); ++i) {
            const RoadRecord& road = r.roads[i];
            // The id is the position in the list, not the ID read at load: when the first of three
            // routes is removed, the others are written as 1 and 2.
            const int n = int(i) + 1;
            roads.append({n, road.RosenCode, road.Rosen, road.RoadDivision, n});
        }
        if (!w.Replace(QStringLiteral("tGYOMU_ROSEN"), QStringLiteral("id, RosenCode, Rosen, RoadDivision, vno"),
                       roads) ||
            !RecordTables::ReplaceRouteChildren(db, QStringLiteral("tGYOMU_ROSENINFO"), r.roads))
            return false;
    } else {
        QList<dao::Params> rows;
        for (qsizetype i = 0; i < r.routes.size(); ++i) {
            const QString code = r.routes[i].code.trimmed(), text = r.routes[i].text.trimmed();
            if (code.isEmpty() && text.isEmpty())
                continue;
            // A route the user left as it was keeps the division only the newer editor shows.
            QString division;
            // Counts the rows kept so far, blank ones left out, so it serves both as the index
            // into the loaded routes and as one less than the new id.
            const int written = int(rows.size());
            if (written < r.loaded.routes.size() && r.loaded.routes[written] == CodeRow{code, text})
                division = r.loaded.routeDivisions.value(written);
            const int n = written + 1;
            rows.append({n, code, text, division, n});
        }
        if (!w.Replace(QStringLiteral("tGYOMU_ROSEN"), QStringLiteral("id, RosenCode, Rosen, RoadDivision, vno"), rows))
            return false;
    }

    // Writes a single-column list with the put-aside values after the visible ones. Blank cells
    // are skipped without leaving a gap in the numbers: A, blank, C and an extra D are stored as
    // 1, 2 and 3.
    const auto single = [&](const QStringList& grid, const QStringList& extra, const QString& table,
                            const QString& column) {
        QList<dao::Params> list;
        for (const QString& cell : grid + extra) {
            const QString text = cell.trimmed();
            if (text.isEmpty())
                continue;
            const int n = int(list.size()) + 1;
            list.append({n, text, n});
        }
        return w.Replace(table, QStringLiteral("id, ") + column + QStringLiteral(", vno"), list);
    };
    if (!single(r.bunyaCodes, newer ? QStringList() : r.loaded.extraBunyaCodes, QStringLiteral("tGYOMU_BUNYACODE"),
                QStringLiteral("BunyaCode")) ||
        !single(r.keywords, newer ? QStringList() : r.loaded.extraKeywords, QStringLiteral("tGYOMU_KEYWORD"),
                QStringLiteral("Keyword")))
        return false;

    return w.Replace(QStringLiteral("tGYOMU_RESERVE"), QStringLiteral("ID, Reserve, vno"),
                     RecordTables::NumberedLines(EditorKit::ReserveLines(r.reserve)));
}

}  // namespace

// The row counts set here also decide how many empty rows PlaceRead leaves after the loaded ones.
// The route grid gets rows only in the older edition.
WorkRecord::WorkRecord(Edition edition) : edition(edition) {
    addresses.resize(kAddressRows);
    if (edition == Edition::Older)
        routes.resize(kOlderRouteRows);
    bunyaCodes = QStringList(kBunyaRows);
    keywords = QStringList(kKeywordRows);
    GyomuBegin = GyomuEnd = QDate::currentDate();
}

bool LoadWorkRecord(WorkRecord& record, int naiyoCount) {
    dao::Database db = mdlDv1DB::GetTaskDatabase();
    if (!db) {
        record.loaded.complete = true;
        return true;
    }
    // Drops an error left from before, so that it is not taken for one of this load.
    Err::Clear();
    if (!LoadHeader(db, record, naiyoCount) || !LoadLists(db, record)) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    // Reached only when header and lists were both read; SaveWorkRecord refuses a record without
    // this mark.
    record.loaded.complete = true;
    return true;
}

bool SaveWorkRecord(const WorkRecord& record) {
    // A save deletes the child rows before inserting the list, so saving a partly read record
    // would lose the rows that were never read.
    if (!record.loaded.complete)
        return false;
    return RecordTables::SaveInTransaction(
        [&record](dao::Database db) { return WriteHeader(db, record) && WriteChildren(db, record); });
}

void AppendWorkHistory(const QString& compName, const QString& compCode, const QString& shisetsuName) {
    mdlDv1DB::CloseDesignMaster();
    mdlDv1DB::OpenDesignMaster(false);
    // Fetched only after the reopening, since a handle taken earlier would belong to the closed
    // read-only database.
    dao::Database master = mdlDv1DB::GetDesignMasterDatabase();
    mdlDv1DB::AppendHistory(master, QStringLiteral("tCompName"), compName);
    mdlDv1DB::AppendHistory(master, QStringLiteral("tCompCode"), compCode);
    mdlDv1DB::AppendHistory(master, QStringLiteral("tShisetsu"), shisetsuName);
    // A history that could not be appended leaves no error behind for the caller.
    Err::Clear();
    mdlDv1DB::CloseDesignMaster();
    mdlDv1DB::OpenDesignMaster(true);
}

}  // namespace DvMNINF2
