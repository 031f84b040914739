// Table definitions in SQLite: what the layer declares (types, checks, defaults, indexes, Counter
// triggers) and how it reads them back.
#include "platform/dao/DaoSchema.h"

#include "platform/base/ErrObject.h"
#include "platform/dao/JetText.h"

#include <QRegularExpression>
#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>

namespace dao {

// Writes table definitions as SQLite tables, checks, indexes and triggers, and reads them back.
// CreateTable, RebuildTable, CreateTableFromSql and UpgradeFile share the same builders, so a
// table comes out alike by each way. Reading goes through the definitions kept on the connection,
// which are dropped when the schema version or the generation moves, and then through a map shared
// by the whole process. Reading back relies on the exact constraint names, index names and trigger
// texts that were written, so a change to one side needs the other side, and existing files,
// considered too.
int TableSchema::FieldIndex(const QString& fieldName) const {
    // The first match wins, which CheckSchema relies on to find repeated names. Case is ignored,
    // so "Name" and "NAME" are one field.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace Schema {
namespace {

// A savepoint of the layer's own around a change of several statements.
class SchemaStep {
public:
    // Asks for a savepoint that will write, so outside a transaction this begins one holding the
    // write lock. began_ keeps whether it did, because that decides how the step has to be ended.
    explicit SchemaStep(sqlite3* db) : db_(db) { ok_ = OpenSavepoint(db_, kName, true, &began_); }
    // Undoes the step unless Commit succeeded, so a function holding one can simply return false
    // at any point after it started.
    ~SchemaStep() {
        if (!ok_)
            return;
        if (!done_) {
            // The undo runs statements of its own, which could disturb the pending error. The
            // error that led here is taken out first and raised again afterwards.
            const Err::Record pending = Err::Take();
            UndoSavepoint(db_, kName, began_);
            Err::Raise(pending.Number, pending.Description, pending.Source);
        }
    }
    bool Started() const { return ok_; }
    bool Commit() {
        // When the commit fails, done_ stays false and the destructor still undoes the changes.
        done_ = KeepSavepoint(db_, kName, began_);
        return done_;
    }

private:
    static inline const QString kName = QStringLiteral("dv_schema");
    sqlite3* db_;
    bool ok_ = false;
    bool began_ = false;
    bool done_ = false;
};

// Doubles the quotes inside the text: O'Neil becomes 'O''Neil'.
QString Literal(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The name is a contract with two readers: RaiseEngine takes the kind and the field from it when a
// check fails, and ReadTable searches the table's SQL for the "nz" name, quoting included. The
// kind must stay two characters long.
QString ConstraintName(const QString& kind, const QString& field) {
    return Quote(QStringLiteral("dv_%1_%2").arg(kind, field));
}

// Builds one column: name, declared type, NOT NULL, DEFAULT, then the collation and checks its
// type needs. As the rules stand in the table itself, they also hold for rows written by plain
// SQL.
QString ColumnSql(const FieldDef& f) {
    const QString q = Quote(f.name);
    QString sql = q + QLatin1Char(' ') + DeclaredType(f.type, f.size, f.Counter());
    if (f.required)
        sql += QStringLiteral(" NOT NULL");
    const QString dflt = DefaultSql(f.defaultValue, f.type);
    if (!dflt.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + dflt;
    auto check = [&](const QString& kind, const QString& expr) {
        sql += QStringLiteral(" CONSTRAINT ") + ConstraintName(kind, f.name) + QStringLiteral(" CHECK (") + expr +
               QLatin1Char(')');
    };
    switch (f.type) {
    case dbText:
    case dbMemo:
        sql += QStringLiteral(" COLLATE " DV_TEXT_COLLATION);
        check(QStringLiteral("ty"), QStringLiteral("typeof(%1) <> 'blob'").arg(q));
        // The size in characters. A text of no more bytes than the size has no more characters
        // either, so the byte count settles most values without the copy replace() makes; the rest
        // are counted as the check always counted them (both sides are null together: the check
        // refuses exactly what its second side alone refuses). (length() stops at a U+0000, and
        // replace() takes char(0) for an empty pattern and leaves the text as it is: here such a text
        // counts up to its first U+0000, where SetValue counts every character.)
        if (f.type == dbText && f.size > 0)
            check(QStringLiteral("sz"),
                  QStringLiteral("length(CAST(%1 AS BLOB)) <= %2 OR length(replace(%1, char(0), ' ')) <= %2")
                      .arg(q)
                      .arg(f.size));
        // Written only for fields that refuse an empty text; ReadTable takes its absence as
        // permission. Null still passes, because NULL <> '' is null and a CHECK refuses only a
        // false result.
        if (!f.allowZeroLength)
            check(QStringLiteral("nz"), QStringLiteral("%1 <> ''").arg(q));
        break;
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong: {
        // Null has to pass, since a Counter may be inserted as Null and gets its number from a
        // trigger afterwards.
        check(QStringLiteral("ty"), QStringLiteral("typeof(%1) IN ('integer', 'null')").arg(q));
        // A Boolean gets the whole range of a Long because the check runs before the AFTER
        // trigger: a 5 must be let in first so that the trigger can turn it into -1.
        const QString range = f.type == dbBoolean   ? QStringLiteral("-2147483648 AND 2147483647")
                              : f.type == dbByte    ? QStringLiteral("0 AND 255")
                              : f.type == dbInteger ? QStringLiteral("-32768 AND 32767")
                                                    : QStringLiteral("-2147483648 AND 2147483647");
        check(QStringLiteral("ov"), QStringLiteral("%1 BETWEEN %2").arg(q, range));
        break;
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        check(QStringLiteral("ty"), QStringLiteral("typeof(%1) IN ('integer', 'real', 'null')").arg(q));
        break;
    case dbDate:
        // julianday() gives null for a text it can't read as a date, so 'abc' is refused. Null
        // needs its own test, because typeof(NULL) = 'text' is false and would refuse it.
        check(QStringLiteral("ty"),
              QStringLiteral("%1 IS NULL OR (typeof(%1) = 'text' AND julianday(%1) IS NOT NULL)").arg(q));
        break;
    case dbBinary:
        check(QStringLiteral("ty"), QStringLiteral("typeof(%1) IN ('blob', 'null')").arg(q));
        // length() of a blob counts bytes, so the size of a binary field is in bytes.
        if (f.size > 0)
            check(QStringLiteral("sz"), QStringLiteral("length(%1) <= %2").arg(q).arg(f.size));
        break;
    case dbLongBinary: check(QStringLiteral("ty"), QStringLiteral("typeof(%1) IN ('blob', 'null')").arg(q)); break;
    default: break;
    }
    return sql;
}

// The SQL name is separate from the definition's so that RebuildTable can build under a temporary
// name. No PRIMARY KEY is written here: CreateIndex makes the primary key as a unique index, and
// the table keeps its plain rowid.
QString CreateSql(const TableSchema& schema, const QString& sqlName) {
    QStringList columns;
    for (const FieldDef& f : schema.fields)
        columns << ColumnSql(f);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(sqlName), columns.join(QStringLiteral(", ")));
}

// SQLite's index names are shared by the whole database, so the table's name goes in front. The
// ending ".P" is what marks a primary key: PrimaryKey on Orders becomes Orders.PrimaryKey.P, which
// ReadTable takes apart again.
QString IndexSqlName(const QString& table, const IndexDef& index) {
    return table + QLatin1Char('.') + index.name + (index.primary ? QStringLiteral(".P") : QString());
}

// Row identities are never handed out again: SQLite gives a new row the highest identity plus one,
// which is a deleted row's when the highest row was deleted. dv_rowids keeps the highest identity
// deleted that way, and a row that got an identity up to it moves above it. (These come before the
// table's other triggers, so they run after them: those find the new row by NEW.rowid.)
//
// Counters never hand out a number again, as Jet's did: dv_counters keeps the highest number each
// one gave or was given, and a new row without a value takes the next one.
QVector<LayerTrigger> LayerTriggers(const TableSchema& schema) {
    // These texts are compared as well as run: ReadInsertTriggers recognises a trigger only when
    // its stored SQL equals one built here, character for character. Any change of wording, even
    // of a space, makes the triggers in existing files count as foreign.
    QVector<LayerTrigger> triggers;
    const QString t = Quote(schema.name), tl = Literal(schema.name);
    // With rows 1 to 5, deleting 5 leaves 4 as the highest, so 5 is remembered. Deleting 3 stores
    // nothing, as SQLite would not give out 3 next.
    triggers.append(
        {LayerTrigger::NotOnInsert, QString(),
         QStringLiteral(
             "CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN OLD.rowid > coalesce((SELECT max(rowid) FROM %2), 0) "
             "BEGIN INSERT INTO dv_rowids VALUES (%3, OLD.rowid) "
             "ON CONFLICT (tbl) DO UPDATE SET seq = max(seq, excluded.seq); END")
             .arg(Quote(QStringLiteral("dv_ridD_%1").arg(schema.name)), t, tl)});
    // Continuing with 5 remembered and 4 the highest row: SQLite gives the new row 5, which is not
    // above the remembered number, so the row moves to 6. The row after that gets 7 and is left
    // alone.
    triggers.append({LayerTrigger::RowIdentity, QString(),
                     QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.rowid <= coalesce((SELECT seq FROM "
                                    "dv_rowids WHERE tbl = %3), 0) "
                                    "BEGIN UPDATE %2 SET rowid = (SELECT seq FROM dv_rowids WHERE tbl = %3) + 1 WHERE "
                                    "rowid = NEW.rowid; END")
                         .arg(Quote(QStringLiteral("dv_ridI_%1").arg(schema.name)), t, tl)});
    for (const FieldDef& f : schema.fields) {
        const QString c = Quote(f.name);
        if (f.Counter()) {
            const QString fl = Literal(f.name);
            // In the ON CONFLICT part, excluded.seq is the number just offered, so a smaller one
            // never lowers the remembered one.
            const QString remember =
                QStringLiteral("INSERT INTO dv_counters VALUES (%1, %2, NEW.%3) "
                               "ON CONFLICT (tbl, fld) DO UPDATE SET seq = max(seq, excluded.seq);")
                    .arg(tl, fl, c);
            // Takes the larger of the remembered number and the highest in the column, plus one: 7
            // remembered and 5 in the table give 8, and an empty table with nothing remembered
            // gives 1. The new row itself is still Null, which max() skips. The UPDATE sets off
            // dv_ctrU, which remembers the 8.
            triggers.append(
                {LayerTrigger::CounterOnInsert, f.name,
                 QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN UPDATE %2 SET %3 = "
                                "max(coalesce((SELECT seq FROM dv_counters WHERE tbl = %4 AND fld = %5), 0), "
                                "coalesce((SELECT max(%3) FROM %2), 0)) + 1 WHERE rowid = NEW.rowid; END")
                     .arg(Quote(QStringLiteral("dv_ctr_%1_%2").arg(schema.name, f.name)), t, c, tl, fl)});
            // (Only a number above the highest given is remembered: one AddNew took is there already.)
            triggers.append(
                {LayerTrigger::CounterOnInsert, f.name,
                 QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 > coalesce((SELECT seq FROM "
                                "dv_counters WHERE tbl = %5 AND fld = %6), 0) "
                                "BEGIN %4 END")
                     .arg(Quote(QStringLiteral("dv_ctrI_%1_%2").arg(schema.name, f.name)), t, c, remember, tl, fl)});
            // Catches numbers set by a later UPDATE as well as those the Null trigger fills in.
            // Its event is an UPDATE, hence NotOnInsert.
            triggers.append(
                {LayerTrigger::NotOnInsert, f.name,
                 QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %3 ON %2 WHEN NEW.%3 > coalesce((SELECT "
                                "seq FROM dv_counters WHERE tbl = %5 AND fld = %6), 0) "
                                "BEGIN %4 END")
                     .arg(Quote(QStringLiteral("dv_ctrU_%1_%2").arg(schema.name, f.name)), t, c, remember, tl, fl)});
        }
        if (f.type == dbBoolean) {
            // True is -1 whatever non-zero number SQL wrote.
            for (const char* when : {"INSERT", "UPDATE"}) {
                const bool insert = QLatin1String(when) == QLatin1String("INSERT");
                // Gives dv_boolI_... and dv_boolU_... triggers. Null stays Null, because NULL NOT
                // IN (0, -1) is null and the WHEN does not hold; the -1 written here does not meet
                // the condition again.
                triggers.append({insert ? LayerTrigger::BooleanOnInsert : LayerTrigger::NotOnInsert, f.name,
                                 QStringLiteral("CREATE TRIGGER %1 AFTER %4 ON %2 WHEN NEW.%3 NOT IN (0, -1) BEGIN "
                                                "UPDATE %2 SET %3 = -1 WHERE rowid = NEW.rowid; END")
                                     .arg(Quote(QStringLiteral("dv_bool%3_%1_%2")
                                                    .arg(schema.name, f.name, QLatin1String(when).left(1))),
                                          t, c, QLatin1String(when))});
            }
        }
    }
    return triggers;
}

bool CreateTriggers(sqlite3* db, const TableSchema& schema) {
    // The identity triggers name this table, so it must exist before a row is inserted or deleted.
    // The primary key on tbl is what their ON CONFLICT (tbl) needs.
    if (!Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS dv_rowids (tbl TEXT COLLATE " DV_TEXT_COLLATION
                                 " PRIMARY KEY, seq INTEGER)")))
        return false;
    bool counters = false;
    for (const LayerTrigger& trigger : LayerTriggers(schema)) {
        // dv_counters is made once, at the first Counter trigger. A file may therefore lack it,
        // which is why RebuildTable and DropTable ask for it before touching it.
        if (trigger.kind == LayerTrigger::CounterOnInsert && !counters) {
            counters = true;
            if (!Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS dv_counters (tbl TEXT COLLATE " DV_TEXT_COLLATION
                                         ", fld TEXT COLLATE " DV_TEXT_COLLATION ", "
                                         "seq INTEGER, PRIMARY KEY (tbl, fld))")))
                return false;
        }
        if (!Exec(db, trigger.sql))
            return false;
    }
    return true;
}

// Runs before any savepoint is opened, so a bad definition leaves the file untouched. It needs a
// name, at least one field, distinct field names, and indexes on existing fields.
bool CheckSchema(const TableSchema& schema) {
    if (schema.name.trimmed().isEmpty()) {
        Raise(errInvalidArgument);
        return false;
    }
    if (schema.fields.isEmpty()) {
        Raise(errInvalidOperation);
        return false;
    }
    for (int i = 0; i < schema.fields.size(); ++i) {
        if (schema.fields[i].name.trimmed().isEmpty()) {
            Raise(errInvalidArgument);
            return false;
        }
        // FieldIndex returns the first field of that name, so a repeated one finds an earlier
        // position: in A, b, a the third field gets 0 instead of 2 and is refused.
        if (schema.FieldIndex(schema.fields[i].name) != i) {
            Raise(errFieldExists, schema.fields[i].name);
            return false;
        }
    }
    for (const IndexDef& ix : schema.indexes)
        for (const QString& f : ix.fields)
            if (schema.FieldIndex(f) < 0) {
                Raise(errItemNotFound);
                return false;
            }
    return true;
}

// CreateTable, CreateIndex, RebuildTable, DropTable and DropIndex start with this check. When it
// returns false they do so too, without raising an error of their own.
bool WritableCheck(const DatabaseImpl& db) {
    if (!db.CheckOpen())
        return false;
    if (db.readOnly) {
        Raise(errReadOnly);
        return false;
    }
    // A definition made beside another workspace's open level would be undone by its rollback.
    return !LockedByOtherWorkspace(db);
}

}  // namespace

// Leaves out SQLite's tables and the layer's own dv_ ones. substr compares exactly, where the
// underscore in a LIKE pattern would stand for any character. A failed query also gives an empty
// list.
QStringList TableNames(sqlite3* db) {
    QStringList names;
    Statement st;
    if (!st.PrepareKept(
            db,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                           "AND substr(name, 1, 3) <> 'dv_' ORDER BY name COLLATE " DV_TEXT_COLLATION)))
        return names;
    while (st.Step() == SQLITE_ROW)
        names << st.Column(0).toString();
    return names;
}

}  // namespace Schema

namespace {
// Failed is kept apart from Absent because TableExists stores an absent name as an answer, which a
// failed query must not become.
enum class Lookup {
    Found,
    Absent,
    Failed
};
// The table or view of that name as the file spells it (the names compare as the layer's text
// columns do).
Lookup LookUpTable(sqlite3* db, const QString& name, QString* exactName) {
    Statement st;
    if (!st.PrepareKept(db,
                        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                                       "COLLATE " DV_TEXT_COLLATION)) ||
        !st.Bind({name}))
        return Lookup::Failed;
    const int rc = st.Step();
    if (rc == SQLITE_DONE)
        return Lookup::Absent;
    if (rc != SQLITE_ROW)
        return Lookup::Failed;
    *exactName = st.Column(0).toString();
    return Lookup::Found;
}
}  // namespace

// The contents hold only for the schemaVersion and generation stored with them. CurrentKept
// compares the two before handing the object out and may empty the maps, so no iterator into them
// may be kept across a call that can reach it.
struct KeptSchemas {
    // No version that was read is -1, so the first use counts as changed and stamps the object.
    qint64 schemaVersion = -1;
    quint64 generation = 0;
    QHash<QString, TableSchema> tables;
    // ReadInsertTriggers' answers: whether the triggers are all the layer's own, and which.
    QHash<QString, std::pair<bool, InsertTriggers>> insertTriggers;
    // TableExists' answers by the name asked for: the file's spelling, empty for none.
    QHash<QString, QString> tableNames;
    // The file's schema entries, read in one pass: the file has no index on them, so every look-up
    // by name would read all of them (a task database holds nearly a thousand).
    struct Master {
        std::vector<QByteArray> tablesAndViews;  // their names as UTF-8, in the file's order
        QHash<QString, QString> sqlByName;       // the first entry of each such name: its SQL text
        // Differs from sqlByName only when something else, such as a trigger, bears a table's name
        // and stands before it. sqlByName follows the look-up by name alone in ReadTable, which
        // also takes the first entry.
        QHash<QString, QString> ownSqlByName;    // each table's and view's own SQL text
        // By table (its name with the ASCII letters in upper case, as the engine compares names, and
        // as QByteArray::toUpper makes it):
        // the name and SQL text of each of its indexes, in the file's order.
        QHash<QByteArray, QByteArray> indexesByTable;
    };
    std::optional<Master> master;
    int masterReads = 0;  // look-ups in the entries while they were not kept
};

namespace Schema {
namespace {

// The connection's kept definitions, emptied when the file's schema cookie or the connection's
// generation moved since they were kept; null when the cookie cannot be read.
KeptSchemas* CurrentKept(Connection& conn) {
    // The version is read at each call, so a schema change by another process is noticed before a
    // kept answer is used.
    const qint64 version = conn.ReadSchemaVersion();
    if (version < 0)
        return nullptr;
    if (!conn.keptSchemas)
        conn.keptSchemas = std::make_shared<KeptSchemas>();
    KeptSchemas& kept = *conn.keptSchemas;
    // The version alone is not enough: a change may take it from 7 to 8, a rollback back to 7, and
    // a different change to 8 again. The generation moves on a rollback, so it tells the two
    // apart.
    if (kept.schemaVersion != version || kept.generation != conn.generation) {
        kept.tables.clear();
        kept.insertTriggers.clear();
        kept.tableNames.clear();
        kept.master.reset();
        kept.masterReads = 0;
        kept.schemaVersion = version;
        kept.generation = conn.generation;
    }
    return &kept;
}

// Reading the entries whole costs about as much as a dozen look-ups: a connection that asks for
// only a few names looks each up in the file.
constexpr int kMasterReadsBeforeKeeping = 12;

// The schema entries of the kept definitions, read once they are asked for often enough; null
// while they are not kept (the caller looks in the file).
const KeptSchemas::Master* KeptMaster(sqlite3* db, KeptSchemas& kept) {
    if (kept.master)
        return &*kept.master;
    // The first 12 look-ups return null and the 13th reads the entries. If that read fails, the
    // next look-up tries again.
    if (++kept.masterReads <= kMasterReadsBeforeKeeping)
        return nullptr;
    // The tables and views, and whatever else bears one of their names, in the file's order.
    Statement st;
    if (!st.PrepareKept(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                                           "OR name IN (SELECT name FROM sqlite_master WHERE type IN ('table', "
                                           "'view'))")))
        return nullptr;
    // Filled as a local object and moved into place only after both queries ended with
    // SQLITE_DONE, so a read that broke off is never taken for the whole schema.
    KeptSchemas::Master master;
    int rc = SQLITE_ROW;
    while ((rc = st.Step()) == SQLITE_ROW) {
        const QString type = st.Column(0).toString();
        const QString name = st.Column(1).toString();
        const bool tableOrView = type == QLatin1String("table") || type == QLatin1String("view");
        if (tableOrView)
            master.tablesAndViews.push_back(name.toUtf8());
        if (!master.sqlByName.contains(name))
            master.sqlByName.insert(name, st.Column(2).toString());
        if (tableOrView)
            master.ownSqlByName.insert(name, st.Column(2).toString());
    }
    if (rc != SQLITE_DONE)
        return nullptr;
    Statement indexes;
    if (!indexes.PrepareKept(db, QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index'")))
        return nullptr;
    while ((rc = indexes.Step()) == SQLITE_ROW) {
        const auto bytes = [&indexes](int column) {
            return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(indexes.stmt, column)),
                              sqlite3_column_bytes(indexes.stmt, column));
        };
        // Upper-casing groups indexes whose tbl_name differs from the table's name in ASCII case;
        // TableKey has to look up with the same conversion.
        QByteArray& entry = master.indexesByTable[bytes(1).toUpper()];
        // The zero bytes keep neighbouring pieces apart: without them "ab" followed by "c" would
        // give the same key as "a" followed by "bc". An automatic index has no SQL text and adds
        // an empty piece.
        entry += bytes(0);
        entry += '\0';
        entry += bytes(2);
        entry += '\0';
    }
    if (rc != SQLITE_DONE)
        return nullptr;
    kept.master = std::move(master);
    return &*kept.master;
}

// Table definitions read from any connection, by what decides them: the table's name, its SQL text
// and its indexes' names and texts. Tasks made from one template hold the same tables, so a table
// read once is not read again from the next file or connection.
class SharedTables {
public:
    // Returns a copy made under the lock, so the caller holds no reference into a map that another
    // thread may clear.
    std::optional<TableSchema> Find(const QByteArray& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = tables_.constFind(key);
        if (it == tables_.constEnd())
            return std::nullopt;
        return *it;
    }
    void Add(const QByteArray& key, const TableSchema& schema) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The whole map is emptied at 4096 entries instead of choosing one to drop. Tables still
        // in use are simply read and added again.
        if (tables_.size() >= kMostTables)
            tables_.clear();
        tables_.insert(key, schema);
    }

private:
    static constexpr qsizetype kMostTables = 4096;
    std::mutex mutex_;
    QHash<QByteArray, TableSchema> tables_;
};

SharedTables& Shared() {
    static SharedTables tables;
    return tables;
}

// What decides a table's definition, from the kept schema entries.
QByteArray TableKey(const KeptSchemas::Master& master, const QString& name) {
    // An entry never has to be dropped when a table changes: a new column or index changes the
    // texts, and so the key, and the old entry is just no longer asked for.
    const QByteArray utf8 = name.toUtf8();
    return utf8 + '\0' + master.sqlByName.value(name).toUtf8() + '\0' + master.ownSqlByName.value(name).toUtf8() +
           '\0' + master.indexesByTable.value(utf8.toUpper());
}

// LookUpTable on the kept schema entries: the first table or view whose name the layer's text
// comparison finds equal.
Lookup LookUpKeptTable(sqlite3* db, KeptSchemas& kept, const QString& name, QString* exactName) {
    const KeptSchemas::Master* master = KeptMaster(db, kept);
    if (!master)
        return LookUpTable(db, name, exactName);
    const QByteArray wanted = name.toUtf8();
    const std::string_view wantedView(wanted.constData(), size_t(wanted.size()));
    for (const QByteArray& entry : master->tablesAndViews) {
        // Must find the same names equal as the DV_TEXT_COLLATION query in LookUpTable does, or an
        // answer would change once the entries are kept.
        if (JetText::CompareUtf8(std::string_view(entry.constData(), size_t(entry.size())), wantedView) == 0) {
            *exactName = QString::fromUtf8(entry);
            return Lookup::Found;
        }
    }
    return Lookup::Absent;
}

}  // namespace

