// The export's cost against a plain copy of the same files: a generated task of about 2,700 files and
// 1.2 GB (reports with original files, drawings with reference images, photographs, survey results
// and documents, and the geology: boring logs, exchange data, core photographs, soil tests with
// their data sheets and exchange files, the result list and other files) is exported into a fresh
// folder on the same disk (ExportTask), and the very medium it writes is written by plain copies
// made the way the export makes its copies (CopySameFiles): as many threads as the export's copy
// queue, each file copied by copy_file_range; the same sources, the generated management files
// from a kept medium, the same folders (made before the copies start); each file and folder then
// synced as the export syncs its medium before it reports success (the time the export's syncs take
// is printed with each round). Both write into a fresh folder, with the sources in the page cache and
// nothing left to write back at the start; what a round wrote is written back outside the figure
// and kept until the program ends: a folder of thousands of files removed just before would make
// the file system's inode allocation skip every inode it freed in the last half minute, a cost of
// the benchmark's own removals that fell on whichever side came next; the scratch folder
// (export_bench-XXXXXX in the current folder) is removed when the program ends, read-only files and
// folders made writable first. Goal: ExportTask at most 1.1
// times CopySameFiles. The export's fixed work before its copy phase (reading the task, writing the
// management files) is a figure of its own, and its copy phase is set against the copies too; the
// export copies each part's files while it reads the next parts, so those copies run partly within
// the fixed work's time, and its copy phase is what is left of them. The export's own temporary names and renames count as its cost. The figure
// is the median ratio of nine interleaved rounds (a copy of 1 GB on a shared disk moves by a
// third between rounds); the benchmark library's own rounds can be run alone:
//   export_bench --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
//                --benchmark_report_aggregates_only=true
// Each round's files are counted in the folder it wrote: an export that fails, or a round that
// wrote fewer files than the export's medium holds, fails the figures and the program.
// export_bench --task DIR only writes the task (to compare the media of two builds' exports);
// EXPORT_BENCH_TASK=DIR runs the benchmark on such a task instead of writing one.
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "common/ComponentFactory.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/export/CopyQueue.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/export/IExportOwner.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"
#include "benchmarks/BenchTask.h"
#include "taskdb/TaskFiles.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QMap>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace DvXMLD2;

namespace {

constexpr int kFilesPerPart =
    340;  // reports, originals, drawings, images, photographs, survey files: about 2,000 files
constexpr qint64 kFileSize = 512 * 1024;  // about 1 GB in all
// The geology: borings, each with its logs, exchange data of kLayers layers, core photographs and a
// soil-test position of kTestsPerPosition tests.
constexpr int kBorings = 40;
constexpr int kLayers = 40;
constexpr int kCorePictures = 4;
constexpr int kTestsPerPosition = 2;

// Everything below folder made writable by its owner (folders first, so that their entries can be
// removed), then removed; false when something is left.
bool RemoveWritten(const QString& folder) {
    if (!QFileInfo::exists(folder))
        return true;
    const auto writable = [](const QString& path) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        (QFileInfo(path).isDir() ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
    };
    writable(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            writable(it.filePath());
    }
    return QDir(folder).removeRecursively();
}

struct Fixture {
    QTemporaryDir root{QDir::currentPath() + QStringLiteral("/export_bench-XXXXXX")};
    QString task;
    QList<QPair<QString, QString>> copies;  // source (empty for a folder), target relative to the output folder
    qint64 files = 0;                       // the files of the medium: the copies that are not folders
    // What the run wrote is removed at its end, outside every figure, also when a file or folder of
    // it is read-only.
    ~Fixture() {
        if (root.isValid() && !RemoveWritten(root.path()))
            std::fprintf(stderr, "export_bench: could not remove %s\n", qPrintable(root.path()));
    }
};

using BenchTask::Exec;
using BenchTask::WriteFile;

// Every file (its size) and folder (-1) below folder, by relative path.
QMap<QString, qint64> Tree(const QString& folder) {
    QMap<QString, qint64> tree;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        tree.insert(QDir(folder).relativeFilePath(it.filePath()), it.fileInfo().isDir() ? -1 : it.fileInfo().size());
    }
    return tree;
}

bool CopyInto(const Fixture& fixture, const QString& out);

