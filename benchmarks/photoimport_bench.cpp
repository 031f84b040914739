// The photo import of a medium's PHOTO.XML into a new task, as the wizard runs it (`dvtool photoimport
// xml PHOTO.XML TASK --new`): the medium is check_bench's (N photo records, every tenth with a
// reference drawing). Each round imports into a fresh task folder. The figures are the medians of the
// rounds: the import's wall time and time a record, its peak resident memory, and the memory of a
// photo record: the peak beyond the peak of an import of one record, in KiB a record (goal: at most 1).
// Usage: photoimport_bench [N ...]   (1000 10000 100000 by default)
#include "benchmarks/BenchMedium.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double ms = 0;
    double peakKb = 0;
};

// Imports a medium of that many photo records, rounds times; the medians.
Figures Import(int photos, int rounds, const QString& dvtool) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/photoimport_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    if (!BenchMedium::MakeMedium(medium, photos, &xmlFiles)) {
        std::fprintf(stderr, "cannot write the medium\n");
        return {};
    }
    std::vector<double> ms, peakKb;
    for (int round = 0; round < rounds; ++round) {
        const QString task = root.path() + QStringLiteral("/task%1").arg(round);
        const BenchRun::Run run = BenchRun::Measure(dvtool, {QStringLiteral("photoimport"), QStringLiteral("xml"),
                                                             xmlFiles.last(), task, QStringLiteral("--new")});
        ms.push_back(run.ms);
        peakKb.push_back(run.peakKb);
        QDir(task).removeRecursively();
    }
    return {BenchRatio::Median(ms), BenchRatio::Median(peakKb)};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dvtool = QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(dvtool)) {
        std::fprintf(stderr, "needs %s\n", qPrintable(dvtool));
        return 1;
    }
    // The import reads its settings from a folder of its own, so that the user's choices stay out.
    QTemporaryDir settings;
    qputenv("DV_SETTINGS_DIR", QFile::encodeName(settings.path()));
    const QList<int> sizes = BenchRun::Sizes(argc, argv);
    // The peak of an import moves by some hundred KiB from run to run with the timing of its threads,
    // which at 1,000 records is a third of a record's figure: the small imports, quick, are made more
    // times.
    const Figures fixed = Import(1, 15, dvtool);
    for (int photos : sizes) {
        const Figures f = Import(photos, photos >= 100000 ? 1 : photos > 10000 ? 3 : photos > 1000 ? 5 : 15, dvtool);
        const QByteArray size =
            photos % 1000 == 0 ? QByteArray::number(photos / 1000) + 'k' : QByteArray::number(photos);
        std::printf("# %d photo records: import %.1f ms (%.3f ms a record), peak %.1f MiB (one record: %.1f MiB) "
                    "(medians)\n",
                    photos, f.ms, f.ms / photos, f.peakKb / 1024, fixed.peakKb / 1024);
        std::printf("ratio\tphotoimport_record_kb_%s\t%.2f\t1.00\n", size.constData(),
                    (f.peakKb - fixed.peakKb) / photos);
        std::fflush(stdout);
    }
    return 0;
}
