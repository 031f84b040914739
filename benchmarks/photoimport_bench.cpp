// The photo import of a medium's PHOTO.XML into a new task, as the wizard runs it (`dvtool photoimport
// xml PHOTO.XML TASK --new`): the medium is check_bench's (N photo records, every tenth with a
// reference drawing). Each round imports into a fresh task folder. The figures are the medians of the
// rounds: the import's wall time and time a record, its peak resident memory, and the memory of a
// photo record: the peak beyond the peak of an import of one record, in KiB a record (goal: at most 1).
// Each import's photo rows are read back from the task it made: an import that exits non-zero or
// leaves fewer rows than the medium's records fails the figure and the benchmark.
// Usage: photoimport_bench [N ...]   (1000 10000 100000 by default)
#include "benchmarks/BenchMedium.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"
#include "benchmarks/BenchRows.h"
#include "benchmarks/BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double ms = 0;
    double peakKb = 0;
    BenchRatio::Records records;  // the photo rows each import left in its task
    QByteArray failure;
};

// Imports a medium of that many photo records, rounds times; the medians.
Figures Import(int photos, int rounds, const QString& dvtool) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/photoimport_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    Figures figures;
    figures.records.named = photos;
    if (!BenchMedium::MakeMedium(medium, photos, &xmlFiles)) {
        figures.failure = "cannot write the medium";
        return figures;
    }
    std::vector<double> ms, peakKb;
    for (int round = 0; round < rounds; ++round) {
        const QString task = root.path() + QStringLiteral("/task%1").arg(round);
        const BenchRun::Run run = BenchRun::Measure(dvtool, {QStringLiteral("photoimport"), QStringLiteral("xml"),
                                                             xmlFiles.last(), task, QStringLiteral("--new")});
        if (!run.Ok()) {
            figures.failure = run.failure;
            break;
        }
        figures.records.Take(BenchRows::Count(task + QStringLiteral("/photo.dt"), "tPicInfo"));
        ms.push_back(run.ms);
        peakKb.push_back(run.peakKb);
        QDir(task).removeRecursively();
    }
    figures.ms = BenchRatio::Median(ms);
    figures.peakKb = BenchRatio::Median(peakKb);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("photoimport_bench");
    QCoreApplication app(argc, argv);
    const QString dvtool = QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(dvtool)) {
        BenchRatio::FailedRun("photoimport_bench", "needs " + QFile::encodeName(dvtool));
        return BenchRatio::ExitCode();
    }
    const QList<int> sizes = BenchRun::Sizes(argc, argv);
    // The peak of an import moves by some hundred KiB from run to run with the timing of its threads,
    // which at 1,000 records is a third of a record's figure: the small imports, quick, are made more
    // times.
    const Figures fixed = Import(1, 15, dvtool);
    for (int photos : sizes) {
        const Figures f = Import(photos, photos >= 100000 ? 1 : photos > 10000 ? 3 : photos > 1000 ? 5 : 15, dvtool);
        std::printf("# %d photo records: import %.1f ms (%.3f ms a record), peak %.1f MiB (one record: %.1f MiB) "
                    "(medians)\n",
                    photos, f.ms, f.ms / photos, f.peakKb / 1024, fixed.peakKb / 1024);
        // The figure stands on the import of one record too.
        QByteArray failure = f.failure;
        if (failure.isEmpty() && !fixed.failure.isEmpty())
            failure = "the import of one record: " + fixed.failure;
        else if (failure.isEmpty() && fixed.records.handled != 1)
            failure = "the import of one record left " + QByteArray::number(fixed.records.handled) + " rows";
        BenchRatio::Report("photoimport_record_kb_" + BenchRun::SizeName(photos), (f.peakKb - fixed.peakKb) / photos, 1,
                           f.records, {}, failure);
    }
    return BenchRatio::ExitCode();
}
