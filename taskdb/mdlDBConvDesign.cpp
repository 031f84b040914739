/*
 * Brings a task database of an older layout up to the current one in place, adding missing columns
 * and tables and turning certain plain keys into Counters. Each half of the conversion first scans
 * which tables and columns exist, then takes its decisions from that scan while the steps change
 * the live database. New tables are described as a list of columns, built in memory and stored
 * only when appended. The order matters: link numbers are filled before datum positions are moved,
 * and keys become Counters last. Steps already done are recognised and passed over, so a converted
 * database can go through again.
 */
#include "taskdb/mdlDBConvDesign.h"

#include "platform/base/ErrObject.h"
#include "taskdb/mdlDBAccess.h"

#include <QHash>

namespace DvD20::mdlDBConvDesign {
namespace {

// Column kinds of the current layout.
enum class Kind {
    // Up to 255 characters, zero length allowed, with an empty string as default.
    Text,
    // A number whose default is 0.
    Long,
    // A Long that the database numbers itself; it gets no default value.
    Counter,
    // Stored as a Long like the others, but with default 1 instead of 0.
    XmlExport
};

// One column of a layout. The name is a plain pointer that is not copied, so it must be a string
// literal or outlive the list; the order in a list is the column order of the table.
struct Column {
    const char* name;
    Kind kind;
};

// Which set of indexes a table gets. Route gives a plain index named after the key, a unique
// PrimaryKey, one on RosenID where that column exists, and one on vno; Geology gives the fixed
// names picinfoid, PrimaryKey and viewno.
enum class IndexStyle {
    Route,
    Geology
};

// The layer may add the updatable bit to a table's field attributes; the layout's numbers ignore it.
int LayoutAttributes(const dao::Field& field) { return field.Attributes() & ~dao::dbUpdatableField; }

// Applies the attributes and defaults that tell the kinds apart. The field comes by value while
// callers go on with their own copy, so this relies on dao::Field being a handle to a shared
// field.
bool SetLayoutProperties(dao::Field field, Kind kind) {
    switch (kind) {
    case Kind::Text:
        // The default is an expression, so the empty string is written as two quote characters; an
        // empty default text would mean no default at all.
        return field.SetAttributes(dao::dbVariableField) && field.SetAllowZeroLength(true) &&
               field.SetDefaultValue(QStringLiteral("\"\""));
    case Kind::Long: return field.SetAttributes(dao::dbFixedField) && field.SetDefaultValue(QStringLiteral("0"));
    case Kind::XmlExport: return field.SetAttributes(dao::dbFixedField) && field.SetDefaultValue(QStringLiteral("1"));
    case Kind::Counter: return field.SetAttributes(dao::dbFixedField | dao::dbAutoIncrField);
    }
    // Reached only by a value outside the enum, which then counts as a failure.
    return false;
}

// Only Text has a type of its own; Long, Counter and XmlExport are all created as dbLong and
// differ just by what SetLayoutProperties sets afterwards.
dao::Field MakeField(dao::TableDef& table, const QString& name, Kind kind) {
    return kind == Kind::Text ? table.CreateField(name, dao::dbText, 255) : table.CreateField(name, dao::dbLong);
}

// Builds an index over a single column and appends it to the table. A primary index is also made
// required, so its column refuses Null. The chain stops at the first call that fails, and the
// index is appended last, once its field and flags are complete.
bool AddIndex(dao::TableDef& table, const QString& name, const QString& column, bool primary, bool unique) {
    dao::Index index = table.CreateIndex(name);
    return index && index.SetPrimary(primary) && index.SetRequired(primary) && index.SetUnique(unique) &&
           index.SetIgnoreNulls(false) && index.Fields().Append(index.CreateField(column)) &&
           table.Indexes().Append(index);
}

// A whole table of the current layout: its columns in order, then the indexes of its family.
dao::TableDef BuildTable(dao::Database db, const QString& name, std::initializer_list<Column> columns,
                         IndexStyle style) {
    // A failure here or below gives a null table, which AppendTable turns into false; callers need
    // no check of their own.
    if (!db)
        return {};
    dao::TableDef table = db.CreateTableDef(name);
    if (!table)
        return {};
    bool hasRosen = false;
    // The properties can be set before the append here, unlike in AddMissingColumns, because a new
    // table has no rows that a default could fill.
    for (const Column& column : columns) {
        const QString columnName = QString::fromLatin1(column.name);
        dao::Field field = MakeField(table, columnName, column.kind);
        if (!field || !SetLayoutProperties(field, column.kind) || !table.Fields().Append(field))
            return {};
        // Compared with exact case, so a column spelt otherwise would get no RosenID index.
        hasRosen = hasRosen || columnName == QLatin1String("RosenID");
    }
    // The first column listed is the key of the table, so the list must not be empty and its first
    // entry must not be moved.
    const QString key = QString::fromLatin1(columns.begin()->name);
    bool ok = true;
    // The key is indexed twice, once under its own name and once as the unique PrimaryKey. A table
    // keyed by KasenCodeID with a RosenID ends up with the indexes KasenCodeID, PrimaryKey,
    // RosenID and vno.
    if (style == IndexStyle::Route) {
        ok = AddIndex(table, key, key, false, false) && AddIndex(table, QStringLiteral("PrimaryKey"), key, true, true);
        if (hasRosen)
            ok = ok && AddIndex(table, QStringLiteral("RosenID"), QStringLiteral("RosenID"), false, false);
        ok = ok && AddIndex(table, QStringLiteral("vno"), QStringLiteral("vno"), false, false);
    } else {
        // The index names are fixed whatever the key is called, and PrimaryKey is passed without
        // the unique flag that Route sets.
        ok = AddIndex(table, QStringLiteral("picinfoid"), key, false, false) &&
             AddIndex(table, QStringLiteral("PrimaryKey"), key, true, false) &&
             AddIndex(table, QStringLiteral("viewno"), QStringLiteral("vno"), false, false);
    }
    // The table still exists only in memory; it enters the database when the caller appends it.
    return ok ? table : dao::TableDef();
}

// What the presence scan found: the tables as they were when it ran (their names only: reading
// every table's layout would cost far more than the check), and the upper-case names of the
// columns of the tables whose columns matter.
struct Scan {
    dao::TableDefs tables;  // a snapshot: tables appended later through other collections stay out
    // Upper-case table name to upper-case column name to field. Only tables that were asked for
    // and exist have an entry.
    QHash<QString, QHash<QString, dao::Field>> columns;

