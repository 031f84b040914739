// Creating the task folder, opening and closing a task, and its settings records.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "common/basFileTime.h"
#include "common/basRegCtrl2.h"
#include "taskdb/mdlDBAccess.h"
#include "common/mdlStringConv.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using namespace DvD20;

using namespace mdlDBAccess;

namespace {

// Replaces the stored record rows of a kind by one row holding bytes.
void StoreRecord(const QString& designPath, int kind, const QByteArray& bytes) {
    dao::Database db = TaskDbTools::OpenFile(designPath);
    // A failed assertion leaves only this helper; the calling test runs on with whatever the file
    // then holds.
    ASSERT_TRUE(db);
    // The row of this kind may already exist, so it is removed first. The new row then uses the
    // kind as its ID as well.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = ?"), {kind}));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (?, ?, ?, 'x')"),
                   {kind, kind, bytes}));
    // Closed here so that the test can open the task through the layer without this second handle
    // on the file.
    db.Close();
}

// Builds the stored bytes of a standards record from codes in the order of the array below. It
// takes at most eight codes, one for each slot; with fewer, the remaining fields keep their
// initial values.
QByteArray Codes(std::initializer_list<qint32> codes) {
    AppliedStandards a;
    qint32* fields[] = {&a.IndexC, &a.IndexD, &a.Photo, &a.Drawing, &a.DrawingS, &a.DrawingF, &a.Survey, &a.Boring};
    int i = 0;
    for (qint32 code : codes)
        *fields[i++] = code;
    return TaskSettingsBytes::ToBytes(a);
}

// Lists the fields in the same order as the builder above, so "0 4 9 5 0 0 3 2" reads as IndexC 0,
// IndexD 4, Photo 9, Drawing 5, DrawingS 0, DrawingF 0, Survey 3 and Boring 2.
QStringList Codes(const AppliedStandards& a) {
    QStringList list;
    for (qint32 v : {a.IndexC, a.IndexD, a.Photo, a.Drawing, a.DrawingS, a.DrawingF, a.Survey, a.Boring})
        list << QString::number(v);
    return list;
}

}  // namespace

TEST_F(TaskDbTest, CreateTaskFolderLaysOutTheTask) {
    // The parents "deep" and "er" do not exist, so creation must make the whole path.
    const QString folder = DvTest::TempDir() + QStringLiteral("/deep/er/task");
    // Two seconds of slack allow for file systems that store times coarsely.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime old(QDate(2003, 11, 19), QTime(17, 46, 15));
    // The template gets an old date on purpose. A copy that kept its times would fail the check on
    // lastModified below.
    ASSERT_EQ(basFileTime::SetFileTimes(program + QStringLiteral("/design.tpl"), old, old, old), 1);
    ASSERT_TRUE(CreateTaskFolder(folder));
    for (const char* sub : {"REPORT", "REPORT/ORG", "DRAWING", "PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"})
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
    // SURVEY and BORING are not made with the task, though path getters exist for them. Code that
    // writes there cannot count on the folder being present.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/SURVEY")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/BORING")));
    for (const char* file : {"design.dt", "photo.dt"}) {
        const QFileInfo info(folder + QLatin1Char('/') + QLatin1String(file));
        EXPECT_TRUE(info.isFile()) << file;
        EXPECT_GE(info.lastModified(), before) << file;
    }
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());

    // A second creation in the same folder fails at REPORT and says so.
    EXPECT_FALSE(CreateTaskFolder(folder));
    // The successful creation showed nothing, so this single message belongs to the refused one.
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(DvTest::ShownMessages().first().contains(QStringLiteral("指定されたファイルを上書きできません。")));

    // A missing template fails after the sub-folders were made.
    QFile::remove(program + QStringLiteral("/photo.tpl"));
    const QString other = DvTest::TempDir() + QStringLiteral("/other");
    EXPECT_FALSE(CreateTaskFolder(other));
    // A failed creation is not rolled back: the sub-folders stay, and a retry in the same folder
    // would meet them.
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/PHOTO/FIG")).isDir());
    // Messages add up over the test, so the newest one is read from the end of the list.
    EXPECT_TRUE(DvTest::ShownMessages().last().contains(QStringLiteral("ファイルが見つかりません。")));
}

