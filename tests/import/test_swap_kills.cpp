// Replace imports killed at every step of their swap: the geology (`import boring --replace`) and the
// photographs (`photoimport xml --replace`). A first run lists the steps it passes; each step is then
// the one at which a fresh copy of the task's run ends as if killed. The next `task open` must leave
// the task exactly as it was before the import or exactly as the import made it, say what it
// repaired, and leave no work folder; a kill during that repair is finished by the open after it, and
// the next import finishes a dead run as well. Beside a live run (one paused at a step) every other
// open, import and export of the task is refused and touches nothing. Beside an open of the task
// (a window, another program) opens go on and imports are refused; a window's own replace takes the
// task over from the window for its run. Imports into a task that cannot be written say so. An import
// into a new task killed midway leaves a folder that the retry, the wizard's folder page and the open
// say an import was cut off in.
#include "tests/import/GeologyTestEnv.h"

#include "common/FileSteps.h"
#include "common/RunLock.h"
#include "platform/ui/FileDialogs.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/import/DeliveryImportSteps.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/import/frmImportXML.h"
#include "xmltools/photoimport/frmImportPHOTO.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <functional>
#include <tuple>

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
using DvTest::PausedRun;

QStringList HiddenEntries(const QString& task) {
    return QDir(task)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^\\."));
}

class SwapKills : public GeologyTest {
protected:
    void SetUp() override {
        GeologyTest::SetUp();
        CloseTaskDatabase();
        DvTest::RestoreProgramFolder();  // the tool reads the build's program folder
    }

    // Runs the import on a copy of the task at base once for each step it passes, killed there.
    // state reads a task; oldState and newState are what it reads before and after the import. check,
    // when given, looks at the task after each open that repaired it: the step the run (or the open
    // before, "repair STEP") was killed at and what the open said.
    using Check = std::function<void(const QString& task, const QString& step, const QString& out)>;
    void KillAtEveryStep(const QString& base, const QStringList& importArgs,
                         const std::function<QString(const QString&)>& state, const QStringList& mustPass,
                         const Check& check = {}) {
        const QString oldState = state(base);
        const QString whole = temp + QStringLiteral("/whole");
        CopyFolder(base, whole);
        const QString trace = temp + QStringLiteral("/trace.txt");
        QFile::remove(trace);  // an earlier call's steps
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
            if (check)
                check(task, step, out);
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
            ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0);
            EXPECT_EQ(state(task), newState);
            EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
            if (check)
                check(task, QStringLiteral("repair ") + step, out);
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

    // The geology replace run in this process, as the window's wizard runs it: whether it succeeded,
    // and its findings.
    bool ReplaceHere(const QString& target, QStringList& findings, DvXMLD2::ImportOwner* owner = nullptr) {
        DvXMLD2::CImportBORINGXML run;
        run.SetOwner(owner);
        run.SetMediaDir(temp + QStringLiteral("/m/BORING"));
        run.SetSaveFolder(target);
        run.SetReadType(DvXMLD2::CImportBORINGXML::Replace);
        const bool ok = run.ImportXML();
        findings = Texts(run.ErrorLogs());
        return ok;
    }

    // The two replaces the tests kill and meet: their task (the fixture's, or one of its own), their
    // arguments with "TASK" for the task, and what they change of it.
    void GeologyFixture();
    QStringList GeologyImport();
    QString GeologyState(const QString& t);
    QString PhotoFixture();
    QStringList PhotoImport();
    QString PhotoState(const QString& t);
    // The replaces of the fixtures above, each on its task as the fixture made it: the geology's and the
    // PHOTO.XML's.
    struct Replace {
        const char* what;
        QString base;
        QStringList args;
        std::function<QString(const QString&)> state;
    };
    QList<Replace> Replaces() {
        GeologyFixture();
        const QString ptask = PhotoFixture();
        return {{"geology", task, GeologyImport(), [this](const QString& t) { return GeologyState(t); }},
                {"photographs", ptask, PhotoImport(), [this](const QString& t) { return PhotoState(t); }}};
    }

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
    // The photo product's data file, with one photograph and its picture, for an add.
    const QString ivg = temp + QStringLiteral("/iv/Photo.ivg");
    QDir().mkpath(temp + QStringLiteral("/iv"));
    EXPECT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), ivg));
    QFile(ivg).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        dao::Database d = dao::DBEngine::OpenDatabase(ivg);
        EXPECT_TRUE(
            d.Execute(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName) "
                                     "VALUES (1, '1', 0, 1, 'a.JPG')")));
        d.Close();
    }
    File(QStringLiteral("iv/PHOTO/PIC/a.JPG"), "data file's picture");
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
                    {QStringLiteral("built"), QStringLiteral("left-out"), QStringLiteral("journal"),
                     QStringLiteral("committed"), QStringLiteral("aside:BORING"), QStringLiteral("placed:BORING"),
                     QStringLiteral("trashed"), QStringLiteral("journal-removed"), QStringLiteral("work-removed")});
}