    bool HasTable(const QString& name) const { return tables.Contains(name); }
    // Also false for a table whose columns were not scanned. Each table given to AddMissingColumns
    // must therefore be named in the ScanDatabase call, or columns it already has would be added
    // again.
    bool HasColumn(const QString& table, const QString& column) const {
        return columns.value(table.toUpper()).contains(column.toUpper());
    }
    // A null field when the table or column was not found; ConvertBoringTables counts that as an
    // outdated key.
    dao::Field ColumnOf(const QString& table, const QString& column) const {
        return columns.value(table.toUpper()).value(column.toUpper());
    }
};

// Takes the table collection once and reads the columns of just the tables named in columnTables,
// which keeps the check cheap. A named table that does not exist is passed over and is later seen
// as missing through HasTable.
Scan ScanDatabase(dao::Database db, const QStringList& columnTables) {
    Scan scan;
    scan.tables = db.TableDefs();
    for (const QString& wanted : columnTables) {
        if (!scan.tables.Contains(wanted))
            continue;
        dao::TableDef table = scan.tables.Item(wanted);
        if (!table)
            continue;
        dao::Fields fields = table.Fields();
        // The reference stays valid through the loop because nothing else is inserted into the
        // outer hash meanwhile.
        QHash<QString, dao::Field>& found = scan.columns[wanted.toUpper()];
        for (int f = 0; f < fields.Count(); ++f)
            found.insert(fields.Item(f).Name().toUpper(), fields.Item(f));
    }
    return scan;
}

// Table names compare without regard to case.
dao::TableDef TableOf(dao::Database db, const Scan&, const QString& name) { return db.TableDefs().Item(name); }

// Adds each listed column the scan did not find. A table that is missing altogether is skipped;
// a column that cannot be added is a failure.
bool AddMissingColumns(dao::Database db, const Scan& scan, const QString& tableName,
                       std::initializer_list<Column> columns) {
    if (!scan.HasTable(tableName))
        return true;
    for (const Column& column : columns) {
        const QString name = QString::fromLatin1(column.name);
        // The scan dates from before the first change and is not updated, so a column must be
        // listed only once for a table.
        if (scan.HasColumn(tableName, name))
            continue;
        // Taken from the live database rather than from the scan's snapshot, since the table is
        // about to be changed.
        dao::TableDef table = TableOf(db, scan, tableName);
        if (!table)
            return false;
        dao::Field field = MakeField(table, name, column.kind);
        if (!field || !table.Fields().Append(field))
            return false;
        // Set after appending, so that the rows already there hold Null and only new rows the default.
        if (!SetLayoutProperties(table.Fields().Item(name), column.kind))
            return false;
    }
    return true;
}

// The one place where a built table is stored. A null table, meaning that its builder failed, is
// reported as a failure here.
bool AppendTable(dao::Database db, dao::TableDef table) { return table && db.TableDefs().Append(table); }

// The id is a plain Long on purpose: ConvertBoringTables takes an id with any attributes other
// than dbFixedField as outdated. Were it made a Counter here, each conversion would rename the
// table and rebuild it again.
dao::TableDef CreateAnyPicTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"id", Kind::Long},
                       {"anyid", Kind::Long},
                       {"FileName", Kind::Text},
                       {"OutputFileName", Kind::Text},
                       {"Contents", Kind::Text},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long},
                       {"flags4", Kind::Long},
                       {"flags5", Kind::Long}},
                      IndexStyle::Geology);
}

