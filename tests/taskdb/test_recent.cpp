// The recent tasks and places, and the proposed data folder.
#include "tests/support/TestSupport.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlAppDataFolder.h"
#include "taskdb/mdlRecent.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

using namespace DvD20;

namespace {

// Creates the folder on disk as well as naming it, because the recent lists drop entries whose
// folder does not exist.
QString Folder(const QString& name) {
    const QString path = DvTest::TempDir() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

// Writes the numbered settings directly, so reading is tested apart from the Add functions.
// Numbering starts at 1: three values under "File" become File1, File2 and File3. Higher numbers
// already stored are left as they are.
void Store(const QString& prefix, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i)
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Recentd"), prefix + QString::number(i + 1),
                                    values[i]);
}

}  // namespace

TEST(RecentLists, ReadingSkipsMissingAndRepeatedEntries) {
    const QString a = Folder(QStringLiteral("TaskA")), b = Folder(QStringLiteral("TaskB"));
    // The "/deleted" path is never created, so File1 is skipped and the result begins with File2.
    Store(QStringLiteral("File"), {DvTest::TempDir() + QStringLiteral("/deleted"), a, b});
    EXPECT_EQ(mdlRecent::GetRecentTasks(), (QStringList{a, b}));

    // The same folder twice in another case is listed once; with a trailing "/" it is another entry.
    const QString lower = Folder(QStringLiteral("case"));
    Store(QStringLiteral("Folder"), {lower, lower.toUpper(), lower + QLatin1Char('/')});
    EXPECT_EQ(mdlRecent::GetRecentFolders(), (QStringList{lower, lower + QLatin1Char('/')}));
}

TEST(RecentLists, AddingMovesToTheFrontAndKeepsNine) {
    QStringList tasks;
    for (int i = 1; i <= 9; ++i)
        tasks << Folder(QStringLiteral("T%1").arg(i));
    Store(QStringLiteral("File"), tasks);
    // tasks[1] is T2, already in the list: it moves to the front, giving T2, T1, T3 to T9, still
    // nine entries without a repeat.
    mdlRecent::AddRecentTask(tasks[1]);
    QStringList expected = tasks;
    expected.move(1, 0);
    EXPECT_EQ(mdlRecent::GetRecentTasks(), expected);

    const QString tenth = Folder(QStringLiteral("T10"));
    mdlRecent::AddRecentTask(tenth);
    // A tenth entry pushes out the oldest: T10, T2, T1, T3 to T8 remain and T9 is gone.
    expected.prepend(tenth);
    expected.removeLast();
    EXPECT_EQ(mdlRecent::GetRecentTasks(), expected);

    // The expected single entry needs an empty folder list at the start. It then shows that
    // clearing the tasks leaves the folders alone.
    mdlRecent::AddRecentFolder(tasks[3]);
    EXPECT_EQ(mdlRecent::GetRecentFolders(), QStringList{tasks[3]});
    mdlRecent::ClearRecentTasks();
    EXPECT_TRUE(mdlRecent::GetRecentTasks().isEmpty());
    EXPECT_EQ(mdlRecent::GetRecentFolders().size(), 1);
    mdlRecent::ClearRecentFolders();
    EXPECT_TRUE(mdlRecent::GetRecentFolders().isEmpty());
}

TEST(DataFolder, StoredPathOrDocumentsWithSubFolder) {
    const QString stored = Folder(QStringLiteral("MyTasks"));
    // A stored path is returned unchanged even with true, and no subfolder is created in it.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("DataPath"), stored);
    EXPECT_EQ(mdlAppDataFolder::GetDataFolder(true), stored);
    EXPECT_FALSE(QFileInfo::exists(stored + QStringLiteral("/業務データ")));

    // An empty DataPath counts as not set. With true the proposal gains the subfolder, which is
    // also created; with false it is the parent alone.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("DataPath"), QString());
    const QString proposed = mdlAppDataFolder::GetDataFolder(true);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/業務データ"))) << qPrintable(proposed);
    EXPECT_TRUE(QFileInfo(proposed).isDir());
    EXPECT_EQ(mdlAppDataFolder::GetDataFolder(false) + QStringLiteral("/業務データ"), proposed);

    EXPECT_EQ(mdlAppDataFolder::GetDefineFolder(), mdlAppCommon::GetAppPath() + QStringLiteral("/define"));
}

// Without a documents folder the home folder is proposed, never the program folder (not writable
// once installed).
TEST(DataFolder, WithoutDocumentsTheHomeFolderNotTheProgramFolder) {
    QDir(QDir::homePath() + QStringLiteral("/Documents")).removeRecursively();
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("DataPath"), QString());
    const QString home = QDir::homePath();
    EXPECT_EQ(mdlAppDataFolder::GetDataFolder(false), home);
    // Once the folder exists again the same call returns it, so the choice is made afresh on each
    // call.
    QDir().mkpath(home + QStringLiteral("/Documents"));
    EXPECT_EQ(mdlAppDataFolder::GetDataFolder(false), home + QStringLiteral("/Documents"));
}
