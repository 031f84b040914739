// Separate states of the layer: the main program's and a library's beside it on the same task.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "taskdb/mdlDBAccess.h"

using namespace DvD20;
using namespace mdlDBAccess;

TEST_F(TaskDbTest, LibraryStateOpensTheTaskBesideTheMainProgram) {
    const QString folder = NewTask();
    ASSERT_TRUE(OpenTask(folder));
    ASSERT_TRUE(GetDesignMasterDatabase()) << "the main program's engine opened its masters";

    State library(false);
    {
        StateScope scope(library);
        InitDatabaseEngine(false);
        EXPECT_FALSE(GetDesignMasterDatabase()) << "a library state opens no master";
        EXPECT_FALSE(GetTaskDatabase());
        ASSERT_TRUE(OpenTask(folder));
        EXPECT_EQ(GetStandardIndexD(), 4);
        // Write-back through the library while the main program holds the file.
        EXPECT_TRUE(GetTaskDatabase().Execute(QStringLiteral("UPDATE tSYSINFO SET Major = Major")));
        EXPECT_EQ(Err::Number(), 0);
        CloseTask();
        InitDatabaseEngine(false);  // twice: one workspace, no task
        EXPECT_FALSE(GetTaskDatabase());
        ReleaseDatabases();
        EXPECT_EQ(GetTaskFolder(), QString());
        Err::Clear();
        GetTaskOptions();
        EXPECT_EQ(Err::Number(), 60001) << "no task open in the library after its release";
        Err::Clear();
    }

    // The main program's task, masters and handle are untouched.
    EXPECT_EQ(&CurrentState(), &MainState());
    EXPECT_EQ(GetTaskFolder(), folder);
    ASSERT_TRUE(GetTaskDatabase());
    dao::Recordset rs = OpenTableRecordset(tnSYSOPTION, QString(), QString(), QString(), false);
    EXPECT_TRUE(rs);
    EXPECT_TRUE(GetDesignMasterDatabase());
    CloseTask();
}
