// The entry: which editor a task's standards choose, opening the task and its settings records, the
// masters opened around the editor, the next id and the input histories.
#include "common/ComponentFactory.h"
#include "common/IManageInfo.h"
#include "common/mdlAppCommon.h"
#include "manageinfo/face/Info.h"
#include "manageinfo/state/ManagementEditor.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "platform/base/ErrObject.h"
#include "common/RunLock.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskSettings.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/manageinfo/MiTestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DvMNINF2;

TEST(ChooseEditor, TheFirstRowThatHoldsDecides) {
    struct Case {
        qint32 c, d, photo;
        const char* form;
        qint16 rule;
    };
    const Case cases[] = {
        {1, 0, 0, "frmKojiInfoC", 0},   {2, 4, 0, "frmKojiInfoC", 0},  {6, 0, 0, "frmKojiInfoC2", 0},
        {7, 5, 0, "frmKojiInfoC2", 0},  {4, 0, 0, "frmKojiInfoC", 1},  {5, 0, 0, "frmKojiInfoC", 1},
        {0, 0, 3, "frmKojiInfoC", 1},   {0, 4, 4, "frmKojiInfoC", 1},  {0, 1, 0, "frmGyomuInfo", -1},
        {0, 3, 0, "frmGyomuInfo", -1},  {3, 2, 0, "frmGyomuInfo", -1}, {0, 4, 0, "frmGyomuInfo2", -1},
        {3, 4, 0, "frmGyomuInfo2", -1}, {3, 0, 0, "frmKojiInfoC", 0},  {0, 0, 0, "frmGyomuInfo", -1},
        {0, 9, 0, "frmGyomuInfo", -1},
    };
    for (const Case& c : cases) {
        const EditorChoice choice = ChooseEditor(c.c, c.d, c.photo);
        EXPECT_EQ(choice.formName, QLatin1String(c.form)) << c.c << "/" << c.d << "/" << c.photo;
        EXPECT_EQ(choice.ruleTypeKoji, c.rule) << c.c << "/" << c.d << "/" << c.photo;
    }
}

namespace {

// A window that records what the entry gave it and closes as soon as it is shown.
struct Seen {
    QString form;
    qint16 rule = -1;
    qint32 cursor = -1;
    bool taskOpen = false;
    QStringList mastersOpen;
};

class FakeEditor : public ManagementEditor {
public:
    FakeEditor(const QString& name, Seen& seen, QWidget* owner) : ManagementEditor(owner), m_name(name), m_seen(seen) {}
    QString FormName() const override { return m_name; }
    void SetRuleTypeKoji(qint16 rule) override { m_seen.rule = rule; }
    bool LoadForm() override {
        m_seen.form = m_name;
        m_seen.taskOpen = bool(mdlDv1DB::GetTaskDatabase());
        return true;
    }
    void SetFocusPos(qint32& cursor) override { m_seen.cursor = cursor; }
    bool Edit() const override { return false; }

protected:
    void showEvent(QShowEvent*) override {
        if (mdlDv1DB::IsDesignMasterOpen())
            m_seen.mastersOpen << QStringLiteral("DsgnInfo.dat");
        if (mdlDv1DB::IsTecrisOpen())
            m_seen.mastersOpen << QStringLiteral("Tecris.dat");
        if (mdlDv1DB::IsKojiInfoOpen())
            m_seen.mastersOpen << QStringLiteral("KojiInfo.dat");
        if (mdlDv1DB::IsCorinsOpen())
            m_seen.mastersOpen << QStringLiteral("Corins.dat");
        QTimer::singleShot(0, this, &QDialog::reject);
    }

private:
    QString m_name;
    Seen& m_seen;
};

class EntryTest : public MiTest {
protected:
    void RegisterFake(const QString& name) {
        EditorForms::Register(name, [this, name](QWidget* owner) { return new FakeEditor(name, seen, owner); });
    }
    void TearDown() override {
        for (const char* name : {"frmGyomuInfo", "frmGyomuInfo2", "frmKojiInfoC", "frmKojiInfoC2"})
            EditorForms::Register(QLatin1String(name), nullptr);
        MiTest::TearDown();
    }
    Seen seen;
};

}  // namespace

