// The data check of a finished medium against a bare parse of the files it reads: a generated medium
// of N photo records (every tenth with a reference drawing), 500 drawings and 50 reports is checked
// with `check MEDIUM --wizard --photo` and with `check MEDIUM --wizard` (each with --counts, which
// prints the records the run read), by two programs: build/bin/dvtool, the test driver's check
// program (the driver's figures), and build/bin/dvtool-all, the same command code linked as the
// main program and the standalone checker are (the figures NAME_programs). The anchors are
// `xmllint --noout` of the files each check parses: all four management files for the check with
// --photo; INDEX_D.XML, REPORT.XML and DRAWING.XML for the check without it, which reads only the
// head of PHOTO.XML for its edition. The check with --photo is also set against the four files parsed
// with the heap settings the check gives itself (GLIBC_TUNABLES: without them xmllint spends most of
// a large parse in the page faults of a heap grown page by page), and against those settings and
// `--stream` (a whole parse without a tree, on one thread) in wall time and in processor time; the
// threads the check ran at once are counted in a run of their own. Rounds interleave the runs; the
// figures are the medians of the rounds' ratios of wall time, processor time and peak memory. The
// memory of a photo record is the check's peak beyond its peak on a medium of one record, in KiB a
// record (goal: at most 1). A program that exits non-zero, or a check that read fewer records than
// the medium holds, fails the figure and the benchmark.
// Usage: check_bench [N ...]   (1000 10000 100000 by default; 1000000 is the million-record medium,
//                               of one round, some minutes and a few GB of disk)
//        check_bench --medium N FOLDER   (only writes the medium, to profile a run on it)
#include "platform/base/LargeRunHeap.h"
#include "benchmarks/BenchMedium.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"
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

using BenchRatio::Records;
using BenchRun::Measure;
using BenchRun::Run;

// A program's run of the check on a medium, and the records it read.
struct Checked {
    Run run;
    qint64 records = -1;  // photo records with --photo, reports and drawings without; -1 unread
};

// The number of records of a kind a check printed (--counts); -1 when it printed none.
qint64 RecordsOf(const QByteArray& output, const QByteArray& kind) {
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3 && fields[0] == "records" && fields[1] == kind)
            return fields[2].toLongLong();
    }
    return -1;
}

Checked Check(const QString& program, const QString& medium, bool photo, bool countThreads = false) {
    QStringList arguments{QStringLiteral("check"), medium, QStringLiteral("--wizard"), QStringLiteral("--counts")};
    if (photo)
        arguments.append(QStringLiteral("--photo"));
    QByteArray output;
    BenchRun::Options options;
    options.output = &output;
    options.countThreads = countThreads;
    Checked checked{Measure(program, arguments, options)};
    if (photo) {
        checked.records = RecordsOf(output, "photos");
    } else {
        const qint64 reports = RecordsOf(output, "reports");
        const qint64 drawings = RecordsOf(output, "drawings");
        checked.records = reports < 0 || drawings < 0 ? -1 : reports + drawings;
    }
    return checked;
}

// One figure's rounds: the ratio of a value of the check's run to that of its anchor's.
struct Series {
    std::vector<double> ratios;
    Records records;
    QByteArray failure;

    explicit Series(qint64 named) { records.named = named; }
    void Take(const Checked& subject, double subjectValue, const Run& anchor, double anchorValue) {
        if (!failure.isEmpty())
            return;
        if (!subject.run.Ok())
            failure = subject.run.failure;
        else if (!anchor.Ok())
            failure = "the anchor: " + anchor.failure;
        else if (!(subjectValue > 0) || !(anchorValue > 0))
            failure = "a run gave no figure";
        if (!failure.isEmpty())
            return;
        records.Take(subject.records >= 0 ? subject.records : 0);
        ratios.push_back(subjectValue / anchorValue);
    }
    void Report(const QByteArray& name, double goal) const {
        BenchRatio::Report(name, BenchRatio::Median(ratios), goal, records, {}, failure);
    }
};

