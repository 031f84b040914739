// The backup component, the minute tick of the main window with a fake component, and compaction.
#include "tests/commands/CommandsTestEnv.h"

#include "common/BackupComponent.h"
#include "common/ComponentFactory.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/TaskCompaction.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/settings/SettingsStore.h"
#include "common/basRegCtrl2.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace DvD20;

namespace {

QString MakeFolder(const QString& relative, const QStringList& files) {
    const QString folder = DvTest::TempDir() + QLatin1Char('/') + relative;
    for (const QString& f : files)
        DvTest::WriteFile(relative + QLatin1Char('/') + f, "data");
    QDir().mkpath(folder);
    return folder;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void SaveOption(const char* name, const QVariant& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QString::fromLatin1(name), value);
}

// Records the calls the main window makes.
class FakeBackup : public IBackup {
public:
    static inline QStringList calls;
    qint32 Execute(const QString& task, const QString& out, qint32 mode, QWidget* owner) override {
        calls << QStringLiteral("%1 %2 %3 %4 open=%5")
                     .arg(mode)
                     .arg(QFileInfo(task).fileName(), QFileInfo(out).fileName())
                     .arg(owner ? "owner" : "none")
                     .arg(mdlDBAccess::GetTaskDatabase() ? "true" : "false");
        Err::Clear();
        return Done;
    }
    void Cancel() override { calls << QStringLiteral("cancel"); }
    bool Busy() const override { return false; }
};

}  // namespace

TEST(Backup, CopiesTheFolderWholeUnderATimedNameAndMakesTakenNamesUnique) {
    const QString task = MakeFolder(QStringLiteral("work/koji"), {"design.dt", "REPORT/a.pdf", "REPORT/ORG/b.doc"});
    const QString out = DvTest::TempDir() + QStringLiteral("/out/deeper");
    BackupComponent backup;
    backup.SetClock(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    ASSERT_EQ(backup.Execute(task, out, 1, nullptr), IBackup::Done);
    EXPECT_EQ(backup.LastBackupFolder(), out + QStringLiteral("/koji_20261214_090507"));
    EXPECT_TRUE(QFileInfo::exists(backup.LastBackupFolder() + QStringLiteral("/REPORT/ORG/b.doc")));
    ASSERT_EQ(backup.Execute(task, out, 1, nullptr), IBackup::Done);
    EXPECT_EQ(QFileInfo(backup.LastBackupFolder()).fileName(), QStringLiteral("koji_20261214_090507-2"));
    ASSERT_EQ(backup.Execute(task, out, 2, nullptr), IBackup::Done);
    EXPECT_EQ(QFileInfo(backup.LastBackupFolder()).fileName(), QStringLiteral("koji_auto_20261214_090507"));
    EXPECT_EQ(Entries(out).size(), 3);  // no temporary folder left
    EXPECT_FALSE(backup.Busy());
}

TEST(Backup, AFolderInsideTheTaskFailsWithItsWarning) {
    const QString task = MakeFolder(QStringLiteral("koji"), {"design.dt"});
    BackupComponent backup;
    EXPECT_EQ(backup.Execute(task, task + QStringLiteral("/bk"), 1, nullptr), IBackup::Failed);
    EXPECT_EQ(backup.Execute(task, task, 1, nullptr), IBackup::Failed);
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("バックアップを作成できませんでした。\r\n")));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/bk")));
}

TEST(Backup, ACancelRemovesThePartialCopy) {
    const QString task = MakeFolder(QStringLiteral("koji"), {"a", "b", "c"});
    const QString out = DvTest::TempDir() + QStringLiteral("/out");
    BackupComponent backup;
    QObject::connect(&backup, &QObject::destroyed, [] {});
    backup.Cancel();  // a cancel before the call is forgotten
    ASSERT_EQ(backup.Execute(task, out, 1, nullptr), IBackup::Done);
    // A cancel asked while the copy yields ends it with nothing left behind.
    QMetaObject::invokeMethod(
        &backup, [&] { backup.Cancel(); }, Qt::QueuedConnection);
    EXPECT_EQ(backup.Execute(task, out, 2, nullptr), IBackup::Cancelled);
    EXPECT_EQ(Entries(out).size(), 1);
}

TEST(Backup, ModeZeroKeepsTheNewestTenAutomaticBackups) {
    const QString task = MakeFolder(QStringLiteral("koji"), {"a"});
    const QString out = DvTest::TempDir() + QStringLiteral("/out");
    QStringList made;
    for (int day = 1; day <= 11; ++day)
        made << QStringLiteral("koji_auto_202601%1_120000").arg(day, 2, 10, QLatin1Char('0'));
    made << QStringLiteral("koji_auto_20260111_120000-2") << QStringLiteral("koji_auto_20260111_120000-10");
    made << QStringLiteral("koji_20250101_000000") << QStringLiteral("koji_auto_2026")
         << QStringLiteral("other_auto_20200101_000000");
    for (const QString& name : made)
        QDir().mkpath(out + QLatin1Char('/') + name);
    BackupComponent backup;
    EXPECT_EQ(backup.Execute(task, out, 0, nullptr), IBackup::Done);
    const QStringList left = Entries(out);
    // 13 automatic ones: the three oldest (days 1 to 3) go; the others are not automatic backups of koji.
    EXPECT_EQ(left.size(), 13);
    for (int day = 1; day <= 3; ++day)
        EXPECT_FALSE(left.contains(QStringLiteral("koji_auto_202601%1_120000").arg(day, 2, 10, QLatin1Char('0'))));
    EXPECT_TRUE(left.contains(QStringLiteral("koji_auto_20260111_120000-10")));
    EXPECT_TRUE(left.contains(QStringLiteral("koji_20250101_000000")));
}