// Unlike the picture table, this one has a Counter as id, so rows are added without giving a key.
dao::TableDef CreateAnyOrgRefTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"id", Kind::Counter},
                       {"anyid", Kind::Long},
                       {"FileName", Kind::Text},
                       {"OutputFileName", Kind::Text},
                       {"Path", Kind::Text},
                       {"OutputPath", Kind::Text},
                       {"Contents", Kind::Text},
                       {"FileType", Kind::Long},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long},
                       {"flags4", Kind::Long},
                       {"flags5", Kind::Long}},
                      IndexStyle::Geology);
}

// The six value tables of a soil-test result row: id (Counter), infoid, the values, vno, flags1-5.
dao::TableDef CreateInfoValueTableDef(dao::Database db, const QString& name,
                                      std::initializer_list<const char*> values) {
    // Collected in a list because the value columns vary, whereas BuildTable takes a fixed
    // initializer list; the steps below otherwise match it. With HitValue and CBRValue the table
    // gets ten columns: id, infoid, the two values, vno and flags1 to flags5.
    QList<Column> columns{{"id", Kind::Counter}, {"infoid", Kind::Long}};
    for (const char* value : values)
        columns.append({value, Kind::Text});
    for (const char* tail : {"vno", "flags1", "flags2", "flags3", "flags4", "flags5"})
        columns.append({tail, Kind::Long});
    if (!db)
        return {};
    dao::TableDef table = db.CreateTableDef(name);
    if (!table)
        return {};
    for (const Column& column : columns) {
        dao::Field field = MakeField(table, QString::fromLatin1(column.name), column.kind);
        if (!field || !SetLayoutProperties(field, column.kind) || !table.Fields().Append(field))
            return {};
    }
    // The same three indexes as the Geology style of BuildTable; a change to one belongs in the
    // other too.
    const bool ok = AddIndex(table, QStringLiteral("picinfoid"), QStringLiteral("id"), false, false) &&
                    AddIndex(table, QStringLiteral("PrimaryKey"), QStringLiteral("id"), true, false) &&
                    AddIndex(table, QStringLiteral("viewno"), QStringLiteral("vno"), false, false);
    return ok ? table : dao::TableDef();
}

// A free name for the old table kept beside a rebuilt one.
QString BackupName(const Scan& scan, const QString& name) {
    // Tries name_BAK, then name_BAK1, name_BAK2 and so on until the scan knows no such table.
    // Backups of earlier conversions are thus never overwritten.
    QString candidate = name + QStringLiteral("_BAK");
    for (int n = 1; scan.HasTable(candidate); ++n)
        candidate = name + QStringLiteral("_BAK") + QString::number(n);
    return candidate;
}

// Three cases: a table with the current key is left alone, a missing one is created empty, and one
// with an outdated key is renamed, created anew and filled from the renamed one. The renamed table
// stays in the database as a backup. oldKey may be true only when present is true.
bool RebuildAnyPic(dao::Database db, const Scan& scan, bool present, bool oldKey) {
    const QString name = QStringLiteral("tBORING_GTST_ANYPIC");
    if (present && !oldKey)
        return true;
    QString backup;
    if (oldKey) {
        backup = BackupName(scan, name);
        dao::TableDef old = TableOf(db, scan, name);
        // The rename has to come first, because the new table takes over the same name.
        if (!old || !old.SetName(backup))
            return false;
    }
    if (!AppendTable(db, CreateAnyPicTableDef(db, name)))
        return false;
    if (!oldKey)
        return true;
    // Fetched and refreshed after the rename and the append, so that both tables are found under
    // their present names.
    dao::TableDefs defs = db.TableDefs();
    defs.Refresh();
    // Rows go over in the order of id. If the old id was a Counter, CopyTableRows numbers the
    // copies afresh: ids 3 and 7 become 1 and 2.
    return CopyTableRows(db, defs.Item(backup), defs.Item(name), QStringLiteral("id"));
}

// Keys that the item controllers never write: the current layout counts them. An older task kept them as
// plain Longs, so that a second row added without a key collided with the first (3022). The column becomes a
// Counter in place: every stored value stays, and numbering goes on above the highest one.
struct CounterKey {
    // A table and its key column; the column name is matched without regard to case.
    const char* table;
    const char* key;
};

// Handled at the end of ConvertOtherTables.
const CounterKey kSurveyCounterKeys[] = {
    {"tSURVEY_BASE", "id"}, {"tSURVEY_RESERVE", "ID"}, {"tSURV_RESULT_RESERVE", "ID"}};

