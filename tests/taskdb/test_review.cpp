// Paths of the task layer that the other suites leave open: the migration from a previous version,
// reading another task's standards, and opening a task named with a trailing separator.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "common/basFileTime.h"
#include "common/mdlAppCommon.h"
#include "common/basRegCtrl2.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvMaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DvD20;

using namespace mdlDBAccess;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Registers a previous version whose program folder is old (with its program file).
void RegisterPreviousVersion(const QString& old) {
    Write(old + QStringLiteral("/DvD10.EXE"), "program");
    ASSERT_NE(
        basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE,
                                 QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\DvD10.EXE"),
                                 QString(), old + QStringLiteral("/DvD10.EXE"), basRegCtrl2::REG_SZ),
        0);
}

}  // namespace

// Only the software table is still the shipped file: it and the missing templates come over, the
// design master and the templates already there stay; the next start copies nothing.
TEST_F(TaskDbTest, MigrationCopiesOnlyWhatIsStillShipped) {
    const QString old = DvTest::TempDir() + QStringLiteral("/old");
    RegisterPreviousVersion(old);
    ASSERT_EQ(mdlDBConvMaster::GetPreviousVersionFolder(), old);
    Write(old + QStringLiteral("/DsgnInfo.dat"), "old design master");
    Write(old + QStringLiteral("/SoftInfo.dat"), "old software table");
    Write(old + QStringLiteral("/Template/top.txt"), "old top");
    Write(old + QStringLiteral("/Template/Sub/Deep/inner.txt"), "old inner");
    Write(program + QStringLiteral("/Template/top.txt"), "user's top");

    CloseSoftInfoDatabase();
    const QString soft = program + QStringLiteral("/Data/SoftInfo.dat");
    Write(soft, QByteArray(167936, '\0'));
    ASSERT_EQ(basFileTime::SetFileTimes(soft, QDateTime(), QDateTime(), QDateTime(QDate(2003, 12, 2), QTime(9, 0))), 1);
    const QString design = GetDesignMasterPath();
    const QByteArray designBefore = ReadAll(design);

    // The program folder is only read: what comes over goes to the user's own copies.
    const QString own = mdlAppCommon::GetUserDataFolder();
    mdlDBConvMaster::MigrateMasterData();
    EXPECT_EQ(ReadAll(own + QStringLiteral("/Data/SoftInfo.dat")), QByteArray("old software table"));
    EXPECT_EQ(ReadAll(soft), QByteArray(167936, '\0')) << "the program folder's original stays";
    EXPECT_EQ(ReadAll(GetDesignMasterPath()), designBefore)
        << "a design master that is no longer the shipped one stays";
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/Template/top.txt")));
    EXPECT_EQ(ReadAll(program + QStringLiteral("/Template/top.txt")), QByteArray("user's top"));
    EXPECT_EQ(ReadAll(own + QStringLiteral("/Template/Sub/Deep/inner.txt")), QByteArray("old inner"));

    QFile::remove(own + QStringLiteral("/Template/Sub/Deep/inner.txt"));
    mdlDBConvMaster::MigrateMasterData();
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/Template/Sub/Deep/inner.txt")))
        << "with no master left in its shipped state nothing is copied, not even a template";
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

// Another task's standards are read beside the open task without touching it; a folder without a
// task gives the zero record and the engine's error, and no database is made there.
TEST_F(TaskDbTest, ReadingAnotherTasksStandards) {
    const QString other = NewTask(QStringLiteral("other"));
    ASSERT_TRUE(OpenTask(other));
    CloseTask();
    const QString open = NewTask(QStringLiteral("open"));
    ASSERT_TRUE(OpenTask(open + QStringLiteral("/")));
    EXPECT_EQ(GetTaskFolder(), open) << "kept without the trailing separator";
    ASSERT_TRUE(BeginTransaction());

    const AppliedStandards read = ReadTaskStandards(other + QStringLiteral("/"));
    EXPECT_EQ(read.IndexD, 4);
    EXPECT_EQ(read.Boring, 2);
    EXPECT_EQ(GetTransactionDepth(), 1);
    EXPECT_EQ(GetTaskFolder(), open);
    EXPECT_TRUE(GetTaskDatabase());
    EXPECT_TRUE(CommitTransaction());
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());

    const QString empty = DvTest::TempDir() + QStringLiteral("/no-task");
    QDir().mkpath(empty);
    EXPECT_EQ(ReadTaskStandards(empty), AppliedStandards());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(empty + QStringLiteral("/design.dt")));
    EXPECT_EQ(GetTaskFolder(), open);
}

// The out-parameter form the callers that skip a missing task rely on: zeroed, with 60001 pending.
TEST_F(TaskDbTest, AppliedStandardsIntoARecord) {
    AppliedStandards record{7, 7, 7, 7, 7, 7, 7, 7};
    GetAppliedStandards(record);
    EXPECT_EQ(Err::Take().Number, 60001);
    EXPECT_EQ(record, AppliedStandards());

    ASSERT_TRUE(OpenTask(NewTask()));
    GetAppliedStandards(record);
    EXPECT_EQ(Err::Number(), 0);
    EXPECT_EQ(record, GetAppliedStandards());
    EXPECT_EQ(record.Drawing, 5);
}