// The files of a medium written below folder.
qint64 FilesIn(const QString& folder) {
    const QMap<QString, qint64> tree = Tree(folder);
    return std::count_if(tree.begin(), tree.end(), [](qint64 size) { return size >= 0; });
}
void ProbeCopies(Fixture& fixture);

// The geology parts: borings with their two logs and the exchange data the export writes from the
// boring tables, core photographs, soil tests with their data sheets and exchange files (a
// DOCTYPE each, and for every second one a folder of referenced files), the result list and other
// files.
void AddGeology(const QString& task, dao::Database& db) {
    for (int i = 1; i <= kBorings; ++i) {
        const QString n = QString::number(i);
        WriteFile(task + QStringLiteral("/BORING/LOG/log") + n + QStringLiteral(".pdf"), kFileSize, 'l');
        WriteFile(task + QStringLiteral("/BORING/DRA/dra") + n + QStringLiteral(".pdf"), kFileSize / 2, 'a');
        Exec(db,
             QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, Longitude, Latitude, PillarFile, "
                            "PillarSoft, PillarSFile, PillarSSoft, BoringFile, boringSoft, vno) "
                            "VALUES (?, ?, ?, '1353045.1234', '0353045.1234', ?, 'Log', ?, 'Log', ?, 'Data', ?)"),
             {i, QStringLiteral("B-") + n, n, QStringLiteral("log") + n + QStringLiteral(".pdf"),
              QStringLiteral("dra") + n + QStringLiteral(".pdf"),
              QStringLiteral("BED%1.XML").arg(i, 4, 10, QLatin1Char('0')), i});
        Exec(db,
             QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, KojiName, INVName, vno) "
                            "VALUES (?, ?, ?, 'bench', 'bench', ?)"),
             {i, n, QStringLiteral("B-") + n, i});
        for (int layer = 1; layer <= kLayers; ++layer) {
            const QString depth = QString::number(layer * 0.5, 'f', 2);
            Exec(db,
                 QStringLiteral("INSERT INTO tBORING_DATA_B (dataid, bottomdepth, gclass1, gmark1, kindcode1, vno) "
                                "VALUES (?, ?, '粘土', 'C', '1', ?)"),
                 {i, depth, layer});
            Exec(db,
                 QStringLiteral(
                     "INSERT INTO tBORING_DATA_C (dataid, bottomdepth, colorname, vno) VALUES (?, ?, '灰', ?)"),
                 {i, depth, layer});
        }
        for (int k = 1; k <= kCorePictures; ++k) {
            const int id = (i - 1) * kCorePictures + k;
            const QString name = QStringLiteral("c%1_%2.jpg").arg(i).arg(k);
            WriteFile(task + QStringLiteral("/BORING/PIC/") + name, kFileSize, 'c');
            Exec(db,
                 QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, BoringPicType, PicFileName, "
                                "boringName, topdepth, bottomdepth, vno) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
                 {id, i, name, QStringLiteral("B-") + n, QString::number(k - 1), QString::number(k), id});
        }
        Exec(db,
             QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, PosName, Longitude, Latitude, vno) VALUES "
                            "(?, ?, ?, '1353045.1234', '353045.1234', ?)"),
             {i, QStringLiteral("BRG%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("地点") + n, i});
        for (int k = 1; k <= kTestsPerPosition; ++k) {
            const int id = (i - 1) * kTestsPerPosition + k;
            const QString sheet = QStringLiteral("s%1_%2.pdf").arg(i).arg(k);
            const QString exchange = QStringLiteral("x%1_%2").arg(i).arg(k);
            WriteFile(task + QStringLiteral("/BORING/TEST/") + sheet, kFileSize / 2, 's');
            QFile xml(task + QStringLiteral("/BORING/TEST/ORG/") + exchange + QStringLiteral(".xml"));
            QDir().mkpath(QFileInfo(xml).path());
            xml.open(QIODevice::WriteOnly);
            xml.write("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                      "<!DOCTYPE sheet SYSTEM \"A1202_01.DTD\">\r\n<sheet>\r\n");
            for (int row = 0; row < 2000; ++row)
                xml.write("  <row><depth>1.00</depth><value>12.5</value></row>\r\n");
            xml.write("</sheet>\r\n");
            xml.close();
            if (k % 2 == 0)
                WriteFile(task + QStringLiteral("/BORING/TEST/ORG/") + exchange + QStringLiteral("/fig.png"),
                          kFileSize / 4, 'f');
            Exec(db,
                 QStringLiteral(
                     "INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, ORGFileName, TestName, "
                     "TSSoftwareName, ORGSoftwareName, vno) VALUES (?, ?, ?, ?, '試験', 'Sheet', 'Sheet', ?)"),
                 {id, i, sheet, exchange + QStringLiteral(".xml"), k});
        }
        WriteFile(task + QStringLiteral("/BORING/OTHRS/other") + n + QStringLiteral(".csv"), kFileSize / 4, 'x');
        Exec(db,
             QStringLiteral("INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, SoftwareName, Naiyo, vno) VALUES "
                            "(?, ?, 'Calc', '表', ?)"),
             {i, QStringLiteral("other") + n + QStringLiteral(".csv"), i});
    }
    WriteFile(task + QStringLiteral("/BORING/TEST/STLIST0.PDF"), kFileSize, 'i');
    Exec(db, QStringLiteral("INSERT INTO tBORING_ST (INVName, CompName, FileName, vno) VALUES ('bench', 'bench', "
                            "'STLIST0.PDF', 1)"));
}