// A geology replace on a disc that fails one of its syncs, each in turn (EIO, and ENOSPC at one past the
// commit point): the task's boring rows and its BORING folder stay one boring's, so that the export
// delivers the boring the task holds with that boring's own log, right after the run and after the
// next open, which leaves no work folder; a run that exits 0 made the new geology, and one that could
// not tell whether its commit stood reports the disc's error and says what the task now holds.
// (Before, a failed sync after the commit point kept boring New's rows with Old's log in BORING/LOG,
// and the export delivered New with OLD.PDF.)
TEST_F(SwapKills, AGeologyReplaceAtEachFailedSyncKeepsEachBoringWithItsOwnLog) {
    GeologyFixture();
    // The old boring's log under the name the new one's takes: a folder of the other boring would give
    // each boring a log, the wrong one.
    {
        dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
        EXPECT_TRUE(d.Execute(QStringLiteral("UPDATE tBORING SET PillarFile = 'L1.PDF' WHERE boringid = 1")));
        d.Close();
    }
    QFile::rename(task + QStringLiteral("/BORING/LOG/OLD.PDF"), task + QStringLiteral("/BORING/LOG/L1.PDF"));
    int exports = 0;
    // The borings the task holds and the bytes of each log the export delivers with them.
    const auto delivered = [&](const QString& t) {
        const QString out = temp + QStringLiteral("/out%1").arg(++exports);
        const DvTest::ToolRun run = DvTest::RunDvtool({QStringLiteral("export"), t, out, QStringLiteral("--go-on")});
        EXPECT_EQ(run.code, 0) << qPrintable(run.out + run.err);
        QStringList logs;
        for (const QString& file : Tree(out + QStringLiteral("/BORING/LOG"))) {
            QFile log(out + QStringLiteral("/BORING/LOG/") + file);
            logs << (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("<unread>"));
        }
        return Rows(t, QStringLiteral("SELECT boringName FROM tBORING")).join(',') + QLatin1Char('/') + logs.join(',');
    };
    EXPECT_EQ(delivered(task), QStringLiteral("Old/old"));
    const QString target = temp + QStringLiteral("/failing");
    const QString again = DvTest::FailEachSync(
        WithTask(GeologyImport(), target), [&] { CopyFolder(task, target); },
        [&](const DvTest::ToolRun& run) {
            EXPECT_EQ(run.code, 0) << qPrintable(run.out + run.err);
            EXPECT_EQ(delivered(target), QStringLiteral("New/log"));
            return run.code == 0;
        },
        [&](const DvTest::ToolRun& run, const QString&) {
            const QString held = delivered(target);
            EXPECT_TRUE(held == (run.code == 0 ? QStringLiteral("New/log") : held) &&
                        (held == QStringLiteral("Old/old") || held == QStringLiteral("New/log")))
                << qPrintable(held + QStringLiteral(" after: ") + run.out);
            const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), target});
            EXPECT_EQ(open.code, 0) << qPrintable(open.out + open.err);
            EXPECT_EQ(delivered(target), held);
            EXPECT_TRUE(HiddenEntries(target).isEmpty()) << qPrintable(HiddenEntries(target).join(' '));
        },
        QStringLiteral("書き込まれたかどうかを業務データを読み直して確かめます"),
        {QStringLiteral("業務データを読み直したところ、"), QStringLiteral("確かめられませんでした")});
    EXPECT_FALSE(again.isEmpty()) << "a sync past the commit point";
}

// Every import into a new task (a delivery, a geology part, photographs from a PHOTO.XML or from a data
// file) on a disc that fails one of its syncs, each in turn: a run that exits 0 made a task whose every
// registered file is there, and one that fails leaves no database of the task in the folder, so that
// no row names a file the task lacks, whether or not the engine could tell its last commit's outcome.
TEST_F(SwapKills, AnImportIntoANewTaskAtEachFailedSyncLeavesAWholeTaskOrNoDatabase) {
    NewTaskMedia();
    PhotoFixture();
    const QString fresh = temp + QStringLiteral("/fresh");
    const QStringList imports[] = {
        {QStringLiteral("import"), QStringLiteral("delivery"), temp + QStringLiteral("/d/INDEX_D.XML"), fresh},
        {QStringLiteral("import"), QStringLiteral("boring"), temp + QStringLiteral("/m/BORING/BORING.XML"), fresh},
        {QStringLiteral("photoimport"), QStringLiteral("xml"), temp + QStringLiteral("/pm/PHOTO.XML"), fresh,
         QStringLiteral("--new")},
        {QStringLiteral("photoimport"), QStringLiteral("ivg"), temp + QStringLiteral("/iv/Photo.ivg"), fresh,
         QStringLiteral("--new")}};
    for (const QStringList& args : imports) {
        SCOPED_TRACE(qPrintable(args.mid(0, 2).join(' ')));
        // What the whole task lacks (slots the medium gave no file) is all a run that exits 0 leaves out.
        QString lacking;
        DvTest::FailEachSync(
            args, [&] { QDir(fresh).removeRecursively(); },
            [&](const DvTest::ToolRun& run) {
                EXPECT_EQ(run.code, 0) << qPrintable(run.out + run.err);
                const DvTest::ToolRun whole = DvTest::RunDvtool({QStringLiteral("missing"), fresh});
                EXPECT_EQ(whole.code, 0) << qPrintable(whole.err);
                lacking = whole.out;
                return run.code == 0 && whole.code == 0;
            },
            [&](const DvTest::ToolRun& run, const QString&) {
                if (run.code != 0) {
                    for (const char* database : {"design.dt", "photo.dt"})
                        EXPECT_FALSE(QFileInfo::exists(fresh + QLatin1Char('/') + QLatin1String(database))) << database;
                    return;
                }
                const DvTest::ToolRun missing = DvTest::RunDvtool({QStringLiteral("missing"), fresh});
                EXPECT_EQ(missing.code, 0) << qPrintable(missing.err);
                EXPECT_EQ(missing.out, lacking);
            },
            QStringLiteral("書き込まれたかどうかを業務データを読み直して確かめます"), {});
    }
}

// Where the trash refuses the old entries (none can be made for the user), each stays in the task under
// a name of its own at every kill: the open that finishes the swap after a kill at the keeping says
// where it is, and the run that was not killed says so in its output, exit 0.
TEST_F(SwapKills, ReplacesWhoseTrashRefusesKeepTheOldEntriesAtEveryKill) {
    GeologyFixture();
    const QString ptask = PhotoFixture();
    File(QStringLiteral("home/.local/share/Trash"), "not a folder");
    ASSERT_TRUE(QFileInfo(temp + QStringLiteral("/home/.local/share/Trash")).isFile());
    const auto keeps = [](const QString& name, const QString& file, const QByteArray& bytes) -> Check {
        return [=](const QString& t, const QString& step, const QString& out) {
            QStringList held;
            for (const QString& kept : QDir(t).entryList({name + QStringLiteral(".置換前-*")}, QDir::AllEntries))
                held << kept + QLatin1Char('/') + file;
            ASSERT_LE(held.size(), 1) << qPrintable(held.join(' '));
            const QString old = held.isEmpty() ? name + QLatin1Char('/') + file : held[0];
            QFile f(t + QLatin1Char('/') + old);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == bytes) << qPrintable(old);
            if (step.endsWith(QStringLiteral("kept:") + name) || step.endsWith(QStringLiteral("keep:") + name)) {
                ASSERT_EQ(held.size(), 1);
                EXPECT_TRUE(out.contains(QStringLiteral("\nrepaired\t古い ") + name +
                                         QStringLiteral(" をごみ箱に移せなかったため、業務データのフォルダに ") +
                                         held[0].section(QLatin1Char('/'), 0, 0) + QStringLiteral(" として残しました")))
                    << qPrintable(out);
            }
        };
    };
    KillAtEveryStep(
        task, GeologyImport(), [this](const QString& t) { return GeologyState(t); },
        {QStringLiteral("committed"), QStringLiteral("aside:BORING"), QStringLiteral("keep:BORING"),
         QStringLiteral("kept:BORING"), QStringLiteral("trashed"), QStringLiteral("journal-removed")},
        keeps(QStringLiteral("BORING"), QStringLiteral("LOG/OLD.PDF"), "old"));
    KillAtEveryStep(
        ptask, PhotoImport(), [this](const QString& t) { return PhotoState(t); },
        {QStringLiteral("committed"), QStringLiteral("keep:photo.dt"), QStringLiteral("kept:photo.dt"),
         QStringLiteral("keep:PHOTO"), QStringLiteral("kept:PHOTO"), QStringLiteral("journal-removed")},
        keeps(QStringLiteral("PHOTO"), QStringLiteral("PIC/P0000099.JPG"), "old picture"));
    // The run itself says where it kept them, as no failure.
    for (const auto& [base, args, said] :
         {std::tuple{task, GeologyImport(), QStringLiteral("古い BORING をごみ箱に移せなかったため")},
          std::tuple{ptask, PhotoImport(), QStringLiteral("note\t古い PHOTO をごみ箱に移せなかったため")}}) {
        const QString again = temp + QStringLiteral("/again");
        CopyFolder(base, again);
        QString out;
        EXPECT_EQ(RunDvtool(WithTask(args, again), {}, &out), 0) << qPrintable(out);
        EXPECT_TRUE(out.contains(said)) << qPrintable(out);
    }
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

