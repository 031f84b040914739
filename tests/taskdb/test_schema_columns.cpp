// Columns of the shipped templates and masters that the readers, writers and editors rely on,
// with the kind each one needs (a delivered name written back by the export, a note longer than a
// Text column holds, whole-number codes).
#include "tests/taskdb/TaskDbTestEnv.h"

#include "tests/support/TestSupport.h"
#include "taskdb/mdlDBAccess.h"

using namespace DvD20;

namespace {

// One expected column. The type holds a dao field-type constant that is compared directly with
// what Field.Type() returns.
struct ColumnCase {
    const char* table;
    const char* column;
    int type;
};

// The assertion on the database leaves only this helper, not the calling test. If the first master
// file does not open, the caller still goes on to check the second.
void ExpectColumns(dao::Database db, const char* file, std::initializer_list<ColumnCase> cases) {
    ASSERT_TRUE(db) << file;
    dao::TableDefs tables = db.TableDefs();
    for (const ColumnCase& c : cases) {
        const QString table = QLatin1String(c.table);
        // The table is looked up before Item() is called on it. A missing table is recorded as a
        // failure and the loop goes on, so one run lists every missing table and column.
        if (!tables.Contains(table)) {
            ADD_FAILURE() << file << ": no table " << c.table;
            continue;
        }
        dao::Fields fields = tables.Item(table).Fields();
        bool found = false;
        for (int i = 0; i < fields.Count(); ++i) {
            // Names match without regard to case, so a case such as "outputPillarSFile" does not
            // pin the spelling of its capitals.
            if (fields.Item(i).Name().compare(QLatin1String(c.column), Qt::CaseInsensitive) != 0)
                continue;
            found = true;
            // A wrong kind is reported here, apart from the missing-column failure below, since
            // found is already set.
            EXPECT_EQ(fields.Item(i).Type(), c.type) << file << ": " << c.table << "." << c.column;
        }
        EXPECT_TRUE(found) << file << ": no column " << c.table << "." << c.column;
    }
}

}  // namespace

TEST_F(TaskDbTest, CreatedTaskHasTheColumnsThePartsUse) {
    ASSERT_TRUE(mdlDBAccess::OpenTask(NewTask()));
    // The same kind of note differs by table: the two notes of tDRAWING must be Memo, while
    // OrderNote and CompNote of tKOJI are Text. A change to one table's notes therefore cannot
    // simply be copied to the other.
    ExpectColumns(mdlDBAccess::GetTaskDatabase(), "design.dt",
                  {{"tREPORT", "OutputFileName", dao::dbText},
                   {"tBORING", "OutputPillarFile", dao::dbText},
                   {"tBORING", "outputPillarSFile", dao::dbText},
                   {"tDRAWING", "compnote", dao::dbMemo},
                   {"tDRAWING", "ordernote", dao::dbMemo},
                   {"tKOJI", "KojiPlace", dao::dbText},
                   {"tKOJI", "OrderNote", dao::dbText},
                   {"tKOJI", "CompNote", dao::dbText},
                   {"tSYSOPTION", "DataSource", dao::dbLongBinary},
                   {"tSYSOPTION", "ID", dao::dbInteger},
                   {"tGYOMU", "GyomuGaiyo", dao::dbMemo},
                   {"tSURV_RESULT", "vno", dao::dbInteger},
                   {"tBORING_GTST_ANYPIC", "id", dao::dbLong},
                   {"tREPORT_ORGFILES", "Date", dao::dbDate}});
    mdlDBAccess::CloseTask();
}

TEST_F(TaskDbTest, MastersHaveTheColumnsThePartsUse) {
    dao::Database soft = TaskDbTools::OpenFile(program + QStringLiteral("/Data/SoftInfo.dat"), true);
    ExpectColumns(soft, "SoftInfo.dat",
                  {{"tSoftwareInfo", "Enabled", dao::dbInteger}, {"tSoftwareInfo", "id", dao::dbLong}});
    dao::Database design = TaskDbTools::OpenFile(program + QStringLiteral("/Data/DsgnInfo.dat"), true);
    ExpectColumns(design, "DsgnInfo.dat",
                  {{"tFolder1", "code1", dao::dbLong},
                   {"tFolder2", "code2", dao::dbLong},
                   {"tFolder3", "code3", dao::dbLong},
                   {"tFolder3", "folder3kana", dao::dbText}});
}