TEST_F(TaskDbTest, FolderGettersBuildPathsOfTheOpenTask) {
    // Without a task the getters return an empty string and not a path relative to nothing.
    EXPECT_EQ(GetBoringTestPicFolder(), QString());
    EXPECT_EQ(GetTaskDatabasePath(), QString());
    const QString folder = NewTask();
    // The trailing slash is removed on opening. Otherwise the paths below would contain a double
    // separator.
    ASSERT_TRUE(OpenTask(folder + QStringLiteral("/")));
    EXPECT_EQ(GetTaskFolder(), folder);
    EXPECT_EQ(GetBoringTestPicFolder(), folder + QStringLiteral("/BORING/TEST/TESTPIC"));
    EXPECT_EQ(GetSurveyYouchiOthrsFolder(), folder + QStringLiteral("/SURVEY/YOUCHI/OTHRS"));
    EXPECT_EQ(GetReportOrgFolder(), folder + QStringLiteral("/REPORT/ORG"));
    EXPECT_EQ(GetTaskDatabasePath(), folder + QStringLiteral("/design.dt"));
    EXPECT_EQ(GetPhotoDatabasePath(), folder + QStringLiteral("/photo.dt"));
    CloseTask();

    // The folder removed under an open task: the database paths go, the getters stay.
    const QString moved = NewTask(QStringLiteral("moved"));
    ASSERT_TRUE(OpenTask(moved));
    ASSERT_TRUE(QDir(moved).removeRecursively());
    // The two database getters look at the disk and return an empty string once the file is gone.
    // The folder getters only join names to the task folder, so their result does not prove that
    // the folder exists.
    EXPECT_EQ(GetTaskDatabasePath(), QString());
    EXPECT_EQ(GetPhotoDatabasePath(), QString());
    EXPECT_EQ(GetPhotoPicFolder(), moved + QStringLiteral("/PHOTO/PIC"));
}

TEST_F(TaskDbTest, OpenTaskRefusesMissingFoldersAndDatabases) {
    EXPECT_FALSE(OpenTask(DvTest::TempDir() + QStringLiteral("/nothing")));
    const QString empty = DvTest::TempDir() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    // A folder without design.dt is refused as silently as a missing folder.
    EXPECT_FALSE(OpenTask(empty));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty()) << "the caller reports a missing task";

    // Here the file exists but the engine cannot read it. Unlike the two cases above, this failure
    // shows a message itself, so a caller must not assume that every refusal was silent.
    DvTest::WriteFile(QStringLiteral("broken/design.dt"), QByteArray("not a database at all"));
    EXPECT_FALSE(OpenTask(DvTest::TempDir() + QStringLiteral("/broken")));
    EXPECT_FALSE(DvTest::ShownMessages().isEmpty()) << "the engine's error is shown";
    EXPECT_EQ(GetTaskFolder(), QString()) << "a failed open leaves no task open";
    EXPECT_FALSE(GetTaskDatabase());
}

TEST_F(TaskDbTest, NewTaskIsNormalisedAndSaved) {
    const QString folder = NewTask();
    ASSERT_TRUE(OpenTask(folder));
    EXPECT_EQ(Codes(GetAppliedStandards()).join(QLatin1Char(' ')), QStringLiteral("0 4 9 5 0 0 3 2"));
    EXPECT_EQ(GetStandardIndexD(), 4);
    EXPECT_EQ(GetStandardDrawing(), 5);
    EXPECT_EQ(GetStandardPhoto(), 9);
    EXPECT_EQ(GetStandardSurvey(), 3);
    EXPECT_EQ(GetStandardBoring(), 2);
    EXPECT_EQ(GetStandardDrawingS(), 0);
    CloseTask();
    // Reads the record from the folder with the task closed, which proves that the normalised
    // codes reached the file and were not only held in memory.
    EXPECT_EQ(Codes(ReadTaskStandards(folder)).join(QLatin1Char(' ')), QStringLiteral("0 4 9 5 0 0 3 2"));
}

