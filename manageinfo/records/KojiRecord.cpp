#include "manageinfo/records/KojiRecord.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/records/RecordTables.h"
#include "platform/base/ErrObject.h"

namespace DvMNINF2 {

namespace {

using EditorKit::Dms;
using RecordTables::FieldText;
using RecordTables::ReadRows;

enum PlaceField {
    pPSn,
    pPSm,
    pPEn,
    pPEm,
    pMSn,
    pMSm,
    pMEn,
    pMEm
};

// The stored width of a place field: station numbers 4, the km parts the record's km digits, the
// rest 3.
int PlaceWidth(int field, int kmDigits) {
    if (field == pPSn || field == pPEn)
        return 4;
    if (field == pMSn || field == pMEn)
        return kmDigits;
    return 3;
}

bool LoadHeader(dao::Database db, KojiRecord& r) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tKOJI"), {}, dao::dbOpenSnapshot);
    if (!rs)
        return false;
    const bool newer = r.edition == KojiRecord::Edition::Newer;
    if (!rs.Eof()) {
        r.KojiNendo = FieldText(rs, "KojiNendo");
        r.KojiNo = FieldText(rs, "KojiNo");
        if (newer)
            r.CorinsVersion = FieldText(rs, "CorinsVersion");
        else
            r.KojiRosen = FieldText(rs, "KojiRosen");
        r.KojiName = FieldText(rs, "KojiName");
        r.KojiBunya = FieldText(rs, "KojiBunya");
        r.KojiGyoshu = FieldText(rs, "KojiGyoshu");
        r.KojiBegin = RecordTables::StoredDate(FieldText(rs, "KojiBegin"));
        r.KojiEnd = RecordTables::StoredDate(FieldText(rs, "KojiEnd"));
        r.KojiNaiyo = FieldText(rs, "KojiNaiyo");
        if (newer)
            r.Land = FieldText(rs, "Land");
        else
            for (int i = 0; i < 8; ++i)
                r.places[i] = FieldText(rs, RecordTables::kPlaceFields[i]);
        // Both editors split the newer way: a value the older one wrote splits the same.
        for (int i = 0; i < 4; ++i)
            RecordTables::BoundaryAt(r.boundary, i) =
                EditorKit::SplitDms(FieldText(rs, RecordTables::kBoundaryFields[i]), true);
        r.ShisetsuName = FieldText(rs, "ShisetsuName");
        r.OrderCode = FieldText(rs, "OrderCode");
        r.GyomuOrderCode = FieldText(rs, "GyomuOrderCode");
        r.OrderName1 = FieldText(rs, "OrderName1");
        r.OrderName2 = FieldText(rs, "OrderName2");
        r.OrderName3 = FieldText(rs, "OrderName3");
        r.GyomuOrderName = FieldText(rs, "GyomuOrderName");
        r.OrderChargeName = FieldText(rs, "OrderChargeName");
        r.OrderChargeEmail = FieldText(rs, "OrderChargeEmail");
        r.CompCode = FieldText(rs, "CompCode");
        r.CompName = FieldText(rs, "CompName");
    } else {
        r.KojiNendo = QString::number(EditorKit::Today().year()).rightJustified(4, QLatin1Char('0'));
        r.KojiBegin = r.KojiEnd = EditorKit::Today();
    }
    rs.Close();
    return true;
}

bool LoadRoads(dao::Database db, KojiRecord& r) {
    QList<RoadRecord> roads;
    bool ok = ReadRows(db, QStringLiteral("SELECT * FROM tKOJI_ROSENINFO ORDER BY vno,id"), {},
                       [&](const dao::Recordset& rs) {
                           RoadRecord road;
                           road.ID = rs.Value(QStringLiteral("ID")).toInt();
                           road.Rosen = FieldText(rs, "Rosen");
                           road.RoadDivision = FieldText(rs, "RoadDivision");
                           roads.append(road);
                       });
    for (qsizetype n = 0; ok && n < roads.size(); ++n) {
        RoadRecord& road = roads[n];
        RecordTables::RouteChildren read;
        ok = RecordTables::ReadRouteChildren(db, QStringLiteral("tKOJI_ROSENINFO"), {road.ID}, read);
        RecordTables::TakeRouteChildren(road, read);
    }
    r.roads = roads;
    return ok;
}

// Rows read into a grid that keeps at least minimum rows.
bool LoadGrid(dao::Database db, const QString& table, const char* first, const char* second, int minimum,
              QList<CodeRow>& grid) {
    QList<CodeRow> rows;
    if (!ReadRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY vno,id").arg(table), {}, [&](const dao::Recordset& rs) {
            rows.append({FieldText(rs, first), FieldText(rs, second)});
        }))
        return false;
    while (rows.size() < minimum)
        rows.append(CodeRow());
    grid = rows;
    return true;
}

