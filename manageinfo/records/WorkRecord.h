#pragma once
// The work record of a task as the two work editors hold it, without widgets: the first row of
// tGYOMU and its child tables. A window fills its controls from a loaded record and reads them back
// into it before saving, so that the database side is the same for both and is tested alone.
//
// Child rows are never updated: a save deletes every row of a child table and inserts the current
// list with id and vno numbered 1, 2, ... in list order, in one transaction with the record row.
// Values reach SQL bound.
//
// What one editor does not show survives the other's save: the older editor keeps work-field codes
// past the third and keywords past the fifth, a route's road division while its code and name are
// unchanged, and a boundary as stored while its boxes hold what was split from it; the newer editor
// takes the eight place fields of tGYOMU as its first route's first station and distance-marker
// entries when that route has none of its own.
#include "manageinfo/editorkit/EditorKit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace DvMNINF2 {

// One station or distance-marker entry: start number, start offset, end number, end offset.
struct StationEntry {
    QString startNo, startOffset, endNo, endOffset;
    bool IsEmpty() const {
        return startNo.isEmpty() && startOffset.isEmpty() && endNo.isEmpty() && endOffset.isEmpty();
    }
    bool operator==(const StationEntry&) const = default;
};
using StationRow = StationEntry;

// One road or river of the newer editors. Each list holds at least one entry (an empty one).
struct RoadRecord {
    qint32 ID = 0;
    QString RosenCode, Rosen, RoadDivision;
    QStringList KasenCodes{QString()};
    QStringList LRCodes{QString()};
    QList<StationEntry> Sokuten{StationEntry()};
    QList<StationEntry> Kyorihyo{StationEntry()};
    bool operator==(const RoadRecord&) const = default;
};

// A row of a two-column grid (code, text).
struct CodeRow {
    QString code, text;
    bool operator==(const CodeRow&) const = default;
};

// The place fields of tGYOMU in their order: PlacePSn, PlacePSm, PlacePEn, PlacePEm, PlaceMSn,
// PlaceMSm, PlaceMEn, PlaceMEm.
using PlaceFields = std::array<QString, 8>;

struct WorkRecord {
    enum class Edition {
        Older,
        Newer
    };
    explicit WorkRecord(Edition edition = Edition::Newer);

    Edition edition;
    QString TecrisVersion;  // newer
    QString GyomuNo, GyomuCode, GyomuName;
    QDate GyomuBegin, GyomuEnd;
    QString Land;  // newer
    EditorKit::Boundary boundary;
    PlaceFields places;  // older: its eight boxes
    QString ShisetsuName, OrderCode, OrderName, OrderChargeName, OrderChargeEmail, CompCode, CompName;
    int GyomuNaiyo = -1;  // the list position from 0; -1 none
    QString GyomuGaiyo;
    QList<CodeRow> addresses;  // the grid's rows, empty ones included
    QList<CodeRow> routes;     // older: the route grid's rows
    QList<RoadRecord> roads;   // newer
    QStringList bunyaCodes, keywords;
    QString reserve;

    // What the load left for the save.
    struct Loaded {
        bool complete = false;
        QStringList extraBunyaCodes, extraKeywords;  // older: past the third and the fifth
        QList<CodeRow> routes;                       // older: the routes as loaded
        QStringList routeDivisions;
        std::array<QString, 4> boundaries;  // as stored, west, east, north, south
        std::array<EditorKit::Dms, 4> splitBoundaries;
    } loaded;
};

// The grids' row counts at the start of a load.
inline constexpr int kAddressRows = 2;
inline constexpr int kOlderRouteRows = 5;
inline constexpr int kBunyaRows = 3;
inline constexpr int kKeywordRows = 5;

// Fills the record from the library's task database. True also without a task database (the record
// then keeps its start values); False after a failure, shown through the shared error report, the
// record keeping what was read. naiyoCount is the number of entries of the main work content list.
bool LoadWorkRecord(WorkRecord& record, int naiyoCount);
// Writes the record in one transaction of the library's workspace. False without a task database,
// after a load that did not complete (nothing written), and after a failure (rolled back and shown).
bool SaveWorkRecord(const WorkRecord& record);
// Appends the contractor name, contractor code and facility name to the input histories of the
// design master, reopening it writable around the append and read-only after it.
void AppendWorkHistory(const QString& compName, const QString& compCode, const QString& shisetsuName);

}  // namespace DvMNINF2
