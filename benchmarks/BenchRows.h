#pragma once
// The rows a benchmark's run left in a database file, read back with SQLite alone (a task's
// databases are SQLite files), so that a figure counts what its run wrote.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace BenchRows {

// The rows of table in the database file; -1 when the file or the table cannot be read.
inline qint64 Count(const QString& database, const char* table) {
    sqlite3* db = nullptr;
    qint64 rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace BenchRows
