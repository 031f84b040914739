// Replace imports killed at every step of their swap: the geology (`import boring --replace`) and the
// photographs (`photoimport xml --replace`). A first run lists the steps it passes; each step is then
// the one at which a fresh copy of the task's run ends as if killed. The next `task open` must leave
// the task exactly as it was before the import or exactly as the import made it, say what it
// repaired, and leave no work folder; a kill during that repair is finished by the open after it, and
// the next import finishes a dead run as well. Beside a live run (one paused at a step) every other
// open, import and export of the task is refused and touches nothing.
#include "tests/import/GeologyTestEnv.h"

#include "common/RunLock.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/DeliveryImportSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace {

constexpr int kKilledExit = 86;  // the exit of a fault point

int RunDvtool(const QStringList& args, const QStringList& env = {}, QString* out = nullptr) {
    QProcess tool;
    tool.setWorkingDirectory(DvTest::TempDir());
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : env)
        e.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    tool.setProcessEnvironment(e);
    tool.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), args);
    if (!tool.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(tool.readAllStandardOutput());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// The import's arguments with the task folder in the place of "TASK".
QStringList WithTask(QStringList args, const QString& task) {
    args.replaceInStrings(QRegularExpression(QStringLiteral("^TASK$")), task);
    return args;
}

// A dvtool run paused at one of its steps (DV_FAULT_PAUSE) until Finish: a live run to meet.
class PausedRun {
public:
    PausedRun(const QStringList& args, const QString& step)
        : m_trace(DvTest::TempDir() + QStringLiteral("/paused-trace.txt")),
          m_resume(DvTest::TempDir() + QStringLiteral("/paused-resume")) {
        QFile::remove(m_trace);
        QFile::remove(m_resume);
        m_run.setWorkingDirectory(DvTest::TempDir());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DV_FAULT_TRACE"), m_trace);
        env.insert(QStringLiteral("DV_FAULT_PAUSE"), step);
        env.insert(QStringLiteral("DV_FAULT_RESUME"), m_resume);
        m_run.setProcessEnvironment(env);
        m_run.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), args);
        m_pid = QString::number(m_run.processId());
        const auto reached = [&] {
            QFile file(m_trace);
            return file.open(QIODevice::ReadOnly) &&
                   QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).contains(step);
        };
        for (int waited = 0; waited < 1200 && !reached() && m_run.state() != QProcess::NotRunning; ++waited)
            QThread::msleep(50);
        m_paused = reached();
    }
    ~PausedRun() { Finish(); }

    bool Paused() const { return m_paused; }
    QString Pid() const { return m_pid; }
    // Lets the run go on; its exit code once it ended (-1 when it did not in time).
    int Finish() {
        if (m_run.state() != QProcess::NotRunning) {
            QFile go(m_resume);
            go.open(QIODevice::WriteOnly);
            go.close();
            if (!m_run.waitForFinished(120000))
                return -1;
        }
        return m_run.exitStatus() == QProcess::NormalExit ? m_run.exitCode() : -1;
    }
    QString Output() { return QString::fromUtf8(m_run.readAllStandardOutput()); }

private:
    QString m_trace;
    QString m_resume;
    QString m_pid;
    QProcess m_run;
    bool m_paused = false;
};

using DvTest::CopyFolder;

QStringList HiddenEntries(const QString& task) {
    return QDir(task)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^\\."));
}

class SwapKills : public GeologyTest {
protected:
    void SetUp() override {
        GeologyTest::SetUp();
        db.Close();
        db = dao::Database();
        DvTest::RestoreProgramFolder();  // the tool reads the build's program folder
    }

