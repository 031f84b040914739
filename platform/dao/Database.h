#pragma once
// A database opened in a workspace. Several Database objects on one file share one connection per
// process; the workspace's transaction levels cover every database open in it.
#include "platform/dao/DaoTypes.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace dao {

struct DatabaseImpl;

class Database {
public:
    Database();
    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }

    QString Name() const;  // the file path
    bool ReadOnly() const;
    bool Exclusive() const;

    // Runs one SQL statement with bound parameters. With dbFailOnError (the default) a refused row
    // stops the statement, undoes its changes and reports the error; with options 0 (Jet's lenient
    // mode) rows the database refuses (duplicate key, required, size) are skipped silently.
    // rows, when given, receives the rows the statement returns (SELECT, PRAGMA, EXPLAIN, RETURNING),
    // each with as many values as the statement has columns.
    bool Execute(const QString& sql, const Params& params = {}, int options = dbFailOnError,
                 QList<QVariantList>* rows = nullptr);
    // Rows changed by the last Execute.
    long RecordsAffected() const;

    // source: a table name or a SELECT statement. type: dbOpenDynaset (default), dbOpenTable,
    // dbOpenSnapshot, dbOpenForwardOnly. options: dbReadOnly, dbAppendOnly, ... Fails (Nothing)
    // with the engine's error for bad SQL or a missing table.
    Recordset OpenRecordset(const QString& source, const Params& params = {}, int type = dbOpenDynaset,
                            int options = 0);

    // The first column of the first row of a SELECT (QVariant() when there is none or on error).
    QVariant ScalarValue(const QString& sql, const Params& params = {});

    dao::TableDefs TableDefs() const;
    // The file's schema entries as the file holds them (kind, name, table and SQL text of each, in
    // the file's order): two files whose texts are equal have the same tables, columns, indexes and
    // triggers. Empty when they cannot be read.
    QByteArray SchemaText() const;
    TableDef CreateTableDef(const QString& name = QString());

    // Closes this object (the workspace's open levels keep covering changes already made through
    // it until they end). Dropping the last handle closes as well.
    bool Close();

    std::shared_ptr<DatabaseImpl> impl() const { return d; }
    explicit Database(std::shared_ptr<DatabaseImpl> impl);

private:
    std::shared_ptr<DatabaseImpl> d;
};

}  // namespace dao