TEST_F(TaskTest, TheMinuteTickBacksUpAtTheIntervalWithTheTaskClosedDuringTheCall) {
    ComponentFactory::Register(QStringLiteral("DvBackup2.Backup"),
                               [] { return static_cast<QObject*>(new FakeBackup); });
    FakeBackup::calls.clear();
    SaveOption("BackupAuto", 1);
    SaveOption("BackupInterval", 3);
    SaveOption("BackupFolder", DvTest::TempDir() + QStringLiteral("/bk"));
    {
        frmMain form;
        form.OpenTaskFolder(task);
        EXPECT_TRUE(form.tmrBackup->isActive());
        for (int i = 0; i < 2; ++i)
            form.tmrBackup_Timer();
        EXPECT_TRUE(FakeBackup::calls.isEmpty());
        form.RunBackup(true);  // by hand: does not reset the count
        form.tmrBackup_Timer();
        EXPECT_EQ(FakeBackup::calls, (QStringList{QStringLiteral("1 task bk owner open=false"),
                                                  QStringLiteral("2 task bk owner open=false"),
                                                  QStringLiteral("0 task bk none open=true")}));
        EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));
        // The task's own switch stops the counting.
        TaskOptions options = mdlDBAccess::GetTaskOptions();
        options.BackupCurrentOff = 1;
        mdlDBAccess::SetTaskOptions(options);
        FakeBackup::calls.clear();
        for (int i = 0; i < 5; ++i)
            form.tmrBackup_Timer();
        EXPECT_TRUE(FakeBackup::calls.isEmpty());
        SaveOption("BackupAuto", 0);
        form.RestartBackupTimer();
        EXPECT_FALSE(form.tmrBackup->isActive());
    }
    ComponentFactory::Unregister(QStringLiteral("DvBackup2.Backup"));
}

TEST_F(TaskTest, AMissingBackupComponentWarnsAtEachTick) {
    ComponentFactory::Unregister(QStringLiteral("DvBackup2.Backup"));
    SaveOption("BackupAuto", 1);
    frmMain form;
    form.OpenTaskFolder(task);
    form.tmrBackup_Timer();
    form.tmrBackup_Timer();
    const QStringList shown = DvTest::ShownMessages();
    EXPECT_EQ(shown.count(QStringLiteral(
                  "バックアップ作成機能を呼び出せませんでした。\r\n"
                  "この機能がインストールされていないか、実行するために必要なファイルが見つかりません。")),
              2);
    EXPECT_TRUE(form.tmrBackup->isActive());
}

TEST_F(TaskTest, CompactionReplacesTheFileOrLeavesItUntouched) {
    Exec(QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName) VALUES (1, 'a.pdf')"));
    const QString file = mdlDBAccess::GetTaskDatabasePath();
    // While the task is open the engine refuses: the file stays and no copy is left.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(TaskCompaction::CompactFile(file, task), TaskCompaction::Failed);
    EXPECT_NE(Err::Number(), 0);
    Err::Clear();
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/~dv1.bak")));
    EXPECT_EQ(
        [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }(),
        before);

    mdlDBAccess::CloseTask();
    DvTest::WriteFile(QStringLiteral("tasks/task/~dv1.bak"), "old");
    DvTest::WriteFile(QStringLiteral("tasks/task/~dv2.bak"), "old");
    int number = 0;
    EXPECT_EQ(TaskCompaction::BackupCopyName(task, number), task + QStringLiteral("/~dv3.bak"));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(TaskCompaction::CompactFile(file, task), TaskCompaction::Done);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/~dv3.bak")));
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    EXPECT_EQ(mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), QStringLiteral("tSURVEY_DOC"), {}, {}), 1);

    EXPECT_TRUE(TaskCompaction::IsDataFileName(QStringLiteral("/x/photo.dt")));
    EXPECT_TRUE(TaskCompaction::IsDataFileName(QStringLiteral("/x/Photo.iVg")));
    EXPECT_FALSE(TaskCompaction::IsDataFileName(QStringLiteral("/x/photo.mdb")));
    EXPECT_EQ(TaskCompaction::CompactFile(QStringLiteral("/x/photo.mdb"), task), TaskCompaction::NotRecognised);
}

// Another program with the task open keeps its connection to the file the compaction would rename
// away: the compaction is refused, naming that program, and leaves the file; once the program has
// closed the task it goes ahead.
TEST_F(TaskTest, CompactionBesideAnotherProgramsOpenIsRefused) {
    mdlDBAccess::CloseTask();
    const QString file = task + QStringLiteral("/design.dt");
    const auto bytes = [&file] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray before = bytes();
    {
        DvTest::PausedRun open({QStringLiteral("task"), QStringLiteral("open"), task}, QStringLiteral("open:held"));
        ASSERT_TRUE(open.Paused());
        EXPECT_EQ(TaskCompaction::CompactFile(file, task), TaskCompaction::Failed);
        const QString refusal = Err::Take().Description;
        EXPECT_TRUE(refusal.contains(QStringLiteral("別のプログラムで開かれている"))) << qPrintable(refusal);
        EXPECT_TRUE(refusal.contains(open.Pid())) << qPrintable(refusal);
        EXPECT_EQ(bytes(), before);
        EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/~dv1.bak")));
        EXPECT_EQ(open.Finish(), 0);
    }
    EXPECT_EQ(TaskCompaction::CompactFile(file, task), TaskCompaction::Done);
}