// An add of photographs killed at each of its steps loses nothing: the task keeps its photograph and
// its file as they were and opens, and the next add goes, past the copy the killed run left, which
// it neither writes over nor stops at (before, a killed add's copy under the name the next add
// planned failed that add).
TEST_F(SwapKills, APhotoAddKilledAtEveryStepLosesNothingAndTheNextAddGoes) {
    const QString base = PhotoFixture();
    const QStringList add{QStringLiteral("photoimport"), QStringLiteral("xml"), temp + QStringLiteral("/pm/PHOTO.XML"),
                          QStringLiteral("TASK"), QStringLiteral("--add")};
    const QString trace = temp + QStringLiteral("/add-trace.txt");
    const QString whole = temp + QStringLiteral("/whole");
    CopyFolder(base, whole);
    QString out;
    ASSERT_EQ(RunDvtool(WithTask(add, whole), {QStringLiteral("DV_FAULT_TRACE=") + trace}, &out), 0) << qPrintable(out);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList steps = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    steps.removeDuplicates();
    ASSERT_TRUE(steps.contains(QStringLiteral("photoimport:copied"))) << qPrintable(steps.join(' '));
    const QString task = temp + QStringLiteral("/killed");
    for (const QString& step : std::as_const(steps)) {
        SCOPED_TRACE(qPrintable(step));
        CopyFolder(base, task);
        ASSERT_EQ(RunDvtool(WithTask(add, task), {QStringLiteral("DV_FAULT_STEP=") + step}), kKilledExit);
        EXPECT_EQ(PhotoRows(task), QStringList{QStringLiteral("99")});
        QFile old(task + QStringLiteral("/PHOTO/PIC/P0000099.JPG"));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old picture"));
        ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0) << qPrintable(out);
        const QStringList before = Tree(task + QStringLiteral("/PHOTO"));
        ASSERT_EQ(RunDvtool(WithTask(add, task), {}, &out), 0) << qPrintable(out);
        EXPECT_EQ(PhotoRows(task), (QStringList{QStringLiteral("99"), QStringLiteral("100")}));
        for (const QString& entry : before)
            EXPECT_TRUE(Tree(task + QStringLiteral("/PHOTO")).contains(entry)) << qPrintable(entry);
        EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
    }
}

// A replace whose journal record or swap commit cannot be written says so in its log (the tool's
// output) and leaves the task as it was.
TEST_F(SwapKills, AFailedSwapIsToldInItsLog) {
    const QList<Replace> replaces = Replaces();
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

// A replace whose journal took its name but could not be made lasting (the disc refused the sync of
// the task folder after the rename) fails with the system's reason and leaves the task as it was, its
// journal gone with the run: nothing is left for the next open to roll back, and the same replace then
// goes. (Before, the journal stayed in the task.)
TEST_F(SwapKills, AReplaceWhoseJournalIsNotMadeLastingLeavesNoneOfIt) {
    QList<Replace> replaces = Replaces();
    replaces.append({"photo data file",
                     replaces.last().base,
                     {QStringLiteral("photoimport"), QStringLiteral("ivg"), temp + QStringLiteral("/iv/Photo.ivg"),
                      QStringLiteral("TASK"), QStringLiteral("--replace")},
                     replaces.last().state});
    const QString replaced = temp + QStringLiteral("/replaced");
    const QString trace = temp + QStringLiteral("/syncs.txt");
    for (const auto& r : replaces) {
        SCOPED_TRACE(r.what);
        CopyFolder(r.base, replaced);
        QFile::remove(trace);
        ASSERT_EQ(DvTest::RunDvtoolWithSyncFault(WithTask(r.args, replaced), QString(), trace).code, 0);
        // The sync that follows the journal's own: its folder's, once it took its name.
        const QStringList syncs = DvTest::SyncTrace(trace);
        const qsizetype journal =
            syncs.indexOf(QRegularExpression(QStringLiteral("fsync \\d+ .*/\\.dvswap-journal\\..*")));
        ASSERT_GE(journal, 0) << qPrintable(syncs.join('\n'));
        const QStringList folderSync = syncs.value(journal + 1).split(QLatin1Char(' '));
        ASSERT_EQ(folderSync.value(0), QStringLiteral("fsync"));
        ASSERT_EQ(folderSync.value(2), replaced);

        CopyFolder(r.base, replaced);
        const QString before = r.state(replaced);
        const DvTest::ToolRun failed = DvTest::RunDvtoolWithSyncFault(
            WithTask(r.args, replaced), QStringLiteral("fsync:") + folderSync.value(1) + QStringLiteral(":5"));
        EXPECT_EQ(failed.code, 1);
        EXPECT_TRUE(
            failed.out.contains(QStringLiteral("置き換えの作業記録を書き込めませんでした。読み込みを中止します。 (") +
                                FileSteps::SystemReason(EIO) + QLatin1Char(')')))
            << qPrintable(failed.out);
        EXPECT_EQ(r.state(replaced), before);
        EXPECT_TRUE(HiddenEntries(replaced).isEmpty()) << qPrintable(HiddenEntries(replaced).join(' '));
        const DvTest::ToolRun retry = DvTest::RunDvtool(WithTask(r.args, replaced));
        EXPECT_EQ(retry.code, 0) << qPrintable(retry.out + retry.err);
        EXPECT_NE(r.state(replaced), before);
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
    // A report and a log the media lack: their names are taken out of the rows before the last commit.
    Xml(QStringLiteral("d/REPORT/REPORT.XML"),
        QStringLiteral("<reportdata DTD_version=\"03\"><報告書ファイル情報><報告書名>R</報告書名>"
                       "<報告書ファイル名>R.PDF</報告書ファイル名></報告書ファイル情報><報告書ファイル情報>"
                       "<報告書名>Gone</報告書名><報告書ファイル名>GONE.PDF</報告書ファイル名></報告書ファイル情報>"
                       "</reportdata>"));
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>New</ボーリング名><電子柱状図><電子柱状図ファイル名>"
                             "GONE.PDF</電子柱状図ファイル名></電子柱状図></ボーリング情報>"));
    const QStringList delivery = {
        QStringLiteral("import"), QStringLiteral("delivery"), temp + QStringLiteral("/d/INDEX_D.XML"),
        QStringLiteral("TASK"),   QStringLiteral("--prompt"), QStringLiteral("ignore")};
    const QStringList geology = {QStringLiteral("import"), QStringLiteral("boring"),
                                 temp + QStringLiteral("/m/BORING/BORING.XML"), QStringLiteral("TASK")};
    const struct {
        QStringList args;
        QString step;
    } cases[] = {
        {delivery, QStringLiteral("read:REPORT.XML")},
        {delivery, QStringLiteral("left-out")},
        {geology, QStringLiteral("read:BORING.XML")},
        {geology, QStringLiteral("left-out")},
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
            QString::fromUtf8(open.readAllStandardError()).contains(QStringLiteral("読み込みが途中で中断された")));

        const QString whole = temp + QStringLiteral("/w%1").arg(n);
        ASSERT_EQ(RunDvtool(WithTask(c.args, whole), {}, &out), 0) << qPrintable(out);
        EXPECT_TRUE(HiddenEntries(whole).isEmpty()) << qPrintable(HiddenEntries(whole).join(' '));
        EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), whole}), 0);
    }
}

