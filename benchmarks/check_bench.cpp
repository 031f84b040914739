// The data check of a finished medium against a bare parse of its management files: a generated
// medium of N photo records (every tenth with a reference drawing), 500 drawings and 50 reports is
// checked with `dvtool check MEDIUM --wizard --photo` and with `dvtool check MEDIUM --wizard`, and
// its four XML files are parsed with `xmllint --noout` three ways: as it comes (the first figures),
// with the heap settings the check gives itself (GLIBC_TUNABLES: without them xmllint spends most of
// a large parse in the page faults of a heap grown page by page), and with those settings and
// `--stream` (a whole parse without a tree). Rounds interleave the five runs; the figures are the
// medians of the rounds' ratios of wall time and of peak memory. The memory of a photo record is the
// check's peak beyond its peak on a medium of one record, in KiB a record (goal: at most 1).
// Usage: check_bench [N ...]   (1000 10000 100000 by default)
//        check_bench --medium N FOLDER   (only writes the medium, to profile a run on it)
#include "platform/base/LargeRunHeap.h"
#include "benchmarks/BenchMedium.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using BenchRun::Measure;
using BenchRun::Run;

// The check's peak resident memory on a medium of one photo record, in KiB: what the program costs
// whatever the medium. It moves by some hundred KiB from run to run with the timing of the check's
// threads, a tenth of a record's figure at 1,000 records: its median is taken over eleven runs.
double FixedPeakKb(const QString& dvtool) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/check_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    if (!BenchMedium::MakeMedium(medium, 1, &xmlFiles))
        return 0;
    std::vector<double> peaks;
    for (int round = 0; round < 11; ++round)
        peaks.push_back(
            Measure(dvtool, {QStringLiteral("check"), medium, QStringLiteral("--wizard"), QStringLiteral("--photo")})
                .peakKb);
    return BenchRatio::Median(peaks);
}

void Figures(int photos, int rounds, const QString& dvtool, const QString& xmllint, double fixedPeakKb) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/check_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    if (!BenchMedium::MakeMedium(medium, photos, &xmlFiles)) {
        std::fprintf(stderr, "cannot write the medium\n");
        return;
    }
    const QList<QByteArray> heap{"GLIBC_TUNABLES=" + LargeRunHeap::Tunables()};
    std::vector<double> photoRatios, plainRatios, memoryRatios, anchorMs;
    std::vector<double> heapRatios, streamRatios, heapMs, streamMs, photoMs, photoPeakKb;
    for (int round = 0; round < rounds; ++round) {
        const Run anchor = Measure(xmllint, QStringList{QStringLiteral("--noout")} + xmlFiles);
        const Run heapAnchor = Measure(xmllint, QStringList{QStringLiteral("--noout")} + xmlFiles, heap);
        const Run streamAnchor =
            Measure(xmllint, QStringList{QStringLiteral("--stream"), QStringLiteral("--noout")} + xmlFiles, heap);
        const Run withPhoto =
            Measure(dvtool, {QStringLiteral("check"), medium, QStringLiteral("--wizard"), QStringLiteral("--photo")});
        const Run plain = Measure(dvtool, {QStringLiteral("check"), medium, QStringLiteral("--wizard")});
        anchorMs.push_back(anchor.ms);
        heapMs.push_back(heapAnchor.ms);
        streamMs.push_back(streamAnchor.ms);
        photoMs.push_back(withPhoto.ms);
        photoPeakKb.push_back(withPhoto.peakKb);
        photoRatios.push_back(withPhoto.ms / anchor.ms);
        plainRatios.push_back(plain.ms / anchor.ms);
        memoryRatios.push_back(withPhoto.peakKb / anchor.peakKb);
        heapRatios.push_back(withPhoto.ms / heapAnchor.ms);
        streamRatios.push_back(withPhoto.ms / streamAnchor.ms);
    }
    const QByteArray size = photos % 1000 == 0 ? QByteArray::number(photos / 1000) + 'k' : QByteArray::number(photos);
    std::printf("# %d photo records: xmllint %.1f ms, with the check's heap settings %.1f ms, --stream %.1f ms; "
                "check --photo %.1f ms, peak %.1f MiB, %.0f bytes per photo record (medians)\n",
                photos, BenchRatio::Median(anchorMs), BenchRatio::Median(heapMs), BenchRatio::Median(streamMs),
                BenchRatio::Median(photoMs), BenchRatio::Median(photoPeakKb) / 1024,
                BenchRatio::Median(photoPeakKb) * 1024 / photos);
    std::printf("ratio\tcheck_photo_%s\t%.2f\t2.00\n", size.constData(), BenchRatio::Median(photoRatios));
    std::printf("ratio\tcheck_%s\t%.2f\t1.50\n", size.constData(), BenchRatio::Median(plainRatios));
    std::printf("ratio\tcheck_photo_memory_%s\t%.2f\t2.00\n", size.constData(), BenchRatio::Median(memoryRatios));
    std::printf("ratio\tcheck_photo_heap_%s\t%.2f\t2.00\n", size.constData(), BenchRatio::Median(heapRatios));
    std::printf("ratio\tcheck_photo_stream_%s\t%.2f\t4.00\n", size.constData(), BenchRatio::Median(streamRatios));
    std::printf("ratio\tcheck_photo_record_kb_%s\t%.2f\t1.00\n", size.constData(),
                (BenchRatio::Median(photoPeakKb) - fixedPeakKb) / photos);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--medium") {
        QStringList xmlFiles;
        return BenchMedium::MakeMedium(QString::fromLocal8Bit(argv[3]), std::max(1, atoi(argv[2])), &xmlFiles) ? 0 : 1;
    }
    const QString dvtool = QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool");
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!QFileInfo::exists(dvtool) || xmllint.isEmpty()) {
        std::fprintf(stderr, "needs %s and xmllint (libxml2-utils)\n", qPrintable(dvtool));
        return 1;
    }
    // The check reads its settings from a folder of its own, so that the user's choices stay out.
    QTemporaryDir settings;
    qputenv("DV_SETTINGS_DIR", QFile::encodeName(settings.path()));
    const QList<int> sizes = BenchRun::Sizes(argc, argv);
    const double fixedPeakKb = FixedPeakKb(dvtool);
    // A small medium checks in tens of milliseconds, where one stray run of the machine moves a median of
    // five; more rounds there cost a few seconds.
    for (int photos : sizes)
        Figures(photos, photos >= 100000 ? 3 : photos >= 10000 ? 7 : 21, dvtool, xmllint, fixedPeakKb);
    return 0;
}