// The check's peak resident memory on a medium of one photo record, in KiB: what the program costs
// whatever the medium. It moves by some hundred KiB from run to run with the timing of the check's
// threads, a tenth of a record's figure at 1,000 records: its median is taken over eleven runs.
struct FixedPeak {
    double kb = 0;
    QByteArray failure;
};

FixedPeak FixedPeakKb(const QString& program) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/check_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    if (!BenchMedium::MakeMedium(medium, 1, &xmlFiles))
        return {0, "cannot write the medium of one record"};
    std::vector<double> peaks;
    for (int round = 0; round < 11; ++round) {
        const Checked checked = Check(program, medium, true);
        if (!checked.run.Ok())
            return {0, "the check of one record: " + checked.run.failure};
        if (checked.records != 1)
            return {0, "the check of one record read " + QByteArray::number(checked.records) + " records"};
        peaks.push_back(checked.run.peakKb);
    }
    return {BenchRatio::Median(peaks), {}};
}

// The check program measured, and the suffix of its figures' names.
struct Program {
    QString path;
    QByteArray suffix;
    FixedPeak fixed;
};

// The figures of one program's checks of the medium, round by round.
struct ProgramFigures {
    Series photo, plain, memory, heap, stream, streamCpu;
    std::vector<double> photoMs, photoCpuMs, photoPeakKb;
    ProgramFigures(qint64 photos, qint64 plainRecords)
        : photo(photos), plain(plainRecords), memory(photos), heap(photos), stream(photos), streamCpu(photos) {}
    bool Failed() const {
        return !photo.failure.isEmpty() || !plain.failure.isEmpty() || !heap.failure.isEmpty() ||
               !stream.failure.isEmpty();
    }
};