TEST_F(EntryTest, ShowOpensTheMastersOfTheEditionAroundTheEditorAndClosesThemAfter) {
    RegisterFake(QStringLiteral("frmGyomuInfo2"));
    SetStandards(0, 4);
    std::unique_ptr<IManageInfo> info(ComponentFactory::CreateAs<IManageInfo>(QStringLiteral("DvManageInfo2.Info")));
    ASSERT_TRUE(info);
    info->SetDataFile(TaskDb());
    info->Show(nullptr, 23);
    EXPECT_EQ(seen.form, QStringLiteral("frmGyomuInfo2"));
    EXPECT_EQ(seen.cursor, 23);
    EXPECT_EQ(seen.rule, -1);
    EXPECT_TRUE(seen.taskOpen);
    EXPECT_EQ(seen.mastersOpen, (QStringList{"DsgnInfo.dat", "Tecris.dat"}));
    auto* concrete = static_cast<Info*>(info.get());
    EXPECT_EQ(concrete->OpenedMasters(), (QStringList{"DsgnInfo.dat", "Tecris.dat"}));
    EXPECT_FALSE(mdlDv1DB::IsDesignMasterOpen());
    EXPECT_FALSE(mdlDv1DB::IsTecrisOpen());
    EXPECT_FALSE(mdlDv1DB::GetTaskDatabase());
}

TEST_F(EntryTest, ConstructionEditionsOpenTheirMastersAndSetTheRuleType) {
    RegisterFake(QStringLiteral("frmKojiInfoC"));
    struct Case {
        qint32 c, d, photo;
        qint16 rule;
        QStringList masters;
    };
    const QList<Case> cases = {
        {3, 0, 0, 0, {"KojiInfo.dat", "Corins.dat"}},
        {0, 0, 4, 1, {}},  // the photo code alone opens nothing up front
        {1, 4, 0, 0, {}},  // both indexes: nothing opened, the first row decides
    };
    for (const Case& c : cases) {
        seen = Seen();
        SetStandards(c.c, c.d, c.photo);
        Info info;
        info.SetDataFile(TaskDb());
        info.Show(nullptr, 0);
        EXPECT_EQ(seen.form, QStringLiteral("frmKojiInfoC")) << c.c;
        EXPECT_EQ(seen.rule, c.rule) << c.c;
        EXPECT_EQ(info.OpenedMasters(), c.masters) << c.c;
        EXPECT_EQ(seen.mastersOpen, c.masters) << c.c;
    }
}

TEST_F(EntryTest, AWindowNobodyRegisteredShowsNothingAndTheTaskIsClosed) {
    SetStandards(6, 0);
    EditorForms::Register(QStringLiteral("frmKojiInfoC2"), nullptr);
    Info info;
    info.SetDataFile(TaskDb());
    info.Show(nullptr, 0);
    EXPECT_EQ(info.LastChoice().formName, QStringLiteral("frmKojiInfoC2"));
    EXPECT_TRUE(seen.form.isEmpty());
    EXPECT_FALSE(mdlDv1DB::GetTaskDatabase());
    EXPECT_FALSE(mdlDv1DB::IsKojiInfoOpen());
}

TEST_F(EntryTest, AMissingTaskShowsTheOlderWorkEditorWithoutADatabase) {
    RegisterFake(QStringLiteral("frmGyomuInfo"));
    Info info;
    info.SetDataFile(task + QStringLiteral("/nothing/design.dt"));
    info.Show(nullptr, 0);
    EXPECT_EQ(seen.form, QStringLiteral("frmGyomuInfo"));
    EXPECT_FALSE(seen.taskOpen);
    EXPECT_TRUE(info.OpenedMasters().isEmpty());
}

