// Recordsets: a list of row identities fixed at open over one table (updatable), or a copy of the
// rows of any other SELECT (read-only).
//
// A row identity is SQLite's rowid of the row in its table. It stays with the row whatever column is
// rewritten (keys included), and the layer never hands one out again: a row added by AddNew gets an
// identity above every row there is and every one deleted (dv_rowids remembers the highest deleted),
// and a row that SQL inserts in a deleted row's place moves above it. So a place in the list names
// one row for the recordset's whole life.
//
// When a cached value is trusted: every value kept (read at open, read in a window of rows, or
// written by this recordset) carries the connection's stamp of that moment. The stamp moves with
// every change the connection makes (any statement, rollback, definition) and with every commit of
// another process that the connection has seen; the connection looks at the file for those at most
// once per tick of a coarse clock. A kept value is used only while the stamp is unchanged; otherwise
// the row is read again. A write by this recordset moves the stamp too, but it knows what it wrote:
// the values read at open stay trusted for every other row, and the written row holds the stored form
// of what was set.
#include "platform/dao/Recordset.h"

#include "platform/dao/DaoSchema.h"
#include "platform/base/Contract.h"
#include "platform/base/ErrObject.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace dao {

// A value as SQLite gave it, kept by a recordset from its open (text and bytes in a block of their
// own): opening a large recordset makes no object per value.
struct StoredValue {
    int type;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    int length;
    union {
        qint64 number;
        double real;
        qint64 offset;  // into the block of text
    };
};

// The large buffers of a recordset, kept for the next recordset once one closes: allocating and
// touching megabytes anew at every open costs more than reading the rows.
struct OpeningBuffers {
    std::vector<StoredValue> values;
    std::string bytes;
    QVector<qint64> rows;
};

std::vector<OpeningBuffers>& SpareBuffers() {
    // Never destroyed: recordsets held by static objects close after static destruction began.
    static auto* spare = new std::vector<OpeningBuffers>();
    return *spare;
}

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl> {
    struct Column {
        QString name;         // as the SELECT names it
        QString sourceTable;  // "" for expressions
        QString sourceField;
        FieldDef def;
        bool typed = false;  // def.type comes from a table definition
        QString reserveSql;  // Counter: the statement that takes its first number (made once)
        // The value a new row starts with, worked out once when the default does not change with the
        // clock or anything else.
        QVariant fixedDefault;
        bool defaultFixed = false;
        // Counter inside a transaction: numbers taken from dv_counters ahead and handed out one by one
        // while the file holds nothing but this recordset's own writes since (blockStamp). A number is
        // never handed out twice: within a block, blockLast < blockNext, and a block that follows on
        // starts past the one before it.
        qint64 blockNext = 0;
        qint64 blockEnd = 0;
        qint64 blockSize = 0;
        qint64 blockLast = 0;  // the number handed out last
        quint64 blockStamp = 0;
        quint64 blockTransaction = 0;  // (the connection's transactionsEnded when it was taken)
    };

    std::shared_ptr<DatabaseImpl> db;
    bool open = true;
    bool keyed = false;  // rows are identities in `table`
    bool updatable = false;
    QString table;
    QVector<Column> columns;
    QVector<std::shared_ptr<FieldImpl>> fieldObjects;
    // The column each name asked for answered (-1: none), kept until the columns change: callers
    // read every value by name, with the same few names row after row.
    mutable QHash<QString, int> columnByName;

    QVector<qint64> rows;                 // row identities (keyed) or indexes into snapshot
    QHash<qint64, int> positionOf;        // identity -> place in rows (keyed)
    QVector<QVector<QVariant>> snapshot;  // stored values (read-only copies)
    int pos = -1;
    bool bof = true;
    bool eof = true;
    bool currentDeleted = false;
    int deletedCount = 0;
    std::set<int> deletedPlaces;  // places in rows deleted through this recordset

    // Rows are read in windows: outside a transaction every statement takes and drops the file lock,
    // which would dominate a walk read row by row. A window is valid while the connection's stamp is.
    QHash<qint64, QVector<QVariant>> window;
    // Values read at open, row p's at [p * columns, (p + 1) * columns): kept as SQLite gave them (text
    // as UTF-8 in one block), so that opening a large recordset makes no object per value; the
    // current row's values are made from them when it is reached.
    using Stored = StoredValue;
    std::vector<Stored> opening;
    std::string openingBytes;
    int openingRows = 0;
    // Rows this recordset rewrote since the open, by place: the values read at open hold for every
    // other row (nothing else wrote since: the stamp says so), these rows hold what was written.
    std::vector<QVector<QVariant>> openingChanged;  // empty, or one slot per place read at open
    bool columnsDistinct = true;                    // no table column appears twice in the SELECT
    int editPlace = -1;
    int openingPlace = -1;  // the current row's values are opening's of this place (-1: in cache)
    void KeepOpening(sqlite3_stmt* stmt, int column);
    QVariant OpeningValue(int place, int column) const;
    // A stored value of the current row (after a successful Load).
    QVariant Current(int column) const {
        return openingPlace >= 0 ? OpeningValue(openingPlace, column) : cache[column];
    }
    quint64 openingStamp = 0;
    bool positionsBuilt = false;
    void EnsurePositions() {
        if (positionsBuilt)
            return;
        positionOf.clear();
        positionOf.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            positionOf.insert(rows[i], i);
        positionsBuilt = true;
    }
    quint64 windowStamp = 0;
    QString windowSql;
    bool FetchWindow(int from);
    void RowWritten(qint64 id, const QVector<QVariant>& written);

    const QVariant* cache = nullptr;  // stored values of the current row (in opening, window or snapshot)
    int cachePos = -2;
    quint64 cacheStamp = 0;
    bool cacheMissing = false;

    int editMode = dbEditNone;
    QVector<QVariant> buffer;
    QVector<bool> dirty;
    qint64 editRow = 0;
    Bookmark lastModified = -1;
    bool noMatch = false;
    QString selectOne;
    int rowIdentities = -1;  // the file keeps deleted identities (dv_rowids): 1, 0, -1 not yet known
    // Statements of Update, by kind and the columns set: the text, and the prepared statement while
    // the connection's cache still holds it.
    struct WriteStatement {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
        quint64 epoch = 0;
    };
    QHash<QByteArray, WriteStatement> writeSql;
    QByteArray updateColumns;             // the key of writeSql for the row being stored
    QByteArray lastWriteKey;              // the key of the statement last used, and its entry
    WriteStatement* lastWrite = nullptr;  // (entries move only when writeSql grows, which resets it)
    // The UTF-8 of the texts bound for the row being stored, one per parameter: SQLite reads them in
    // place, and every use of the statement binds each parameter anew or clears them first.
    std::vector<std::string> keptTexts;
    qint64 nextIdentity = 0;  // the identity after the last row added, while it holds
    quint64 nextIdentityStamp = 0;
    quint64 nextIdentityTransaction = 0;  // (the connection's transactionsEnded then)
    // Rows added one after the other with nothing else written in between, inside a write
    // transaction; past runBeforeTriggersOff of them the rows the table's triggers would leave as
    // they are go in with the triggers off (rowsWithoutTriggers of them in this run). Switching pays
    // only for long runs: after a run too short for it, this recordset waits for longer ones.
    int addedRun = 0;
    int runBeforeTriggersOff = 0;  // 0: not yet set
    int rowsWithoutTriggers = 0;
    // The triggers the table carries, as read at a version of the file's definitions, and the switch
    // (triggersSerial) that turned them off for this recordset's rows.
    bool triggersOurs = false;
    // The columns of the Counters and Yes/No columns the triggers look at (-1: not in the recordset).
    QVector<int> counterColumns;
    QVector<int> booleanColumns;
    qint64 triggersSchemaVersion = -1;
    quint64 triggersGeneration = 0;
    quint64 triggersSerial = 0;

    QString source;
    Params params;
    int type = dbOpenDynaset;
    int options = 0;

    bool Check() const;
    bool Load();
    void TakeSpareBuffers();
    void GiveBackBuffers();
    ~RecordsetImpl() { GiveBackBuffers(); }
    bool Exists(int at);
    bool SettleForward();
    bool SettleBackward();
    void DiscardEdit() {
        editMode = dbEditNone;
        buffer.clear();
        dirty.clear();
    }
    bool HasCurrent() const { return !bof && !eof && !currentDeleted && pos >= 0 && pos < rows.size(); }
    // What every move and edit leaves behind (checked as each returns, through StateKept): without
    // Bof or Eof the position names a place of the row list, and a pending AddNew or Edit holds one
    // buffered value and one changed flag per column (Update and CancelUpdate read them by column).
    void AssertState() const {
        DV_ASSERT(bof || eof || (pos >= 0 && pos < rows.size()), "without Bof or Eof the position names a listed row");
        DV_ASSERT(editMode == dbEditNone || editMode == dbEditInProgress || editMode == dbEditAdd,
                  "the edit state is none, Edit or AddNew");
        DV_ASSERT(editMode == dbEditNone || (buffer.size() == columns.size() && dirty.size() == columns.size()),
                  "a pending AddNew or Edit buffers every column");
    }
    bool Populate();
    bool FindKeyed(const QString& criteria, const Params& params, QVector<int>* positions);
    bool FindSnapshot(const QString& criteria, const Params& params, QVector<int>* positions);
    bool Find(const QString& criteria, const Params& params, int direction, bool fromEnds);
    // The last find's matching places (sorted), valid for its criteria, values and stamp.
    bool findValid = false;
    QString findCriteria;
    Params findValues;
    quint64 findStamp = 0;
    qsizetype findRows = 0;
    QVector<int> findPositions;
};