void Figures(int photos, int rounds, const QList<Program>& programs, const QString& xmllint) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/check_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    const QByteArray size = BenchRun::SizeName(photos);
    if (!BenchMedium::MakeMedium(medium, photos, &xmlFiles)) {
        BenchRatio::Report("check_photo_" + size, 0, 0, {}, {}, "cannot write the medium");
        return;
    }
    // The check without --photo parses the index, report and drawing files.
    const QStringList plainFiles = xmlFiles.mid(0, 3);
    const QList<QByteArray> heapSettings{"GLIBC_TUNABLES=" + LargeRunHeap::Tunables()};
    const QStringList noout{QStringLiteral("--noout")};
    const QStringList stream{QStringLiteral("--stream"), QStringLiteral("--noout")};
    std::vector<ProgramFigures> figures(programs.size(),
                                        ProgramFigures(photos, BenchMedium::kReports + BenchMedium::kDrawings));
    std::vector<double> anchorMs, heapMs, streamMs, streamCpuMs;
    for (int round = 0; round < rounds; ++round) {
        const Run anchor = Measure(xmllint, noout + xmlFiles);
        const Run plainAnchor = Measure(xmllint, noout + plainFiles);
        const Run heapAnchor = Measure(xmllint, noout + xmlFiles, {heapSettings});
        const Run streamAnchor = Measure(xmllint, stream + xmlFiles, {heapSettings});
        anchorMs.push_back(anchor.ms);
        heapMs.push_back(heapAnchor.ms);
        streamMs.push_back(streamAnchor.ms);
        streamCpuMs.push_back(streamAnchor.cpuMs);
        bool failed = false;
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const Checked withPhoto = Check(programs[p].path, medium, true);
            const Checked plain = Check(programs[p].path, medium, false);
            ProgramFigures& f = figures[p];
            f.photo.Take(withPhoto, withPhoto.run.ms, anchor, anchor.ms);
            f.plain.Take(plain, plain.run.ms, plainAnchor, plainAnchor.ms);
            f.memory.Take(withPhoto, withPhoto.run.peakKb, anchor, anchor.peakKb);
            f.heap.Take(withPhoto, withPhoto.run.ms, heapAnchor, heapAnchor.ms);
            f.stream.Take(withPhoto, withPhoto.run.ms, streamAnchor, streamAnchor.ms);
            f.streamCpu.Take(withPhoto, withPhoto.run.cpuMs, streamAnchor, streamAnchor.cpuMs);
            f.photoMs.push_back(withPhoto.run.ms);
            f.photoCpuMs.push_back(withPhoto.run.cpuMs);
            f.photoPeakKb.push_back(withPhoto.run.peakKb);
            failed = failed || f.Failed();
        }
        if (failed)  // the figure is lost; the other rounds would only take the time
            break;
    }
    std::printf("# %d photo records: xmllint %.1f ms, with the check's heap settings %.1f ms, --stream %.1f ms "
                "(%.1f ms processor) (medians)\n",
                photos, BenchRatio::Median(anchorMs), BenchRatio::Median(heapMs), BenchRatio::Median(streamMs),
                BenchRatio::Median(streamCpuMs));
    for (qsizetype p = 0; p < programs.size(); ++p) {
        const Program& program = programs[p];
        const ProgramFigures& f = figures[p];
        // The threads the check ran at once, counted in a run of their own.
        const Checked counted = Check(program.path, medium, true, true);
        const double peakKb = BenchRatio::Median(f.photoPeakKb);
        if (f.photo.failure.isEmpty())
            std::printf("# %s check --photo: %.1f ms, %.1f ms processor, %d threads at most, peak %.1f MiB, %.0f bytes "
                        "per photo record (medians)\n",
                        qPrintable(QFileInfo(program.path).fileName()), BenchRatio::Median(f.photoMs),
                        BenchRatio::Median(f.photoCpuMs), counted.run.threads, peakKb / 1024, peakKb * 1024 / photos);
        const QByteArray& s = program.suffix;
        // The driver's figures keep their goals; those of the programs as users run them state what
        // they cost beside it.
        const bool driver = s.isEmpty();
        f.photo.Report("check_photo_" + size + s, driver ? 2 : 0);
        f.plain.Report("check_" + size + s, driver ? 1.5 : 0);
        f.memory.Report("check_photo_memory_" + size + s, driver ? 2 : 0);
        if (driver) {
            f.heap.Report("check_photo_heap_" + size, 2);
            f.stream.Report("check_photo_stream_" + size, 4);
        }
        Series cpu = f.streamCpu;
        if (cpu.failure.isEmpty() && !counted.run.Ok())
            cpu.failure = "the run that counted the threads: " + counted.run.failure;
        cpu.Report("check_photo_stream_cpu_" + size + s, 0);
        if (counted.run.Ok())
            std::printf("threads\tcheck_photo_stream_cpu_%s%s\t%d\n", size.constData(), s.constData(),
                        counted.run.threads);
        QByteArray memoryFailure = f.memory.failure.isEmpty() ? program.fixed.failure : f.memory.failure;
        BenchRatio::Report("check_photo_record_kb_" + size + s, (peakKb - program.fixed.kb) / photos, driver ? 1 : 0,
                           f.memory.records, {}, memoryFailure);
    }
}

}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("check_bench");
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--medium") {
        QStringList xmlFiles;
        return BenchMedium::MakeMedium(QString::fromLocal8Bit(argv[3]), std::max(1, atoi(argv[2])), &xmlFiles) ? 0 : 1;
    }
    const QString folder = QCoreApplication::applicationDirPath();
    QList<Program> programs{{folder + QStringLiteral("/dvtool"), {}, {}},
                            {folder + QStringLiteral("/dvtool-all"), "_programs", {}}};
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!QFileInfo::exists(programs[0].path) || !QFileInfo::exists(programs[1].path) || xmllint.isEmpty()) {
        BenchRatio::FailedRun("check_bench", "needs " + QFile::encodeName(programs[0].path) + ", " +
                                                 QFile::encodeName(programs[1].path) + " and xmllint (libxml2-utils)");
        return BenchRatio::ExitCode();
    }
    const QList<int> sizes = BenchRun::Sizes(argc, argv);
    for (Program& program : programs)
        program.fixed = FixedPeakKb(program.path);
    // A small medium checks in tens of milliseconds, where one stray run of the machine moves a median of
    // five; more rounds there cost a few seconds. The million-record medium takes minutes a round.
    for (int photos : sizes)
        Figures(photos, photos >= 1000000 ? 1 : photos >= 100000 ? 3 : photos >= 10000 ? 7 : 21, programs, xmllint);
    return BenchRatio::ExitCode();
}
