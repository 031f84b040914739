/*
 * Gives each database test its own program folder and engine state, and turns schemas and
 * databases into files and texts a test can compare. SetUp points the programs' lookup at a
 * private copy before the engine starts, and TearDown closes the task and the databases before the
 * lookup goes back. Task folders are made below the test's temporary folder, either by the
 * application's own code or from a parsed schema. The describing functions sort their output by
 * table, so two databases compare equal whatever order their tables were created in.
 */
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "data/tools/SchemaBuild.h"
#include "tests/support/TestSupport.h"
#include "common/mdlAppCommon.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DvD20;

void TaskDbTest::SetUp() {
    program = DvTest::UsePrivateProgramFolder(
        {"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat", "Data/SoftInfo.dat"});
    // A failed copy gives an empty path and ends SetUp here; GoogleTest then skips the test body
    // but still runs TearDown.
    ASSERT_FALSE(program.isEmpty());
    mdlDBAccess::InitDatabaseEngine(false);
    Err::Clear();
}

void TaskDbTest::TearDown() {
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    DvTest::RestoreProgramFolder();
    Err::Clear();
}

QString TaskDbTest::NewTask(const QString& name) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/tasks/") + name;
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value;
    // the path comes back even when creation failed.
    EXPECT_TRUE(mdlDBAccess::CreateTaskFolder(folder));
    return folder;
}

QString TaskDbTest::BuildFixture(const QString& schemaFile, const QString& path) {
    QString source = DvTest::DataDir() + QStringLiteral("/taskdb/") + schemaFile;
    // The fixtures folder wins when both folders hold a file of this name.
    if (!QFileInfo::exists(source))
        source = QStringLiteral(DV_SCHEMA_DIR_STR "/") + schemaFile;
    SchemaSource::Schema schema;
    QString error;
    EXPECT_TRUE(SchemaSource::ParseFile(source, schema, error)) << qPrintable(error);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file left at path goes first, so the build doesn't meet an older database.
    QFile::remove(path);
    EXPECT_TRUE(SchemaSource::BuildDatabase(schema, path, error)) << qPrintable(error);
    return path;
}

// Makes no other part of a task: the folder itself comes from BuildFixture's mkpath for design.dt.
QString TaskDbTest::FixtureTask(const QString& schemaFile, const QString& name) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/tasks/") + name;
    BuildFixture(schemaFile, folder + QStringLiteral("/design.dt"));
    return folder;
}

namespace TaskDbTools {

// Fields keep the table's order, so a moved column shows as a difference, while indexes are
// sorted. The updatable bit is masked out of the attributes, so fields differing only there print
// alike. An index on A then B prints its columns as "+A;+B".
QString TableLayout(const dao::TableDef& table) {
    QStringList lines;
    dao::Fields fields = table.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields.Item(i);
        lines << QStringLiteral("  %1 type=%2 size=%3 attr=%4 default=%5 zero=%6 required=%7")
                     .arg(f.Name())
                     .arg(f.Type())
                     .arg(f.Size())
                     .arg(f.Attributes() & ~dao::dbUpdatableField)
                     .arg(f.DefaultValue())
                     .arg(f.AllowZeroLength())
                     .arg(f.Required());
    }
    dao::Indexes indexes = table.Indexes();
    QStringList indexLines;
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Index index = indexes.Item(i);
        QStringList columns;
        dao::Fields indexFields = index.Fields();
        for (int c = 0; c < indexFields.Count(); ++c)
            columns << QLatin1Char('+') + indexFields.Item(c).Name();
        indexLines << QStringLiteral("  index %1 %2 primary=%3 unique=%4")
                          .arg(index.Name(), columns.join(QLatin1Char(';')))
                          .arg(index.Primary())
                          .arg(index.Unique());
    }
    indexLines.sort();
    return (lines + indexLines).join(QLatin1Char('\n'));
}

QString Layout(dao::Database db) {
    QStringList tables;
    dao::TableDefs defs = db.TableDefs();
    for (int i = 0; i < defs.Count(); ++i)
        tables << defs.Item(i).Name() + QLatin1Char('\n') + TableLayout(defs.Item(i));
    tables.sort();
    return tables.join(QLatin1Char('\n'));
}

QString Contents(dao::Database db) {
    QStringList tables;
    dao::TableDefs defs = db.TableDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        const QString name = defs.Item(i).Name();
        QStringList rows;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(name), {}, dao::dbOpenSnapshot);
        // A recordset that did not open skips the loop, leaving the table's name without rows.
        // Rows stay in the order the query returns them.
        for (; rs && !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            for (int f = 0; f < rs.Fields().Count(); ++f) {
                const QVariant v = rs.Value(f);
                // Null gets a mark of its own to tell it from empty text: 1, null and "" print as
                // "1|<null>|".
                values << (dao::IsNull(v) ? QStringLiteral("<null>") : v.toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        tables << name + QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
    }
    tables.sort();
    return tables.join(QLatin1Char('\n'));
}

dao::Database OpenFile(const QString& path, bool readOnly) {
    return dao::DBEngine::OpenDatabase(path, false, readOnly);
}

}  // namespace TaskDbTools

// The caller must keep the refusing run alive throughout. Swap and InPlaceRun are refused on
// construction, NewTask only at Start.
void TaskDbTools::ExpectWritingRunsRefused(const QString& task, const QString& message) {
    const ImportJournal::Swap swap(task);
    EXPECT_FALSE(swap.IsValid());
    EXPECT_EQ(swap.Failure(), message);
    EXPECT_EQ(ImportJournal::InPlaceRun(task, QStringLiteral("写真の追加")).Failure(), message);
    ImportJournal::NewTask newTask(task);
    EXPECT_FALSE(newTask.Start());
    EXPECT_EQ(newTask.Failure(), message);
}