// Handled at the end of ConvertBoringTables. A few keys are not called id, such as sampid or
// gwchksubID. tBORING_GTST_ANYPIC must stay out of this list, since its id has to remain a plain
// Long.
const CounterKey kGeologyCounterKeys[] = {
    {"tBORING_DATA_B", "id"},
    {"tBORING_DATA_C", "id"},
    {"tBORING_DATA_D1", "id"},
    {"tBORING_DATA_D2", "id"},
    {"tBORING_DATA_E1", "id"},
    {"tBORING_DATA_E2", "id"},
    {"tBORING_DATA_E3", "id"},
    {"tBORING_DATA_F", "id"},
    {"tBORING_DATA_G1S", "id"},
    {"tBORING_DATA_G1", "id"},
    {"tBORING_DATA_G2S", "id"},
    {"tBORING_DATA_G2", "id"},
    {"tBORING_DATA_G3S", "id"},
    {"tBORING_DATA_G3", "id"},
    {"tBORING_DATA_G4S", "id"},
    {"tBORING_DATA_G4", "id"},
    {"tBORING_DATA_G5S", "id"},
    {"tBORING_DATA_G5", "id"},
    {"tBORING_DATA_H", "id"},
    {"tBORING_DATA_I", "id"},
    {"tBORING_DATA_JP", "id"},
    {"tBORING_DATA_JS", "id"},
    {"tBORING_DATA_K", "id"},
    {"tBORING_DATA_L", "sampid"},
    {"tBORING_DATA_N", "id"},
    {"tBORING_DATA_O1", "id"},
    {"tBORING_DATA_O2", "id"},
    {"tBORING_DATA_P", "id"},
    {"tBORING_DATA_Q1", "id"},
    {"tBORING_DATA_Q2", "id"},
    {"tBORING_DATA_Q3", "id"},
    {"tBORING_DATA_Q4", "id"},
    {"tBORING_DATA_Q5", "id"},
    {"tBORING_DATA_Q6", "id"},
    {"tBORING_DATA_Q7", "id"},
    {"tBORING_DATA_R", "id"},
    {"tBORING_DATA_S1", "id"},
    {"tBORING_DATA_S2", "id"},
    {"tBORING_DATA_S3", "id"},
    {"tBORING_DATA_T1S", "rockrepid"},
    {"tBORING_DATA_T1S_NAME", "komokuId"},
    {"tBORING_DATA_T1", "id"},
    {"tBORING_DATA_U1", "id"},
    {"tBORING_DATA_U2", "id"},
    {"tBORING_DATA_V1", "id"},
    {"tBORING_DATA_V2", "gwchksubID"},
    {"tBORING_DATA_V2_NAME", "id"},
    {"tBORING_DATA_V3", "id"},
    {"tBORING_DATA_Y", "id"},
    {"tBORING_DATA_Z", "id"},
};