// A failure before any figure: the failed lines of the figures, then the end of the program, whose
// scratch folder goes with the fixture.
[[noreturn]] void FailRun(const QByteArray& reason) {
    for (const char* name : {"export_task", "export_copy_phase"})
        BenchRatio::Report(name, 0, 1.1, {}, {}, reason);
    std::exit(BenchRatio::ExitCode());
}

Fixture& TheTask() {
    static Fixture fixture;
    if (!fixture.task.isEmpty())
        return fixture;
    // EXPORT_BENCH_TASK: a task written before by --task, taken as it stands instead of a new one.
    const QString kept = qEnvironmentVariable("EXPORT_BENCH_TASK");
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) {
        fixture.task = kept;
        ProbeCopies(fixture);
        return fixture;
    }
    fixture.task = fixture.root.path() + QStringLiteral("/task");
    DvD20::mdlDBAccess::CreateTaskFolder(fixture.task);
    {
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        DvD20::mdlDBAccess::OpenTask(fixture.task);
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(DvD20::TaskFiles::DatabaseIn(fixture.task));
    ws.BeginTrans();
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, 'bench')"));
    Exec(db,
         QStringLiteral(
             "INSERT INTO tSURVEY_INFO (ID, Class, RecordPath, vno) VALUES (1, '基準点測量', 'SURVEY/KITEN/WORK', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, PathMark, FileHeader1, "
                            "FileHeader2, vno) "
                            "VALUES (1, 'KITEN', 'DATA', 'K', 'AB', 'CD', 1)"));
    for (int i = 1; i <= kFilesPerPart; ++i) {
        const QString n = QString::number(i);
        WriteFile(fixture.task + QStringLiteral("/REPORT/r") + n + QStringLiteral(".pdf"), kFileSize, 'r');
        WriteFile(fixture.task + QStringLiteral("/REPORT/ORG/o") + n + QStringLiteral(".doc"), kFileSize, 'o');
        Exec(db,
             QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportFileName, vno) VALUES (?, 'R', ?, ?)"),
             {i, QStringLiteral("r") + n + QStringLiteral(".pdf"), i});
        Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES (?, ?, ?, 1)"),
             {i, i, QStringLiteral("o") + n + QStringLiteral(".doc")});
        WriteFile(fixture.task + QStringLiteral("/SURVEY/KITEN/DATA/s") + n + QStringLiteral(".sim"), kFileSize / 2,
                  's');
        WriteFile(fixture.task + QStringLiteral("/SURVEY/DOC/m") + n + QStringLiteral(".pdf"), kFileSize / 2, 'm');
        Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (?, 1, ?, ?)"),
             {i, QStringLiteral("s") + n + QStringLiteral(".sim"), i});
        Exec(db, QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName, SurveyDocType, vno) VALUES (?, ?, 1, ?)"),
             {i, QStringLiteral("m") + n + QStringLiteral(".pdf"), i});
    }
    BenchTask::AddDrawings(fixture.task, db, kFilesPerPart / 2, kFileSize, kFileSize);
    AddGeology(fixture.task, db);
    ws.CommitTrans();
    db.Close();
    // Photographs, every second one with a reference drawing.
    BenchTask::AddPhotos(fixture.task, ws, {kFilesPerPart, kFileSize, 2, kFileSize / 4});
    ws.Close();
    ProbeCopies(fixture);
    return fixture;
}

