#pragma once
// A private program folder for each test (the templates and masters copied from the build tree, so
// that writes to the masters stay in the test), the database engine started on it, and helpers to
// build databases from schema sources and to describe a database's layout.
#include "platform/dao/Dao.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <ostream>

class TaskDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new task folder below the test's folder, made by CreateTaskFolder.
    QString NewTask(const QString& name = QStringLiteral("task"));
    // A database file built from a schema source (tests/data/taskdb/NAME.schema or data/schema/NAME.schema).
    QString BuildFixture(const QString& schemaFile, const QString& path);
    // A task folder whose design.dt is built from a fixture schema.
    QString FixtureTask(const QString& schemaFile, const QString& name);

    QString program;
};

namespace TaskDbTools {
// Every table with its fields (type, size, attributes, default, zero length) and indexes, one a line.
QString Layout(dao::Database db);
QString TableLayout(const dao::TableDef& table);
// Every table with its rows, one a line, values joined by "|".
QString Contents(dao::Database db);
dao::Database OpenFile(const QString& path, bool readOnly = false);
// Every run that writes the task (a swap, a run in place, an import into it as a new task) is refused
// with message.
void ExpectWritingRunsRefused(const QString& task, const QString& message);
}  // namespace TaskDbTools

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(" ; ")).toStdString() << "]";
}