// A table or key that is missing is left to the steps that create tables; a key already counted is left
// as it is, so that the upgrade runs once.
template <std::size_t N>
bool MakeKeysCounters(dao::Database db, const CounterKey (&keys)[N]) {
    // Read live rather than from a scan, so the state after the earlier steps counts.
    dao::TableDefs tables = db.TableDefs();
    for (const CounterKey& entry : keys) {
        const QString name = QString::fromLatin1(entry.table);
        if (!tables.Contains(name))
            continue;
        dao::TableDef table = tables.Item(name);
        if (!table)
            return false;
        dao::Fields fields = table.Fields();
        dao::Field key;
        // Walks the fields by hand to compare without case; the loop ends at the first match, and
        // key stays null when there is none.
        for (int f = 0; f < fields.Count() && !key; ++f)
            if (fields.Item(f).Name().compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
                key = fields.Item(f);
        // Only a Long can be turned into a Counter in place; a key of another type is left as it
        // is.
        if (!key || key.Type() != dao::dbLong)
            continue;
        // LayoutAttributes drops the updatable bit first; otherwise a finished Counter could look
        // different and be changed again on each run.
        if (LayoutAttributes(key) == (dao::dbFixedField | dao::dbAutoIncrField))
            continue;
        // A Long's default of 0 would fill the key before the Counter could count it.
        if (!key.SetDefaultValue(QVariant()) || !SetLayoutProperties(key, Kind::Counter))
            return false;
    }
    return true;
}

QString Text(const QVariant& value) { return mdlDBAccess::FieldToText(value); }

// Moves the datum position kept on each drawing row into the coordinate tables created in this run.
bool MoveDatumPositions(dao::Database db, bool latLong, bool planeXY) {
    // A snapshot keeps the reading apart from the inserts below. Going by zumenid hands out the
    // new keys in the order of the drawings.
    dao::Recordset drawings = db.OpenRecordset(
        QStringLiteral(" SELECT [DatumLatitude], [DatumLongitude], [DatumFNo], [DatumFX], [DatumFY], [LinkID] "
                       " FROM tDRAWING ORDER BY [zumenid];"),
        {}, dao::dbOpenSnapshot);
    if (!drawings) {
        Err::Clear();  // an older layout without datum columns has nothing to move
        return true;
    }
    // The next free key, asked for again before each insert so that it takes in the row just
    // written: 1 for the empty table, then 2, 3 and so on. The coordinate keys are plain Longs,
    // which the database does not number.
    auto nextKey = [&](const QString& table, const QString& key) {
        return mdlDBAccess::GetNextId(db, table, QLatin1Char('[') + key + QLatin1Char(']'));
    };
    for (; !drawings.Eof(); drawings.MoveNext()) {
        const QString latitude = Text(drawings.Value(QStringLiteral("DatumLatitude")));
        const QString longitude = Text(drawings.Value(QStringLiteral("DatumLongitude")));
        const QString zone = Text(drawings.Value(QStringLiteral("DatumFNo")));
        const QString x = Text(drawings.Value(QStringLiteral("DatumFX")));
        const QString y = Text(drawings.Value(QStringLiteral("DatumFY")));
        // The coordinate rows refer to their drawing by LinkID, not by ZumenID, so LinkID must be
        // filled before this function runs.
        const qint32 link = mdlDBAccess::FieldToLong(drawings.Value(QStringLiteral("LinkID")));
        // latLong is true only when the table was created in this run; otherwise moving again
        // would duplicate positions already there. One of the two values is enough for a row, and
        // a drawing with neither gets none.
        if (latLong && (!latitude.isEmpty() || !longitude.isEmpty())) {
            const qint32 id = nextKey(QStringLiteral("tDRAWING_COORDINATEBL"), QStringLiteral("CoordinateBLID"));
            // xmlexport and the flags are not listed and are left to their column defaults, 1 and
            // 0. Each row is the first of its drawing, hence vno 1.
            if (!db.Execute(QStringLiteral("INSERT INTO tDRAWING_COORDINATEBL ([CoordinateBLID], [LinkID], [Latitude], "
                                           "[Longitude], [vno]) VALUES (?, ?, ?, ?, 1)"),
                            {id, link, latitude, longitude}))
                return false;
        }
        // Decided apart from latitude and longitude, so one drawing can yield a row in both
        // tables, in one or in neither. A zone number alone is enough here.
        if (planeXY && (!zone.isEmpty() || !x.isEmpty() || !y.isEmpty())) {
            const qint32 id = nextKey(QStringLiteral("tDRAWING_COORDINATEXY"), QStringLiteral("CoordinateXYID"));
            if (!db.Execute(QStringLiteral("INSERT INTO tDRAWING_COORDINATEXY ([CoordinateXYID], [LinkID], [ZoneNo], "
                                           "[X], [Y], [vno]) VALUES (?, ?, ?, ?, ?, 1)"),
                            {id, link, zone, x, y}))
                return false;
        }
    }
    return true;
}

}  // namespace

// Converts the geology tables first and leaves the others untouched if that fails. No transaction
// is opened here or in the two halves, so steps done before a failure stay unless the caller wraps
// the call in one.
bool ConvertDesignDatabase(dao::Database db) {
    if (!ConvertBoringTables(db))
        return false;
    return ConvertOtherTables(db);
}