namespace {

// Checks the recordset's state as the operation that made it returns, by whichever path.
struct StateKept {
    const RecordsetImpl& rs;
    ~StateKept() {
        if (Contract::Checked())
            rs.AssertState();
    }
};

constexpr int kWindow = 32;

QString WithoutLiterals(const QString& sql) {
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"|\\[[^\\]]*\\]"));
    QString s = sql;
    s.replace(literal, QStringLiteral("''"));
    return s;
}

bool IsSelect(const QString& source) {
    static const QRegularExpression select(QStringLiteral("^\\s*(\\(\\s*)*(SELECT|WITH|VALUES)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return select.match(source).hasMatch();
}

// Only a plain SELECT over one table can keep row identities.
bool KeyableShape(const QString& sql, const QString& table) {
    // The FROM clause names that one table (a view, join or sub-query has no row identities).
    static const QRegularExpression from(
        QStringLiteral("\\bFROM\\s+(.*?)\\s*(?:\\bWHERE\\b|\\bORDER\\s+BY\\b|\\bLIMIT\\b|;|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression single(
        QStringLiteral("^(?:main\\.)?(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|\\w+)(?:\\s+(?:AS\\s+)?\\w+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto f = from.match(sql);
    if (!f.hasMatch())
        return false;
    const auto one = single.match(f.captured(1).trimmed());
    if (!one.hasMatch())
        return false;
    QString name = one.captured(1);
    if (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    if (name.compare(table, Qt::CaseInsensitive) != 0)
        return false;

    static const QRegularExpression plain(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression grouping(
        QStringLiteral("\\b(GROUP\\s+BY|UNION|INTERSECT|EXCEPT|DISTINCT|HAVING|WINDOW|OVER)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString bare = WithoutLiterals(sql);
    return plain.match(bare).hasMatch() && !grouping.match(bare).hasMatch();
}

QString WithIdentity(const QString& sql) {
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+(ALL\\s+)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    QString out = sql;
    out.insert(m.capturedEnd(0), QStringLiteral("_rowid_, "));
    return out;
}

}  // namespace

void RecordsetImpl::TakeSpareBuffers() {
    auto& spare = SpareBuffers();
    if (spare.empty())
        return;
    OpeningBuffers b = std::move(spare.back());
    spare.pop_back();
    opening = std::move(b.values);
    openingBytes = std::move(b.bytes);
    rows = std::move(b.rows);
    opening.clear();
    openingBytes.clear();
    rows.clear();
}

void RecordsetImpl::GiveBackBuffers() {
    auto& spare = SpareBuffers();
    if (spare.size() >= 2 || opening.capacity() < 4096 || opening.capacity() > (size_t(64) << 20) / sizeof(StoredValue))
        return;
    OpeningBuffers b;
    opening.clear();
    openingBytes.clear();
    rows.clear();
    b.values = std::move(opening);
    b.bytes = std::move(openingBytes);
    b.rows = std::move(rows);
    spare.push_back(std::move(b));
}

bool RecordsetImpl::Check() const {
    if (!open || !db || !db->open) {
        Raise(errObjectInvalid);
        return false;
    }
    return true;
}

bool RecordsetImpl::Populate() {
    findValid = false;
    sqlite3* c = db->conn->db;
    QString sql = source.trimmed();
    if (!IsSelect(sql)) {
        QString name = sql;
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        QString exact;
        if (!Schema::TableExists(c, name, &exact)) {
            Raise(errTableNotFound, name);
            return false;
        }
        sql = QStringLiteral("SELECT * FROM ") + Quote(exact);
    }
    // The columns are read before the statement is stepped: a kept one must have been prepared
    // under the schema the file has now.
    db->conn->ReadSchemaVersion();
    Statement st;
    if (!st.PrepareKept(db->conn, sql))
        return false;
    if (!sqlite3_stmt_readonly(st.stmt)) {
        Raise(errInvalidOperation);
        return false;
    }
    columns.clear();
    columnByName.clear();
    QHash<QString, TableSchema> schemas;
    QString onlyTable;
    bool oneTable = true;
    for (int i = 0; i < st.ColumnCount(); ++i) {
        Column col;
        col.name = QString::fromUtf8(sqlite3_column_name(st.stmt, i));
        const char* t = sqlite3_column_table_name(st.stmt, i);
        const char* o = sqlite3_column_origin_name(st.stmt, i);
        if (t && o) {
            col.sourceTable = QString::fromUtf8(t);
            col.sourceField = QString::fromUtf8(o);
            if (!schemas.contains(col.sourceTable)) {
                KeepPendingError keep;
                TableSchema s;
                if (Schema::KeptTable(*db->conn, col.sourceTable, &s))
                    schemas.insert(col.sourceTable, s);
            }
            const TableSchema& s = schemas[col.sourceTable];
            const int at = s.FieldIndex(col.sourceField);
            if (at >= 0) {
                col.def = s.fields[at];
                col.typed = true;
            }
            if (onlyTable.isEmpty())
                onlyTable = col.sourceTable;
            else if (onlyTable != col.sourceTable)
                oneTable = false;
        } else {
            oneTable = false;
            const ColumnType ct = ParseDeclaredType(
                QString::fromUtf8(sqlite3_column_decltype(st.stmt, i) ? sqlite3_column_decltype(st.stmt, i) : ""));
            col.def.type = ct.known ? ct.type : 0;
            col.def.size = ct.size;
            col.def.attributes = 0;
        }
        col.def.name = col.name;
        columns << col;
    }
    fieldObjects = QVector<std::shared_ptr<FieldImpl>>(columns.size());
    columnsDistinct = true;
    for (int i = 0; i < columns.size(); ++i)
        for (int j = i + 1; j < columns.size(); ++j)
            if (!columns[i].sourceField.isEmpty() &&
                columns[i].sourceField.compare(columns[j].sourceField, Qt::CaseInsensitive) == 0)
                columnsDistinct = false;

    rows.clear();
    positionOf.clear();
    snapshot.clear();
    deletedCount = 0;
    deletedPlaces.clear();
    keyed = false;
    const bool wantsCopy = type == dbOpenSnapshot || type == dbOpenForwardOnly;
    if (!wantsCopy && oneTable && !onlyTable.isEmpty() && KeyableShape(sql, onlyTable)) {
        Statement keys;
        bool prepared;
        {
            KeepPendingError keep;  // not keyable after all (a join, a view, a sub-query): copy it
            prepared = keys.PrepareKept(db->conn, WithIdentity(sql));
        }
        if (prepared) {
            keyed = true;
            table = onlyTable;
            if (!keys.Bind(params))
                return false;
            int rc;
            window.clear();
            windowStamp = 0;
            if (opening.capacity() == 0)
                TakeSpareBuffers();
            opening.clear();
            openingBytes.clear();
            openingRows = 0;
            if (!(options & dbAppendOnly)) {
                // The values come along: until something writes, a walk reads them from here.
                const int n = int(columns.size());
                opening.reserve(size_t(n) * 1024);
                rows.reserve(std::max<qsizetype>(rows.capacity(), 1024));
                while ((rc = keys.Step()) == SQLITE_ROW) {
                    rows << sqlite3_column_int64(keys.stmt, 0);
                    for (int i = 0; i < n; ++i)
                        KeepOpening(keys.stmt, i + 1);
                }
                if (rc != SQLITE_DONE)
                    return false;
                openingRows = int(rows.size());
            }
            openingStamp = db->conn->Stamp();
            QStringList cols;
            for (const Column& col : columns)
                cols << Quote(col.sourceField);
            selectOne = QStringLiteral("SELECT %1 FROM main.%2 WHERE _rowid_ = ?")
                            .arg(cols.join(QStringLiteral(", ")), Quote(table));
            windowSql = QStringLiteral("SELECT _rowid_, %1 FROM main.%2 WHERE _rowid_ IN (%3)")
                            .arg(cols.join(QStringLiteral(", ")), Quote(table),
                                 QStringList(kWindow, QStringLiteral("?")).join(QLatin1Char(',')));
        }
    }
    if (!keyed) {
        if (!st.Bind(params))
            return false;
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) {
            QVector<QVariant> row(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                row[i] = st.Column(i);
            rows << qint64(snapshot.size());
            snapshot << row;
        }
        if (rc != SQLITE_DONE)
            return false;
    }
    positionsBuilt = false;
    updatable = keyed && !(options & dbReadOnly) && !db->readOnly;
    for (Column& col : columns)
        if (updatable && !col.sourceTable.isEmpty())
            col.def.attributes |= dbUpdatableField;
    pos = -1;
    bof = eof = rows.isEmpty();
    currentDeleted = false;
    cachePos = -2;
    DiscardEdit();
    if (!rows.isEmpty()) {
        pos = 0;
        SettleForward();
    }
    return true;
}

void RecordsetImpl::KeepOpening(sqlite3_stmt* stmt, int column) {
    // One call for the column, then the value's own accessors: each sqlite3_column_* call costs as
    // much as reading the value.
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    Stored v;
    v.type = sqlite3_value_type(value);
    v.length = 0;
    switch (v.type) {
    case SQLITE_INTEGER: v.number = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: v.real = sqlite3_value_double(value); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* p =
            v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value)) : sqlite3_value_blob(value);
        v.length = sqlite3_value_bytes(value);
        v.offset = qint64(openingBytes.size());
        openingBytes.append(static_cast<const char*>(p), v.length);
        break;
    }
    default: v.number = 0; break;
    }
    opening.push_back(v);
}

QVariant RecordsetImpl::OpeningValue(int place, int column) const {
    const Stored& v = opening[size_t(place) * size_t(columns.size()) + size_t(column)];
    switch (v.type) {
    case SQLITE_INTEGER:
        return (v.number >= INT_MIN && v.number <= INT_MAX) ? QVariant(int(v.number)) : QVariant(qlonglong(v.number));
    case SQLITE_FLOAT: return QVariant(v.real);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(openingBytes.data() + v.offset, v.length));
    case SQLITE_BLOB: return QVariant(QByteArray(openingBytes.data() + v.offset, v.length));
    default: return QVariant();
    }
}

// Reads the current row's stored values (again when anything changed on the connection).
bool RecordsetImpl::Load() {
    if (!keyed) {
        cache = snapshot[int(rows[pos])].constData();
        openingPlace = -1;
        cachePos = pos;
        cacheMissing = false;
        return true;
    }
    db->conn->NoticeOutsideChanges();
    const quint64 stamp = db->conn->Stamp();
    if (cachePos == pos && cacheStamp == stamp)
        return !cacheMissing;
    if (stamp == openingStamp && pos < openingRows) {
        cachePos = pos;
        cacheStamp = stamp;
        if (deletedCount > 0 && deletedPlaces.count(pos)) {
            cacheMissing = true;
            return false;
        }
        if (!openingChanged.empty() && !openingChanged[size_t(pos)].isEmpty()) {
            openingPlace = -1;
            cache = openingChanged[size_t(pos)].constData();
        } else {
            openingPlace = pos;
        }
        cachePos = pos;
        cacheStamp = stamp;
        cacheMissing = false;
        return true;
    }
    opening.clear();
    openingBytes.clear();
    openingRows = 0;
    openingChanged.clear();
    if (windowStamp != stamp)
        window.clear();
    auto it = window.constFind(rows[pos]);
    if (it == window.constEnd()) {
        if (!FetchWindow(pos))
            return false;
        it = window.constFind(rows[pos]);
    }
    cachePos = pos;
    cacheStamp = stamp;
    cacheMissing = it == window.constEnd();
    openingPlace = -1;
    if (!cacheMissing)
        cache = it.value().constData();
    return !cacheMissing;
}

bool RecordsetImpl::FetchWindow(int from) {

    window.clear();
    sqlite3_stmt* stmt = db->conn->Cached(windowSql);
    if (!stmt)
        return false;
    const int n = int(rows.size());
    for (int i = 0; i < kWindow; ++i)
        sqlite3_bind_int64(stmt, i + 1, rows[std::min(from + i, n - 1)]);
    BeforeStep(db->conn->db, stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVector<QVariant> values(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values[i] = ReadColumn(stmt, i + 1);
        window.insert(sqlite3_column_int64(stmt, 0), values);
    }
    if (rc != SQLITE_DONE)
        RaiseEngine(db->conn->db, rc, windowSql);
    sqlite3_reset(stmt);
    windowStamp = db->conn->Stamp();
    return rc == SQLITE_DONE;
}

// After this recordset changed one row: the rest of the window still holds, and the row holds what
// was written (the stored form of each value set; no trigger of the layer changes a row an update
// wrote), so it is not read again.
void RecordsetImpl::RowWritten(qint64 id, const QVector<QVariant>& written) {
    const quint64 before = windowStamp;
    const quint64 now = db->conn->Stamp();
    auto it = window.find(id);
    if (before == 0 || it == window.end()) {
        window.remove(id);
        return;
    }
    it.value() = written;
    windowStamp = now;
}

bool RecordsetImpl::Exists(int at) {
    pos = at;
    return Load();
}

// After a move: passes over rows that no longer exist, in the direction of the move.
bool RecordsetImpl::SettleForward() {
    currentDeleted = false;
    while (pos < rows.size() && !Exists(pos))
        ++pos;
    if (pos >= rows.size()) {
        pos = int(rows.size());
        eof = true;
        return false;
    }
    bof = eof = false;
    return true;
}

bool RecordsetImpl::SettleBackward() {
    currentDeleted = false;
    while (pos >= 0 && !Exists(pos))
        --pos;
    if (pos < 0) {
        pos = -1;
        bof = true;
        return false;
    }
    bof = eof = false;
    return true;
}

bool RecordsetImpl::FindKeyed(const QString& criteria, const Params& findParams, QVector<int>* positions) {
    // The criteria see the table's columns and the recordset's own names for them.
    QStringList select{QStringLiteral("_rowid_ AS dv_rowid"), QStringLiteral("*")};
    for (const Column& col : columns)
        if (col.name.compare(col.sourceField, Qt::CaseInsensitive) != 0)
            select << Quote(col.sourceField) + QStringLiteral(" AS ") + Quote(col.name);
    const QString sql = QStringLiteral("WITH %1 AS (SELECT %2 FROM main.%1) SELECT dv_rowid FROM %1 WHERE (%3)")
                            .arg(Quote(table), select.join(QStringLiteral(", ")), criteria);
    Statement st;
    if (!st.Prepare(db->conn->db, sql) || !st.Bind(findParams))
        return false;
    EnsurePositions();
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        auto it = positionOf.find(sqlite3_column_int64(st.stmt, 0));
        if (it != positionOf.end())
            positions->push_back(it.value());
    }
    return rc == SQLITE_DONE;
}

bool RecordsetImpl::FindSnapshot(const QString& criteria, const Params& findParams, QVector<int>* positions) {
    QStringList select;
    for (const Column& col : columns) {
        const bool text = col.def.type == dbText || col.def.type == dbMemo;
        select << QStringLiteral("? %1AS %2")
                      .arg(text ? QStringLiteral("COLLATE " DV_TEXT_COLLATION " ") : QString(), Quote(col.name));
    }
    const QString sql = QStringLiteral("WITH dv_row AS (SELECT %1) SELECT 1 FROM dv_row WHERE (%2)")
                            .arg(select.join(QStringLiteral(", ")), criteria);
    Statement st;
    if (!st.Prepare(db->conn->db, sql))
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        sqlite3_reset(st.stmt);
        Params all;
        for (const QVariant& v : snapshot[int(rows[i])])
            all << v;
        all << findParams;
        if (!BindParams(st.stmt, all))
            return false;
        const int rc = st.Step();
        if (rc == SQLITE_ROW)
            positions->push_back(i);
        else if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

bool RecordsetImpl::Find(const QString& criteria, const Params& findParams, int direction, bool fromEnds) {
    if (!Check())
        return false;
    const StateKept kept{*this};
    // The places that match are found once for a criteria and its values; FindNext and the others
    // go on from them while nothing has been written since.
    quint64 stamp = 0;
    if (keyed) {
        db->conn->NoticeOutsideChanges();
        stamp = db->conn->Stamp();
    }
    if (!findValid || findStamp != stamp || findRows != rows.size() || findCriteria != criteria ||
        findValues != findParams) {
        findValid = false;
        QVector<int> positions;
        if (!(keyed ? FindKeyed(criteria, findParams, &positions) : FindSnapshot(criteria, findParams, &positions)))
            return false;
        std::sort(positions.begin(), positions.end());
        findPositions = positions;
        findCriteria = criteria;
        findValues = findParams;
        findStamp = stamp;
        findRows = rows.size();
        findValid = true;
    }
    int best = -1;
    const int from = fromEnds ? (direction > 0 ? -1 : int(rows.size())) : pos;
    if (direction > 0) {
        auto it = std::upper_bound(findPositions.cbegin(), findPositions.cend(), from);
        if (it != findPositions.cend())
            best = *it;
    } else {
        auto it = std::lower_bound(findPositions.cbegin(), findPositions.cend(), from);
        if (it != findPositions.cbegin())
            best = *(it - 1);
    }
    noMatch = best < 0;
    if (noMatch)
        return true;
    DiscardEdit();
    pos = best;
    bof = eof = false;
    currentDeleted = false;
    Load();
    return true;
}

// ---- Field access used by Field --------------------------------------------------------------

int RecordsetFieldCount(const RecordsetImpl& rs) { return int(rs.columns.size()); }

int RecordsetFieldIndex(const RecordsetImpl& rs, const QString& name) {
    const auto kept = rs.columnByName.constFind(name);
    if (kept != rs.columnByName.constEnd())
        return *kept;
    int found = -1;
    for (int i = 0; i < rs.columns.size() && found < 0; ++i)
        if (rs.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    rs.columnByName.insert(name, found);
    return found;
}

std::shared_ptr<FieldImpl> RecordsetField(const std::shared_ptr<RecordsetImpl>& rs, int column) {
    if (rs->fieldObjects.size() < rs->columns.size())
        rs->fieldObjects.resize(rs->columns.size());
    auto& slot = rs->fieldObjects[column];
    if (!slot) {
        slot = std::make_shared<FieldImpl>();
        const auto& col = rs->columns[column];
        slot->def = col.def;
        slot->recordset = rs;
        slot->column = column;
        slot->sourceTable = col.sourceTable;
        slot->sourceField = col.sourceField;
        slot->ordinal = column;
    }
    return slot;
}

QVariant RecordsetFieldValue(RecordsetImpl& rs, int column) {
    if (!rs.Check())
        return QVariant();
    if (column < 0 || column >= rs.columns.size()) {
        Raise(errItemNotFound);
        return QVariant();
    }
    const auto& col = rs.columns.at(column);
    if (rs.editMode != dbEditNone) {
        const QVariant& v = rs.buffer.at(column);
        return col.def.type ? ValueFromStorage(v, col.def.type) : v;
    }
    if (!rs.HasCurrent()) {
        Raise(errNoCurrentRecord);
        return QVariant();
    }
    // The row just loaded needs no second look within the same tick and stamp.
    const bool loaded = rs.keyed && rs.cachePos == rs.pos && !rs.cacheMissing &&
                        rs.cacheStamp == rs.db->conn->Stamp() && rs.db->conn->AskedThisTick();
    if (!loaded && !rs.Load()) {
        if (Err::Number() == 0 || rs.cacheMissing)
            Raise(errRecordDeleted);
        return QVariant();
    }
    if (rs.openingPlace >= 0) {
        // Straight from the values read at open, for the usual pairs of stored and field type.
        const StoredValue& s = rs.opening[size_t(rs.openingPlace) * size_t(rs.columns.size()) + size_t(column)];
        const int t = col.def.type;
        if (s.type == SQLITE_TEXT && (t == dbText || t == dbMemo || t == 0))
            return QVariant(QString::fromUtf8(rs.openingBytes.data() + s.offset, s.length));
        if (s.type == SQLITE_INTEGER && (t == dbLong || t == dbInteger || t == dbByte || t == 0) &&
            s.number >= INT_MIN && s.number <= INT_MAX)
            return QVariant(int(s.number));
        if (s.type == SQLITE_FLOAT && (t == dbDouble || t == dbSingle || t == dbCurrency || t == 0))
            return QVariant(s.real);
        if (s.type == SQLITE_NULL)
            return QVariant();
    }
    const QVariant v = rs.Current(column);
    return col.def.type ? ValueFromStorage(v, col.def.type) : v;
}

bool RecordsetSetFieldValue(RecordsetImpl& rs, int column, const QVariant& value) {
    if (!rs.Check())
        return false;
    if (column < 0 || column >= rs.columns.size()) {
        Raise(errItemNotFound);
        return false;
    }
    if (!rs.updatable || rs.columns.at(column).sourceTable.isEmpty()) {
        Raise(errReadOnly);
        return false;
    }
    if (rs.editMode == dbEditNone) {
        Raise(errUpdateWithoutEdit);
        return false;
    }
    const FieldDef& def = rs.columns.at(column).def;
    QVariant stored;
    if (!ConvertForColumn(value, def.type, def.size, &stored, def.name)) {
        const Err::Record e = Err::Current();
        Err::Raise(e.Number, e.Description, QStringLiteral("DAO.Field"));
        return false;
    }
    rs.buffer[column] = std::move(stored);
    rs.dirty[column] = true;
    return true;
}

// ---- Recordset ---------------------------------------------------------------------------------

Recordset OpenRecordsetOn(const std::shared_ptr<DatabaseImpl>& db, const QString& source, const Params& params,
                          int type, int options) {
    auto impl = std::make_shared<RecordsetImpl>();
    impl->db = db;
    impl->source = source;
    impl->params = params;
    impl->type = type;
    impl->options = options;
    if (!impl->Populate())
        return Recordset();
    return Recordset(impl);
}

Recordset::Recordset() = default;
Recordset::Recordset(std::shared_ptr<RecordsetImpl> impl) : d(std::move(impl)) {}
bool Recordset::IsNothing() const { return !d || !d->open; }
bool Recordset::Eof() const { return !d || d->eof; }
bool Recordset::Bof() const { return !d || d->bof; }
long Recordset::RecordCount() const { return d ? long(d->rows.size() - d->deletedCount) : 0; }
bool Recordset::Updatable() const { return d && d->updatable; }
int Recordset::EditMode() const { return d ? d->editMode : dbEditNone; }
bool Recordset::NoMatch() const { return d && d->noMatch; }
Bookmark Recordset::LastModified() const { return d ? d->lastModified : -1; }

bool Recordset::MoveFirst() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    d->DiscardEdit();
    if (d->rows.isEmpty()) {
        Raise(errNoCurrentRecord);
        return false;
    }
    d->pos = 0;
    d->bof = d->eof = false;
    if (!d->SettleForward())
        d->bof = true;
    return true;
}

bool Recordset::MoveLast() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    d->DiscardEdit();
    if (d->rows.isEmpty()) {
        Raise(errNoCurrentRecord);
        return false;
    }
    d->pos = int(d->rows.size()) - 1;
    d->bof = d->eof = false;
    if (!d->SettleBackward())
        d->eof = true;
    return true;
}

bool Recordset::MoveNext() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    d->DiscardEdit();
    if (d->eof) {
        Raise(errNoCurrentRecord);
        return false;
    }
    ++d->pos;
    d->bof = false;
    d->SettleForward();
    return true;
}

bool Recordset::MovePrevious() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    d->DiscardEdit();
    if (d->bof) {
        Raise(errNoCurrentRecord);
        return false;
    }
    --d->pos;
    d->eof = false;
    d->SettleBackward();
    return true;
}

bool Recordset::Move(long rows) {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (rows == 0) {
        if (d->HasCurrent())
            return true;
        Raise(errNoCurrentRecord);
        return false;
    }
    if ((rows > 0 && d->eof) || (rows < 0 && d->bof)) {
        Raise(errNoCurrentRecord);
        return false;
    }
    // Step by step, so rows deleted since the open are not counted.
    for (long i = 0; i < std::abs(rows); ++i) {
        if (rows > 0) {
            if (d->eof)
                break;
            ++d->pos;
            d->bof = false;
            d->SettleForward();
        } else {
            if (d->bof)
                break;
            --d->pos;
            d->eof = false;
            d->SettleBackward();
        }
    }
    d->DiscardEdit();
    return true;
}

// Positions count the rows still in the list: rows deleted through this recordset leave holes in
// rows that the k-th row skips.
long Recordset::AbsolutePosition() const {
    if (!d || !d->HasCurrent())
        return -1;
    const auto before = std::distance(d->deletedPlaces.begin(), d->deletedPlaces.lower_bound(d->pos));
    return d->pos - long(before);
}

namespace {

// Goes to a place in the row list; a row that is gone leaves the current row where it was.
bool GoToPlace(RecordsetImpl& r, int place) {
    if (r.deletedPlaces.count(place)) {
        Raise(errRecordDeleted);
        return false;
    }
    const int oldPos = r.pos;
    const bool oldBof = r.bof, oldEof = r.eof, oldDeleted = r.currentDeleted;
    r.DiscardEdit();
    r.pos = place;
    r.bof = r.eof = false;
    r.currentDeleted = false;
    if (!r.Load()) {
        r.pos = oldPos;
        r.bof = oldBof;
        r.eof = oldEof;
        r.currentDeleted = oldDeleted;
        if (!oldDeleted && oldPos >= 0 && oldPos < r.rows.size())
            r.Load();
        Raise(errRecordDeleted);
        return false;
    }
    return true;
}

}  // namespace

bool Recordset::SetAbsolutePosition(long position) {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (position < 0 || position >= RecordCount()) {
        Raise(errInvalidArgument);
        return false;
    }
    long place = position;
    for (int hole : d->deletedPlaces)
        if (hole <= place)
            ++place;
    return GoToPlace(*d, int(place));
}

Bookmark Recordset::GetBookmark() const {
    if (!d || !d->HasCurrent()) {
        Raise(errNoCurrentRecord);
        return -1;
    }
    return d->rows[d->pos];
}

bool Recordset::SetBookmark(Bookmark mark) {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (!d->keyed) {
        if (mark < 0 || mark >= d->rows.size()) {
            Raise(errInvalidArgument);
            return false;
        }
        return GoToPlace(*d, int(mark));
    }
    d->EnsurePositions();
    auto it = d->positionOf.find(mark);
    if (it == d->positionOf.end()) {
        Raise(errInvalidArgument);
        return false;
    }
    return GoToPlace(*d, it.value());
}

bool Recordset::FindFirst(const QString& criteria, const Params& params) {
    return d && d->Find(criteria, params, +1, true);
}
bool Recordset::FindLast(const QString& criteria, const Params& params) {
    return d && d->Find(criteria, params, -1, true);
}
bool Recordset::FindNext(const QString& criteria, const Params& params) {
    return d && d->Find(criteria, params, +1, false);
}
bool Recordset::FindPrevious(const QString& criteria, const Params& params) {
    return d && d->Find(criteria, params, -1, false);
}

namespace {

constexpr qint64 kLargestCounterBlock = 256;

// Takes the next number of a Counter. Outside a transaction each number is taken in a statement of
// its own, so that a crash never hands it out again. Inside one, a run of AddNew with nothing else
// written in between takes numbers in growing blocks (1, 2, 4, ... 256): what the level rolls back,
// the rollback gives back, and any other write or the end of the transaction ends the block (its unused
// numbers are never handed out, as a cancelled AddNew's number is not).
bool ReserveCounter(RecordsetImpl& rs, int column, qint64* number) {
    if (LockedByOtherWorkspace(*rs.db))
        return false;
    auto conn = rs.db->conn;
    auto& col = rs.columns[column];
    const quint64 stamp = conn->Stamp();
    const bool inLevel = !sqlite3_get_autocommit(conn->db);
    const bool blockHolds =
        inLevel && col.blockStamp == stamp && col.blockTransaction == conn->transactionsEnded && col.blockSize > 0;
    if (blockHolds && col.blockNext <= col.blockEnd) {
        DV_ASSERT(col.blockNext > col.blockLast, "a counter's block hands out each number once");
        *number = col.blockLast = col.blockNext++;
        return true;
    }
    const qint64 size = blockHolds ? std::min(col.blockSize * 2, kLargestCounterBlock) : 1;
    const QString& field = col.sourceField;
    auto takeBlock = [&](qint64 end) {
        *number = col.blockLast = end - size + 1;
        col.blockNext = *number + 1;
        col.blockEnd = end;
        col.blockSize = inLevel ? size : 0;
        col.blockStamp = conn->Stamp();
        col.blockTransaction = conn->transactionsEnded;
        // The counter's own row is no row of this table: the next row identity still holds.
        if (rs.nextIdentityStamp == stamp)
            rs.nextIdentityStamp = col.blockStamp;
        return true;
    };
    auto failed = [&](int rc, const QString& sql) {
        col.blockSize = 0;
        RaiseEngine(conn->db, rc, sql);
        CheckTransactionLost(conn);
        return false;
    };
    if (blockHolds) {
        // dv_counters still holds the block's last number (nothing but this recordset's rows was
        // written since it was taken, in this transaction): the next block follows it, taken by an
        // update that makes sure of that instead of reading the number back.
        static const QString extend =
            QStringLiteral("UPDATE dv_counters SET seq = ?4 WHERE tbl = ?1 AND fld = ?2 AND seq = ?3");
        sqlite3_stmt* stmt = conn->Cached(extend);
        if (!stmt || !BindParams(stmt, {rs.table, field, col.blockEnd, col.blockEnd + size}))
            return false;
        BeforeStep(conn->db, stmt, true);  // dv_counters carries no trigger
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            return failed(rc, extend);
        if (sqlite3_changes(conn->db) == 1) {
            DV_ASSERT(col.blockEnd >= col.blockLast, "the next block starts past every number handed out");
            return takeBlock(col.blockEnd + size);
        }
    }
    static const QString bump =
        QStringLiteral("UPDATE dv_counters SET seq = seq + ?3 WHERE tbl = ?1 AND fld = ?2 RETURNING seq");
    if (col.reserveSql.isEmpty())
        col.reserveSql = QStringLiteral("INSERT INTO dv_counters (tbl, fld, seq) VALUES (?1, ?2, (SELECT "
                                        "coalesce(max(%1), 0) + ?3 FROM main.%2)) RETURNING seq")
                             .arg(Quote(field), Quote(rs.table));
    const Params values{rs.table, field, size};
    for (const QString* sql : std::initializer_list<const QString*>{&bump, &col.reserveSql}) {
        sqlite3_stmt* stmt = conn->Cached(*sql);
        if (!stmt || !BindParams(stmt, values))
            return false;
        qint64 end = 0;
        BeforeStep(conn->db, stmt, true);  // dv_counters carries no trigger
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            end = sqlite3_column_int64(stmt, 0);
        while (rc == SQLITE_ROW && sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return failed(rc, *sql);
        if (rc == SQLITE_ROW)
            return takeBlock(end);
    }
    Raise(errDiskIo);
    return false;
}

// The identity of a row about to be added: above every row there is and every one deleted.
// followsLast: nothing but this recordset's own rows was written since its last row.
bool NextRowIdentity(RecordsetImpl& rs, qint64* id, bool* followsLast) {
    auto conn = rs.db->conn;
    // Inside a transaction no other process writes the file: while nothing else changed it since
    // this recordset's last row, stored in the same transaction, the next identity follows that row's.
    *followsLast = rs.nextIdentity > 0 && rs.nextIdentityStamp == conn->Stamp() &&
                   rs.nextIdentityTransaction == conn->transactionsEnded && !sqlite3_get_autocommit(conn->db);
    if (*followsLast) {
        *id = rs.nextIdentity;
        return true;
    }
    if (rs.rowIdentities < 0)
        rs.rowIdentities = Schema::TableExists(conn->db, QStringLiteral("dv_rowids")) ? 1 : 0;
    const QString sql = rs.rowIdentities
                            ? QStringLiteral("SELECT max(coalesce((SELECT max(_rowid_) FROM main.%1), 0), "
                                             "coalesce((SELECT seq FROM dv_rowids WHERE tbl = ?), 0)) + 1")
                                  .arg(Quote(rs.table))
                            : QStringLiteral("SELECT coalesce(max(_rowid_), 0) + 1 FROM main.%1 WHERE ? IS NOT NULL")
                                  .arg(Quote(rs.table));
    sqlite3_stmt* stmt = conn->Cached(sql);
    if (!stmt || !BindParams(stmt, {rs.table}))
        return false;
    BeforeStep(conn->db, stmt);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        *id = sqlite3_column_int64(stmt, 0);
    else
        RaiseEngine(conn->db, rc, sql);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW;
}

// A run of rows switches the triggers off after its first kRunBeforeTriggersOff rows; a run that
// then adds fewer than kRowsThatPayOff rows without them (each switch makes SQLite compile the
// connection's statements anew) makes the recordset wait for runs four times as long, up to
// kLongestRunBeforeTriggersOff.
constexpr int kRunBeforeTriggersOff = 32;
constexpr int kRowsThatPayOff = 1024;
constexpr int kLongestRunBeforeTriggersOff = 1 << 16;

// The table's triggers would leave the pending new row as it is: every Counter they look at holds the
// number AddNew took for it (in dv_counters already: nothing but this recordset's rows was written
// since), and every Yes/No column they look at gets 0, -1 or Null. (The row identity is above every
// one handed out, as NextRowIdentity makes it.)
bool TriggersLeaveRowAlone(const RecordsetImpl& rs, quint64 stamp) {
    if (!rs.columnsDistinct)
        return false;
    auto whole = [](const QVariant& v, qint64* n) {
        const int type = v.typeId();
        if (type != QMetaType::Int && type != QMetaType::LongLong)
            return false;
        *n = type == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                    : *static_cast<const qlonglong*>(v.constData());
        return true;
    };
    for (const int i : rs.counterColumns) {
        qint64 n = 0;
        if (i < 0 || !rs.dirty[i] || !whole(rs.buffer[i], &n))
            return false;
        const auto& col = rs.columns[i];
        if (n != col.blockLast || col.blockStamp != stamp)
            return false;
    }
    for (const int i : rs.booleanColumns) {
        if (i < 0)
            return false;
        qint64 n = 0;
        if (rs.dirty[i] ? !IsNull(rs.buffer[i]) && (!whole(rs.buffer[i], &n) || (n != 0 && n != -1))
                        : !rs.columns[i].def.defaultValue.isEmpty())
            return false;
    }
    return true;
}

// The triggers on the recordset's table: false when one of them is not the layer's own. Read again
// whenever the file's definitions have changed since they were last read.
bool ReadTableTriggers(RecordsetImpl& rs) {
    auto conn = rs.db->conn;
    qint64 version = -1;
    if (sqlite3_stmt* stmt = conn->Cached(QStringLiteral("PRAGMA schema_version"))) {
        BeforeStep(conn->db, stmt);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
    }
    if (version >= 0 && version == rs.triggersSchemaVersion && conn->generation == rs.triggersGeneration)
        return rs.triggersOurs;
    rs.triggersSchemaVersion = version;
    rs.triggersGeneration = conn->generation;
    InsertTriggers triggers;
    if (!Schema::KeptInsertTriggers(*conn, rs.table, &triggers))
        return false;
    auto columnsOf = [&rs](const QStringList& fields) {
        QVector<int> found;
        for (const QString& field : fields) {
            int at = -1;
            for (int i = 0; i < rs.columns.size() && at < 0; ++i)
                if (rs.columns[i].sourceField.compare(field, Qt::CaseInsensitive) == 0)
                    at = i;
            found << at;
        }
        return found;
    };
    rs.counterColumns = columnsOf(triggers.counters);
    rs.booleanColumns = columnsOf(triggers.booleans);
    return true;
}

// Whether the pending new row goes in with the connection's triggers off (switching them off when
// this row is the first to): only a long run of rows added one after the other, only inside a write
// transaction, only on a table whose triggers are all the layer's own, and only a row they would
// leave as it is.
bool AddWithoutTriggers(RecordsetImpl& rs, bool followsLast) {
    sqlite3* c = rs.db->conn->db;
    if (rs.runBeforeTriggersOff == 0)
        rs.runBeforeTriggersOff = kRunBeforeTriggersOff;
    // (A row that follows the recordset's last one is in the transaction that row was written in,
    // which is a write transaction still: no commit or rollback ended it since.)
    if (!followsLast) {
        if (rs.rowsWithoutTriggers > 0 && rs.rowsWithoutTriggers < kRowsThatPayOff)
            rs.runBeforeTriggersOff = std::min(rs.runBeforeTriggersOff * 4, kLongestRunBeforeTriggersOff);
        rs.rowsWithoutTriggers = 0;
        rs.addedRun = 0;
        return false;
    }
    if (rs.addedRun < rs.runBeforeTriggersOff) {
        ++rs.addedRun;
        return false;
    }
    const quint64 stamp = rs.db->conn->Stamp();
    const quint64 serial = TriggersSuspendedSince(c);
    bool off = false;
    if (serial != 0 && serial == rs.triggersSerial) {
        off = rs.triggersOurs && TriggersLeaveRowAlone(rs, stamp);
    } else if (rs.addedRun == rs.runBeforeTriggersOff) {
        // Once in a run, inside the transaction the triggers are switched off in.
        ++rs.addedRun;
        rs.triggersOurs = ReadTableTriggers(rs);
        off = rs.triggersOurs && TriggersLeaveRowAlone(rs, stamp) && SuspendTriggers(c);
        if (off)
            rs.triggersSerial = TriggersSuspendedSince(c);
    }
    rs.rowsWithoutTriggers += off ? 1 : 0;
    return off;
}

}  // namespace

bool Recordset::AddNew() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (!d->updatable) {
        Raise(errReadOnly);
        return false;
    }
    d->DiscardEdit();
    const int n = int(d->columns.size());
    d->buffer.resize(n);  // (the buffers of the last row, emptied)
    d->dirty.fill(false, n);
    sqlite3* c = d->db->conn->db;
    // (Each list made writable once, not at every access.)
    RecordsetImpl::Column* const columns = d->columns.data();
    QVariant* const buffer = d->buffer.data();
    bool* const dirty = d->dirty.data();
    for (int i = 0; i < n; ++i) {
        auto& col = columns[i];
        if (col.sourceTable.isEmpty())
            continue;
        if (col.def.Counter()) {
            // The next number is known at once, as Jet's counters were, and taken at once: another
            // AddNew or an INSERT before this row is stored gets a number above it.
            qint64 next = 0;
            if (!ReserveCounter(*d, i, &next)) {
                d->DiscardEdit();
                return false;
            }
            buffer[i] = QVariant(next);
            dirty[i] = true;
        } else if (col.defaultFixed) {
            buffer[i] = col.fixedDefault;
        } else {
            buffer[i] = Schema::DefaultValueFor(c, col.def);
            if (!IsNull(buffer[i]))
                buffer[i] = ValueForStorage(buffer[i]);
            // A literal (no function call in it) gives the same value every time.
            if (!Schema::DefaultSql(col.def.defaultValue, col.def.type).contains(QLatin1Char('('))) {
                col.fixedDefault = buffer[i];
                col.defaultFixed = true;
            }
        }
    }
    d->editMode = dbEditAdd;
    return true;
}

bool Recordset::Edit() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (!d->updatable) {
        Raise(errReadOnly);
        return false;
    }
    if (!d->HasCurrent()) {
        Raise(errNoCurrentRecord);
        return false;
    }
    d->DiscardEdit();
    if (!d->Load()) {
        Raise(errRecordDeleted);
        return false;
    }
    d->buffer.resize(d->columns.size());
    for (int i = 0; i < d->columns.size(); ++i)
        d->buffer[i] = d->Current(i);
    d->dirty = QVector<bool>(d->columns.size(), false);
    d->editRow = d->rows[d->pos];
    d->editPlace = d->pos;
    d->editMode = dbEditInProgress;
    return true;
}

bool Recordset::Update() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (d->editMode == dbEditNone) {
        Raise(errUpdateWithoutEdit);
        return false;
    }
    if (d->db->readOnly) {
        Raise(errReadOnly);
        return false;
    }
    if (LockedByOtherWorkspace(*d->db))
        return false;
    // A new row's identity. One that goes in with the triggers off follows the recordset's last row in
    // its transaction, and is the one SQLite gives a row it names none for (the highest there is, plus
    // one): its statement leaves it to SQLite, which spares looking for it in the table first.
    qint64 identity = 0;
    bool withoutTriggers = false;
    if (d->editMode == dbEditAdd) {
        bool followsLast = false;
        if (!NextRowIdentity(*d, &identity, &followsLast))
            return false;
        withoutTriggers = AddWithoutTriggers(*d, followsLast);
    }
    // The statement depends only on that and on which columns are set: it is made once per set of
    // columns. (Both kept by the recordset between rows, so that a run of rows allocates nothing for
    // them.)
    QByteArray& which = d->updateColumns;
    which.fill('0', d->columns.size() + 1);
    char* const set = which.data();  // (which, written through once it is writable)
    set[0] = d->editMode != dbEditAdd ? 'E' : withoutTriggers ? 'N' : 'A';
    const bool* const dirty = d->dirty.constData();
    const QVariant* const buffer = d->buffer.constData();
    QStringList seen;
    // Every column set is written from its own place in the buffer unless a column appears twice in
    // the SELECT (it is written once then).
    const bool writtenAsBuffer = d->columnsDistinct;
    int written = 0;
    for (int i = 0; i < d->columns.size(); ++i) {
        if (!dirty[i])
            continue;
        if (!writtenAsBuffer) {
            if (seen.contains(d->columns.at(i).sourceField, Qt::CaseInsensitive))
                continue;
            seen << d->columns.at(i).sourceField;
        }
        set[i + 1] = '1';
        ++written;
    }
    const std::shared_ptr<Connection>& conn = d->db->conn;
    // (The statement of the last row is looked up again only when another set of columns is written.)
    if (!d->lastWrite || d->lastWriteKey != which) {
        d->lastWrite = &d->writeSql[which];
        d->lastWriteKey = which;
    }
    RecordsetImpl::WriteStatement& write = *d->lastWrite;
    QString& sql = write.sql;
    if (sql.isEmpty()) {
        if (writtenAsBuffer)
            for (int i = 0; i < d->columns.size(); ++i)
                if (which[i + 1] == '1')
                    seen << d->columns[i].sourceField;
        QStringList names;
        for (const QString& field : seen)
            names << Quote(field);
        if (d->editMode == dbEditAdd) {
            if (set[0] == 'A')
                names.prepend(QStringLiteral("_rowid_"));
            sql = names.isEmpty() ? QStringLiteral("INSERT INTO main.%1 DEFAULT VALUES").arg(Quote(d->table))
                                  : QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                                        .arg(Quote(d->table), names.join(QStringLiteral(", ")),
                                             QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        } else if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE main.%1 SET %2 WHERE _rowid_ = ?")
                      .arg(Quote(d->table), sets.join(QStringLiteral(", ")));
        }
    }
    if (d->editMode != dbEditAdd && written == 0) {
        d->lastModified = d->editRow;
        d->DiscardEdit();
        return true;
    }
    sqlite3_stmt* stmt = write.stmt;
    if (!stmt || write.epoch != conn->cacheEpoch) {
        stmt = conn->Cached(sql);
        if (!stmt)
            return false;
        write.stmt = stmt;
        write.epoch = conn->cacheEpoch;
    }
    // Bound straight from the buffer: the new row's identity first, or the edited row's last.
    if (d->keptTexts.size() < size_t(written) + 1)
        d->keptTexts.resize(size_t(written) + 1);
    int param = 1;
    if (set[0] == 'A')
        sqlite3_bind_int64(stmt, param++, identity);
    for (int i = 0; i < d->columns.size(); ++i) {
        if (set[i + 1] != '1')
            continue;
        if (!BindValueKept(stmt, param, buffer[i], &d->keptTexts[size_t(param - 1)]))
            return false;
        ++param;
    }
    if (d->editMode != dbEditAdd)
        sqlite3_bind_int64(stmt, param, d->editRow);
    const quint64 stampBefore = conn->Stamp();
    // (A row that goes in with the triggers off is in the write transaction they were switched off in,
    // which is all BeforeStep would ask.)
    if (!withoutTriggers)
        BeforeStep(conn->db, stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        RaiseEngine(conn->db, rc, sql);
        sqlite3_reset(stmt);
        CheckTransactionLost(std::shared_ptr<Connection>(conn));  // (the rollback may let go of it)
        return false;  // nothing stored; the pending row stays until AddNew, CancelUpdate or a move
    }
    sqlite3_reset(stmt);
    const bool windowWasCurrent = d->windowStamp == stampBefore;
    const bool openingWasCurrent = d->openingRows > 0 && d->openingStamp == stampBefore;
    if (d->editMode == dbEditAdd) {
        const qint64 id = sqlite3_last_insert_rowid(conn->db);
        // (A row stored outside a level was a transaction of its own: nothing follows from it.)
        d->nextIdentity = sqlite3_get_autocommit(conn->db) ? 0 : id + 1;
        d->nextIdentityStamp = conn->Stamp();
        d->nextIdentityTransaction = conn->transactionsEnded;
        // A row stored with the number its AddNew handed out leaves the counter's block whole.
        RecordsetImpl::Column* const columns = d->columns.data();
        for (int i = 0; i < d->columns.size(); ++i) {
            auto& col = columns[i];
            if (col.blockSize > 0 && col.blockStamp == stampBefore)
                col.blockStamp = buffer[i].toLongLong() == col.blockLast ? d->nextIdentityStamp : 0;
        }
        if (d->positionsBuilt)
            d->positionOf.insert(id, int(d->rows.size()));
        d->rows << id;
        d->lastModified = id;
        if (d->eof && d->pos == d->rows.size() - 1)
            d->pos = int(d->rows.size());  // stays past the end
    } else {
        d->lastModified = d->editRow;
    }
    if (openingWasCurrent) {
        if (d->editMode == dbEditAdd) {
            d->openingStamp = conn->Stamp();  // a new row is past the rows read at open
        } else if (writtenAsBuffer && sqlite3_changes(conn->db) == 1 && d->editPlace >= 0 &&
                   d->editPlace < d->openingRows) {
            if (d->openingChanged.empty())
                d->openingChanged.resize(size_t(d->openingRows));
            d->openingChanged[size_t(d->editPlace)] = d->buffer;
            d->openingStamp = conn->Stamp();
        }
    }
    if (windowWasCurrent && sqlite3_changes(conn->db) == 1) {
        if (d->editMode == dbEditInProgress && writtenAsBuffer)
            d->RowWritten(d->lastModified, d->buffer);
        else
            d->window.remove(d->lastModified);
        d->windowStamp = conn->Stamp();
    }
    d->DiscardEdit();
    d->cachePos = -2;
    return true;
}