TEST_F(TaskDbTest, StoredStandardsAreNormalisedByEdition) {
    // IndexD decides what the zeros become. With 2, Photo becomes 2, Drawing 3, Survey 1 and
    // Boring 2; with 5, Photo becomes 9 and Drawing 6. An IndexD of 3 is first raised to 4. Valid
    // codes stay, as in the second case, but with IndexD 5 the stored Survey 9 and Boring 3 are
    // replaced by 3 and 2. DrawingS and DrawingF keep their values throughout.
    const struct {
        QByteArray stored;
        const char* expected;
    } cases[] = {
        {Codes({0, 2, 0, 0, 0, 0, 0, 0}), "0 2 2 3 0 0 1 2"},
        {Codes({7, 1, 5, 0, 8, 9, 2, 1}), "7 1 5 2 8 9 2 1"},
        {Codes({0, 5, 0, 0, 0, 0, 9, 3}), "0 5 9 6 0 0 3 2"},
        {Codes({0, 3, 0, 0, 0, 0, 0, 0}), "0 4 9 5 0 0 3 2"},
        // 12 bytes fill IndexC, IndexD and Photo; the rest read 0 and are normalised.
        {Codes({1, 2, 5, 0, 0, 0, 0, 0}).left(12), "1 2 5 3 0 0 1 2"},
        // 40 bytes: the first 32 count.
        {Codes({1, 4, 9, 6, 0, 0, 3, 1}) + QByteArray(8, '\x7f'), "1 4 9 6 0 0 3 1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own folder, t1 to t6, so no normalised record carries over to the
        // next.
        const QString folder = NewTask(QStringLiteral("t%1").arg(++n));
        StoreRecord(folder + QStringLiteral("/design.dt"), 2, c.stored);
        ASSERT_TRUE(OpenTask(folder));
        // Checks the codes in memory after opening; the second check, after closing, reads them
        // back from the file.
        EXPECT_EQ(Codes(GetAppliedStandards()).join(QLatin1Char(' ')), QLatin1String(c.expected)) << n;
        CloseTask();
        EXPECT_EQ(Codes(ReadTaskStandards(folder)).join(QLatin1Char(' ')), QLatin1String(c.expected)) << n;
    }
}

TEST_F(TaskDbTest, OpeningAndClosingWithoutChangesWritesNothing) {
    const QString folder = NewTask();
    const QString design = folder + QStringLiteral("/design.dt");
    ASSERT_TRUE(OpenTask(folder));  // the first opening writes the normalised record
    CloseTask();
    // Options of odd length whose values equal what is loaded stay as stored.
    StoreRecord(design, 1, QByteArray("\x01\x00\x00\x00\x00\x00", 6));
    QString before;
    {
        // This handle is closed before the task is opened, so the snapshot is complete and nothing
        // else holds the file.
        dao::Database db = TaskDbTools::OpenFile(design, true);
        before = TaskDbTools::Contents(db);
        db.Close();
    }
    ASSERT_TRUE(OpenTask(folder));
    EXPECT_EQ(GetTaskOptions().AutoConvertCurrentOff, 1);
    CloseTask();
    dao::Database db = TaskDbTools::OpenFile(design, true);
    EXPECT_EQ(TaskDbTools::Contents(db).toStdString(), before.toStdString());
}

TEST_F(TaskDbTest, SettingsRecordsRoundTrip) {
    const QString folder = NewTask();
    ASSERT_TRUE(OpenTask(folder));
    SetTaskOptions(TaskOptions{1, 1});
    // The options live in memory until CloseTask, so the stored record still reads 0 here.
    EXPECT_EQ(ReadTaskOptions().BackupCurrentOff, 0) << "options are written at close";
    SetWorkSettings(WorkSettings{-5, 77});
    EXPECT_EQ(ReadWorkSettings().Value2, 77) << "work settings are written at once";
    // The whole record is read, changed in one field and set again, because the setter replaces
    // all eight codes.
    AppliedStandards standards = GetAppliedStandards();
    standards.Survey = 2;
    SetAppliedStandards(standards);
    // The standards, like the work settings, are in the file before the task is closed.
    EXPECT_EQ(ReadAppliedStandards().Survey, 2);
    CloseTask();

    ASSERT_TRUE(OpenTask(folder));
    EXPECT_EQ(GetTaskOptions(), (TaskOptions{1, 1}));
    // After reopening, GetWorkSettings returns the defaults while the file holds -5 and 77. Code
    // that needs the stored values must call ReadWorkSettings.
    EXPECT_EQ(GetWorkSettings(), WorkSettings()) << "work settings are not loaded by opening";
    EXPECT_EQ(ReadWorkSettings(), (WorkSettings{-5, 77}));
    dao::Recordset rows = OpenTableRecordset(tnSYSOPTION, QString(), QString(), QStringLiteral("DataType"), false);
    // Each entry reads ID/DataType/byte size/comment. The sizes follow from four bytes a value: 8
    // for the two options, 32 for the eight codes and 8 for the two work settings.
    QStringList seen;
    for (; rows && !rows.Eof(); rows.MoveNext())
        seen << QStringLiteral("%1/%2/%3/%4")
                    .arg(rows.Value(QStringLiteral("ID")).toInt())
                    .arg(rows.Value(QStringLiteral("DataType")).toInt())
                    .arg(rows.Value(QStringLiteral("DataSource")).toByteArray().size())
                    .arg(rows.Value(QStringLiteral("Comments")).toString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1/1/8/オプション設定"),
                                 QStringLiteral("2/2/32/適用要領・基準(案)設定"), QStringLiteral("3/3/8/作業設定")}));
}

