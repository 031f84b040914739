#pragma once
// The construction record of a task as the two construction editors hold it, without widgets: the
// first row of tKOJI and its child tables. A window fills its controls from a loaded record and reads
// them back into it before saving, so that the database side is the same for both and is tested alone.
//
// Both editors read and write the same tables, so a record kept with one opens in the other:
// - the older editor shows one route (KojiRosen and the eight place fields of tKOJI) and writes it
//   also as route 1 (its tKOJI_ROSENINFO row and its first station and distance-marker rows), keeping
//   every other route row, and keeps CorinsVersion and Land as stored;
// - the newer editor keeps any number of routes and writes KojiRosen and the eight place fields from
//   its first route.
//
// Child rows are never updated: a save deletes every row of a child table and inserts the current
// list numbered 1, 2, ... in list order, in one transaction with the record row. Values reach SQL
// bound. Neither load nor save converts characters: the inputs and imports did.
#include "manageinfo/editorkit/EditorKit.h"
#include "manageinfo/records/WorkRecord.h"

#include <QDate>
#include <QList>
#include <QString>

namespace DvMNINF2 {

struct KojiRecord {
    enum class Edition {
        Older,
        Newer
    };
    explicit KojiRecord(Edition edition = Edition::Newer, int kmDigits = 3);

    Edition edition;
    // Digits of the km part of a distance marker (3 under RuleTypeKoji 0, 4 under 1).
    int kmDigits;
    QString KojiNendo, KojiNo;
    QString CorinsVersion;  // newer
    QString KojiRosen;      // older
    QString KojiName, KojiBunya, KojiGyoshu;
    QDate KojiBegin, KojiEnd;
    QString KojiNaiyo;
    QString Land;        // newer
    PlaceFields places;  // older: its eight boxes
    EditorKit::Boundary boundary;
    QString ShisetsuName, OrderCode, GyomuOrderCode, OrderName1, OrderName2, OrderName3, GyomuOrderName;
    QString OrderChargeName, OrderChargeEmail, CompCode, CompName;
    QList<CodeRow> kosyu;      // work kind, method or type; the grid's rows, empty ones included
    QList<CodeRow> addresses;  // address code, address
    QList<RoadRecord> roads;   // newer (RosenCode unused)
    QString reserve;

    // Whether the last load completed: a save after a failed load would write half-filled inputs
    // over every child table, so it is refused.
    bool loadComplete = false;
};

// The grids' least row counts.
inline constexpr int kKosyuRows = 5;
inline constexpr int kKojiAddressRows = 2;

// Fills the record from the library's task database. True also without a task database (nothing is
// read); False after a failure, shown through the shared error report, the record keeping what was
// read. A stored date that is not eight digits of a calendar date shows today.
bool LoadKojiRecord(KojiRecord& record);
// Writes the record in one transaction of the library's workspace. False without a task database,
// after a load that did not complete (nothing written), and after a failure (rolled back and shown).
bool SaveKojiRecord(const KojiRecord& record);

// A stored "yyyymmdd" as a date; any other text, and eight digits that make no calendar date, give
// today.
QDate StoredKojiDate(const QString& text);

// The work-kind rows: nothing (-1) when a row holds exactly the pair; else the first row whose two
// cells are empty, or a new last row. Returns the row that became current.
int AddKosyuRow(QList<CodeRow>& rows, const QString& kind, const QString& method);
// The address rows: the first row whose two cells are empty, or a new last row; its code stays empty
// when it repeats the last code of the grid counted from the bottom. Returns the row.
int AddAddressRow(QList<CodeRow>& rows, const QString& code, const QString& address);
// Removes a row and refills the list to its least count with empty rows.
void RemoveGridRow(QList<CodeRow>& rows, int row, int leastRows);

// The input histories of KojiInfo.dat the construction editors append to on OK, in the order route
// name, contractor name, contractor code, facility name. The newer editor numbers a new entry after
// the last ViewNo, the older one after the row count. KojiInfo.dat is reopened writable around the
// append and read-only after it.
void AppendKojiHistory(KojiRecord::Edition edition, const QString& rosen, const QString& compName,
                       const QString& compCode, const QString& shisetsuName);

}  // namespace DvMNINF2
