// Replace imports killed at every step of their swap: the geology (`import boring --replace`) and the
// photographs (`photoimport xml --replace`). A first run lists the steps it passes; each step is then
// the one at which a fresh copy of the task's run ends as if killed. The next `task open` must leave
// the task exactly as it was before the import or exactly as the import made it, say what it
// repaired, and leave no work folder; a kill during that repair is finished by the open after it, and
// the next import finishes a dead run as well.
#include "tests/import/GeologyTestEnv.h"

#include "tests/support/TestSupport.h"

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

    // The import paused at each of the steps around its commit, while a live run: an open and a
    // second import of the same task refuse, naming the run, and touch nothing; the paused run then
    // finishes, and the task is the import's, whole, with nothing left to repair.
    void MeetALiveRun(const QString& base, const QStringList& importArgs,
                      const std::function<QString(const QString&)>& state) {
        const QString whole = temp + QStringLiteral("/whole");
        CopyFolder(base, whole);
        ASSERT_EQ(RunDvtool(WithTask(importArgs, whole)), 0);
        const QString newState = state(whole);
        const QString task = temp + QStringLiteral("/live");
        for (const QString& step : {QStringLiteral("built"), QStringLiteral("journal"), QStringLiteral("committed")}) {
            SCOPED_TRACE(qPrintable(step));
            CopyFolder(base, task);
            const QString trace = temp + QStringLiteral("/live-trace.txt");
            const QString resume = temp + QStringLiteral("/resume");
            QFile::remove(trace);
            QFile::remove(resume);
            QProcess run;
            run.setWorkingDirectory(DvTest::TempDir());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DV_FAULT_TRACE"), trace);
            env.insert(QStringLiteral("DV_FAULT_PAUSE"), step);
            env.insert(QStringLiteral("DV_FAULT_RESUME"), resume);
            run.setProcessEnvironment(env);
            run.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), WithTask(importArgs, task));
            const auto reached = [&] {
                QFile file(trace);
                return file.open(QIODevice::ReadOnly) &&
                       QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).contains(step);
            };
            for (int waited = 0; waited < 1200 && !reached() && run.state() != QProcess::NotRunning; ++waited)
                QThread::msleep(50);
            ASSERT_TRUE(reached()) << "the run did not pause";
            const QStringList before = DvTest::Snapshot(task);

            QString out;
            EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 1);
            EXPECT_TRUE(out.startsWith(QStringLiteral("refused\t"))) << qPrintable(out);
            EXPECT_TRUE(out.contains(QString::number(run.processId()))) << "the run is named: " << qPrintable(out);
            EXPECT_EQ(DvTest::Snapshot(task), before);
            EXPECT_EQ(RunDvtool(WithTask(importArgs, task), {}, &out), 1);
            EXPECT_TRUE(out.contains(QStringLiteral("読み込みの実行中"))) << qPrintable(out);
            EXPECT_EQ(DvTest::Snapshot(task), before);

            QFile go(resume);
            ASSERT_TRUE(go.open(QIODevice::WriteOnly));
            go.close();
            ASSERT_TRUE(run.waitForFinished(120000));
            EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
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
    MeetALiveRun(ptask, PhotoImport(), [this](const QString& t) { return PhotoState(t); });
}

// An import into a new task killed before its end leaves a task the open refuses, with the message
// that offers its deletion; a whole run leaves none of the mark.
TEST_F(SwapKills, ANewTaskKilledMidImportIsRefused) {
    Index03(QStringLiteral("d"));
    Xml(QStringLiteral("d/REPORT/REPORT.XML"),
        QStringLiteral("<reportdata DTD_version=\"03\"><報告書ファイル情報><報告書名>R</報告書名>"
                       "<報告書ファイル名>R.PDF</報告書ファイル名></報告書ファイル情報></reportdata>"));
    File(QStringLiteral("d/REPORT/R.PDF"), "r");
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>New</ボーリング名></ボーリング情報>"));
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
