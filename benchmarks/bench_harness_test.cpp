// The benchmarks' harness: a measured program that fails, an in-process run that fails and a count
// short of what a figure names each make a "failed" line instead of a ratio and the exit code 1;
// and the check and photo import benchmarks, run with a check program that exits 1 or prints
// nothing, fail so.
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BenchRun, ProgramsThatFailAreNoMeasurement) {
    const BenchRun::Run ran = BenchRun::Measure(QStringLiteral("/bin/true"), {});
    EXPECT_TRUE(ran.Ok()) << ran.failure.constData();
    EXPECT_GT(ran.ms, 0);
    EXPECT_GT(ran.peakKb, 0);

    struct Case {
        QString program;
        QStringList arguments;
        QByteArray failure;
    };
    const Case cases[] = {
        {QStringLiteral("/bin/false"), {}, "false exited 1"},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, "sh exited 3"},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, "sh was killed by signal 9"},
        {QStringLiteral("/nonexistent/program"), {}, "cannot start program"},
    };
    for (const Case& c : cases) {
        const BenchRun::Run run = BenchRun::Measure(c.program, c.arguments);
        EXPECT_FALSE(run.Ok()) << qPrintable(c.program);
        EXPECT_EQ(run.failure, c.failure);
    }
    // A run that is to exit 1 (an export its check stops) does its work so, and fails exiting 0.
    BenchRun::Options stops;
    stops.exitCode = 1;
    EXPECT_TRUE(BenchRun::Measure(QStringLiteral("/bin/false"), {}, stops).Ok());
    EXPECT_EQ(BenchRun::Measure(QStringLiteral("/bin/true"), {}, stops).failure, "true exited 0");
}

TEST(BenchRun, OutputAndThreadsAreReadBackWhereAsked) {
    QByteArray output;
    BenchRun::Options options;
    options.output = &output;
    options.countThreads = true;
    const BenchRun::Run run =
        BenchRun::Measure(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("echo 'records\tphotos\t3'; sleep 0.05")}, options);
    ASSERT_TRUE(run.Ok()) << run.failure.constData();
    EXPECT_EQ(output, "records\tphotos\t3\n");
    EXPECT_GE(run.threads, 1);
    EXPECT_GE(run.cpuMs, 0);
}

