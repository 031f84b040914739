/*
 * Builds and dismantles the surroundings of a geo item test: a private program folder, a task
 * created and opened in the temp folder, and an empty grid. The query helpers go to the task
 * database, so they need the task that SetUp opens and TearDown closes. TearDown works backwards,
 * from the grid to the program folder, and clears Err last.
 */
#include "tests/geoitems/GeoTestEnv.h"

#include "common/StringTable.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"

void GeoTest::SetUp() {
    const QString program = DvTest::UsePrivateProgramFolder(
        {"design.tpl", "photo.tpl", "Boring.dat", "Survey.dat", "Data/DsgnInfo.dat", "Data/SoftInfo.dat"});
    ASSERT_FALSE(program.isEmpty());
    StringTable::UseFolder(QStringLiteral("DvD20"), DvTest::ProgramDir() + QStringLiteral("/strings/DvD20"));
    mdlDBAccess::InitDatabaseEngine(false);
    task = DvTest::TempDir() + QStringLiteral("/task");
    ASSERT_TRUE(mdlDBAccess::CreateTaskFolder(task));
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    grid = std::make_unique<FlexGrid>();
    Err::Clear();
}

void GeoTest::TearDown() {
    grid.reset();
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    StringTable::UseFolder(QStringLiteral("DvD20"), QString());
    DvTest::RestoreProgramFolder();
    Err::Clear();
}

QStringList GeoTest::Rows(const QString& sql, const QVariantList& params) {
    QStringList out;
    dao::Recordset rs = mdlDBAccess::GetTaskDatabase().OpenRecordset(sql, params);
    // A recordset that tests false gives an empty list, just as a query without rows does.
    while (rs && !rs.Eof()) {
        QStringList fields;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            fields << mdlDBAccess::FieldToText(rs.Value(i));
        out << fields.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return out;
}

bool GeoTest::Exec(const QString& sql, const QVariantList& params) {
    return mdlDBAccess::GetTaskDatabase().Execute(sql, params);
}

QStringList GeoTest::Values() const {
    QStringList out;
    // Rows count from 0, so values.at(n) is grid row n.
    for (int row = 0; row < grid->Rows(); ++row)
        out << grid->TextMatrix(row, 2);
    return out;
}