// The geology half: adds columns, rebuilds the picture table if needed, creates missing tables and
// finally makes the keys Counters. After the first failure the remaining steps are skipped and the
// result is false.
bool ConvertBoringTables(dao::Database db) {
    // No database means nothing to convert, which counts as success.
    if (!db)
        return true;
    const QString boring = QStringLiteral("tBORING"), gtst = QStringLiteral("tBORING_GTST"),
                  any = QStringLiteral("tBORING_GTST_ANY"), anyPic = QStringLiteral("tBORING_GTST_ANYPIC"),
                  st = QStringLiteral("tBORING_ST"), info = QStringLiteral("tBORING_ST_INFO");
    // All six tables examined by column below must be named here, because HasColumn knows only
    // scanned tables.
    const Scan scan = ScanDatabase(db, {boring, gtst, any, anyPic, st, info});

    const bool picPresent = scan.HasTable(anyPic);
    const dao::Field picKey = scan.ColumnOf(anyPic, QStringLiteral("id"));
    // Outdated when the table exists but its id is missing or is not a plain fixed Long. An id
    // with dbFixedField and dbAutoIncrField, a Counter, is outdated; a missing table is not, and
    // is simply created.
    const bool picOldKey = picPresent && (!picKey || LayoutAttributes(picKey) != dao::dbFixedField);

    bool ok = AddMissingColumns(db, scan, boring, {{"Land", Kind::Text}}) &&
              AddMissingColumns(db, scan, gtst, {{"Land", Kind::Text}}) &&
              AddMissingColumns(
                  db, scan, any,
                  {{"TSSoftwareName", Kind::Text}, {"ORGSoftwareName", Kind::Text}, {"TestCode", Kind::Text}}) &&
              RebuildAnyPic(db, scan, picPresent, picOldKey);
    if (ok && !scan.HasTable(QStringLiteral("tBORING_GTST_ANYORGREF")))
        ok = AppendTable(db, CreateAnyOrgRefTableDef(db, QStringLiteral("tBORING_GTST_ANYORGREF")));
    ok = ok &&
         AddMissingColumns(db, scan, st,
                           {{"CompName", Kind::Text},
                            {"OrderName", Kind::Text},
                            {"FileName", Kind::Text},
                            {"OutputFileName", Kind::Text}}) &&
         AddMissingColumns(db, scan, info,
                           {{"LocateMeasurement", Kind::Text},
                            {"LocatePrecision", Kind::Text},
                            {"Land", Kind::Text},
                            {"XDIM", Kind::Text},
                            {"X", Kind::Text},
                            {"YDIM", Kind::Text},
                            {"Y", Kind::Text},
                            {"ZDIM", Kind::Text},
                            {"Z", Kind::Text},
                            {"SampleOrder", Kind::Text},
                            {"SampleInfo", Kind::Text},
                            {"DensityMeasurement", Kind::Text},
                            {"DensityValue", Kind::Text},
                            {"DensityWaterRatio", Kind::Text},
                            {"CBRMeasurement", Kind::Text}});
    // Keep this a plain aggregate. Braces that initialise the member directly make the array
    // behind the list live as long as valueTables; passed through a constructor, the list would be
    // left pointing at an array already gone.
    struct ValueTable {
        const char* name;
        std::initializer_list<const char*> values;
    };
    const ValueTable valueTables[] = {
        {"tBORING_ST_INFOPRESS", {"TestValue"}},
        {"tBORING_ST_INFODISTOR", {"TestValue"}},
        {"tBORING_ST_INFOCBR", {"HitCount", "ExpandRatio", "WaterRatio", "CBRAverage"}},
        {"tBORING_ST_INFOCBRFIX", {"HitValue", "CBRValue"}},
        {"tBORING_ST_INFOCORN", {"HitCount", "CornValue"}},
        {"tBORING_ST_INFOOTHRS", {"TestTitle", "TestValue"}},
    };
    // ok is tested in each round, so a failure stops further tables from being created.
    for (const ValueTable& table : valueTables) {
        const QString name = QString::fromLatin1(table.name);
        if (ok && !scan.HasTable(name))
            ok = AppendTable(db, CreateInfoValueTableDef(db, name, table.values));
    }
    // Runs last and only when all the steps before it succeeded.
    return ok && MakeKeysCounters(db, kGeologyCounterKeys);
}

// The other half: project, route, report and drawing tables, then the drawing links and datum
// positions, then the survey keys. It does not depend on the geology half and also takes a missing
// database as success.
bool ConvertOtherTables(dao::Database db) {
    if (!db)
        return true;
    const QString drawing = QStringLiteral("tDRAWING");
    const Scan scan = ScanDatabase(db, {QStringLiteral("tGYOMU"), QStringLiteral("tGYOMU_ROSEN"),
                                        QStringLiteral("tREPORT"), QStringLiteral("tREPORT_ORGFILES"), drawing});
    // These three findings must be taken from the scan before the steps below add the column and
    // the tables; afterwards nothing would tell new ones from those that were there.
    const bool linkMissing = scan.HasTable(drawing) && !scan.HasColumn(drawing, QStringLiteral("LinkID"));
    const bool blMissing = !scan.HasTable(QStringLiteral("tDRAWING_COORDINATEBL"));
    const bool xyMissing = !scan.HasTable(QStringLiteral("tDRAWING_COORDINATEXY"));

    bool ok =
        AddMissingColumns(db, scan, QStringLiteral("tGYOMU"), {{"TecrisVersion", Kind::Text}, {"Land", Kind::Text}}) &&
        AddMissingColumns(db, scan, QStringLiteral("tGYOMU_ROSEN"),
                          {{"RoadDivision", Kind::Text},
                           {"KasenCode", Kind::Text},
                           {"flags1", Kind::Long},
                           {"flags2", Kind::Long},
                           {"flags3", Kind::Long}});
    using Builder = dao::TableDef (*)(dao::Database, const QString&);
    // Pairs each table name with its builder. A new table needs only an entry here and a function
    // of the same signature.
    const QPair<const char*, Builder> routeTables[] = {
        {"tGYOMU_ROSENINFO_KASENCODE", &CreateKasenCodeTableDef},
        {"tGYOMU_ROSENINFO_LRCODE", &CreateLRCodeTableDef},
        {"tGYOMU_ROSENINFO_KYORIHYO", &CreateKyorihyoTableDef},
        {"tGYOMU_ROSENINFO_SOKUTEN", &CreateSokutenTableDef},
    };
    // Creates just the tables the scan did not find; existing ones are not compared with the
    // current layout.
    for (const auto& [name, builder] : routeTables)
        if (ok && !scan.HasTable(QString::fromLatin1(name)))
            ok = AppendTable(db, builder(db, QString::fromLatin1(name)));
    ok = ok && AddMissingColumns(db, scan, QStringLiteral("tREPORT"), {{"ReportFileNameJP", Kind::Text}}) &&
         AddMissingColumns(db, scan, QStringLiteral("tREPORT_ORGFILES"), {{"FileNameJP", Kind::Text}}) &&
         AddMissingColumns(db, scan, drawing,
                           {{"TargetKosyu", Kind::Text},
                            {"AddedZumenTypeMark", Kind::Text},
                            {"AddedZumenTypeNote", Kind::Text},
                            {"SubFolder", Kind::Text},
                            {"Land", Kind::Text},
                            {"LinkID", Kind::Long}});
    // The two coordinate tables are created here empty and are filled by MoveDatumPositions
    // further down.
    const QPair<const char*, Builder> drawingTables[] = {
        {"tDRAWING_KOSYU", &CreateDrawingKosyuTableDef},
        {"tDRAWING_FOLDER", &CreateDrawingFolderTableDef},
        {"tDRAWING_COORDINATEBL", &CreateCoordinateBLTableDef},
        {"tDRAWING_COORDINATEXY", &CreateCoordinateXYTableDef},
        {"tDRAWING_LAYER", &CreateLayerTableDef},
    };
    for (const auto& [name, builder] : drawingTables)
        if (ok && !scan.HasTable(QString::fromLatin1(name)))
            ok = AppendTable(db, builder(db, QString::fromLatin1(name)));
    // The new column holds Null in the existing rows, so each drawing is linked to its own number:
    // drawing 5 gets LinkID 5. This runs only when the column was missing, since links already
    // stored may differ from the number.
    if (ok && linkMissing)
        ok = db.Execute(QStringLiteral(" UPDATE tDRAWING SET [LinkID] = [ZumenID];"));
    // Comes after the update above because the coordinate rows take over LinkID. Each table is
    // filled only if it was created in this run; when just one was missing, the other stays as it
    // is.
    if (ok && scan.HasTable(drawing) && (blMissing || xyMissing))
        ok = MoveDatumPositions(db, blMissing, xyMissing);
    return ok && MakeKeysCounters(db, kSurveyCounterKeys);
}