bool TableExists(sqlite3* db, const QString& name, QString* exactName) {
    // Looking a name up reads every entry of the file's schema: the entries and the answers are
    // kept with the connection's definitions.
    const std::shared_ptr<Connection> conn = ConnectionOf(db);
    KeptSchemas* kept = conn ? CurrentKept(*conn) : nullptr;
    QString exact;
    if (kept) {
        auto it = kept->tableNames.constFind(name);
        if (it == kept->tableNames.constEnd()) {
            // A failed look-up is not stored, so the next call asks the file again.
            if (LookUpKeptTable(db, *kept, name, &exact) == Lookup::Failed)
                return false;
            // A missing table is stored too, as an empty spelling, which the test further down
            // turns into false. Creating the table moves the schema version, and that empties
            // these answers.
            it = kept->tableNames.insert(name, exact);
        }
        exact = *it;
    } else if (LookUpTable(db, name, &exact) != Lookup::Found) {
        return false;
    }
    if (exact.isEmpty())
        return false;
    if (exactName)
        *exactName = exact;
    return true;
}

// Both answers are kept, also the one that a table has foreign triggers. *out is written only when
// the result is true.
bool KeptInsertTriggers(Connection& conn, const QString& table, InsertTriggers* out) {
    KeptSchemas* kept = CurrentKept(conn);
    if (!kept)
        return ReadInsertTriggers(conn.db, table, out);
    auto it = kept->insertTriggers.constFind(table);
    if (it == kept->insertTriggers.constEnd()) {
        InsertTriggers found;
        // This goes through ReadTable and CurrentKept, which may empty the maps; the old iterator
        // is not used again, and a new one comes from the insert.
        const bool ours = ReadInsertTriggers(conn.db, table, &found);
        it = kept->insertTriggers.insert(table, {ours, found});
    }
    if (it.value().first)
        *out = it.value().second;
    return it.value().first;
}