    // Runs the import on a copy of the task at base once for each step it passes, killed there.
    // state reads a task; oldState and newState are what it reads before and after the import.
    void KillAtEveryStep(const QString& base, const QStringList& importArgs,
                         const std::function<QString(const QString&)>& state, const QStringList& mustPass) {
        const QString oldState = state(base);
        const QString whole = temp + QStringLiteral("/whole");
        CopyFolder(base, whole);
        const QString trace = temp + QStringLiteral("/trace.txt");
        QString out;
        ASSERT_EQ(RunDvtool(WithTask(importArgs, whole), {QStringLiteral("DV_FAULT_TRACE=") + trace}, &out), 0)
            << qPrintable(out);
        const QString newState = state(whole);
        ASSERT_NE(newState, oldState);
        EXPECT_TRUE(HiddenEntries(whole).isEmpty()) << qPrintable(HiddenEntries(whole).join(' '));
        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList steps = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        steps.removeDuplicates();
        for (const QString& step : mustPass)
            EXPECT_TRUE(steps.contains(step)) << qPrintable(step + QStringLiteral(" not in ") + steps.join(' '));
        // The renames and clean-up the open repeats after the commit.
        const int committed = int(steps.indexOf(QStringLiteral("committed")));
        ASSERT_GE(committed, 0);
        const QStringList repairSteps = steps.mid(committed + 1);

        const QString task = temp + QStringLiteral("/killed");
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            SCOPED_TRACE(qPrintable(step));
            CopyFolder(base, task);
            ASSERT_EQ(RunDvtool(WithTask(importArgs, task), {QStringLiteral("DV_FAULT_STEP=") + step}), kKilledExit);
            ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0);
            // Past the journal's and work folder's removal the task is whole: nothing is left to say.
            if (step != QLatin1String("work-removed")) {
                EXPECT_TRUE(out.contains(QStringLiteral("\nrepaired\t"))) << qPrintable(out);
            }
            EXPECT_EQ(state(task), i >= committed ? newState : oldState);
            EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
            // The open after it has nothing left to do.
            ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0);
            EXPECT_FALSE(out.contains(QStringLiteral("repaired"))) << qPrintable(out);
        }
        // A kill at each step of the repair itself: the next open finishes it.
        for (const QString& step : repairSteps) {
            SCOPED_TRACE(qPrintable(QStringLiteral("repair ") + step));
            CopyFolder(base, task);
            ASSERT_EQ(RunDvtool(WithTask(importArgs, task), {QStringLiteral("DV_FAULT_STEP=committed")}), kKilledExit);
            ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task},
                                {QStringLiteral("DV_FAULT_STEP=") + step}),
                      kKilledExit);
            ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}), 0);
            EXPECT_EQ(state(task), newState);
            EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
        }
        // The next import deals with a dead run before its own, a committed one and one that is not.
        for (const QString& step : {QStringLiteral("journal"), QStringLiteral("committed")}) {
            SCOPED_TRACE(qPrintable(QStringLiteral("import after ") + step));
            CopyFolder(base, task);
            ASSERT_EQ(RunDvtool(WithTask(importArgs, task), {QStringLiteral("DV_FAULT_STEP=") + step}), kKilledExit);
            ASSERT_EQ(RunDvtool(WithTask(importArgs, task)), 0);
            EXPECT_EQ(state(task), newState);
            EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
        }
    }

    // The import paused at each of the steps around its commit, while a live run: an open, a second
    // import, an export and the check's export of the same task, and the runs of beside (each
    // argument "TASK" the task), refuse, naming the run, and touch nothing; the paused run then
    // finishes, and the task is the import's, whole, with nothing left to repair.
    void MeetALiveRun(const QString& base, const QStringList& importArgs,
                      const std::function<QString(const QString&)>& state, QList<QStringList> beside = {}) {
        const QString whole = temp + QStringLiteral("/whole");
        CopyFolder(base, whole);
        ASSERT_EQ(RunDvtool(WithTask(importArgs, whole)), 0);
        const QString newState = state(whole);
        const QString task = temp + QStringLiteral("/live");
        beside << importArgs;
        int outputs = 0;
        for (const QString& step : {QStringLiteral("built"), QStringLiteral("journal"), QStringLiteral("committed")}) {
            SCOPED_TRACE(qPrintable(step));
            CopyFolder(base, task);
            PausedRun run(WithTask(importArgs, task), step);
            ASSERT_TRUE(run.Paused()) << "the run did not pause";
            const QStringList before = DvTest::Snapshot(task);

            QString out;
            EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 1);
            EXPECT_TRUE(out.startsWith(QStringLiteral("refused\t"))) << qPrintable(out);
            EXPECT_TRUE(out.contains(run.Pid())) << "the run is named: " << qPrintable(out);
            EXPECT_EQ(DvTest::Snapshot(task), before);
            QList<QStringList> others = beside;
            for (const char* mode : {"", "--check-copy"}) {
                QStringList exportArgs{QStringLiteral("export"), QStringLiteral("TASK"),
                                       temp + QStringLiteral("/out%1").arg(++outputs)};
                if (*mode)
                    exportArgs << QLatin1String(mode);
                others << exportArgs;
            }
            for (const QStringList& other : others) {
                SCOPED_TRACE(qPrintable(other.join(' ')));
                EXPECT_EQ(RunDvtool(WithTask(other, task), {}, &out), 1);
                EXPECT_TRUE(out.contains(QStringLiteral("読み込みの実行中"))) << qPrintable(out);
                EXPECT_TRUE(out.contains(run.Pid())) << "the run is named: " << qPrintable(out);
                EXPECT_EQ(DvTest::Snapshot(task), before);
            }

            EXPECT_EQ(run.Finish(), 0) << qPrintable(run.Output());
            EXPECT_EQ(state(task), newState);
            EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
            ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0);
            EXPECT_FALSE(out.contains(QStringLiteral("repaired"))) << qPrintable(out);
        }
    }

    // The two replaces the tests kill and meet: their task (the fixture's, or one of its own), their
    // arguments with "TASK" for the task, and what they change of it.
    void GeologyFixture();
    QStringList GeologyImport();
    QString GeologyState(const QString& t);
    QString PhotoFixture();
    QStringList PhotoImport();
    QString PhotoState(const QString& t);

    // The media the imports into a new task read: a delivery (d/INDEX_D.XML with a report) and a
    // geology part (m/BORING/BORING.XML).
    void NewTaskMedia() {
        Index03(QStringLiteral("d"));
        Xml(QStringLiteral("d/REPORT/REPORT.XML"),
            QStringLiteral("<reportdata DTD_version=\"03\"><報告書ファイル情報><報告書名>R</報告書名>"
                           "<報告書ファイル名>R.PDF</報告書ファイル名></報告書ファイル情報></reportdata>"));
        File(QStringLiteral("d/REPORT/R.PDF"), "r");
        BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
                  QStringLiteral("<ボーリング情報><ボーリング名>New</ボーリング名></ボーリング情報>"));
    }

    QStringList PhotoRows(const QString& task) {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database d = ws.OpenDatabase(task + QStringLiteral("/photo.dt"), false, true);
        QList<QVariantList> rows;
        QStringList out;
        if (d && d.Execute(QStringLiteral("SELECT PicInfoID FROM tPicInfo ORDER BY 1"), {}, dao::dbFailOnError, &rows))
            for (const QVariantList& row : rows)
                out << row.value(0).toString();
        d.Close();
        ws.Close();
        return out;
    }
};

