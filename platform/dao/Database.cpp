// Database objects: statements with bound values, recordsets and definitions on one open file.
#include "platform/dao/Database.h"

#include "platform/dao/DaoInternal.h"
#include "platform/dao/DaoSchema.h"
#include "platform/base/ErrObject.h"

#include <QRegularExpression>

namespace dao {

// Copies of a Database share one DatabaseImpl through d, so closing any of them makes all of them
// Nothing. Statements run on the connection that d holds, and each method that needs it checks for
// an open d first.
Database::Database() = default;
Database::Database(std::shared_ptr<DatabaseImpl> impl) : d(std::move(impl)) {}
bool Database::IsNothing() const { return !d || !d->open; }
// Still answers after Close, because d stays set and only its open flag and connection are
// dropped.
QString Database::Name() const { return d ? d->name : QString(); }
bool Database::ReadOnly() const { return d && d->readOnly; }
bool Database::Exclusive() const { return d && d->exclusive; }
long Database::RecordsAffected() const { return d ? d->recordsAffected : 0; }

namespace {

bool IsSchemaStatement(const QString& sql) {
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

// Jet's lenient mode: a row the database refuses is skipped, the others are written.
QString Lenient(const QString& sql) {
    // Group 1 ends right after the verb, which is where the clause goes in: "INSERT INTO t" has
    // capturedEnd(1) = 6 and becomes "INSERT OR IGNORE INTO t". Other statements pass through
    // unchanged.
    static const QRegularExpression dml(QStringLiteral("^(\\s*(?:INSERT|UPDATE))(\\s+)(?!OR\\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const auto m = dml.match(sql);
    if (m.hasMatch())
        out.insert(m.capturedEnd(1), QStringLiteral(" OR IGNORE"));
    return out;
}

}  // namespace

bool Database::Execute(const QString& sqlIn, const Params& params, int options, QList<QVariantList>* rows) {
    if (!d || !d->CheckOpen())
        return false;
    // Reset before anything can fail, so a refused or failed statement leaves 0 rather than the
    // count of an earlier one.
    d->recordsAffected = 0;
    const QString sql = (options & dbFailOnError) ? sqlIn : Lenient(sqlIn);
    const bool changesSchema = IsSchemaStatement(sql);
    Statement st;
    if (!(changesSchema ? st.Prepare(d->conn->db, sql) : st.PrepareKept(d->conn, sql)))
        return false;
    // SQLite itself tells whether the prepared statement writes, which the SQL text alone would
    // not show reliably. The test comes before the first Step, so nothing has changed yet when it
    // refuses.
    if (!sqlite3_stmt_readonly(st.stmt) && d->readOnly) {
        Raise(errReadOnly);
        return false;
    }
    if (!sqlite3_stmt_readonly(st.stmt) && LockedByOtherWorkspace(*d))
        return false;
    bool madeByLayer = false;
    // The layer gets the first try at a CREATE TABLE. If it handles the statement, st is never
    // stepped; otherwise st runs the text as written.
    if (changesSchema) {
        const bool done = Schema::CreateTableFromSql(*d, sql, params, &madeByLayer);
        if (madeByLayer)
            return done;
    }
    if (!st.Bind(params))
        return false;
    int rc;
    // Steps to the end even when the caller wants no rows, since a statement has completed only at
    // SQLITE_DONE.
    while ((rc = st.Step()) == SQLITE_ROW) {
        if (!rows)
            continue;
        QVariantList row;
        for (int i = 0; i < st.ColumnCount(); ++i)
            row << st.Column(i);
        rows->append(row);
    }
    // Some errors, such as a full disk, can make SQLite roll back the whole transaction by itself.
    // Rows appended before the error stay in the caller's list.
    if (rc != SQLITE_DONE) {
        CheckTransactionLost(d->conn);
        return false;
    }
    d->recordsAffected = long(sqlite3_changes64(d->conn->db));
    if (changesSchema) {
        // Kept table definitions hold only while the generation stands still, so this makes the
        // next lookup read them afresh.
        ++d->conn->generation;
        Schema::AfterSchemaStatement(*d);
    }
    return true;
}

QVariant Database::ScalarValue(const QString& sql, const Params& params) {
    if (!d || !d->CheckOpen())
        return QVariant();
    Statement st;
    if (!(IsSchemaStatement(sql) ? st.Prepare(d->conn->db, sql) : st.PrepareKept(d->conn, sql)))
        return QVariant();
    if (!sqlite3_stmt_readonly(st.stmt) && d->readOnly) {
        Raise(errReadOnly);
        return QVariant();
    }
    if (!st.Bind(params))
        return QVariant();
    // One step is enough for the first row. A Null value, no row and an error all come back as
    // QVariant().
    const int rc = st.Step();
    if (rc == SQLITE_ROW)
        return st.Column(0);
    if (rc != SQLITE_DONE)
        CheckTransactionLost(d->conn);
    return QVariant();
}

Recordset OpenRecordsetOn(const std::shared_ptr<DatabaseImpl>& db, const QString& source, const Params& params,
                          int type, int options);

Recordset Database::OpenRecordset(const QString& source, const Params& params, int type, int options) {
    if (!d || !d->CheckOpen())
        return Recordset();
    return OpenRecordsetOn(d, source, params, type, options);
}

dao::TableDefs Database::TableDefs() const {
    if (!d || !d->CheckOpen())
        return dao::TableDefs();
    return Schema::TableDefsOf(d);
}

QByteArray Database::SchemaText() const {
    if (!d || !d->CheckOpen())
        return QByteArray();
    Statement entries;
    // The root page numbers are left out, so files that differ only in page layout give equal
    // texts.
    if (!entries.Prepare(d->conn->db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
        return QByteArray();
    QByteArray text;
    int rc = SQLITE_ROW;
    while ((rc = entries.Step()) == SQLITE_ROW) {
        // Each value with its length before it, so that no two lists of entries make one text.
        for (int column = 0; column < 4; ++column) {
            // Null becomes "-1:" while an empty text becomes "0:", so the two stay distinct;
            // "table" becomes "5:table". SQLite's automatic indexes have a Null sql.
            if (sqlite3_column_type(entries.stmt, column) == SQLITE_NULL) {
                text += "-1:";
                continue;
            }
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(entries.stmt, column));
            // Asked for after sqlite3_column_text, so that the size is that of the UTF-8 form just
            // fetched.
            const int size = sqlite3_column_bytes(entries.stmt, column);
            text += QByteArray::number(size);
            text += ':';
            text.append(bytes, size);
        }
    }
    // A read that breaks off gives nothing rather than a partial text that could be compared as if
    // whole.
    return rc == SQLITE_DONE ? text : QByteArray();
}

TableDef Database::CreateTableDef(const QString& name) {
    if (!d || !d->CheckOpen())
        return TableDef();
    return Schema::NewTableDef(d, name);
}

bool Database::Close() {
    // A second Close raises an error, whereas CloseNow, which the destructor also uses, returns
    // quietly when already closed.
    if (!d || !d->open) {
        Raise(errObjectInvalid);
        return false;
    }
    d->CloseNow();
    return true;
}

}  // namespace dao