TEST(BenchRatio, AFailedRunOrAShortCountIsNoRatio) {
    // A run that failed stops the rounds; its time never becomes a ratio.
    int subjects = 0;
    const BenchRatio::Figure failed = BenchRatio::Interleaved(
        5, [&] { return ++subjects == 2 ? -1.0 : 10.0; }, [] { return 5.0; });
    EXPECT_EQ(subjects, 2);
    EXPECT_EQ(failed.failure, "the measured run failed in round 2");
    const BenchRatio::Figure anchorFailed = BenchRatio::Interleaved(
        3, [] { return 1.0; }, [] { return 0.0; });
    EXPECT_EQ(anchorFailed.failure, "the anchor's run failed in round 1");

    const BenchRatio::Records full{100, 100};
    struct Case {
        const char* what;
        double value;
        double goal;
        BenchRatio::Records records;
        BenchRatio::Records anchorRecords;
        QByteArray failure;
        QByteArray lines;
    };
    const Case cases[] = {
        {"a figure", 1.234, 2, full, {}, {}, "count\tf\t100\nratio\tf\t1.23\t2.00\n"},
        {"without a goal", 1.5, 0, full, {}, {}, "count\tf\t100\nratio\tf\t1.50\t-\n"},
        {"with the anchor's count", 9.5, 10, full, {10, 10}, {}, "count\tf\t100\t10\nratio\tf\t9.50\t10.00\n"},
        {"a failed run", 1, 2, full, {}, "x exited 1", "count\tf\t100\nfailed\tf\tx exited 1\n"},
        {"a short count",
         1,
         2,
         {100, 99},
         {},
         {},
         "count\tf\t99\nfailed\tf\tthe measured run handled 99 records of the 100 the figure names\n"},
        {"nothing read back",
         1,
         2,
         {100, -1},
         {},
         {},
         "count\tf\t0\nfailed\tf\tno records read back from the measured run\n"},
        {"the anchor short",
         1,
         2,
         full,
         {10, 3},
         {},
         "count\tf\t100\t3\nfailed\tf\tthe anchor handled 3 records of the 10 the figure names\n"},
        {"a negative time", -0.5, 2, full, {}, {}, "count\tf\t100\nfailed\tf\tno figure: a value of -0.50\n"},
        {"no time", 0, 2, full, {}, {}, "count\tf\t100\nfailed\tf\tno figure: a value of 0.00\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BenchRatio::Lines("f", c.value, c.goal, c.records, c.anchorRecords, c.failure), c.lines) << c.what;
}

TEST(BenchRatio, AFailedFigureFailsTheProgram) {
    ASSERT_EQ(BenchRatio::ExitCode(), 0);
    testing::internal::CaptureStdout();
    BenchRatio::Report("f", 1, 2, {1, 1});
    EXPECT_EQ(BenchRatio::ExitCode(), 0);
    BenchRatio::Report("g", 1, 2, {1, 0});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(BenchRatio::ExitCode(), 1);
    BenchRatio::AnyFailed() = false;
}

// A benchmark run from a folder of its own, beside bench_peak, with the programs it measures
// planted there.
struct Planted {
    int exitCode = -1;
    QByteArray output;
};

Planted RunPlanted(const QString& benchmark, const QString& plantedAs, const QStringList& programs,
                   const QStringList& arguments) {
    QTemporaryDir folder;
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& own : {benchmark, QStringLiteral("bench_peak")})
        if (!QFile::copy(bin + QLatin1Char('/') + own, folder.filePath(own)))
            return {};
    for (const QString& program : programs)
        if (!QFile::link(plantedAs, folder.filePath(program)))
            return {};
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(folder.filePath(benchmark), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

TEST(BenchPrograms, ACheckProgramThatFailsFailsTheBenchmark) {
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "needs xmllint";
    const QStringList checkers{QStringLiteral("dvtool"), QStringLiteral("dvtool-all")};
    const Planted exits =
        RunPlanted(QStringLiteral("check_bench"), QStringLiteral("/bin/false"), checkers, {QStringLiteral("1")});
    EXPECT_EQ(exits.exitCode, 1) << exits.output.constData();
    EXPECT_TRUE(exits.output.contains("failed\tcheck_photo_1\tdvtool exited 1\n")) << exits.output.constData();
    EXPECT_TRUE(exits.output.contains("failed\tcheck_photo_1_programs\tdvtool-all exited 1\n"))
        << exits.output.constData();
    EXPECT_TRUE(exits.output.contains("failed\tcheck_photo_record_kb_1\t")) << exits.output.constData();
    EXPECT_FALSE(exits.output.contains("\nratio\t")) << exits.output.constData();

    // A check that exits 0 without checking anything counts no records.
    const Planted idle =
        RunPlanted(QStringLiteral("check_bench"), QStringLiteral("/bin/true"), checkers, {QStringLiteral("1")});
    EXPECT_EQ(idle.exitCode, 1) << idle.output.constData();
    EXPECT_TRUE(idle.output.contains("count\tcheck_photo_1\t0\nfailed\tcheck_photo_1\tthe measured run handled 0 "
                                     "records of the 1 the figure names\n"))
        << idle.output.constData();
    EXPECT_TRUE(idle.output.contains("failed\tcheck_1\tthe measured run handled 0 records of the 550 the figure names"))
        << idle.output.constData();
}

TEST(BenchPrograms, AnImportThatFailsFailsTheBenchmark) {
    const Planted exits = RunPlanted(QStringLiteral("photoimport_bench"), QStringLiteral("/bin/false"),
                                     {QStringLiteral("dvtool")}, {QStringLiteral("10")});
    EXPECT_EQ(exits.exitCode, 1) << exits.output.constData();
    EXPECT_TRUE(exits.output.contains("failed\tphotoimport_record_kb_10\tdvtool exited 1\n"))
        << exits.output.constData();
    const Planted idle = RunPlanted(QStringLiteral("photoimport_bench"), QStringLiteral("/bin/true"),
                                    {QStringLiteral("dvtool")}, {QStringLiteral("10")});
    EXPECT_EQ(idle.exitCode, 1) << idle.output.constData();
    EXPECT_TRUE(idle.output.contains("count\tphotoimport_record_kb_10\t0\nfailed\tphotoimport_record_kb_10\t"))
        << idle.output.constData();
}

// The data-file add and its anchor are dvtool's runs: a tool that fails gives the benchmark no task to
// add to, and one that adds nothing fails the figure.
TEST(BenchPrograms, ADataFileAddThatFailsFailsTheBenchmark) {
    const Planted exits = RunPlanted(QStringLiteral("photoadd_bench"), QStringLiteral("/bin/false"),
                                     {QStringLiteral("dvtool")}, {QStringLiteral("10")});
    EXPECT_EQ(exits.exitCode, 1) << exits.output.constData();
    EXPECT_TRUE(exits.output.contains("failed\tphotoadd_bench\tcannot make the task")) << exits.output.constData();
    const Planted idle = RunPlanted(QStringLiteral("photoadd_bench"), QStringLiteral("/bin/true"),
                                    {QStringLiteral("dvtool")}, {QStringLiteral("10")});
    EXPECT_EQ(idle.exitCode, 1) << idle.output.constData();
    EXPECT_TRUE(idle.output.contains("count\tphotoadd_ivg_10\t0\t0\nfailed\tphotoadd_ivg_10\tthe measured run "
                                     "handled 0 records of the 10 the figure names\n"))
        << idle.output.constData();
    // (so does its processor-time figure)
    EXPECT_TRUE(idle.output.contains("count\tphotoadd_ivg_cpu_10\t0\t0\nfailed\tphotoadd_ivg_cpu_10\tthe measured "
                                     "run handled 0 records of the 10 the figure names\n"))
        << idle.output.constData();
    EXPECT_FALSE(idle.output.contains("\nratio\t")) << idle.output.constData();
}

// The check before an export is timed by dvtool's runs: one that fails, or an export that the check
// does not stop, fails the benchmark.
TEST(BenchPrograms, AnExportCheckThatFailsFailsTheBenchmark) {
    const Planted exits = RunPlanted(QStringLiteral("exportcheck_bench"), QStringLiteral("/bin/false"),
                                     {QStringLiteral("dvtool")}, {QStringLiteral("10")});
    EXPECT_EQ(exits.exitCode, 1) << exits.output.constData();
    EXPECT_TRUE(exits.output.contains("failed\texport_check_10\tround 1: the bare open: dvtool exited 1\n"))
        << exits.output.constData();
    const Planted idle = RunPlanted(QStringLiteral("exportcheck_bench"), QStringLiteral("/bin/true"),
                                    {QStringLiteral("dvtool")}, {QStringLiteral("10")});
    EXPECT_EQ(idle.exitCode, 1) << idle.output.constData();
    EXPECT_TRUE(idle.output.contains("failed\texport_check_10\tround 1: the stopped export: dvtool exited 0\n"))
        << idle.output.constData();
    EXPECT_FALSE(idle.output.contains("\nratio\t")) << idle.output.constData();
}

// A benchmark of the build folder run as a user whose settings (DV_SETTINGS_DIR, XDG_CONFIG_HOME) lie in
// userSettings, from the folder work, with the settings added to its environment.
Planted RunAsUser(const QString& benchmark, const QStringList& arguments, const QString& userSettings,
                  const QString& work, const QList<QPair<QString, QString>>& settings = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DV_SETTINGS_DIR"), userSettings);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), userSettings);
    for (const auto& [name, value] : settings)
        environment.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + benchmark, arguments);
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

// The test driver run in the environment of a user whose settings lie in userSettings.
int Dvtool(const QStringList& arguments, const QString& userSettings) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DV_SETTINGS_DIR"), userSettings);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), userSettings);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool"), arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The scratch folders a benchmark left in its working folder.
QStringList LeftIn(const QString& work) {
    return QDir(work).entryList({QStringLiteral("*_bench-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A program folder the user's settings still name after its build was removed: the benchmarks run on
// their own settings and never meet it.
TEST(BenchPrograms, AStaleProgramFolderInTheUsersSettingsIsNotTheBenchmarks) {
    QTemporaryDir user, work;
    ASSERT_EQ(Dvtool({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Common"),
                      QStringLiteral("Path"), user.filePath(QStringLiteral("removed-build/bin"))},
                     user.path()),
              0);
    // The import benchmark's medium is written by the export.
    const Planted medium =
        RunAsUser(QStringLiteral("import_bench"),
                  {QStringLiteral("--medium"), QStringLiteral("1"), work.filePath("medium")}, user.path(), work.path());
    EXPECT_EQ(medium.exitCode, 0) << medium.output.constData();
    EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("medium/INDEX_D.XML"))));

    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/export_bench")))
        GTEST_SKIP() << "export_bench is not built (it needs the benchmark library)";
    const QString task = work.filePath(QStringLiteral("task"));
    ASSERT_EQ(Dvtool({QStringLiteral("task"), QStringLiteral("create"), task}, work.filePath(QStringLiteral("own"))),
              0);
    const Planted exported = RunAsUser(QStringLiteral("export_bench"), {}, user.path(), work.path(),
                                       {{QStringLiteral("EXPORT_BENCH_TASK"), task}});
    EXPECT_EQ(exported.exitCode, 0) << exported.output.constData();
    EXPECT_TRUE(exported.output.contains("\nratio\texport_task\t")) << exported.output.constData();
    EXPECT_EQ(LeftIn(work.path()), QStringList());
}

// An export that fails before the figures (no task where the benchmark is pointed) is a failed line and
// the exit code 1, and leaves no scratch folder behind.
TEST(BenchPrograms, AnExportThatFailsIsAFailedLine) {
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/export_bench")))
        GTEST_SKIP() << "export_bench is not built (it needs the benchmark library)";
    QTemporaryDir user, work;
    const Planted run = RunAsUser(QStringLiteral("export_bench"), {}, user.path(), work.path(),
                                  {{QStringLiteral("EXPORT_BENCH_TASK"), work.path()}});
    EXPECT_EQ(run.exitCode, 1) << run.output.constData();
    EXPECT_TRUE(run.output.contains("failed\texport_task\tthe probe export failed")) << run.output.constData();
    EXPECT_EQ(LeftIn(work.path()), QStringList());
}

// A start that shows an error before its dialog (the masters missing from the program folder) is no good
// start.
TEST(BenchPrograms, AStartThatMetAnErrorIsNoGoodStart) {
    QTemporaryDir user, work, program;
    const Planted run = RunAsUser(QStringLiteral("startup_bench"), {QStringLiteral("2")}, user.path(), work.path(),
                                  {{QStringLiteral("DV_PROGRAM_DIR"), program.path()}});
    EXPECT_EQ(run.exitCode, 1) << run.output.constData();
    EXPECT_TRUE(run.output.contains("failed\tstartup_to_dialog\t")) << run.output.constData();
    EXPECT_FALSE(run.output.contains("\nratio\t")) << run.output.constData();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