// A task open in a window (here, through the open the window uses) is held until the window closes
// it: another program's open goes on beside it, its import is refused, naming the window, and leaves
// the task as it was (the window's close would otherwise write its old geology edition over the
// import's). The window's own geology replace takes the task over from the window for its run:
// meanwhile another program's open and import are refused, naming the run; afterwards the hold is
// the window's again, shared, and the window's close leaves the replace's edition. Beside another
// program that has the task open too, the window's replace is refused, naming that program.
TEST_F(SwapKills, AnOpenWindowHoldsItsTaskAndItsOwnReplaceTakesItOver) {
    GeologyFixture();
    const QString before = GeologyState(task);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task)) << qPrintable(DvD20::mdlDBAccess::RefusedAtOpen());
    QString out;
    const auto importRefused = [&](const QString& says, const QString& holder) {
        EXPECT_EQ(RunDvtool(WithTask(GeologyImport(), task), {}, &out), 1) << qPrintable(out);
        EXPECT_TRUE(out.contains(says)) << qPrintable(out);
        EXPECT_TRUE(out.contains(holder)) << "the holder is named: " << qPrintable(out);
    };
    const QString openElsewhere = QStringLiteral("別のプログラムで開かれている");
    const QString running = QStringLiteral("読み込みの実行中");
    importRefused(openElsewhere, pid);
    EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0) << qPrintable(out);
    EXPECT_EQ(GeologyState(task), before);

    QStringList findings;
    {
        PausedRun other({QStringLiteral("task"), QStringLiteral("open"), task}, QStringLiteral("open:held"));
        ASSERT_TRUE(other.Paused()) << "the other program's open did not pause";
        EXPECT_FALSE(ReplaceHere(task, findings));
        EXPECT_TRUE(findings.join('\n').contains(openElsewhere)) << qPrintable(findings.join('\n'));
        EXPECT_TRUE(findings.join('\n').contains(other.Pid())) << qPrintable(findings.join('\n'));
        EXPECT_EQ(GeologyState(task), before);
        EXPECT_EQ(other.Finish(), 0) << qPrintable(other.Output());
    }

    ProbingOwner owner;
    owner.when = QStringLiteral("ファイルをコピーしています");
    bool probed = false;
    owner.act = [&] {
        probed = true;
        EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 1);
        EXPECT_TRUE(out.startsWith(QStringLiteral("refused\t"))) << qPrintable(out);
        EXPECT_TRUE(out.contains(running)) << qPrintable(out);
        EXPECT_TRUE(out.contains(pid)) << qPrintable(out);
        importRefused(running, pid);
    };
    ASSERT_TRUE(ReplaceHere(task, findings, &owner)) << qPrintable(findings.join('\n'));
    EXPECT_TRUE(probed);
    const QString imported = GeologyState(task);
    EXPECT_NE(imported, before);
    const qint32 edition = DvD20::mdlDBAccess::ReadTaskStandards(task).Boring;
    EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}, {}, &out), 0) << qPrintable(out);
    importRefused(openElsewhere, pid);
    DvD20::mdlDBAccess::CloseTask();
    DvD20::mdlDBAccess::ReleaseDatabases();
    EXPECT_EQ(GeologyState(task), imported);
    EXPECT_EQ(DvD20::mdlDBAccess::ReadTaskStandards(task).Boring, edition);
    EXPECT_TRUE(HiddenEntries(task).isEmpty()) << qPrintable(HiddenEntries(task).join(' '));
    EXPECT_EQ(RunDvtool(WithTask(GeologyImport(), task), {}, &out), 0) << qPrintable(out);
}