bool LoadLists(dao::Database db, KojiRecord& r) {
    if (r.edition == KojiRecord::Edition::Newer && !LoadRoads(db, r))
        return false;
    if (!LoadGrid(db, QStringLiteral("tKOJI_KOSYU"), "Kosyu", "Koho", kKosyuRows, r.kosyu) ||
        !LoadGrid(db, QStringLiteral("tKOJI_ADDR"), "AddrCode", "Addr", kKojiAddressRows, r.addresses))
        return false;
    QStringList lines;
    if (!ReadRows(db, QStringLiteral("SELECT * FROM tKOJI_RESERVE ORDER BY vno,id"), {},
                  [&](const dao::Recordset& rs) { lines << FieldText(rs, "Reserve"); }))
        return false;
    if (!lines.isEmpty())
        r.reserve = EditorKit::JoinReserveLines(lines);
    return true;
}

// ---- saving ----

// The older editor's route 1: its tKOJI_ROSENINFO row and its first station and distance-marker rows
// carry the route name and the eight place fields; every other row stays.
bool WriteRouteOne(dao::Database db, const QString& rosen, const PlaceFields& stored) {
    const auto upsert = [&](const QString& table, const QString& where, const char* idField,
                            const std::function<bool(dao::Recordset&)>& fill) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
        if (!rs)
            return false;
        bool ok = true;
        if (rs.Eof()) {
            const qint32 id =
                mdlDv1DB::GetNextId(db, table, QLatin1Char('[') + QLatin1String(idField) + QLatin1Char(']'));
            ok = id > 0 && rs.AddNew() && rs.SetValue(QLatin1String(idField), id) &&
                 rs.SetValue(QStringLiteral("vno"), 1);
            if (ok && table != QLatin1String("tKOJI_ROSENINFO"))
                ok = rs.SetValue(QStringLiteral("RosenID"), 1);
        } else {
            ok = rs.Edit();
        }
        return RecordTables::FinishRow(rs, ok && fill(rs));
    };
    const auto places = [&](const char* prefix, int from) {
        return [&stored, prefix, from](dao::Recordset& rs) {
            const QString p = QLatin1String(prefix);
            return rs.SetValue(p + QStringLiteral("Sn"), stored[from]) &&
                   rs.SetValue(p + QStringLiteral("Sm"), stored[from + 1]) &&
                   rs.SetValue(p + QStringLiteral("En"), stored[from + 2]) &&
                   rs.SetValue(p + QStringLiteral("Em"), stored[from + 3]);
        };
    };
    return upsert(QStringLiteral("tKOJI_ROSENINFO"), QStringLiteral("ID = 1 AND vno = 1"), "ID",
                  [&](dao::Recordset& rs) { return rs.SetValue(QStringLiteral("Rosen"), rosen); }) &&
           upsert(QStringLiteral("tKOJI_ROSENINFO_SOKUTEN"), QStringLiteral("RosenID = 1 AND vno = 1"), "PlacePID",
                  places("PlaceP", pPSn)) &&
           upsert(QStringLiteral("tKOJI_ROSENINFO_KYORIHYO"), QStringLiteral("RosenID = 1 AND vno = 1"), "PlaceMID",
                  places("PlaceM", pMSn));
}