// Entries go by the name as asked for, so two spellings of one table make two entries. A failed
// read is not kept.
bool KeptTable(Connection& conn, const QString& name, TableSchema* out) {
    KeptSchemas* keptNow = CurrentKept(conn);
    if (!keptNow)
        return ReadTable(conn.db, name, out);
    KeptSchemas& kept = *keptNow;
    const auto it = kept.tables.constFind(name);
    if (it != kept.tables.constEnd()) {
        *out = it.value();
        return true;
    }
    if (!ReadTable(conn.db, name, out))
        return false;
    kept.tables.insert(name, *out);
    return true;
}

// Writes *out only when it returns true. The name may be in any spelling the text comparison finds
// equal; the definition carries the file's own spelling.
bool ReadTable(sqlite3* db, const QString& nameIn, TableSchema* out) {
    QString name;
    if (!TableExists(db, nameIn, &name)) {
        Raise(errTableNotFound, nameIn);
        return false;
    }
    TableSchema schema;
    schema.name = name;
    QString createSql;
    const std::shared_ptr<Connection> conn = ConnectionOf(db);
    // A scratch database has no layer connection, so nothing is kept for it and its key stays
    // empty, which keeps its definition out of the shared map.
    KeptSchemas* kept = conn ? CurrentKept(*conn) : nullptr;
    QByteArray key;
    if (const KeptSchemas::Master* master = kept ? KeptMaster(db, *kept) : nullptr) {
        createSql = master->sqlByName.value(name);
        key = TableKey(*master, name);
        if (std::optional<TableSchema> known = Shared().Find(key)) {
            *out = std::move(*known);
            return true;
        }
    } else {
        // The CREATE text is needed here only to search it for the "nz" checks.
        Statement sqlText;
        if (sqlText.PrepareKept(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?")) &&
            sqlText.Bind({name}) && sqlText.Step() == SQLITE_ROW)
            createSql = sqlText.Column(0).toString();
    }

    Statement cols;
    if (!cols.PrepareKept(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)")) ||
        !cols.Bind({name}))
        return false;
    while (cols.Step() == SQLITE_ROW) {
        FieldDef f;
        f.name = cols.Column(0).toString();
        const ColumnType ct = ParseDeclaredType(cols.Column(1).toString());
        f.type = ct.type;
        f.size = ct.size;
        f.attributes = DefaultAttributes(ct.type, ct.counter);
        f.required = cols.Column(2).toInt() != 0;
        f.defaultValue = JetDefault(cols.Column(3));
        f.allowZeroLength = (f.type == dbText || f.type == dbMemo)
                                ? !createSql.contains(ConstraintName(QStringLiteral("nz"), f.name))
                                : false;
        schema.fields << f;
    }

    Statement list;
    if (!list.PrepareKept(
            db, QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?) ORDER BY name")) ||
        !list.Bind({name}))
        return false;
    while (list.Step() == SQLITE_ROW) {
        IndexDef ix;
        const QString sqlName = list.Column(0).toString();
        ix.unique = list.Column(1).toInt() != 0;
        const QString origin = list.Column(2).toString();
        // CreateIndex writes a WHERE clause only for ignoreNulls, so a partial index is read back
        // as one.
        ix.ignoreNulls = list.Column(3).toInt() != 0;
        ix.name = sqlName;
        // Undoes IndexSqlName: Orders.PrimaryKey.P loses "Orders." and then ".P", leaving
        // PrimaryKey with primary set. A name without the prefix is kept as it is.
        const QString prefix = name + QLatin1Char('.');
        if (sqlName.startsWith(prefix, Qt::CaseInsensitive))
            ix.name = sqlName.mid(prefix.size());
        if (ix.name.endsWith(QLatin1String(".P"))) {
            ix.name.chop(2);
            ix.primary = true;
        }
        // Origin "pk" means a PRIMARY KEY clause in the table's own SQL, which CreateSql does not
        // write. An INTEGER PRIMARY KEY has no index and so is not in this list;
        // CreateTableFromSql looks for it separately.
        if (origin == QLatin1String("pk")) {
            ix.primary = true;
            ix.name = QStringLiteral("PrimaryKey");
        }
        ix.required = ix.primary;
        Statement info;
        // key = 1 leaves out the rowid that SQLite adds at the end of each index; the xinfo form
        // is used because it also tells the direction.
        if (info.PrepareKept(
                db, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno")) &&
            info.Bind({sqlName}))
            while (info.Step() == SQLITE_ROW) {
                ix.fields << info.Column(0).toString();
                ix.descending << (info.Column(1).toInt() != 0);
            }
        schema.indexes << ix;
    }
    if (!key.isEmpty())
        Shared().Add(key, schema);
    *out = schema;
    return true;
}

bool ReadInsertTriggers(sqlite3* db, const QString& table, InsertTriggers* out) {
    // A table that can't be read is only a "no" here, so its error must not stay pending. Declared
    // first, this ends last, after the statements below.
    KeepPendingError keep;
    TableSchema schema;
    if (!ReadTable(db, table, &schema))
        return false;
    const QVector<LayerTrigger> ours = LayerTriggers(schema);
    Statement list;
    if (!list.PrepareKept(db,
                          QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?")) ||
        !list.Bind({schema.name}))
        return false;
    InsertTriggers found;
    int rc;
    while ((rc = list.Step()) == SQLITE_ROW) {
        const QString sql = list.Column(0).toString();
        // One foreign trigger on any event makes the whole answer false, since nothing is known of
        // what it does to a new row.
        const auto known =
            std::find_if(ours.begin(), ours.end(), [&sql](const LayerTrigger& t) { return t.sql == sql; });
        if (known == ours.end())
            return false;
        // Row identity and update triggers are known but add nothing to the answer.
        QStringList* fields = known->kind == LayerTrigger::CounterOnInsert   ? &found.counters
                              : known->kind == LayerTrigger::BooleanOnInsert ? &found.booleans
                                                                             : nullptr;
        // A Counter has two insert triggers with the same field, which should be listed once.
        if (fields && !fields->contains(known->field))
            *fields << known->field;
    }
    // A list that broke off may have missed a foreign trigger, so it counts as "no".
    if (rc != SQLITE_DONE)
        return false;
    *out = found;
    return true;
}

bool CreateIndex(DatabaseImpl& db, const QString& table, const IndexDef& index) {
    if (!WritableCheck(db))
        return false;
    if (index.name.trimmed().isEmpty() || index.fields.isEmpty()) {
        Raise(errInvalidArgument);
        return false;
    }
    QStringList cols;
    QStringList notNull;
    for (int i = 0; i < index.fields.size(); ++i) {
        cols << Quote(index.fields[i]) + (index.Descending(i) ? QStringLiteral(" DESC") : QString());
        notNull << Quote(index.fields[i]) + QStringLiteral(" IS NOT NULL");
    }
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
                           Quote(IndexSqlName(table, index)), Quote(table), cols.join(QStringLiteral(", ")));
    if (index.ignoreNulls)
        sql += QStringLiteral(" WHERE ") + notNull.join(QStringLiteral(" AND "));
    if (!Exec(db.conn->db, sql)) {
        // RaiseEngine reports every "already exists" as a table, under the SQL name. Here it is
        // raised anew as an object, with the index name the caller gave.
        if (Err::Number() == errTableExists)
            Raise(errObjectExists, index.name);
        return false;
    }
    // Makes the kept definitions, statements and cached rows of this connection count as old.
    ++db.conn->generation;
    return true;
}

bool CreateTable(DatabaseImpl& db, const TableSchema& schema) {
    if (!WritableCheck(db) || !CheckSchema(schema))
        return false;
    if (TableExists(db.conn->db, schema.name)) {
        Raise(errTableExists, schema.name);
        return false;
    }
    // From here on a plain return false is enough: the step's destructor takes back the table, its
    // indexes and its triggers together.
    SchemaStep step(db.conn->db);
    if (!step.Started())
        return false;
    if (!Exec(db.conn->db, CreateSql(schema, schema.name)))
        return false;
    for (const IndexDef& ix : schema.indexes)
        if (!CreateIndex(db, schema.name, ix))
            return false;
    if (!CreateTriggers(db.conn->db, schema))
        return false;
    ++db.conn->generation;
    return step.Commit();
}

// SQLite can't change most of a column's definition in place, so the table is built anew, filled,
// and put in the old one's place. fieldMap[i] names the old column that feeds new field i; an
// empty or missing entry means a new field.
bool RebuildTable(DatabaseImpl& db, const TableSchema& oldSchema, const TableSchema& newSchema,
                  const QStringList& fieldMap) {
    if (!WritableCheck(db) || !CheckSchema(newSchema))
        return false;
    // A change of case alone skips the test, which would otherwise find the table being rebuilt.
    if (newSchema.name.compare(oldSchema.name, Qt::CaseInsensitive) != 0 && TableExists(db.conn->db, newSchema.name)) {
        Raise(errTableExists, newSchema.name);
        return false;
    }
    sqlite3* c = db.conn->db;
    SchemaStep step(c);
    if (!step.Started())
        return false;
    // The dv_ prefix keeps the temporary table out of TableNames.
    const QString temp = QStringLiteral("dv_rebuild_") + newSchema.name;
    if (!Exec(c, CreateSql(newSchema, temp)))
        return false;
    // The rowid is copied as well, so each row keeps its identity through the rebuild.
    QStringList target{QStringLiteral("rowid")}, source{QStringLiteral("rowid")};
    for (int i = 0; i < newSchema.fields.size(); ++i) {
        // New fields A, B, C with the map X, "" give INSERT (rowid, A, B, C) SELECT rowid, X,
        // NULL, NULL.
        const QString from = i < fieldMap.size() ? fieldMap[i] : QString();
        target << Quote(newSchema.fields[i].name);
        // A new column is Null in the rows already there (its default is for rows added later).
        source << (from.isEmpty() ? QStringLiteral("NULL") : Quote(from));
    }
    // The new table has no triggers yet, so the copy sets none off. Its checks and NOT NULL
    // already apply, and an old value that breaks one ends the rebuild with that error.
    if (!Exec(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                     .arg(Quote(temp), target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")),
                          Quote(oldSchema.name))))
        return false;
    // Takes the old indexes and triggers along, which frees their names for those made below.
    // Dropping a table fires no delete triggers, so dv_rowids is not touched.
    if (!Exec(c, QStringLiteral("DROP TABLE ") + Quote(oldSchema.name)))
        return false;
    // In its normal mode RENAME goes through the whole schema, and a view naming the table just
    // dropped would make it fail. The legacy mode leaves such views alone, and they find the table
    // again under its name.
    Exec(c, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    const bool renamed = Exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quote(temp), Quote(newSchema.name)));
    const Err::Record pending = Err::Current();
    // The setting belongs to the connection, so it is switched back also after a failed rename;
    // that is why the rename's error is saved first and raised again below.
    Exec(c, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    if (!renamed) {
        Err::Raise(pending.Number, pending.Description, pending.Source);
        return false;
    }
    for (const IndexDef& ix : newSchema.indexes)
        if (!CreateIndex(db, newSchema.name, ix))
            return false;
    if (TableExists(c, QStringLiteral("dv_counters"))) {
        // The remembered number follows its field: with 40 remembered for T.Id, the next row after
        // a rename to U gets 41. A Counter without an old field has nothing to carry over.
        for (int i = 0; i < newSchema.fields.size() && i < fieldMap.size(); ++i)
            if (newSchema.fields[i].Counter() && !fieldMap[i].isEmpty() &&
                !Exec(c, QStringLiteral("UPDATE dv_counters SET tbl = ?, fld = ? WHERE tbl = ? AND fld = ?"),
                      {newSchema.name, newSchema.fields[i].name, oldSchema.name, fieldMap[i]}))
                return false;
    }
    // The triggers look the table up by its name, so the remembered identity has to move to the
    // new one.
    if (TableExists(c, QStringLiteral("dv_rowids")) && newSchema.name != oldSchema.name &&
        !Exec(c, QStringLiteral("UPDATE dv_rowids SET tbl = ? WHERE tbl = ?"), {newSchema.name, oldSchema.name}))
        return false;
    if (!CreateTriggers(c, newSchema))
        return false;
    ++db.conn->generation;
    return step.Commit();
}

bool DropTable(DatabaseImpl& db, const QString& name) {
    if (!WritableCheck(db))
        return false;
    QString exact;
    if (!TableExists(db.conn->db, name, &exact)) {
        Raise(errItemNotFound);
        return false;
    }
    if (!Exec(db.conn->db, QStringLiteral("DROP TABLE ") + Quote(exact)))
        return false;
    // If these rows stayed, a table made later under the same name would go on from the old
    // numbers instead of starting at 1.
    if (TableExists(db.conn->db, QStringLiteral("dv_counters")))
        Exec(db.conn->db, QStringLiteral("DELETE FROM dv_counters WHERE tbl = ?"), {exact});
    if (TableExists(db.conn->db, QStringLiteral("dv_rowids")))
        Exec(db.conn->db, QStringLiteral("DELETE FROM dv_rowids WHERE tbl = ?"), {exact});
    ++db.conn->generation;
    return true;
}

bool DropIndex(DatabaseImpl& db, const QString& table, const QString& index) {
    if (!WritableCheck(db))
        return false;
    TableSchema schema;
    if (!ReadTable(db.conn->db, table, &schema))
        return false;
    for (const IndexDef& ix : schema.indexes) {
        if (ix.name.compare(index, Qt::CaseInsensitive) != 0)
            continue;
        // The file's index name is built again from the definition; the primary flag ReadTable set
        // decides whether ".P" belongs to it.
        if (!Exec(db.conn->db, QStringLiteral("DROP INDEX ") + Quote(IndexSqlName(schema.name, ix))))
            return false;
        ++db.conn->generation;
        return true;
    }
    Raise(errItemNotFound);
    return false;
}

QString DefaultSql(const QString& jetDefault, int type) {
    const QString t = jetDefault.trimmed();
    if (t.isEmpty())
        return QString();
    auto literal = [](QString s) {
        return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    };
    // Quoted texts are tested first, so "Now()" in quotes stays a text and is not taken for the
    // function.
    if (t.size() >= 2 && ((t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) ||
                          (t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))))) {
        QString inner = t.mid(1, t.size() - 2);
        // Jet doubles the enclosing quote inside a text: "say ""hi""" becomes say "hi" here, and
        // then the SQL literal 'say "hi"'.
        inner.replace(QString(2, t[0]), QString(t[0]));
        return literal(inner);
    }
    // SQLite takes an expression as a DEFAULT only in brackets.
    if (t.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(datetime('now', 'localtime'))");
    // The midnight time is added so that the text has the same form as the one Now() gives.
    if (t.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(date('now', 'localtime') || ' 00:00:00')");
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-1");
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    bool isNumber = false;
    const double d = t.toDouble(&isNumber);
    if (isNumber) {
        // A text field keeps the digits as written, so 007 becomes '007' and not 7. For other
        // types, 17 significant digits are enough to give back the same double.
        if (type == dbText || type == dbMemo)
            return literal(t);
        return QString::number(d, 'g', 17);
    }
    return literal(t);
}

QString JetDefault(const QVariant& sqlDefault) {
    if (IsNull(sqlDefault))
        return QString();
    const QString t = sqlDefault.toString().trimmed();
    // The reverse of DefaultSql for texts: 'say "hi"' becomes "say ""hi""". Single quotes are
    // undoubled before the double ones are doubled.
    if (t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')) && t.size() >= 2) {
        QString inner = t.mid(1, t.size() - 2);
        inner.replace(QLatin1String("''"), QLatin1String("'"));
        inner.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + inner + QLatin1Char('"');
    }
    if (t.contains(QLatin1String("datetime('now'")))
        return QStringLiteral("Now()");
    if (t.contains(QLatin1String("date('now'")))
        return QStringLiteral("Date()");
    // Numbers come back as SQLite holds them: a default of True is read as -1, which DefaultSql
    // writes as -1 again.
    return t;
}

// SQLite works the default out by a SELECT, so Now() gives the time of this call. No default, a
// failed query and a failed conversion all give an empty value, and no new error stays pending.
QVariant DefaultValueFor(sqlite3* db, const FieldDef& field) {
    const QString sql = DefaultSql(field.defaultValue, field.type);
    if (sql.isEmpty())
        return QVariant();
    KeepPendingError keep;
    Statement st;
    if (!st.Prepare(db, QStringLiteral("SELECT ") + sql) || st.Step() != SQLITE_ROW)
        return QVariant();
    QVariant converted;
    if (!ConvertForColumn(st.Column(0), field.type, field.size, &converted, field.name))
        return QVariant();
    return converted;
}

void AfterSchemaStatement(DatabaseImpl&) {}

// Returning true with *handled false means the statement was not dealt with and is the caller's to
// run. With *handled true, the result says whether the table is there.
bool CreateTableFromSql(DatabaseImpl& db, const QString& sql, const Params& params, bool* handled) {
    *handled = false;
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The layer's triggers work by rowid, which a WITHOUT ROWID table lacks. CREATE ... AS SELECT
    // reads tables that the empty scratch database does not have.
    static const QRegularExpression notOurs(QStringLiteral("\\bWITHOUT\\s+ROWID\\b|\\bAS\\s*\\(?\\s*SELECT\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!createTable.match(sql).hasMatch() || notOurs.match(sql).hasMatch())
        return true;
    // SQLite reads the statement in a scratch database; the table is then made from what it read,
    // as the layer makes tables.
    sqlite3* scratch = nullptr;
    if (sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, and it has to be closed.
        sqlite3_close_v2(scratch);
        return true;
    }
    // Must come before the statement runs and before TableNames, whose ORDER BY needs the layer's
    // collation.
    RegisterFunctions(scratch);
    TableSchema schema;
    bool read = false;
    {
        KeepPendingError keep;  // a statement SQLite refuses here is left to the database to refuse
        if (Exec(scratch, sql, params)) {
            const QStringList names = TableNames(scratch);
            if (names.size() == 1 && ReadTable(scratch, names.front(), &schema)) {
                read = true;
                bool hasPrimary = false;
                for (const IndexDef& ix : schema.indexes)
                    hasPrimary = hasPrimary || ix.primary;
                Statement pk;
                IndexDef primary;
                primary.name = QStringLiteral("PrimaryKey");
                primary.primary = primary.unique = primary.required = true;
                // Finds keys that have no index, such as id INTEGER PRIMARY KEY. The pk column
                // gives each field's place in the key, so ordering by it keeps a key over several
                // fields in order.
                if (!hasPrimary &&
                    pk.Prepare(scratch,
                               QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk")) &&
                    pk.Bind({schema.name}))
                    while (pk.Step() == SQLITE_ROW)
                        primary.fields << pk.Column(0).toString();
                if (!primary.fields.isEmpty())
                    schema.indexes.prepend(primary);
                for (IndexDef& ix : schema.indexes)
                    if (ix.name.startsWith(QLatin1String("sqlite_autoindex_")))
                        ix.name = QStringLiteral("Index%1").arg(ix.name.section(QLatin1Char('_'), -1));
            }
        }
    }
    sqlite3_close_v2(scratch);
    if (!read)
        return true;
    *handled = true;
    static const QRegularExpression ifNotExists(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The scratch database starts empty, so it can't tell whether the table exists in the real
    // one. An existing table counts as success and is left as it is.
    if (ifNotExists.match(sql).hasMatch() && TableExists(db.conn->db, schema.name))
        return true;
    return CreateTable(db, schema);
}

}  // namespace Schema

bool UpgradeFile(const std::shared_ptr<Connection>& conn) {
    sqlite3* c = conn->db;
    int fileVersion = 0;
    {
        Statement version;
        if (!version.Prepare(c, QStringLiteral("PRAGMA user_version")) || version.Step() != SQLITE_ROW)
            return false;
        fileVersion = version.Column(0).toInt();
    }
    if (fileVersion != 1)
        return true;  // current, or not made by the layer
    // RebuildTable wants a database object; this one is open and not read-only, so that it passes
    // the checks there.
    DatabaseImpl file;
    file.conn = conn;
    file.open = true;
    // An outer savepoint around all tables: each RebuildTable keeps its own step inside it, and a
    // failure at the last table takes back the first as well.
    const QString step = QStringLiteral("dv_upgrade");
    bool began = false;
    if (!OpenSavepoint(c, step, true, &began))
        return false;
    bool ok = true;
    // TableNames leaves dv_ tables out, so the loop below does not reach this one and it is
    // rewritten here.
    if (Schema::TableExists(c, QStringLiteral("dv_counters")))
        ok =
            Exec(c, QStringLiteral("CREATE TABLE dv_counters_new (tbl TEXT COLLATE " DV_TEXT_COLLATION
                                   ", fld TEXT COLLATE " DV_TEXT_COLLATION ", seq INTEGER, PRIMARY KEY (tbl, fld))")) &&
            Exec(c, QStringLiteral("INSERT INTO dv_counters_new SELECT tbl, fld, seq FROM dv_counters")) &&
            Exec(c, QStringLiteral("DROP TABLE dv_counters")) &&
            Exec(c, QStringLiteral("ALTER TABLE dv_counters_new RENAME TO dv_counters"));
    // Every table is written anew: its text columns and indexes under the layer's collation, and
    // the triggers that keep row identities from coming back.
    for (const QString& name : Schema::TableNames(c)) {
        if (!ok)
            break;
        TableSchema schema;
        ok = Schema::ReadTable(c, name, &schema);
        QStringList fields;
        for (const FieldDef& f : schema.fields)
            fields << f.name;
        // The same definition on both sides and each field mapped to itself: only what the layer
        // writes around the data changes.
        ok = ok && Schema::RebuildTable(file, schema, schema, fields);
    }
    // Written last and in the same transaction, so the file bears the new version only together
    // with all its rebuilt tables. After a failure it still says 1 and is upgraded at a later try.
    ok = ok && Exec(c, QStringLiteral("PRAGMA user_version=%1").arg(kLayerFileVersion));
    if (!ok) {
        // Keeps the error that stopped the upgrade as the pending one while the undo runs.
        KeepPendingError keep;
        UndoSavepoint(c, step, began);
        return false;
    }
    ++conn->generation;
    if (KeepSavepoint(c, step, began))
        return true;
    KeepPendingError keep;
    UndoSavepoint(c, step, began);  // (a commit refused keeps the transaction open)
    return false;
}
}  // namespace dao