// Opens share the task: beside a window, other programs' opens, reads and edits go on; two programs
// adding items at once refuse none; an import meanwhile is refused.
TEST_F(SwapKills, OpensShareTheTask) {
    GeologyFixture();
    const QString shared = temp + QStringLiteral("/shared");
    ASSERT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("create"), shared}), 0);
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(shared)) << qPrintable(DvD20::mdlDBAccess::RefusedAtOpen());
    QString out;
    const QList<QStringList> beside = {
        {QStringLiteral("task"), QStringLiteral("open"), shared},
        {QStringLiteral("tree"), shared},
        {QStringLiteral("list"), shared, QStringLiteral("report")},
        {QStringLiteral("item"), QStringLiteral("add"), shared, QStringLiteral("survey_place")},
        {QStringLiteral("search"), shared, QStringLiteral("測量")},
    };
    for (const QStringList& command : beside) {
        SCOPED_TRACE(qPrintable(command.join(' ')));
        EXPECT_EQ(RunDvtool(command, {}, &out), 0) << qPrintable(out);
    }

    constexpr int kAdds = 30;
    QProcess loops[2];
    for (QProcess& loop : loops) {
        loop.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("i=0; while [ $i -lt %1 ]; do i=$((i+1)); \"$0\" item add \"$1\" survey_place "
                                   ">/dev/null 2>&1 || echo refused; done")
                        .arg(kAdds),
                    QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), shared});
    }
    int imports = 0;
    const QDeadlineTimer deadline(300000);
    while ((loops[0].state() != QProcess::NotRunning || loops[1].state() != QProcess::NotRunning) &&
           !deadline.hasExpired()) {
        EXPECT_EQ(RunDvtool(WithTask(GeologyImport(), shared), {}, &out), 1) << qPrintable(out);
        ++imports;
        loops[0].waitForFinished(10);
        loops[1].waitForFinished(10);
    }
    EXPECT_GT(imports, 0);
    for (QProcess& loop : loops) {
        // (A loaded machine may not have run every add by the imports' deadline.)
        EXPECT_TRUE(loop.state() == QProcess::NotRunning || loop.waitForFinished(600000))
            << "the adds beside the imports did not end";
        EXPECT_EQ(loop.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(loop.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(loop.readAllStandardOutput()), QString()) << "an add was refused";
    }
    DvD20::mdlDBAccess::CloseTask();
    DvD20::mdlDBAccess::ReleaseDatabases();
    ASSERT_EQ(
        RunDvtool({QStringLiteral("item"), QStringLiteral("list"), shared, QStringLiteral("survey_place")}, {}, &out),
        0);
    EXPECT_EQ(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1 + 1 + 2 * kAdds)
        << "the heading, the first add and both loops' adds";
    EXPECT_TRUE(HiddenEntries(shared).isEmpty()) << qPrintable(HiddenEntries(shared).join(' '));
}

// Opens that start together on a task a dead run left half swapped: one of them repairs it before
// either reads the task, and neither is refused.
TEST_F(SwapKills, OpensThatStartTogetherRepairADeadRunOnce) {
    GeologyFixture();
    const QString whole = temp + QStringLiteral("/whole");
    CopyFolder(task, whole);
    ASSERT_EQ(RunDvtool(WithTask(GeologyImport(), whole)), 0);
    const QString newState = GeologyState(whole);
    const QString killed = temp + QStringLiteral("/killed");
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        CopyFolder(task, killed);
        ASSERT_EQ(RunDvtool(WithTask(GeologyImport(), killed), {QStringLiteral("DV_FAULT_STEP=committed")}),
                  kKilledExit);
        QProcess opens[2];
        for (QProcess& open : opens)
            open.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"),
                       {QStringLiteral("task"), QStringLiteral("open"), killed});
        int repaired = 0;
        for (QProcess& open : opens) {
            ASSERT_TRUE(open.waitForFinished(120000));
            const QString out = QString::fromUtf8(open.readAllStandardOutput());
            EXPECT_EQ(open.exitCode(), 0) << qPrintable(out);
            repaired += out.contains(QStringLiteral("\nrepaired\t")) ? 1 : 0;
        }
        EXPECT_EQ(repaired, 1);
        EXPECT_EQ(GeologyState(killed), newState);
        EXPECT_TRUE(HiddenEntries(killed).isEmpty()) << qPrintable(HiddenEntries(killed).join(' '));
    }
}

// A folder that holds only what a run killed before it made anything else left (its lock file, a
// marker or a journal that never got its name) holds no task: the open says so, and an import into a
// new task takes it as empty; in a task, the open removes the unnamed files. A live run's lock is not
// taken for such a leftover.
TEST_F(SwapKills, AFolderLeftWithALockAloneIsEmpty) {
    NewTaskMedia();
    const QString left = temp + QStringLiteral("/left");
    const QStringList unnamed = {QStringLiteral(".import-incomplete.Ab12Cd"), QStringLiteral(".dvswap-journal.Xy34Zw")};
    File(QStringLiteral("left/.dvtask-lock"), "");
    for (const QString& name : unnamed)
        File(QStringLiteral("left/") + name, "import\n");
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

    // The same files in a task: the open removes them and says so.
    for (const QString& name : unnamed)
        File(QStringLiteral("left/") + name, "import\n");
    EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), left}, {}, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("\nrepaired\t"))) << qPrintable(out);
    EXPECT_TRUE(HiddenEntries(left).isEmpty()) << qPrintable(HiddenEntries(left).join(' '));

    const QString held = temp + QStringLiteral("/held");
    QDir().mkpath(held);
    const RunLock holding = RunLock::Take(held + QStringLiteral("/.dvtask-lock"), RunLock::Kind::Exclusive);
    ASSERT_TRUE(holding.Held());
    EXPECT_FALSE(steps.CheckSaveFolder(held));
    File(QStringLiteral("held/") + unnamed[0], "import\n");
    EXPECT_FALSE(DvD20::ImportJournal::IsDeadRemains(held, unnamed[0])) << "a live run's own";
}