TEST_F(EntryTest, OpenTaskTakesTheFirstCandidateThatExists) {
    namespace db = mdlDv1DB;
    db::InitDatabaseEngine();
    ASSERT_TRUE(QFile::rename(TaskDb(), task + QStringLiteral("/index.dt")));
    EXPECT_TRUE(db::OpenTaskFile(TaskDb()));
    EXPECT_EQ(db::GetTaskDatabasePath(), task + QStringLiteral("/index.dt"));
    db::CloseTask();
    EXPECT_TRUE(db::GetTaskDatabasePath().isEmpty());
    EXPECT_FALSE(db::OpenTask(task + QStringLiteral("/none"), QStringLiteral("design.dt")));
    EXPECT_FALSE(db::OpenTask(QString(), QStringLiteral("design.dt")));
    EXPECT_FALSE(db::GetTaskDatabase());
    // Without a task the records are zero and the error is 60001.
    Err::Clear();
    EXPECT_EQ(db::GetAppliedStandards(), DvD20::AppliedStandards());
    EXPECT_EQ(Err::Number(), db::kErrNotInitialized);
    Err::Clear();
}

// A task database whose mode forbids writing (as after a copy off a disc) opens read-only, for the
// superuser too, whom the mode does not stop but the database layer refuses to write it for. Before,
// the superuser's open asked for writing and failed.
TEST_F(EntryTest, AWriteProtectedTaskOpensReadOnly) {
    namespace db = mdlDv1DB;
    db::InitDatabaseEngine();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(TaskDb(), readOnly));
    EXPECT_TRUE(db::OpenTaskFile(TaskDb()));
    EXPECT_TRUE(db::IsTaskReadOnly());
    db::CloseTask();
    QFile::setPermissions(TaskDb(), readOnly | QFileDevice::WriteOwner);
}

// The editor's open of the task is one with the window's: the process holds the task once, so that
// the window's own import can take it over beside the editor, and the task stays held until the
// last of them closes it.
TEST_F(EntryTest, TheEditorsOpenIsCountedWithTheWindows) {
    namespace db = mdlDv1DB;
    const QString entry = task + QStringLiteral("/.dvtask-lock");
    DvD20::mdlDBAccess::State window(false);
    {
        DvD20::mdlDBAccess::StateScope scope(window);
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task)) << qPrintable(DvD20::mdlDBAccess::RefusedAtOpen());
    }
    db::InitDatabaseEngine();
    ASSERT_TRUE(db::OpenTaskFile(TaskDb()));
    {
        const DvD20::ImportJournal::Swap swap(task);
        EXPECT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
    }
    {
        DvD20::mdlDBAccess::StateScope scope(window);
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    EXPECT_EQ(RunLock::HolderOf(entry), RunLock::Holder::Shared) << "the editor holds the task still";
    db::CloseTask();
    EXPECT_EQ(RunLock::HolderOf(entry), RunLock::Holder::None);
    EXPECT_FALSE(QFile::exists(entry));
}