void ProbeCopies(Fixture& fixture) {
    // The copies an export makes, learnt from one run whose medium is kept: every file of that
    // medium is copied from the source the run copied it from, and the files the run generated
    // (the management files, which it writes into a private folder first) from the kept medium.
    // Empty folders of the medium are made too, so that both sides write the same tree.
    CExportXML run;
    const QString out = fixture.root.path() + QStringLiteral("/probe");
    QDir().mkpath(out);
    run.SetKojiFolder(fixture.task);
    run.SetSaveFolder(out);
    if (!run.ExportXML()) {
        QStringList messages;
        for (const auto& log : run.ErrorLogs())
            messages << log->ShownMessage().simplified();
        FailRun("the probe export failed" +
                (messages.isEmpty() ? QByteArray() : ": " + messages.join(QStringLiteral(" / ")).toUtf8()));
    }
    QHash<QString, QString> sources;
    for (const auto& entry : run.DeliveryFiles())
        if (!entry->SrcFileName.isEmpty() && QFileInfo(entry->SrcFileName).isFile())
            sources.insert(QDir(out).relativeFilePath(entry->FileName), entry->SrcFileName);
    const QMap<QString, qint64> medium = Tree(out);
    for (auto it = medium.begin(); it != medium.end(); ++it) {
        if (it.value() < 0)
            fixture.copies.append({QString(), it.key()});
        else
            fixture.copies.append({sources.value(it.key(), out + QLatin1Char('/') + it.key()), it.key()});
    }
    fixture.files = FilesIn(out);
    // The plain copy must write the very medium the export writes.
    const QString check = fixture.root.path() + QStringLiteral("/check");
    if (!CopyInto(fixture, check) || Tree(check) != medium)
        FailRun("the plain copy does not write the export's medium");
    ::sync();  // both measurements start with nothing left to write back
}