// An import into a task that cannot be written says that the task is read-only, naming the folder
// or file, and leaves the task as it was: the task on a file system mounted read-only (a geology
// replace, photographs added and replaced, an import into a new task's empty folder there), and a
// task database or photo database whose mode forbids writing.
TEST_F(SwapKills, AnImportIntoAReadOnlyTaskSaysSo) {
    GeologyFixture();
    const QString ptask = PhotoFixture();
    const QString empty = temp + QStringLiteral("/empty");
    QDir().mkpath(empty);
    const QString xml = temp + QStringLiteral("/pm/PHOTO.XML");
    const QString ivg = temp + QStringLiteral("/iv/Photo.ivg");
    const QString boring = temp + QStringLiteral("/m/BORING/BORING.XML");
    const auto expectReadOnly = [](const DvTest::ToolRun& run, const QString& named) {
        EXPECT_EQ(run.code, 1) << qPrintable(run.out + run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("読み取り専用"))) << qPrintable(run.out + run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("'") + named + QStringLiteral("'"))) << qPrintable(run.out);
    };
    const struct {
        const char* what;
        QString folder;
        QStringList args;
    } onDisc[] = {
        {"geology replace", task, WithTask(GeologyImport(), task)},
        {"photographs added",
         ptask,
         {QStringLiteral("photoimport"), QStringLiteral("xml"), xml, ptask, QStringLiteral("--add")}},
        {"photo data added",
         ptask,
         {QStringLiteral("photoimport"), QStringLiteral("ivg"), ivg, ptask, QStringLiteral("--add")}},
        {"photographs replaced", ptask, WithTask(PhotoImport(), ptask)},
        {"new task", empty, {QStringLiteral("import"), QStringLiteral("boring"), boring, empty}},
    };
    // Databases write-protected by their mode, in folders that can be written.
    const struct {
        const char* what;
        QString file;
        QStringList args;
    } byMode[] = {
        {"geology replace", task + QStringLiteral("/design.dt"), WithTask(GeologyImport(), task)},
        {"photographs added",
         ptask + QStringLiteral("/photo.dt"),
         {QStringLiteral("photoimport"), QStringLiteral("xml"), xml, ptask, QStringLiteral("--add")}},
    };
    for (const auto& c : byMode) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(c.file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QString folder = QFileInfo(c.file).absolutePath();
        const QStringList before = DvTest::Snapshot(folder);
        expectReadOnly(DvTest::RunDvtool(c.args), c.file);
        EXPECT_EQ(DvTest::Snapshot(folder), before);
        QFile::setPermissions(c.file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The task on a file system mounted read-only.
    if (const QString refusal = DvTest::ReadOnlyMountRefusal(task); !refusal.isEmpty())
        GTEST_SKIP() << qPrintable(refusal);
    for (const auto& c : onDisc) {
        SCOPED_TRACE(c.what);
        const QStringList before = DvTest::Snapshot(c.folder);
        expectReadOnly(DvTest::RunDvtoolOverReadOnlyFolder(c.folder, c.args), c.folder);
        EXPECT_EQ(DvTest::Snapshot(c.folder), before);
    }
}

namespace {

// A text as the test driver writes it in its output (line breaks escaped).
QString Escaped(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")); }

// What the refusal of a folder an import was cut off in begins with.
QString CutOff(const QString& folder) {
    return folder +
           QStringLiteral(" には途中で中断された読み込みが残したファイル/フォルダがあります。別の空のフォルダを"
                          "選択するか、中断された業務データのフォルダを削除してから、やり直してください。\r\n"
                          "(.import-incomplete, ");
}

// A wizard's new-task folder page, reached with the mouse from its first page (the source chosen
// through the file dialog), folder typed and Next clicked: the boxes it showed. page reads the page
// the wizard shows: the folder page still after a box, the summary without one.
template <class Wizard>
QStringList FolderPageSays(Wizard& wizard, const std::function<int()>& page, const QString& source,
                           const QString& folder) {
    FileDialogs::SetAnswerer([source](const FileDialogs::Request&, bool) { return QStringList{source}; });
    wizard.show();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    QTest::mouseClick(wizard.cmdSelect, Qt::LeftButton);
    FileDialogs::ClearAnswerer();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    if (page() != 3)
        return {QStringLiteral("the folder page was not reached")};
    wizard.txtSaveTo->clear();
    QTest::keyClicks(wizard.txtSaveTo, folder);
    const qsizetype before = DvTest::ShownMessages().size();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    const QStringList shown = DvTest::ShownMessages().mid(before);
    EXPECT_EQ(page(), shown.isEmpty() ? 4 : 3);
    return shown;
}

enum class Wizard {
    Delivery,
    Geology,
    Photo
};

// The imports into a new task, each killed at a step of its own, on the media of the replaces' tests.
class CutOffImports : public SwapKills {
protected:
    void SetUp() override {
        SwapKills::SetUp();
        NewTaskMedia();
        PhotoFixture();
    }

    struct Import {
        const char* what;
        QStringList args;   // "TASK" stands for the folder
        QString killedAt;   // a step after the run made its folders and its database
        QString firstStep;  // the step before the run makes anything but its lock and its mark
        QString source;     // what the wizard reads
        Wizard wizard;
    };
    QList<Import> Imports() const {
        return {
            {"delivery",
             {QStringLiteral("import"), QStringLiteral("delivery"), temp + QStringLiteral("/d/INDEX_D.XML"),
              QStringLiteral("TASK"), QStringLiteral("--prompt"), QStringLiteral("ignore")},
             QStringLiteral("read:REPORT.XML"),
             QStringLiteral("import:folder:REPORT"),
             temp + QStringLiteral("/d/INDEX_D.XML"),
             Wizard::Delivery},
            {"geology",
             {QStringLiteral("import"), QStringLiteral("boring"), temp + QStringLiteral("/m/BORING/BORING.XML"),
              QStringLiteral("TASK")},
             QStringLiteral("read:BORING.XML"),
             QStringLiteral("import:folder:REPORT"),
             temp + QStringLiteral("/m/BORING/BORING.XML"),
             Wizard::Geology},
            {"photographs",
             {QStringLiteral("photoimport"), QStringLiteral("xml"), temp + QStringLiteral("/pm/PHOTO.XML"),
              QStringLiteral("TASK"), QStringLiteral("--new")},
             QStringLiteral("photoimport:copied"),
             QStringLiteral("photoimport:folder:REPORT"),
             temp + QStringLiteral("/pm/PHOTO.XML"),
             Wizard::Photo},
            {"photo data file",
             {QStringLiteral("photoimport"), QStringLiteral("ivg"), temp + QStringLiteral("/iv/Photo.ivg"),
              QStringLiteral("TASK"), QStringLiteral("--new")},
             QStringLiteral("photoimport:file:photo.dt"),
             QStringLiteral("photoimport:folder:REPORT"),
             temp + QStringLiteral("/pm/PHOTO.XML"),
             Wizard::Photo},
        };
    }

    // The boxes the wizard's folder page showed for folder.
    QStringList WizardSays(const Import& import, const QString& folder) {
        switch (import.wizard) {
        case Wizard::Delivery: {
            DvXMLD2::frmImportXML wizard;
            return FolderPageSays(
                wizard, [&wizard] { return wizard.Page(); }, import.source, folder);
        }
        case Wizard::Geology: {
            DvXMLD2::frmImportBORING wizard;
            wizard.SetCurrentKojiFile(QString());
            return FolderPageSays(
                wizard, [&wizard] { return wizard.Page(); }, import.source, folder);
        }
        case Wizard::Photo: {
            DvXMLD2::frmImportPHOTO wizard;
            return FolderPageSays(
                wizard, [&wizard] { return wizard.CurrentPage(); }, import.source, folder);
        }
        }
        return {};
    }
};

}  // namespace

// A retry into a folder an import into a new task was killed in is refused, saying that an import was
// cut off there, naming what the folder holds, and how to go on; so is the wizard's folder page and
// the open of the task; none of them touches the folder. The photo imports' refusal keeps its first
// words. (Before, the retry said only that the folder was not empty, and the open that the import had
// not ended.)
TEST_F(CutOffImports, ARetryIntoAKilledNewTaskImportsFolderSaysItWasCutOff) {
    int n = 0;
    for (const Import& import : Imports()) {
        SCOPED_TRACE(import.what);
        const QString folder = temp + QStringLiteral("/k%1").arg(++n);
        ASSERT_EQ(RunDvtool(WithTask(import.args, folder), {QStringLiteral("DV_FAULT_STEP=") + import.killedAt}),
                  kKilledExit);
        ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.import-incomplete")));
        ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/design.dt")));
        const QStringList before = DvTest::Snapshot(folder);

        const DvTest::ToolRun retry = DvTest::RunDvtool(WithTask(import.args, folder));
        const QString refused = retry.out + retry.err;
        EXPECT_NE(retry.code, 0);
        EXPECT_TRUE(refused.contains(Escaped(CutOff(folder)))) << qPrintable(refused);
        if (import.args[0] == QLatin1String("photoimport")) {
            EXPECT_TRUE(refused.contains(QStringLiteral("a new task folder must hold no file: ") + folder +
                                         QLatin1Char('\t') + folder + QStringLiteral(" には途中で中断された")))
                << qPrintable(refused);
        }
        EXPECT_EQ(DvTest::Snapshot(folder), before);

        const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), folder});
        EXPECT_EQ(open.code, 1);
        EXPECT_TRUE(
            open.err.contains(QStringLiteral("この業務データは読み込みが途中で中断されたため、開くことができません。"
                                             "別の空のフォルダに読み込み直すか、中断された業務データのフォルダを"
                                             "削除してから読み込み直してください。")))
            << qPrintable(open.err);

        const QStringList shown = WizardSays(import, folder);
        ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('\n'));
        EXPECT_TRUE(shown[0].startsWith(CutOff(folder))) << qPrintable(shown[0]);
        EXPECT_TRUE(shown[0].endsWith(QLatin1Char(')'))) << qPrintable(shown[0]);
        EXPECT_TRUE(refused.contains(Escaped(shown[0]))) << "the box shows the whole refusal: " << qPrintable(shown[0]);
        EXPECT_EQ(DvTest::Snapshot(folder), before);
    }
}

