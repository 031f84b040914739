#pragma once
// Table definitions as the layer writes them into SQLite and reads them back, and the objects
// behind Field, Fields, TableDef, Index and their collections. Internal to platform/dao.
#include "platform/dao/DaoInternal.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include <QStringList>
#include <QVector>

namespace dao {

struct FieldDef {
    QString name;
    int type = dbText;
    int size = 50;
    int attributes = dbVariableField;
    QString defaultValue;  // Jet's text form
    bool required = false;
    bool allowZeroLength = false;
    bool Counter() const { return (attributes & dbAutoIncrField) != 0; }
};

struct IndexDef {
    QString name;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    QStringList fields;
    QList<bool> descending;  // parallel to fields
    bool Descending(int i) const { return i < descending.size() && descending[i]; }
};

struct TableSchema {
    QString name;
    QVector<FieldDef> fields;
    QVector<IndexDef> indexes;
    int FieldIndex(const QString& name) const;
};

// One of the triggers the layer puts on its tables, as it writes it, and what it does to a new row:
// moves it above the identities handed out, gives or remembers a Counter's number, makes a Yes/No
// value -1; or fires on no INSERT at all.
struct LayerTrigger {
    enum Kind {
        RowIdentity,
        CounterOnInsert,
        BooleanOnInsert,
        NotOnInsert
    };
    Kind kind;
    QString field;  // the column it looks at ("" for the row identity)
    QString sql;
};

// The columns whose values decide whether a table's triggers change a row inserted into it.
struct InsertTriggers {
    QStringList counters;
    QStringList booleans;
};

struct TableDefImpl;
struct IndexImpl;

struct FieldImpl {
    FieldDef def;
    // Definition fields: the table or index they belong to (after Append).
    std::weak_ptr<TableDefImpl> table;
    std::weak_ptr<IndexImpl> index;
    // Recordset fields: the recordset and the column.
    std::weak_ptr<RecordsetImpl> recordset;
    int column = -1;
    QString sourceTable;
    QString sourceField;
    int ordinal = 0;
    bool indexField = false;  // made by Index::CreateField (Attributes 1 = descending)
};

struct IndexImpl {
    IndexDef def;
    std::weak_ptr<TableDefImpl> table;  // set on Append
    QVector<std::shared_ptr<FieldImpl>> fields;
};

struct TableDefImpl : std::enable_shared_from_this<TableDefImpl> {
    std::shared_ptr<DatabaseImpl> db;
    bool appended = false;
    QString name;
    QVector<std::shared_ptr<FieldImpl>> fields;
    QVector<std::shared_ptr<IndexImpl>> indexes;
    TableSchema ToSchema() const;
    // Replaces fields/indexes with what the database holds now.
    void LoadFrom(const TableSchema& schema);
};

struct FieldsImpl {
    std::shared_ptr<TableDefImpl> table;
    std::shared_ptr<IndexImpl> index;
    std::shared_ptr<RecordsetImpl> recordset;
};

struct IndexesImpl {
    std::shared_ptr<TableDefImpl> table;
};

struct TableDefsImpl {
    std::shared_ptr<DatabaseImpl> db;
    QStringList names;
    void Refresh();
};

namespace Schema {

QStringList TableNames(sqlite3* db);
bool TableExists(sqlite3* db, const QString& name, QString* exactName = nullptr);
// Reads a table's definition; raises 3078 when the table does not exist.
bool ReadTable(sqlite3* db, const QString& name, TableSchema* out);
// The Counter and Yes/No columns that the table's triggers look at when a row is inserted. False
// (nothing raised) when the table carries a trigger that is not one of the layer's own as it writes
// them now: a new row then always meets the triggers.
bool ReadInsertTriggers(sqlite3* db, const QString& table, InsertTriggers* out);
// ReadTable through the connection's kept definitions: a table is read once for as long as the
// file's schema cookie and the connection's generation (rollbacks, the layer's own schema changes)
// stay as they were, so that opening recordsets does not read the same definitions again.
bool KeptTable(Connection& conn, const QString& name, TableSchema* out);
// ReadInsertTriggers through the connection's kept definitions, as KeptTable.
bool KeptInsertTriggers(Connection& conn, const QString& table, InsertTriggers* out);
// Creates a table with its indexes and triggers (inside a savepoint of its own).
bool CreateTable(DatabaseImpl& db, const TableSchema& schema);
// Writes the table anew under newSchema (same rows, same row identities); fieldMap gives, for each
// new field, the old field it takes its values from ("" for none).
bool RebuildTable(DatabaseImpl& db, const TableSchema& oldSchema, const TableSchema& newSchema,
                  const QStringList& fieldMap);
bool CreateIndex(DatabaseImpl& db, const QString& table, const IndexDef& index);
bool DropTable(DatabaseImpl& db, const QString& name);
bool DropIndex(DatabaseImpl& db, const QString& table, const QString& index);
// SQL text of a Jet default ("0", "\"abc\"", "Now()") and back.
QString DefaultSql(const QString& jetDefault, int type);
QString JetDefault(const QVariant& sqlDefault);
// The value a default gives a new row (for AddNew), converted for the field.
QVariant DefaultValueFor(sqlite3* db, const FieldDef& field);
// CREATE TABLE run through Execute makes the table as the layer's definitions do (Jet's DDL types:
// TEXT(n)/VARCHAR(n) Text(n), TEXT Text(255), MEMO/LONGTEXT Memo, COUNTER Counter, with the layer's
// collation and size checks). handled is false when the statement is left to SQLite as written
// (not a CREATE TABLE, WITHOUT ROWID, AS SELECT, or refused by SQLite).
bool CreateTableFromSql(DatabaseImpl& db, const QString& sql, const Params& params, bool* handled);
// Hook after a CREATE/DROP/ALTER run through Execute.
void AfterSchemaStatement(DatabaseImpl& db);

dao::TableDefs TableDefsOf(const std::shared_ptr<DatabaseImpl>& db);
TableDef NewTableDef(const std::shared_ptr<DatabaseImpl>& db, const QString& name);
TableDef ExistingTableDef(const std::shared_ptr<DatabaseImpl>& db, const QString& name);

}  // namespace Schema

// Recordset field access (Recordset.cpp).
QVariant RecordsetFieldValue(RecordsetImpl& rs, int column);
bool RecordsetSetFieldValue(RecordsetImpl& rs, int column, const QVariant& value);
int RecordsetFieldCount(const RecordsetImpl& rs);
int RecordsetFieldIndex(const RecordsetImpl& rs, const QString& name);
std::shared_ptr<FieldImpl> RecordsetField(const std::shared_ptr<RecordsetImpl>& rs, int column);

}  // namespace dao