// One export into a fresh folder; the milliseconds it took (-1 when it failed), and the files it
// wrote in *files. The folder is written back afterwards, outside the figure.
// Where the time goes: the run's steps as its status lines name them, printed as they come or
// only the start of the copy phase kept.
struct StepClock : IExportOwner {
    QElapsedTimer clock;
    QString last;
    bool print = false;
    double copyStart = 0;  // ms
    double cpuStart = 0;   // ns
    StepClock() { Start(); }
    void Start() {
        timespec cpu{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        cpuStart = cpu.tv_sec * 1e9 + cpu.tv_nsec;
        clock.start();
    }
    void UpdateStatus(const QString& a, const QString& b) override {
        const QString step = a.isEmpty() ? b : a;
        if (step == last || step.trimmed().isEmpty() || last.startsWith(QStringLiteral("ファイルをコピー")))
            return;
        if (step.startsWith(QStringLiteral("提出データをコピー")))
            copyStart = clock.nsecsElapsed() / 1e6;
        if (print) {
            // The process's processor time beside the clock: on a busy machine the clock also
            // counts the waits for a processor and the disk.
            timespec cpu{};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("# %8.1f ms (%8.1f ms processor) %s\n", clock.nsecsElapsed() / 1e6,
                        (cpu.tv_sec * 1e9 + cpu.tv_nsec - cpuStart) / 1e6, qPrintable(step));
        }
        last = step;
    }
};

// The export's syncs, timed: their count and their time summed over the threads that made them.
struct SyncClock {
    std::mutex mutex;
    int count = 0;
    double ms = 0;
};
std::vector<double> fixedWorkMs;  // each export's time before its copy phase

double ExportOnce(Fixture& fixture, int round, qint64* files) {
    const QString out = fixture.root.path() + QStringLiteral("/export%1").arg(round);
    QDir().mkpath(out);
    SyncClock syncs;
    CExportXML::DriveProbes probes;
    probes.Sync = [&syncs](const QString& path) {
        QElapsedTimer clock;
        clock.start();
        const bool synced = mdlXMLExport::SyncPath(path);
        std::lock_guard<std::mutex> lock(syncs.mutex);
        ++syncs.count;
        syncs.ms += clock.nsecsElapsed() / 1e6;
        return synced;
    };
    CExportXML::SetDriveProbes(probes);
    StepClock steps;
    CExportXML run;
    run.SetOwner(&steps);
    run.SetKojiFolder(fixture.task);
    run.SetSaveFolder(out);
    const bool done = run.ExportXML();
    const double ms = steps.clock.nsecsElapsed() / 1e6;
    CExportXML::ResetDriveProbes();  // the clock ends here
    std::printf("# export: %.1f ms, of which %.1f ms before the copy phase; %d syncs took %.1f ms in all\n", ms,
                steps.copyStart, syncs.count, syncs.ms);
    fixedWorkMs.push_back(steps.copyStart);
    ::sync();
    *files = FilesIn(out);
    return done ? ms : -1;
}

// One file copied by the kernel; false when it could not be.
bool KernelCopy(const QString& source, const QString& target) {
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    while (ok) {
        const ssize_t done = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (done == 0)
            break;
        ok = done > 0 || errno == EINTR;
    }
    ::close(in);
    if (ok)
        ok = ::fsync(out) == 0;
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    return ok;
}

// The same copies into a fresh folder, the way the export copies: its folders made first, then the
// files taken in turn by as many threads as the export's copy queue has, each synced; then every
// folder synced. False when a copy failed.
bool CopyInto(const Fixture& fixture, const QString& out) {
    std::vector<const QPair<QString, QString>*> files;
    QSet<QString> folders{out};
    for (const auto& copy : fixture.copies) {
        const QString target = out + QLatin1Char('/') + copy.second;
        const QString folder = copy.first.isEmpty() ? target : QFileInfo(target).path();
        QDir().mkpath(folder);
        for (QString f = folder; f.size() > out.size(); f = QFileInfo(f).path())
            folders.insert(f);
        if (!copy.first.isEmpty())
            files.push_back(&copy);
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> copied{true};
    const auto work = [&] {
        for (size_t i; (i = next++) < files.size();)
            if (!KernelCopy(files[i]->first, out + QLatin1Char('/') + files[i]->second)) {
                qWarning("cannot copy %s", qPrintable(files[i]->first));
                copied = false;
            }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < CopyQueue::DefaultHelpers(); ++t)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& folder : std::as_const(folders))
        mdlXMLExport::SyncPath(folder);
    return copied;
}

// The plain copies into a fresh folder; the milliseconds they took (-1 when one failed), and the
// files written in *files.
double CopyOnce(Fixture& fixture, int round, qint64* files) {
    const QString out = fixture.root.path() + QStringLiteral("/copy%1").arg(round);
    QElapsedTimer clock;
    clock.start();
    const bool copied = CopyInto(fixture, out);
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("# plain copy: %.1f ms\n", ms);
    ::sync();
    *files = FilesIn(out);
    return copied ? ms : -1;
}

// The benchmark library's rounds of one side (ExportOnce or CopyOnce). A round that failed or
// wrote fewer files than the medium holds skips the benchmark with the reason and fails the program.
void LibraryRounds(benchmark::State& state, const char* name, double (*once)(Fixture&, int, qint64*)) {
    Fixture& fixture = TheTask();
    int round = 0;
    for (auto _ : state) {
        qint64 files = 0;
        const double ms = once(fixture, ++round, &files);
        state.SetIterationTime(std::max(ms, 0.0) / 1000);
        if (ms > 0 && files >= fixture.files)
            continue;
        const QByteArray reason = ms > 0 ? QByteArray::number(files) + " files of " + QByteArray::number(fixture.files)
                                         : QByteArray("the run failed");
        state.SkipWithError(reason.constData());
        std::printf("failed\t%s\t%s\n", name, reason.constData());
        BenchRatio::AnyFailed() = true;
        break;
    }
    state.counters["files"] = fixture.files;
}

void ExportTask(benchmark::State& state) { LibraryRounds(state, "ExportTask", ExportOnce); }

void CopySameFiles(benchmark::State& state) { LibraryRounds(state, "CopySameFiles", CopyOnce); }

}  // namespace