// Every open judges by one rule whether a task can be written: a task database whose folder cannot be
// written (the engine keeps its journal there) opens read-only in the editor too, as in the window,
// though the file itself could be written. The superuser may write any folder: the open runs in a
// child process as an ordinary user.
TEST_F(EntryTest, ATaskInAFolderThatCannotBeWrittenOpensReadOnly) {
    const pid_t child = ::fork();
    if (child == 0) {
        bool ready = true;
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The test's folders searchable by that user, the task's database its own, its folder not.
            for (QString level = task; level != QDir::rootPath(); level = QFileInfo(level).path())
                ready = ::chmod(QFile::encodeName(level).constData(), 0755) == 0 && ready;
            ready = ::chown(QFile::encodeName(TaskDb()).constData(), kNobody, kNobody) == 0 && ready;
            ready = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ready;
        } else {
            ready = ::chmod(QFile::encodeName(task).constData(), 0555) == 0;
        }
        if (!ready || QFileInfo(task).isWritable() || !QFileInfo(TaskDb()).isWritable())
            ::_exit(2);
        mdlDv1DB::InitDatabaseEngine();
        const bool opened = mdlDv1DB::OpenTaskFile(TaskDb());
        ::_exit(opened && mdlDv1DB::IsTaskReadOnly() ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "the folder could not be made unwritable for the open's user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the editor opened the task for writing";
    ::chmod(QFile::encodeName(task).constData(), 0755);
}

TEST_F(EntryTest, AShortStandardsRecordFillsTheCodesItHoldsAndAnUnchangedCloseWritesNothing) {
    QByteArray bytes = DvD20::TaskSettingsBytes::ToBytes(DvD20::AppliedStandards{3, 4, 2, 9, 9, 9, 9, 9}).left(12);
    Exec(TaskDb(), QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType=2"));
    Exec(TaskDb(), QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, 'x')"),
         {bytes});
    namespace db = mdlDv1DB;
    db::InitDatabaseEngine();
    ASSERT_TRUE(db::OpenTaskFile(TaskDb()));
    EXPECT_EQ(db::GetAppliedStandards(), (DvD20::AppliedStandards{3, 4, 2, 0, 0, 0, 0, 0}));
    db::CloseTask();
    EXPECT_EQ(Rows(TaskDb(), QStringLiteral("SELECT length(DataSource), Comments FROM tSYSOPTION WHERE DataType=2")),
              QStringList{"12|x"});
    // A changed record is written back whole, with its comment.
    ASSERT_TRUE(db::OpenTaskFile(TaskDb()));
    db::SetAppliedStandards({1, 0, 0, 0, 0, 0, 0, 0});
    db::CloseTask();
    EXPECT_EQ(
        Rows(TaskDb(), QStringLiteral("SELECT ID, length(DataSource), Comments FROM tSYSOPTION WHERE DataType=2")),
        QStringList{"2|32|適用要領・基準(案)設定"});
}

TEST_F(EntryTest, GetNextIdIsTheLargestPlusOne) {
    namespace db = mdlDv1DB;
    db::InitDatabaseEngine();
    ASSERT_TRUE(db::OpenTaskFile(TaskDb()));
    EXPECT_EQ(db::GetNextId(db::GetTaskDatabase(), QStringLiteral("tGYOMU_ADDR"), QStringLiteral("ID")), 1);
    Exec(TaskDb(), QStringLiteral("INSERT INTO tGYOMU_ADDR (ID, AddrCode, vno) VALUES (41, 'a', 1), (7, 'b', 2)"));
    EXPECT_EQ(db::GetNextId(db::GetTaskDatabase(), QStringLiteral("tGYOMU_ADDR"), QStringLiteral("ID")), 42);
    EXPECT_EQ(db::GetNextId(db::GetTaskDatabase(), QStringLiteral("tGYOMU_ADDR"), QStringLiteral(" [ID] ")), 42);
    Err::Clear();
    EXPECT_EQ(db::GetNextId(db::GetTaskDatabase(), QStringLiteral("tNone"), QStringLiteral("ID")), 0);
    EXPECT_NE(Err::Number(), 0);
    Err::Clear();
}

TEST_F(EntryTest, TheHistoryIsAppendedWhileTheMainProgramHoldsTheMasterReadOnly) {
    // The main program reads the user's copy of the design master, read-only.
    const QString copy = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/DsgnInfo.dat"));
    ASSERT_FALSE(copy.isEmpty());
    DvD20::mdlDBAccess::State mainState;
    DvD20::mdlDBAccess::StateScope scope(mainState);
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::GetDesignMasterDatabase());
    ASSERT_EQ(mdlDv1DB::GetDesignMasterPath(), copy);

    namespace db = mdlDv1DB;
    db::InitDatabaseEngine();
    db::OpenDesignMaster(false);
    ASSERT_TRUE(db::GetDesignMasterDatabase());
    EXPECT_TRUE(db::AppendHistory(db::GetDesignMasterDatabase(), QStringLiteral("tCompName"),
                                  QStringLiteral("株式会社 O'Neil")));
    EXPECT_TRUE(db::AppendHistory(db::GetDesignMasterDatabase(), QStringLiteral("tCompName"),
                                  QStringLiteral("株式会社 O'Neil")));
    EXPECT_TRUE(db::AppendHistory(db::GetDesignMasterDatabase(), QStringLiteral("tCompName"), QStringLiteral("  ")));
    db::CloseDesignMaster();
    db::OpenDesignMaster(true);
    DvD20::mdlDBAccess::ReleaseDatabases();
    EXPECT_EQ(Rows(copy, QStringLiteral("SELECT name FROM tCompName")), QStringList{"株式会社 O'Neil"});
}