void SwapKills::GeologyFixture() {
    {
        dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
        d.Execute(QStringLiteral("INSERT INTO tBORING (boringid, boringName, vno) VALUES (1, 'Old', 1)"));
        d.Close();
    }
    File(QStringLiteral("task/BORING/LOG/OLD.PDF"), "old");
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>New</ボーリング名><電子柱状図><電子柱状図ファイル名>"
                             "L1.PDF</電子柱状図ファイル名></電子柱状図></ボーリング情報>"));
    File(QStringLiteral("m/BORING/LOG/L1.PDF"), "log");
}

QStringList SwapKills::GeologyImport() {
    return {QStringLiteral("import"), QStringLiteral("boring"), temp + QStringLiteral("/m/BORING/BORING.XML"),
            QStringLiteral("TASK"), QStringLiteral("--replace")};
}

QString SwapKills::GeologyState(const QString& t) {
    return Rows(t, QStringLiteral("SELECT boringName FROM tBORING")).join(',') + QLatin1Char('/') +
           Tree(t + QStringLiteral("/BORING")).join(',');
}

QString SwapKills::PhotoFixture() {
    const QString ptask = temp + QStringLiteral("/ptask");
    EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("create"), ptask}), 0);
    {
        dao::Database d = dao::DBEngine::OpenDatabase(ptask + QStringLiteral("/photo.dt"));
        EXPECT_TRUE(d.Execute(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (99, '99')")));
        d.Close();
    }
    File(QStringLiteral("ptask/PHOTO/PIC/P0000099.JPG"), "old picture");
    Xml(QStringLiteral("pm/PHOTO.XML"),
        QStringLiteral("<photodata DTD_version=\"03\"><写真情報><写真ファイル情報><シリアル番号>5</シリアル番号>"
                       "<写真ファイル名>a.jpg</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報>"
                       "<撮影工種区分><写真-大分類>工事</写真-大分類></撮影工種区分></写真情報></photodata>"));
    File(QStringLiteral("pm/PIC/a.jpg"), "new picture");
    // The photo product's data file, with one photograph, for an add.
    const QString ivg = temp + QStringLiteral("/iv/Photo.ivg");
    QDir().mkpath(temp + QStringLiteral("/iv"));
    EXPECT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), ivg));
    QFile(ivg).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        dao::Database d = dao::DBEngine::OpenDatabase(ivg);
        EXPECT_TRUE(d.Execute(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo) "
                                             "VALUES (1, '1', 0, 1)")));
        d.Close();
    }
    return ptask;
}