bool WriteHeader(dao::Database db, const KojiRecord& r) {
    const bool newer = r.edition == KojiRecord::Edition::Newer;
    QString rosen = r.KojiRosen;
    PlaceFields places = r.places;
    if (newer) {
        rosen.clear();
        places = PlaceFields();
        if (!r.roads.isEmpty()) {
            const RoadRecord& first = r.roads.first();
            const StationEntry p = first.Sokuten.value(0), m = first.Kyorihyo.value(0);
            rosen = first.Rosen;
            places = {p.startNo, p.startOffset, p.endNo, p.endOffset, m.startNo, m.startOffset, m.endNo, m.endOffset};
        }
    }
    for (int i = 0; i < 8; ++i)
        places[i] = EditorKit::ZeroPad(places[i], PlaceWidth(i, r.kmDigits));
    // The route-1 rows read the pending record's values, so they are written before it is stored.
    if (!newer && !WriteRouteOne(db, rosen, places))
        return false;

    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tKOJI"));
    if (!rs)
        return false;
    bool ok = true;
    if (rs.Eof()) {
        const qint32 id = mdlDv1DB::GetNextId(db, QStringLiteral("tKOJI"), QStringLiteral("[ID]"));
        ok = id > 0 && rs.AddNew() && rs.SetValue(QStringLiteral("ID"), id);
    } else {
        ok = rs.Edit();
    }
    const auto set = [&](const char* field, const QVariant& value) {
        if (ok)
            ok = rs.SetValue(QLatin1String(field), value);
    };
    set("KojiNendo", r.KojiNendo);
    set("KojiNo", r.KojiNo);
    if (newer)
        set("CorinsVersion", r.CorinsVersion);
    set("KojiRosen", rosen);
    set("KojiName", r.KojiName);
    set("KojiBunya", r.KojiBunya);
    set("KojiGyoshu", r.KojiGyoshu);
    set("KojiBegin", r.KojiBegin.toString(QStringLiteral("yyyyMMdd")));
    set("KojiEnd", r.KojiEnd.toString(QStringLiteral("yyyyMMdd")));
    set("KojiNaiyo", r.KojiNaiyo);
    if (newer)
        set("Land", r.Land);
    for (int i = 0; i < 8; ++i)
        set(RecordTables::kPlaceFields[i], places[i]);
    for (int i = 0; i < 4; ++i)
        set(RecordTables::kBoundaryFields[i], EditorKit::JoinDms(RecordTables::BoundaryAt(r.boundary, i), true));
    set("ShisetsuName", r.ShisetsuName);
    set("OrderCode", r.OrderCode);
    set("GyomuOrderCode", r.GyomuOrderCode);
    set("OrderName1", r.OrderName1);
    set("OrderName2", r.OrderName2);
    set("OrderName3", r.OrderName3);
    set("GyomuOrderName", r.GyomuOrderName);
    set("OrderChargeName", r.OrderChargeName);
    set("OrderChargeEmail", r.OrderChargeEmail);
    set("CompCode", r.CompCode);
    set("CompName", r.CompName);
    return RecordTables::FinishRow(rs, ok);
}

bool WriteChildren(dao::Database db, const KojiRecord& r) {
    using RecordTables::ReplaceRows;
    if (!ReplaceRows(db, QStringLiteral("tKOJI_KOSYU"), QStringLiteral("id, Kosyu, Koho, vno"),
                     RecordTables::CodeRowParams(r.kosyu)) ||
        !ReplaceRows(db, QStringLiteral("tKOJI_ADDR"), QStringLiteral("id, AddrCode, Addr, vno"),
                     RecordTables::CodeRowParams(r.addresses)))
        return false;
    if (r.edition == KojiRecord::Edition::Newer) {
        QList<dao::Params> roads;
        for (qsizetype i = 0; i < r.roads.size(); ++i) {
            const int n = int(i) + 1;
            roads.append({n, r.roads[i].Rosen, r.roads[i].RoadDivision, n});
        }
        if (!ReplaceRows(db, QStringLiteral("tKOJI_ROSENINFO"), QStringLiteral("id, Rosen, RoadDivision, vno"),
                         roads) ||
            !RecordTables::ReplaceRouteChildren(db, QStringLiteral("tKOJI_ROSENINFO"), r.roads))
            return false;
    }
    return ReplaceRows(db, QStringLiteral("tKOJI_RESERVE"), QStringLiteral("id, Reserve, vno"),
                       RecordTables::NumberedLines(EditorKit::ReserveLines(r.reserve)));
}

}  // namespace

