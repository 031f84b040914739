/*
 * Gives each main-program test a private program folder and a started database engine, and removes
 * them afterwards. SetUp prepares the folder before the engine; TearDown closes the task and the
 * databases before restoring the folder. NewTask creates a task on disk and returns its folder,
 * which WriteStandards needs to find the task's database. The helpers outside the fixture read and
 * write settings and operate modal windows.
 */
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/dao/Dao.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace DvD20;

void MainProgTest::SetUp() {
    program = DvTest::UsePrivateProgramFolder({"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat",
                                               "Data/SoftInfo.dat", "help/index.html", "help/304.html"});
    ASSERT_FALSE(program.isEmpty());
    mdlDBAccess::InitDatabaseEngine(false);
    Err::Clear();
}

void MainProgTest::TearDown() {
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    DvTest::RestoreProgramFolder();
    Err::Clear();
}

// A null task name leaves the task table without a row, while an empty but non-null one still
// writes a row. The path is returned even if a check failed, because EXPECT does not stop the
// function.
QString MainProgTest::NewTask(const QString& folderName, const QString& taskName) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/tasks/") + folderName;
    EXPECT_TRUE(mdlDBAccess::CreateTaskFolder(folder));
    dao::Database db = dao::DBEngine::OpenDatabase(folder + QStringLiteral("/design.dt"));
    EXPECT_TRUE(static_cast<bool>(db));
    if (db) {
        db.Execute(QStringLiteral("DELETE FROM tGYOMU"));
        if (!taskName.isNull()) {
            EXPECT_TRUE(
                db.Execute(QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName, GyomuGaiyo, GyomuBegin, GyomuEnd) "
                                          "VALUES (1, ?, ?, ?, ?)"),
                           {taskName, QStringLiteral("概要"), QStringLiteral("20240401"), QStringLiteral("20250331")}));
        }
        db.Close();
    }
    Err::Clear();
    return folder;
}

void MainProgTest::WriteStandards(const QString& folder, const AppliedStandards& record) {
    dao::Database db = dao::DBEngine::OpenDatabase(folder + QStringLiteral("/design.dt"));
    ASSERT_TRUE(static_cast<bool>(db));
    // Removes the earlier record of this type, so that the new one is the only one.
    db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
    EXPECT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, ?)"),
                   {TaskSettingsBytes::ToBytes(record), QStringLiteral("適用要領・基準(案)設定")}));
    db.Close();
}

namespace MainProgTools {
void SaveSetting(const QString& section, const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, section, name, value);
}

QString ReadSetting(const QString& section, const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, name, QString()).toString();
}

// Call it before opening the window, since a modal call blocks its caller. The timer then fires in
// the window's own event loop, every 10 ms until a modal window is active.
void WhenModalOpens(const std::function<void(QWidget*)>& action) {
    auto* timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action, which may run an event loop of its own in which the timer
            // would fire again.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}
}  // namespace MainProgTools