bool Recordset::CancelUpdate() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (d->editMode == dbEditNone) {
        Raise(errUpdateWithoutEdit);
        return false;
    }
    d->DiscardEdit();
    return true;
}

bool Recordset::Delete() {
    if (!d || !d->Check())
        return false;
    const StateKept kept{*d};
    if (!d->updatable) {
        Raise(errReadOnly);
        return false;
    }
    if (LockedByOtherWorkspace(*d->db))
        return false;
    if (!d->HasCurrent()) {
        Raise(errNoCurrentRecord);
        return false;
    }
    d->DiscardEdit();
    auto conn = d->db->conn;
    const QString sql = QStringLiteral("DELETE FROM main.%1 WHERE _rowid_ = ?").arg(Quote(d->table));
    sqlite3_stmt* stmt = conn->Cached(sql);
    if (!stmt)
        return false;
    const qint64 id = d->rows[d->pos];
    const bool windowWasCurrent = d->windowStamp == conn->Stamp();
    const bool openingWasCurrent = d->openingRows > 0 && d->openingStamp == conn->Stamp();
    sqlite3_bind_int64(stmt, 1, id);
    BeforeStep(conn->db, stmt);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE && windowWasCurrent && sqlite3_changes(conn->db) == 1) {
        d->window.remove(id);
        d->windowStamp = conn->Stamp();
    }
    if (rc != SQLITE_DONE) {
        RaiseEngine(conn->db, rc, sql);
        CheckTransactionLost(conn);
        return false;
    }
    d->currentDeleted = true;
    ++d->deletedCount;
    d->deletedPlaces.insert(d->pos);
    if (openingWasCurrent && sqlite3_changes(conn->db) == 1)
        d->openingStamp = conn->Stamp();
    d->cachePos = -2;
    return true;
}