KojiRecord::KojiRecord(Edition edition, int kmDigits) : edition(edition), kmDigits(kmDigits) {
    kosyu.resize(kKosyuRows);
    addresses.resize(kKojiAddressRows);
    KojiBegin = KojiEnd = EditorKit::Today();
}

QDate StoredKojiDate(const QString& text) { return RecordTables::StoredDate(text); }

bool LoadKojiRecord(KojiRecord& record) {
    record.loadComplete = false;
    dao::Database db = mdlDv1DB::GetTaskDatabase();
    if (!db) {
        record.loadComplete = true;
        return true;
    }
    Err::Clear();
    if (!LoadHeader(db, record) || !LoadLists(db, record)) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    record.loadComplete = true;
    return true;
}

bool SaveKojiRecord(const KojiRecord& record) {
    if (!record.loadComplete)
        return false;
    return RecordTables::SaveInTransaction(
        [&record](dao::Database db) { return WriteHeader(db, record) && WriteChildren(db, record); });
}

int AddKosyuRow(QList<CodeRow>& rows, const QString& kind, const QString& method) {
    if (rows.contains(CodeRow{kind, method}))
        return -1;
    const qsizetype empty = rows.indexOf(CodeRow());
    if (empty >= 0) {
        rows[empty] = {kind, method};
        return int(empty);
    }
    rows.append({kind, method});
    return int(rows.size()) - 1;
}

int AddAddressRow(QList<CodeRow>& rows, const QString& code, const QString& address) {
    qsizetype target = rows.indexOf(CodeRow());
    QString lastCode;
    for (qsizetype row = rows.size() - 1; row >= 0 && lastCode.isEmpty(); --row)
        lastCode = rows[row].code;
    if (target < 0) {
        rows.append(CodeRow());
        target = rows.size() - 1;
    }
    if (code != lastCode)
        rows[target].code = code;
    rows[target].text = address;
    return int(target);
}

void RemoveGridRow(QList<CodeRow>& rows, int row, int leastRows) {
    if (row >= 0 && row < rows.size())
        rows.removeAt(row);
    while (rows.size() < leastRows)
        rows.append(CodeRow());
}

void AppendKojiHistory(KojiRecord::Edition edition, const QString& rosen, const QString& compName,
                       const QString& compCode, const QString& shisetsuName) {
    const mdlDv1DB::ViewNoRule rule =
        edition == KojiRecord::Edition::Newer ? mdlDv1DB::ViewNoRule::AfterLast : mdlDv1DB::ViewNoRule::AfterCount;
    mdlDv1DB::CloseKojiInfo();
    mdlDv1DB::OpenKojiInfo(false);
    dao::Database master = mdlDv1DB::GetKojiInfoDatabase();
    mdlDv1DB::AppendHistory(master, QStringLiteral("tRosen"), rosen, rule);
    mdlDv1DB::AppendHistory(master, QStringLiteral("tCompName"), compName, rule);
    mdlDv1DB::AppendHistory(master, QStringLiteral("tCompCode"), compCode, rule);
    mdlDv1DB::AppendHistory(master, QStringLiteral("tShisetsu"), shisetsuName, rule);
    Err::Clear();
    mdlDv1DB::CloseKojiInfo();
    mdlDv1DB::OpenKojiInfo(true);
}

}  // namespace DvMNINF2