QStringList SwapKills::PhotoImport() {
    return {QStringLiteral("photoimport"), QStringLiteral("xml"), temp + QStringLiteral("/pm/PHOTO.XML"),
            QStringLiteral("TASK"), QStringLiteral("--replace")};
}

QString SwapKills::PhotoState(const QString& t) {
    return PhotoRows(t).join(',') + QLatin1Char('/') + Tree(t + QStringLiteral("/PHOTO")).join(',');
}

}  // namespace

TEST_F(SwapKills, GeologyReplace) {
    GeologyFixture();
    KillAtEveryStep(task, GeologyImport(), [this](const QString& t) { return GeologyState(t); },
                    {QStringLiteral("built"), QStringLiteral("journal"), QStringLiteral("committed"),
                     QStringLiteral("aside:BORING"), QStringLiteral("placed:BORING"), QStringLiteral("trashed"),
                     QStringLiteral("journal-removed"), QStringLiteral("work-removed")});
}

TEST_F(SwapKills, ALiveGeologyReplaceIsLeftAlone) {
    GeologyFixture();
    MeetALiveRun(task, GeologyImport(), [this](const QString& t) { return GeologyState(t); });
}

TEST_F(SwapKills, PhotoReplace) {
    const QString ptask = PhotoFixture();
    KillAtEveryStep(ptask, PhotoImport(), [this](const QString& t) { return PhotoState(t); },
                    {QStringLiteral("built"), QStringLiteral("journal"), QStringLiteral("committed"),
                     QStringLiteral("placed:photo.dt"), QStringLiteral("placed:PHOTO"),
                     QStringLiteral("journal-removed")});
}

TEST_F(SwapKills, ALivePhotoReplaceIsLeftAlone) {
    const QString ptask = PhotoFixture();
    // The adds write into the task in place: beside the replace their rows would go with the old
    // photo.dt.
    MeetALiveRun(ptask, PhotoImport(), [this](const QString& t) { return PhotoState(t); },
                 {{QStringLiteral("photoimport"), QStringLiteral("xml"), temp + QStringLiteral("/pm/PHOTO.XML"),
                   QStringLiteral("TASK"), QStringLiteral("--add")},
                  {QStringLiteral("photoimport"), QStringLiteral("ivg"), temp + QStringLiteral("/iv/Photo.ivg"),
                   QStringLiteral("TASK"), QStringLiteral("--add")}});
}

// An add into the task while nothing else runs: the lock it held is gone with it.
TEST_F(SwapKills, AnAddLeavesNothingBehind) {
    const QString ptask = PhotoFixture();
    for (const QStringList& add :
         {QStringList{QStringLiteral("photoimport"), QStringLiteral("xml"), temp + QStringLiteral("/pm/PHOTO.XML"),
                      ptask, QStringLiteral("--add")},
          QStringList{QStringLiteral("photoimport"), QStringLiteral("ivg"), temp + QStringLiteral("/iv/Photo.ivg"),
                      ptask, QStringLiteral("--add")}}) {
        QString out;
        EXPECT_EQ(RunDvtool(add, {}, &out), 0) << qPrintable(out);
        EXPECT_TRUE(HiddenEntries(ptask).isEmpty()) << qPrintable(HiddenEntries(ptask).join(' '));
    }
    EXPECT_EQ(PhotoRows(ptask).size(), 3);
}