// An import killed once it had marked its folder, before it made anything else, leaves the folder
// holding its lock and its mark alone: the wizard's folder page takes it, and so does the retry, which
// leaves a whole task with no mark. (Before, the folder was refused as one holding files.)
TEST_F(CutOffImports, AFolderHoldingOnlyADeadRunsLockAndMarkIsTakenOver) {
    int n = 0;
    for (const Import& import : Imports()) {
        SCOPED_TRACE(import.what);
        const QString folder = temp + QStringLiteral("/t%1").arg(++n);
        ASSERT_EQ(RunDvtool(WithTask(import.args, folder), {QStringLiteral("DV_FAULT_STEP=") + import.firstStep}),
                  kKilledExit);
        ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral(".dvtask-lock"), QStringLiteral(".import-incomplete")}));
        EXPECT_EQ(WizardSays(import, folder), QStringList());
        QString out;
        EXPECT_EQ(RunDvtool(WithTask(import.args, folder), {}, &out), 0) << qPrintable(out);
        EXPECT_TRUE(HiddenEntries(folder).isEmpty()) << qPrintable(HiddenEntries(folder).join(' '));
        EXPECT_EQ(RunDvtool({QStringLiteral("task"), QStringLiteral("open"), folder}, {}, &out), 0) << qPrintable(out);
    }
}

// An import into a new task stopped by a file the user put at a name it was about to write (not
// killed) is a failed run: it keeps the user's file, removes what it made and its incomplete mark, and
// the retry, the wizard's folder page and the open say what the folder holds, never that an import
// was cut off there. The file is put in the way at the run's last copy. (Before, the mark stayed
// beside the user's file, and the folder was called a cut-off task to be removed.)
TEST_F(CutOffImports, ANewTaskImportStoppedByAUsersFileLeavesNoCutOffMark) {
    int n = 0;
    for (const Import& import : Imports()) {
        SCOPED_TRACE(import.what);
        ++n;
        // The run's copies, as a whole run lists them; the user's file goes in the way of the last one, or
        // of the last folder the run makes where it copies nothing (a geology part without its files).
        const QString trace = temp + QStringLiteral("/copies-%1.txt").arg(n);
        QString out;
        ASSERT_EQ(RunDvtool(WithTask(import.args, temp + QStringLiteral("/whole%1").arg(n)),
                            {QStringLiteral("DV_FAULT_TRACE=") + trace}, &out),
                  0)
            << qPrintable(out);
        QFile traced(trace);
        ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
        const QStringList steps = QString::fromUtf8(traced.readAll()).split(QLatin1Char('\n'));
        QStringList copies = steps.filter(QRegularExpression(QStringLiteral("^(photo)?import:file:")));
        copies.removeIf([](const QString& step) { return step.endsWith(QLatin1String(".dt")); });  // databases
        if (copies.isEmpty())
            copies = steps.filter(QRegularExpression(QStringLiteral("^(photo)?import:folder:")));
        ASSERT_FALSE(copies.isEmpty());
        const QString step = copies.last();
        const QString name = step.section(QLatin1Char(':'), 2);

        const QString folder = temp + QStringLiteral("/u%1").arg(n);
        {
            PausedRun run(WithTask(import.args, folder), step);
            ASSERT_TRUE(run.Paused()) << "the run did not pause at " << qPrintable(step);
            DvTest::WriteFile(folder.mid(temp.size() + 1) + QLatin1Char('/') + name, "the user's");
            EXPECT_EQ(run.Finish(), 1) << qPrintable(run.Output());
        }
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/.import-incomplete")));
        QFile users(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(users.open(QIODevice::ReadOnly)) << qPrintable(name);
        EXPECT_EQ(users.readAll(), QByteArray("the user's"));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/design.dt")));
        const QStringList before = DvTest::Snapshot(folder);

        // Refused as any folder that is not empty, naming what it holds.
        const QString entry = name.section(QLatin1Char('/'), 0, 0) + (name.contains(QLatin1Char('/')) ? "/" : "");
        const QString notEmpty =
            folder +
            (name.contains(QLatin1Char('/')) ? QStringLiteral(" にはフォルダ") : QStringLiteral(" にはファイル")) +
            QStringLiteral("が存在しています。空のフォルダを選択してください。\r\n(") + entry + QLatin1Char(')');
        const DvTest::ToolRun retry = DvTest::RunDvtool(WithTask(import.args, folder));
        EXPECT_EQ(retry.code, 1) << qPrintable(retry.out + retry.err);
        EXPECT_TRUE((retry.out + retry.err).contains(Escaped(notEmpty))) << qPrintable(retry.out + retry.err);
        EXPECT_FALSE((retry.out + retry.err).contains(QStringLiteral("中断された")))
            << qPrintable(retry.out + retry.err);
        EXPECT_EQ(WizardSays(import, folder), QStringList{notEmpty});
        const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), folder});
        EXPECT_EQ(open.code, 1);
        EXPECT_FALSE(open.err.contains(QStringLiteral("中断された"))) << qPrintable(open.err);
        EXPECT_EQ(DvTest::Snapshot(folder), before);
    }
}