TEST_F(TaskDbTest, AccessorsWithoutTaskRaise60001) {
    // The getter returns normally and reports only through Err, so Err is cleared after each call;
    // otherwise the next check could pass on the old number.
    GetAppliedStandards();
    EXPECT_EQ(Err::Number(), 60001);
    EXPECT_EQ(Err::Description(), QStringLiteral("データベースが初期化されていません。"));
    Err::Clear();
    SetTaskOptions(TaskOptions{1, 0});
    EXPECT_EQ(Err::Number(), 60001);
    Err::Clear();
    GetWorkSettings();
    EXPECT_EQ(Err::Number(), 60001);
    Err::Clear();
    // The single-code getters and the Read functions behave differently from the accessors above:
    // without a task they give 0 or a default record and raise nothing.
    EXPECT_EQ(GetStandardIndexD(), 0);
    EXPECT_EQ(ReadAppliedStandards(), AppliedStandards());
    EXPECT_EQ(Err::Number(), 0);
}

TEST_F(TaskDbTest, AutomaticConversionFollowsSettingAndTask) {
    auto setAutoConvert = [](const char* value) {
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                                    QLatin1String(value));
    };
    EXPECT_TRUE(IsAutoConvertOn()) << "default 1";
    setAutoConvert("0");
    EXPECT_FALSE(IsAutoConvertOn());
    setAutoConvert("");
    EXPECT_FALSE(IsAutoConvertOn()) << "an existing empty value is not the default";
    setAutoConvert("1");

    const QString folder = NewTask();
    // The first option, AutoConvertCurrentOff, is stored as 1 while the general setting is on.
    StoreRecord(folder + QStringLiteral("/design.dt"), 1, TaskSettingsBytes::ToBytes(TaskOptions{1, 0}));
    ASSERT_TRUE(OpenTask(folder));
    // Conversion needs both the setting and the task to allow it, so the task's switch wins over
    // the setting of 1.
    EXPECT_FALSE(IsAutoConvertOn());
    EXPECT_FALSE(mdlStringConv::IsAutoConvertOn()) << "the character conversion asks the open task";
    // The change takes effect at once, though the options are only written at close.
    SetTaskOptions(TaskOptions{0, 0});
    EXPECT_TRUE(mdlStringConv::IsAutoConvertOn());
    // Switched off again before closing, so the two checks below prove that a closed task no
    // longer counts. Left on, they would pass either way.
    SetTaskOptions(TaskOptions{1, 0});
    CloseTask();
    EXPECT_TRUE(IsAutoConvertOn());
    EXPECT_TRUE(mdlStringConv::IsAutoConvertOn());
}

TEST_F(TaskDbTest, ReadOnlyTaskOpensReadOnly) {
    const QString folder = NewTask();
    // The first opening writes the normalised record, which could not be done once the file is
    // read-only.
    ASSERT_TRUE(OpenTask(folder));  // normalised once while writable
    CloseTask();
    QFile::setPermissions(folder + QStringLiteral("/design.dt"), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    ASSERT_TRUE(OpenTask(folder));
    EXPECT_TRUE(IsTaskReadOnly());
    // The standards are still loaded from a read-only task.
    EXPECT_EQ(GetStandardIndexD(), 4);
    CloseTask();
    QFile::setPermissions(folder + QStringLiteral("/design.dt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A task whose folder cannot be written opens read-only though its database file could be written:
// the engine could not keep its journal beside it, so every save would fail. Before, it opened
// writable.
TEST_F(TaskDbTest, ATaskInAFolderThatCannotBeWrittenOpensReadOnly) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into a folder whatever its mode (the read-only file system's test "
                        "of the export's tests covers the superuser)";
    const QString folder = NewTask();
    ASSERT_TRUE(OpenTask(folder));  // normalised once while writable
    CloseTask();
    // Only the folder loses its write permission; design.dt keeps its own. The execute permission
    // stays because without it the file could not be reached at all.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Expected and not asserted, so the permissions are restored below even if opening fails.
    EXPECT_TRUE(OpenTask(folder));
    EXPECT_TRUE(IsTaskReadOnly());
    CloseTask();
    // Without write permission on the folder its files could not be deleted afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(TaskDbTest, CloseTaskCommitsOpenLevels) {
    ASSERT_TRUE(OpenTask(NewTask()));
    // Two levels are opened and neither is ended by the test, so only CloseTask can settle them.
    ASSERT_TRUE(BeginTransaction());
    ASSERT_TRUE(BeginTransaction());
    EXPECT_EQ(GetTransactionDepth(), 2);
    ASSERT_TRUE(GetTaskDatabase().Execute(
        QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, vno) VALUES (1, 'r', 1)")));
    // Taken while the task is still open, because the path from NewTask was not kept.
    const QString folder = GetTaskFolder();
    CloseTask();
    EXPECT_EQ(GetTransactionDepth(), 0);
    ASSERT_TRUE(OpenTask(folder));
    // One row means that closing committed both levels; a rollback of either would leave 0.
    EXPECT_EQ(CountRecords(GetTaskDatabase(), QStringLiteral("tREPORT"), QString(), QString()), 1);
}
