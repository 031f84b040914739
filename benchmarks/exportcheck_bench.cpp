// The check of a task before its export against the export itself, as a user runs both
// (build/bin/dvtool): a generated task of N photographs (20,000 by default, every tenth with a
// reference drawing), 100 reports and 100 drawings, each a small file. The check's time is that of an
// export the check stops (`dvtool export TASK OUT` with the last photograph's file taken away, so
// that the check reads every row and looks at every file before its one finding) less that of a bare
// open of the task (`dvtool task open TASK`, which the check's run makes too), each the fastest of
// three runs alternating in a round; the export's own time is that of a whole export of the task into
// a fresh folder less the check's. Goal: the check at most a twentieth (0.05) of the export's own
// time. The figure is the median of five rounds' ratios. What a round wrote is kept until the program ends (see export_bench).
// The count is the photographs the check went through: all of them when its one finding names the
// last; the export's count the photographs it delivered. A run that fails, a stopped export that
// does not stop with that one finding, or an export that delivers fewer photographs fails the figure
// and the benchmark.
// Usage: exportcheck_bench [N]
//        exportcheck_bench --task N FOLDER   (only writes the task, to profile a run on it)
#include "platform/dao/Dao.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/mdlDBAccess.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchRows.h"
#include "benchmarks/BenchRun.h"
#include "benchmarks/BenchSettings.h"
#include "benchmarks/BenchTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kReports = 100;
constexpr int kDrawings = 100;
constexpr qint64 kFileSize = 16 * 1024;

using BenchTask::Exec;
using BenchTask::WriteFile;

// The task of the given photographs written into task (a new folder); false when it cannot be.
bool MakeTask(const QString& task, int photos) {
    namespace TaskDb = DvD20::mdlDBAccess;
    TaskDb::InitDatabaseEngine(false);
    const bool made = TaskDb::CreateTaskFolder(task) && TaskDb::OpenTask(task);
    TaskDb::CloseTask();
    TaskDb::ReleaseDatabases();
    if (!made)
        return false;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(DvD20::TaskFiles::DatabaseIn(task));
    if (!db)
        return false;
    ws.BeginTrans();
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, 'bench')"));
    for (int i = 1; i <= kReports; ++i) {
        const QString name = QStringLiteral("r%1.pdf").arg(i);
        WriteFile(task + QStringLiteral("/REPORT/") + name, kFileSize, 'r');
        Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportFileName, vno) VALUES (?, ?, ?, ?)"),
             {i, QStringLiteral("報告書%1").arg(i), name, i});
    }
    BenchTask::AddDrawings(task, db, kDrawings, kFileSize);
    ws.CommitTrans();
    db.Close();
    BenchTask::AddPhotos(task, ws, {photos, kFileSize, 10, kFileSize});
    ws.Close();
    return BenchRows::Count(DvD20::TaskFiles::PhotoDatabaseIn(task), "tPicInfo") == photos;
}

// The files below folder.
qint64 FilesUnder(const QString& folder) {
    qint64 files = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    return files;
}

// The file of the task's last photograph, as BenchTask names it.
QString LastPhotograph(int photos) { return QStringLiteral("PHOTO/PIC/P%1.JPG").arg(photos, 7, 10, QLatin1Char('0')); }

// A round's runs: the check's by the fastest of a few (a busy machine only adds to a run's time, and
// the check is the small difference of two runs), the export's by its one run.
constexpr int kCheckRuns = 3;
struct Round {
    double openMs = 0, stoppedMs = 0, exportMs = 0;
    qint64 checked = 0;    // photographs the stopped exports' checks went through
    qint64 delivered = 0;  // photographs the whole export delivered
    QByteArray failure;
    double CheckMs() const { return stoppedMs - openMs; }
};

// The bare opens and the exports the check stops, alternating, with the last photograph's file away:
// the check's one finding, after every other row and file. False with the round's failure.
bool TimeTheCheck(const QString& dvtool, const QString& task, const QString& out, int photos, Round& round) {
    const QByteArray finding =
        "99\t写真に登録されているファイルが見つかりません。\t" + LastPhotograph(photos).toUtf8() + '\n';
    const QByteArray stop = "99\t提出データを作成する前の確認で問題が見つかったため、提出データの作成を中断します。\n";
    for (int run = 0; run < kCheckRuns; ++run) {
        const BenchRun::Run open = BenchRun::Measure(dvtool, {QStringLiteral("task"), QStringLiteral("open"), task});
        if (!open.Ok()) {
            round.failure = "the bare open: " + open.failure;
            return false;
        }
        QByteArray output;
        BenchRun::Options options;
        options.output = &output;
        options.exitCode = 1;
        const BenchRun::Run stopped =
            BenchRun::Measure(dvtool, {QStringLiteral("export"), task, out + QStringLiteral("-stopped")}, options);
        if (!stopped.Ok()) {
            round.failure = "the stopped export: " + stopped.failure;
            return false;
        }
        if (output != finding + stop) {
            round.failure = "the stopped export did not stop at the last photograph alone: " + output.left(300);
            return false;
        }
        round.openMs = run == 0 ? open.ms : std::min(round.openMs, open.ms);
        round.stoppedMs = run == 0 ? stopped.ms : std::min(round.stoppedMs, stopped.ms);
    }
    round.checked = photos;
    return true;
}

