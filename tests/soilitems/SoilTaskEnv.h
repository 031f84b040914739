#pragma once
// The task of the soil-test item tests: a private program folder with what a task needs, a new task
// in the test's temp folder, reading and writing its rows, and running the test driver (dvtool).
#include "common/StringTable.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace SoilTaskEnv {

// program (when given) gets the folder.
inline void UseProgramFolder(QString* program = nullptr) {
    const QString folder = DvTest::UsePrivateProgramFolder(
        {"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat", "Data/SoftInfo.dat"});
    if (program)
        *program = folder;
    ASSERT_FALSE(folder.isEmpty());
}

// Reads the main program's string tables from the program folder.
inline void UseProgramStrings() {
    StringTable::UseFolder(QStringLiteral("DvD20"), DvTest::ProgramDir() + QStringLiteral("/strings/DvD20"));
}

// Creates and opens a new task; task gets its folder.
inline void OpenNewTask(QString& task) {
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    task = DvTest::TempDir() + QStringLiteral("/task");
    ASSERT_TRUE(DvD20::mdlDBAccess::CreateTaskFolder(task));
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
}

// Closes the task and gives the program folder back; withStrings: the string tables are let go
// first (after UseProgramStrings).
inline void CloseTask(bool withStrings = false) {
    DvD20::mdlDBAccess::CloseTask();
    DvD20::mdlDBAccess::ReleaseDatabases();
    if (withStrings)
        StringTable::UseFolder(QStringLiteral("DvD20"), QString());
    DvTest::RestoreProgramFolder();
    Err::Clear();
}

inline void Exec(const char* sql, const dao::Params& params = {}) {
    ASSERT_TRUE(DvD20::mdlDBAccess::GetTaskDatabase().Execute(QString::fromUtf8(sql), params)) << sql;
}

// The rows of a query as "a|b|c" lines.
inline QStringList Rows(const char* sql, const dao::Params& params = {}) {
    QStringList out;
    dao::Recordset rs = DvD20::mdlDBAccess::GetTaskDatabase().OpenRecordset(QString::fromUtf8(sql), params);
    while (rs && !rs.Eof()) {
        QStringList cells;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            cells << DvD20::mdlDBAccess::FieldToText(rs.Fields().Item(i).Value());
        out << cells.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return out;
}

inline QString ToolPath() { return DvTest::ProgramDir() + QStringLiteral("/dvtool"); }

inline bool ToolBuilt() { return QFileInfo::exists(ToolPath()); }

// Runs the test driver; its exit code, with out its standard output trimmed.
inline int RunTool(const QStringList& args, QString* out) {
    QProcess process;
    process.start(ToolPath(), args);
    process.waitForFinished(60000);
    *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitCode();
}

}  // namespace SoilTaskEnv

// A test with a new task open: SetUp opens it (derived fixtures add their rows and then clear the
// message log and the error), TearDown closes it.
class SoilTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::UseProgramFolder());
        ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::OpenNewTask(task));
    }
    void TearDown() override { SoilTaskEnv::CloseTask(); }
    void Exec(const char* sql, const dao::Params& params = {}) { SoilTaskEnv::Exec(sql, params); }
    QStringList Rows(const char* sql, const dao::Params& params = {}) { return SoilTaskEnv::Rows(sql, params); }

    QString task;
};