// A replace whose journal record or swap commit cannot be written says so in its log (the tool's
// output) and leaves the task as it was.
TEST_F(SwapKills, AFailedSwapIsToldInItsLog) {
    GeologyFixture();
    const QString ptask = PhotoFixture();
    const struct {
        const char* what;
        QString base;
        QStringList args;
        std::function<QString(const QString&)> state;
    } replaces[] = {
        {"geology", task, GeologyImport(), [this](const QString& t) { return GeologyState(t); }},
        {"photographs", ptask, PhotoImport(), [this](const QString& t) { return PhotoState(t); }},
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> spoil;
        QString says;
    } faults[] = {
        {"journal record", [](const QString& t) { QDir().mkpath(t + QStringLiteral("/.dvswap-journal")); },
         QStringLiteral("置き換えの作業記録を書き込めませんでした。")},
        {"swap commit",
         [](const QString& t) {
             dao::Database d = dao::DBEngine::OpenDatabase(t + QStringLiteral("/design.dt"));
             EXPECT_TRUE(d.Execute(QStringLiteral("CREATE TABLE tSWAPCOMMIT (Token TEXT)")));
             EXPECT_TRUE(d.Execute(QStringLiteral("CREATE TRIGGER tSWAPCOMMIT_refused BEFORE INSERT ON tSWAPCOMMIT "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
             d.Close();
         },
         QStringLiteral("置き換えの記録を業務データに書き込めませんでした。")},
    };
    const QString spoilt = temp + QStringLiteral("/spoilt");
    for (const auto& r : replaces) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(r.what) + ", " + f.what);
            CopyFolder(r.base, spoilt);
            f.spoil(spoilt);
            const QString before = r.state(spoilt);
            QString out;
            EXPECT_EQ(RunDvtool(WithTask(r.args, spoilt), {}, &out), 1);
            EXPECT_TRUE(out.contains(f.says)) << qPrintable(out);
            EXPECT_EQ(r.state(spoilt), before);
        }
    }
}

// An import into a new task holds its folder for its life: a second one into the same folder (a
// wizard whose folder check passed before the first began) is refused, naming the live run, and
// touches nothing; the first then ends whole.
TEST_F(SwapKills, ALiveNewTaskImportHoldsItsFolder) {
    NewTaskMedia();
    const QString index = temp + QStringLiteral("/d/INDEX_D.XML");
    const QString boring = temp + QStringLiteral("/m/BORING/BORING.XML");
    const struct {
        QStringList args;
        QString step;
        std::function<CErrorLogs(const QString&)> second;
    } cases[] = {
        {{QStringLiteral("import"), QStringLiteral("delivery"), index, QStringLiteral("TASK"),
          QStringLiteral("--prompt"), QStringLiteral("ignore")},
         QStringLiteral("read:REPORT.XML"),
         [&](const QString& folder) {
             DvXMLD2::DeliveryImportSteps steps;
             EXPECT_FALSE(steps.RunImport(nullptr, index, folder));
             return steps.Findings;
         }},
        {{QStringLiteral("import"), QStringLiteral("boring"), boring, QStringLiteral("TASK")},
         QStringLiteral("read:BORING.XML"),
         [&](const QString& folder) {
             DvXMLD2::BoringImportSteps steps;
             EXPECT_FALSE(steps.RunImport(nullptr, boring, false, QString(), folder));
             return steps.Findings;
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.step));
        const QString folder = temp + QStringLiteral("/new%1").arg(++n);
        PausedRun run(WithTask(c.args, folder), c.step);
        ASSERT_TRUE(run.Paused()) << "the run did not pause";
        const QStringList before = DvTest::Snapshot(folder);
        const CErrorLogs findings = c.second(folder);
        ASSERT_EQ(findings.Count(), 1);
        const QString refused = findings.Item(1)->ErrCustomMessage();
        EXPECT_TRUE(refused.contains(QStringLiteral("読み込みの実行中"))) << qPrintable(refused);
        EXPECT_TRUE(refused.contains(run.Pid())) << "the run is named: " << qPrintable(refused);
        EXPECT_EQ(DvTest::Snapshot(folder), before);
        EXPECT_EQ(run.Finish(), 0) << qPrintable(run.Output());
        EXPECT_TRUE(HiddenEntries(folder).isEmpty()) << qPrintable(HiddenEntries(folder).join(' '));
        EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), folder}), 0);
    }
}