// Copies the rows one by one, led by the columns of the source: each needs a column of the same
// name in the destination, while columns only the destination has are not set. orderColumn must
// exist in both tables. Rows copied before a failure remain.
bool CopyTableRows(dao::Database db, const dao::TableDef& source, const dao::TableDef& destination,
                   const QString& orderColumn) {
    if (!db || !source || !destination)
        return false;
    const QString order = QStringLiteral(" ORDER BY ") + orderColumn + QLatin1Char(';');
    dao::Recordset from = db.OpenRecordset(QStringLiteral(" SELECT * FROM ") + source.Name() + order);
    dao::Recordset to = db.OpenRecordset(QStringLiteral(" SELECT * FROM ") + destination.Name() + order);
    if (!from || !to)
        return false;
    const dao::Fields fields = source.Fields();
    bool ok = true;
    for (; ok && !from.Eof(); from.MoveNext()) {
        ok = to.AddNew();
        for (int i = 0; ok && i < fields.Count(); ++i) {
            const dao::Field field = fields.Item(i);
            const QString name = field.Name();
            const QVariant value = from.Value(name);
            // The type of the source column decides how its value is carried over, not that of the
            // destination.
            switch (field.Type()) {
            case dao::dbText:
            // A Null text becomes an empty string, in line with the default of the layout's text
            // columns.
            case dao::dbMemo: ok = to.SetValue(name, dao::IsNull(value) ? QVariant(QString()) : value); break;
            case dao::dbLong:
                // A Counter's old value is not kept: the key is the number of rows in the
                // destination plus 1. The row being added is not counted until Update stores it,
                // so an empty destination is numbered 1, 2, 3 in the order of the source.
                if (LayoutAttributes(field) == (dao::dbFixedField | dao::dbAutoIncrField)) {
                    ok = to.SetValue(name, mdlDBAccess::CountRecords(db, destination.Name(), QString(), QString()) + 1);
                    break;
                }
                [[fallthrough]];
            case dao::dbBoolean:
            case dao::dbInteger:
            case dao::dbDate:
            case dao::dbDouble:
            case dao::dbSingle:
            case dao::dbBinary:
            case dao::dbLongBinary:
                // Null stays Null: the copy keeps every row as it was.
                ok = to.SetValue(name, value);
                break;
            // Columns of other types are passed over without an error, and the new row keeps what
            // AddNew gave it.
            default: break;
            }
        }
        if (ok)
            ok = to.Update();
        // Drops the half-filled row before the recordset is closed. If AddNew itself failed, no
        // edit is open and there is nothing to cancel.
        if (!ok && to.EditMode() != dao::dbEditNone)
            to.CancelUpdate();
    }
    from.Close();
    to.Close();
    return ok;
}