dao::Fields Recordset::Fields() const {
    auto impl = std::make_shared<FieldsImpl>();
    impl->recordset = d;
    return dao::Fields(impl);
}

QVariant Recordset::Value(const QString& fieldName) const {
    if (!d || !d->Check())
        return QVariant();
    const int i = RecordsetFieldIndex(*d, fieldName);
    if (i < 0) {
        Raise(errItemNotFound);
        return QVariant();
    }
    return RecordsetFieldValue(*d, i);
}

QVariant Recordset::Value(int fieldIndex) const {
    if (!d)
        return QVariant();
    return RecordsetFieldValue(*d, fieldIndex);
}

bool Recordset::SetValue(const QString& fieldName, const QVariant& value) {
    if (!d || !d->Check())
        return false;
    const int i = RecordsetFieldIndex(*d, fieldName);
    if (i < 0) {
        Raise(errItemNotFound);
        return false;
    }
    return RecordsetSetFieldValue(*d, i, value);
}

bool Recordset::SetValue(int fieldIndex, const QVariant& value) {
    if (!d)
        return false;
    return RecordsetSetFieldValue(*d, fieldIndex, value);  // (which checks the recordset is open)
}

bool Recordset::Requery() {
    if (!d || !d->Check())
        return false;
    return d->Populate();
}

bool Recordset::Close() {
    if (!d || !d->open) {
        Raise(errObjectInvalid);
        return false;
    }
    d->DiscardEdit();
    d->open = false;
    d->snapshot.clear();
    d->rows.clear();
    d->opening.clear();
    d->openingBytes.clear();
    d->openingRows = 0;
    d->window.clear();
    d->columns.clear();
    d->columnByName.clear();
    d->fieldObjects.clear();
    d->GiveBackBuffers();
    return true;
}

}  // namespace dao