// An import into a new task that fails at a sync (the disc refuses it, as a full network share or a
// removable disc does there) is a failed run, not a cut-off one: it says why, with the system's or the
// engine's reason, exit 1, and leaves no folder, or the empty folder the user made for it as it was;
// the same import into the same folder then goes. Each sync of a whole run fails in turn. (Before, a
// failure at a database's commit left the folder with its incomplete mark and the engine's journal,
// and the retry was refused as an import cut off there.)
TEST_F(CutOffImports, ANewTaskImportFailedAtAnySyncLeavesNothingAndTheRetryGoes) {
    const QString folder = temp + QStringLiteral("/f");
    for (const Import& import : Imports()) {
        SCOPED_TRACE(import.what);
        const QString trace = temp + QStringLiteral("/syncs-") + QLatin1String(import.what);
        ASSERT_EQ(
            DvTest::RunDvtoolWithSyncFault(
                WithTask(import.args, temp + QStringLiteral("/whole-") + QLatin1String(import.what)), QString(), trace)
                .code,
            0);
        const QStringList syncs = DvTest::SyncTrace(trace);
        int failures = 0;
        for (qsizetype i = 0; i < syncs.size(); ++i) {
            SCOPED_TRACE(qPrintable(syncs[i]));
            const QStringList sync = syncs[i].split(QLatin1Char(' '));
            QDir(folder).removeRecursively();
            // Every second run goes into an empty folder the user made for it.
            const bool usersFolder = i % 2 == 1;
            if (usersFolder) {
                ASSERT_TRUE(QDir().mkpath(folder));
            }
            const DvTest::ToolRun run = DvTest::RunDvtoolWithSyncFault(
                WithTask(import.args, folder),
                sync.value(0) + QLatin1Char(':') + sync.value(1) + QLatin1Char(':') + QString::number(EIO));
            if (run.code == 0)
                continue;  // a sync the run outlives: the task is whole
            ++failures;
            EXPECT_EQ(run.code, 1) << qPrintable(run.out + run.err);
            // In its findings (its last page, its log), with the system's reason or the engine's.
            const QString said = run.out;
            EXPECT_TRUE(said.contains(QStringLiteral(" (") + FileSteps::SystemReason(EIO) + QLatin1Char(')')) ||
                        said.contains(QStringLiteral("ディスクまたはネットワーク エラーです。")))
                << qPrintable(said);
            if (usersFolder) {
                EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList());
            } else {
                EXPECT_FALSE(QFileInfo::exists(folder)) << qPrintable(DvTest::Snapshot(folder).join(' '));
            }
            const DvTest::ToolRun retry = DvTest::RunDvtool(WithTask(import.args, folder));
            EXPECT_EQ(retry.code, 0) << qPrintable(retry.out + retry.err);
            EXPECT_TRUE(HiddenEntries(folder).isEmpty()) << qPrintable(HiddenEntries(folder).join(' '));
        }
        EXPECT_GT(failures, 0);
    }
}

// A new task's database or folder that cannot be made on a full disc is named by that: the run says
// which and the system's reason, exit 1, and leaves no folder. (Before, the photo imports passed over
// the copy of the task database's template and then said "ファイル 'design.dt' が見つかりません。", and
// the delivery and geology imports passed over a folder not made and met it again as a copy into a
// folder that was not there.)
TEST_F(CutOffImports, ANewTasksDatabaseOrFolderNotMadeOnAFullDiscIsNamedSo) {
    const QString full = FileSteps::SystemReason(ENOSPC);
    for (const Import& import : Imports()) {
        const QString prefix =
            import.args[0] == QLatin1String("import") ? QStringLiteral("import") : QStringLiteral("photoimport");
        for (const auto& [step, named] : {std::pair{QStringLiteral("file:design.dt"), QStringLiteral("design.dt")},
                                          std::pair{QStringLiteral("folder:REPORT"), QStringLiteral("REPORT")}}) {
            SCOPED_TRACE(std::string(import.what) + ", " + step.toStdString());
            const QString folder = temp + QStringLiteral("/full");
            QString out;
            EXPECT_EQ(RunDvtool(WithTask(import.args, folder),
                                {QStringLiteral("DV_FAULT_ERRNO=") + prefix + QLatin1Char(':') + step +
                                 QStringLiteral("=") + QString::number(ENOSPC)},
                                &out),
                      1);
            EXPECT_TRUE(out.contains(named) && out.contains(full)) << qPrintable(out);
            EXPECT_FALSE(out.contains(QStringLiteral("見つかりません"))) << qPrintable(out);
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
    }
}