// One round: the check timed, then the whole export into out.
Round RunRound(const QString& dvtool, const QString& task, const QString& out, int photos) {
    Round round;
    const QString last = task + QLatin1Char('/') + LastPhotograph(photos);
    const QString away = task + QStringLiteral("/away.jpg");
    if (!QFile::rename(last, away)) {
        round.failure = "cannot take the last photograph away";
        return round;
    }
    const bool timed = TimeTheCheck(dvtool, task, out, photos, round);
    if (!QFile::rename(away, last) && timed)
        round.failure = "cannot put the last photograph back";
    if (!round.failure.isEmpty())
        return round;
    const BenchRun::Run exported = BenchRun::Measure(dvtool, {QStringLiteral("export"), task, out});
    if (!exported.Ok()) {
        round.failure = "the export: " + exported.failure;
        return round;
    }
    round.exportMs = exported.ms;
    round.delivered = FilesUnder(out + QStringLiteral("/PHOTO/PIC"));
    return round;
}

void Figure(const QString& dvtool, int photos, int rounds) {
    const QByteArray name = "export_check_" + BenchRun::SizeName(photos);
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/exportcheck_bench-XXXXXX"));
    const QString task = root.filePath(QStringLiteral("task"));
    if (!root.isValid() || !MakeTask(task, photos)) {
        BenchRatio::Report(name, 0, 0.05, {}, {}, "cannot write the task");
        return;
    }
    const qint64 drawings = BenchRows::Count(DvD20::TaskFiles::PhotoDatabaseIn(task), "tPicInfoDra");
    std::printf("# task of %d photographs (%lld reference drawings), %d reports, %d drawings: the check looks at %lld "
                "registered files\n",
                photos, drawings, kReports, kDrawings, photos + drawings + kReports + kDrawings);
    BenchRatio::Figure figure;
    figure.records.named = photos;
    figure.anchorRecords.named = photos;
    std::vector<double> ratios, openMs, checkMs, ownMs;
    for (int number = 1; number <= rounds; ++number) {
        const Round round = RunRound(dvtool, task, root.filePath(QStringLiteral("export%1").arg(number)), photos);
        const double check = round.CheckMs();
        const double own = round.exportMs - check;
        if (round.failure.isEmpty() && !(own > 0))
            figure.failure = "the export took no longer than its check";
        if (!round.failure.isEmpty())
            figure.failure = "round " + QByteArray::number(number) + ": " + round.failure;
        if (!figure.failure.isEmpty())
            break;
        std::printf("# round %d: bare open %.1f ms, stopped export %.1f ms (the fastest of %d), export %.1f ms\n",
                    number, round.openMs, round.stoppedMs, kCheckRuns, round.exportMs);
        figure.records.Take(round.checked);
        figure.anchorRecords.Take(round.delivered);
        ratios.push_back(check / own);
        openMs.push_back(round.openMs);
        checkMs.push_back(check);
        ownMs.push_back(own);
    }
    figure.ratio = BenchRatio::Median(ratios);
    figure.subject = BenchRatio::Median(checkMs);
    figure.anchor = BenchRatio::Median(ownMs);
    if (figure.failure.isEmpty())
        std::printf("# the check: the stopped export less a bare open of %.1f ms (median)\n",
                    BenchRatio::Median(openMs));
    BenchRatio::Print(name, figure, 0.05);
}

}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("exportcheck_bench");
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DV_PROGRAM_DIR_STR);
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 4 && QByteArray(argv[1]) == "--task")
        return MakeTask(QString::fromLocal8Bit(argv[3]), std::max(1, atoi(argv[2]))) ? 0 : 1;
    const QString dvtool = QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(dvtool)) {
        BenchRatio::FailedRun("exportcheck_bench", "needs " + QFile::encodeName(dvtool));
        return BenchRatio::ExitCode();
    }
    const int photos = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    Figure(dvtool, photos, 5);
    return BenchRatio::ExitCode();
}