BENCHMARK(ExportTask)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(CopySameFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("export_bench");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DV_PROGRAM_DIR_STR);
    QApplication app(argc, argv);
    MsgBox::SetAnswerer([](const MsgBox::Request& r) { return MsgBox::DefaultAnswer(r.Buttons); });
    RegisterLibrary();
    // --task DIR: the generated task copied to DIR (a new folder), for exports by other means.
    if (argc > 2 && qstrcmp(argv[1], "--task") == 0) {
        const int copied = QProcess::execute(QStringLiteral("cp"),
                                             {QStringLiteral("-a"), TheTask().task, QString::fromLocal8Bit(argv[2])});
        return copied == 0 ? 0 : 1;
    }
    // --once [SECONDS]: one export after the task is made, for a profiler; its calls lie between looks at the
    // paths "export_bench: one export" and "export_bench: done" (marks in a trace).
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0) {
        Fixture& fixture = TheTask();
        const QString out = fixture.root.path() + QStringLiteral("/once");
        QDir().mkpath(out);
        if (argc > 2) {  // --once SECONDS: a pause in which a profiler can attach
            std::printf("# ready\n");
            std::fflush(stdout);
            ::sleep(QByteArray(argv[2]).toUInt());
        }
        ::access("export_bench: one export", F_OK);
        StepClock steps;
        steps.print = true;
        steps.Start();
        const double ms = BenchRatio::TimeMs([&] {
            CExportXML run;
            run.SetOwner(&steps);
            run.SetKojiFolder(fixture.task);
            run.SetSaveFolder(out);
            run.ExportXML();
        });
        ::access("export_bench: done", F_OK);
        std::printf("# one export: %.1f ms\n", ms);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture& fixture = TheTask();
    int round = 100;
    std::vector<double> exportMs, copyMs;
    BenchRatio::Records exported{fixture.files}, copied{fixture.files};
    BenchRatio::Figure figure = BenchRatio::Interleaved(
        9,
        [&] {
            qint64 files = 0;
            exportMs.push_back(ExportOnce(fixture, ++round, &files));
            exported.Take(files);
            return exportMs.back();
        },
        [&] {
            qint64 files = 0;
            copyMs.push_back(CopyOnce(fixture, ++round, &files));
            copied.Take(files);
            return copyMs.back();
        });
    figure.records = exported;
    figure.anchorRecords = copied;
    BenchRatio::Print("export_task", figure, 1.1);
    // The fixed work of the last nine exports (those of the rounds), and their copy phases against the
    // copies: each round's export less its fixed work against that round's copies, as the export's
    // own figure sets each round's export against its copies (the disk moves by a third and more
    // between rounds, so that medians taken apart would set one round's export against another's).
    const std::vector<double> fixed(fixedWorkMs.end() - std::min<size_t>(9, fixedWorkMs.size()), fixedWorkMs.end());
    const double fixedMs = BenchRatio::Median(fixed);
    std::printf("# export_fixed_work: %.1f ms before the copy phase (median), %.0f %% of the export\n", fixedMs,
                figure.subject > 0 ? 100 * fixedMs / figure.subject : 0.0);
    std::vector<double> copyPhases, copyPhaseRatios;
    for (size_t k = 0; k < fixed.size() && k < exportMs.size() && k < copyMs.size(); ++k) {
        copyPhases.push_back(exportMs[k] - fixed[k]);
        if (copyMs[k] > 0)
            copyPhaseRatios.push_back(copyPhases.back() / copyMs[k]);
    }
    BenchRatio::Figure copyPhase = figure;
    copyPhase.subject = BenchRatio::Median(copyPhases);
    copyPhase.ratio = BenchRatio::Median(copyPhaseRatios);
    for (size_t k = 0; k < copyPhases.size() && copyPhase.failure.isEmpty(); ++k)
        if (copyPhases[k] <= 0)
            copyPhase.failure = "no copy phase after the fixed work in round " + QByteArray::number(qint64(k) + 1);
    BenchRatio::Print("export_copy_phase", copyPhase, 1.1);
    return BenchRatio::ExitCode();
}