// False for an empty list, which holds no false entry.
bool AnyFlagFalse(const QList<bool>& flags) { return flags.contains(false); }

// Overwrites the entries in place; the length stays, so an empty list remains empty.
void SetAllFlags(QList<bool>& flags, bool value) { flags.fill(value); }

// The key is a plain Long, as in the other Route tables below, so whoever adds a row must supply a
// unique KasenCodeID. Having a RosenID column, the table also gets an index on it.
dao::TableDef CreateKasenCodeTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"KasenCodeID", Kind::Long},
                       {"RosenID", Kind::Long},
                       {"KasenCode", Kind::Text},
                       {"vno", Kind::Long},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// Built like the KasenCode table and likewise indexed on RosenID, with LRCodeID as the key.
dao::TableDef CreateLRCodeTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"LRCodeID", Kind::Long},
                       {"RosenID", Kind::Long},
                       {"LRCode", Kind::Text},
                       {"vno", Kind::Long},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// Holds its four place values as text, so they are kept as entered. It has flags1 to flags4, one
// more than the two code tables above.
dao::TableDef CreateKyorihyoTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"PlaceMID", Kind::Long},
                       {"RosenID", Kind::Long},
                       {"PlaceMSn", Kind::Text},
                       {"PlaceMSm", Kind::Text},
                       {"PlaceMEn", Kind::Text},
                       {"PlaceMEm", Kind::Text},
                       {"vno", Kind::Long},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long},
                       {"flags4", Kind::Long}},
                      IndexStyle::Route);
}

// The same shape as the Kyorihyo table with its own column names; PlacePID is the key to be
// supplied.
dao::TableDef CreateSokutenTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"PlacePID", Kind::Long},
                       {"RosenID", Kind::Long},
                       {"PlacePSn", Kind::Text},
                       {"PlacePSm", Kind::Text},
                       {"PlacePEn", Kind::Text},
                       {"PlacePEm", Kind::Text},
                       {"vno", Kind::Long},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long},
                       {"flags4", Kind::Long}},
                      IndexStyle::Route);
}

// Without a RosenID column BuildTable makes three indexes here: AddKosyuID, PrimaryKey and vno.
// New rows start with xmlexport 1 by default.
dao::TableDef CreateDrawingKosyuTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"AddKosyuID", Kind::Long},
                       {"AddKosyuValue", Kind::Text},
                       {"AddKosyuNote", Kind::Text},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// Laid out like the Kosyu table, with SubFolderID as the key.
dao::TableDef CreateDrawingFolderTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"SubFolderID", Kind::Long},
                       {"SubFolderName", Kind::Text},
                       {"SubFolderNote", Kind::Text},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// MoveDatumPositions inserts into this table by column name, so a renamed column must be changed
// there too. LinkID ties a row to its drawing but gets no index, since the Route style covers only
// the key, RosenID and vno.
dao::TableDef CreateCoordinateBLTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"CoordinateBLID", Kind::Long},
                       {"LinkID", Kind::Long},
                       {"Latitude", Kind::Text},
                       {"Longitude", Kind::Text},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// The plane counterpart of the BL table, also filled by name in MoveDatumPositions. ZoneNo, X and
// Y are text, like the values read from the drawing rows.
dao::TableDef CreateCoordinateXYTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"CoordinateXYID", Kind::Long},
                       {"LinkID", Kind::Long},
                       {"ZoneNo", Kind::Text},
                       {"X", Kind::Text},
                       {"Y", Kind::Text},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// Carries LinkID as the coordinate tables do, but no existing data is moved into it during the
// conversion; it starts empty.
dao::TableDef CreateLayerTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"LayerID", Kind::Long},
                       {"LinkID", Kind::Long},
                       {"LayerName", Kind::Text},
                       {"LayerNote", Kind::Text},
                       {"vno", Kind::Long},
                       {"xmlexport", Kind::XmlExport},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

// The key is called id, so the plain index beside PrimaryKey is named id as well. RosenCode is not
// RosenID and gets no index. RoadDivision, KasenCode and flags1 to flags3 are the columns
// ConvertOtherTables adds to an existing tGYOMU_ROSEN, so a change to their kinds concerns both
// places.
dao::TableDef CreateRosenTableDef(dao::Database db, const QString& name) {
    return BuildTable(db, name,
                      {{"id", Kind::Long},
                       {"RosenCode", Kind::Text},
                       {"Rosen", Kind::Text},
                       {"RoadDivision", Kind::Text},
                       {"KasenCode", Kind::Text},
                       {"vno", Kind::Long},
                       {"flags1", Kind::Long},
                       {"flags2", Kind::Long},
                       {"flags3", Kind::Long}},
                      IndexStyle::Route);
}

}  // namespace DvD20::mdlDBConvDesign
