#pragma once
// A benchmark's run of another program: its wall time, processor time and peak resident memory, and
// whether it did its work.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace BenchRun {

struct Run {
    double ms = 0;
    double peakKb = 0;
    double cpuMs = 0;  // user and system time over all its threads
    int threads = 0;   // the most it ran at once, where they were counted
    // Why the run is no measurement: it could not start, it exited with another code than the one asked
    // for (0 unless asked) or was killed, or it left no figures. Empty for a run that did its work.
    QByteArray failure;
    bool Ok() const { return failure.isEmpty(); }
};

// The sizes named on the command line from argument first on; 1,000, 10,000 and 100,000 without any.
QList<int> Sizes(int argc, char** argv, int first = 1);

struct Options {
    QList<QByteArray> extraEnvironment;  // settings added to its environment
    QByteArray* output = nullptr;        // its standard output, where asked for; otherwise thrown away
    bool countThreads = false;           // the most threads it runs at once (a run not to be timed)
    int exitCode = 0;                    // the exit code of a run that did its work
};

// Runs a program through bench_peak beside the benchmark, its standard error thrown away.
Run Measure(const QString& program, const QStringList& arguments, const Options& options = {});

// The name a figure gives a size: 1k for 1,000, 10k, 1000k; other sizes as they are.
QByteArray SizeName(int size);

}  // namespace BenchRun