// An import into a new task killed before its end leaves a task the open refuses, with the message
// that offers its deletion; a whole run leaves none of the mark.
TEST_F(SwapKills, ANewTaskKilledMidImportIsRefused) {
    NewTaskMedia();
    const struct {
        QStringList args;
        QString step;
    } cases[] = {
        {{QStringLiteral("import"), QStringLiteral("delivery"), temp + QStringLiteral("/d/INDEX_D.XML"),
          QStringLiteral("TASK"), QStringLiteral("--prompt"), QStringLiteral("ignore")},
         QStringLiteral("read:REPORT.XML")},
        {{QStringLiteral("import"), QStringLiteral("boring"), temp + QStringLiteral("/m/BORING/BORING.XML"),
          QStringLiteral("TASK")},
         QStringLiteral("read:BORING.XML")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.step));
        const QString killed = temp + QStringLiteral("/k%1").arg(++n);
        ASSERT_EQ(RunDvtool(WithTask(c.args, killed), {QStringLiteral("DV_FAULT_STEP=") + c.step}), kKilledExit);
        ASSERT_TRUE(QFileInfo::exists(killed + QStringLiteral("/design.dt")));
        QString out;
        QProcess open;
        open.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"),
                   {QStringLiteral("task"), QStringLiteral("open"), killed});
        ASSERT_TRUE(open.waitForFinished(60000));
        EXPECT_EQ(open.exitCode(), 1);
        EXPECT_TRUE(
            QString::fromUtf8(open.readAllStandardError()).contains(QStringLiteral("読み込みが完了していない")));

        const QString whole = temp + QStringLiteral("/w%1").arg(n);
        ASSERT_EQ(RunDvtool(WithTask(c.args, whole), {}, &out), 0) << qPrintable(out);
        EXPECT_TRUE(HiddenEntries(whole).isEmpty()) << qPrintable(HiddenEntries(whole).join(' '));
        EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), whole}), 0);
    }
}

// A task open in a window (here, through the open the window uses) is held until the window closes
// it: an import from another process is refused, naming the window, and leaves the task as it was
// (the window's close would otherwise write its old geology edition over the import's), and so is
// the open of another program; once the window has closed the task, the import runs.
TEST_F(SwapKills, AnOpenWindowHoldsItsTask) {
    GeologyFixture();
    const QString before = GeologyState(task);
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task)) << qPrintable(DvD20::ImportJournal::RefusedAtOpen());
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QString out;
    EXPECT_EQ(RunDvtool(WithTask(GeologyImport(), task), {}, &out), 1) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("別のプログラムで開かれている"))) << qPrintable(out);
    EXPECT_TRUE(out.contains(pid)) << "the window is named: " << qPrintable(out);
    EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 1);
    EXPECT_TRUE(out.startsWith(QStringLiteral("refused\t"))) << qPrintable(out);
    EXPECT_TRUE(out.contains(pid)) << qPrintable(out);
    DvD20::mdlDBAccess::CloseTask();
    EXPECT_EQ(GeologyState(task), before);

    ASSERT_EQ(RunDvtool(WithTask(GeologyImport(), task), {}, &out), 0) << qPrintable(out);
    const QString imported = GeologyState(task);
    EXPECT_NE(imported, before);
    const DvD20::AppliedStandards standards = DvD20::mdlDBAccess::ReadTaskStandards(task);
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
    DvD20::mdlDBAccess::CloseTask();
    DvD20::mdlDBAccess::ReleaseDatabases();
    EXPECT_EQ(DvD20::mdlDBAccess::ReadTaskStandards(task).Boring, standards.Boring);
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
}

// A folder that holds only the lock file of a run killed before it made anything else holds no task:
// the open says so, and an import into a new task takes it as empty; a live run's lock is not taken
// for such a leftover.
TEST_F(SwapKills, AFolderLeftWithALockAloneIsEmpty) {
    NewTaskMedia();
    const QString left = temp + QStringLiteral("/left");
    File(QStringLiteral("left/.dvtask-lock"), "");
    QProcess open;
    open.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), {QStringLiteral("task"), QStringLiteral("open"), left});
    ASSERT_TRUE(open.waitForFinished(60000));
    EXPECT_EQ(open.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(open.readAllStandardError()).contains(QStringLiteral("holds no task")));
    DvXMLD2::DeliveryImportSteps steps;
    EXPECT_TRUE(steps.CheckSaveFolder(left));
    QString out;
    EXPECT_EQ(RunDvtool({QStringLiteral("import"), QStringLiteral("boring"),
                         temp + QStringLiteral("/m/BORING/BORING.XML"), left},
                        {}, &out),
              0)
        << qPrintable(out);
    EXPECT_TRUE(HiddenEntries(left).isEmpty()) << qPrintable(HiddenEntries(left).join(' '));
    EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), left}), 0);

    const QString held = temp + QStringLiteral("/held");
    QDir().mkpath(held);
    const RunLock holding = RunLock::Take(held + QStringLiteral("/.dvtask-lock"), RunLock::Kind::Exclusive);
    ASSERT_TRUE(holding.Held());
    EXPECT_FALSE(steps.CheckSaveFolder(held));
}
