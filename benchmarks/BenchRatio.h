#pragma once
// The one way every benchmark states its figures: a piece of work and its anchor timed in
// interleaved rounds (so that a busy moment of a shared machine falls on both alike), the median of
// the rounds' ratios, printed as the records its measured runs handled, "count<TAB>NAME<TAB>N" (and
// the anchor's own, "<TAB>M", where it handles records of the same kind), then either
// "ratio<TAB>NAME<TAB>VALUE<TAB>GOAL" (GOAL "-" for a figure without one) or, where a run failed, a
// run gave no time or a count falls short of what the figure names, "failed<TAB>NAME<TAB>REASON".
// A benchmark that printed a failed figure exits 1 (ExitCode).
#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchRatio {

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Milliseconds one call of work takes.
inline double TimeMs(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// The records a figure's measured runs handled, read back from what they left (rows in the task,
// photos checked, files copied): the fewest of its rounds, against the number the figure names.
struct Records {
    qint64 named = 0;
    qint64 handled = -1;   // none read back
    void Take(qint64 n) {  // a count that could not be read (below 0) counts as none
        n = std::max<qint64>(n, 0);
        handled = handled < 0 ? n : std::min(handled, n);
    }
    bool Counted() const { return handled >= 0; }
};

struct Figure {
    double ratio = 0;       // median of subject/anchor over the rounds
    double subject = 0;     // median milliseconds of the subject
    double anchor = 0;      // median milliseconds of the anchor
    QByteArray failure;     // why the rounds give no figure; empty when every run did its work
    Records records;        // the subject's
    Records anchorRecords;  // the anchor's, where it handles records of the same kind (named above 0)
};

// Each round times the anchor, then the subject (each given as a function returning its own
// milliseconds, so that set-up between rounds stays out of the figure). A run that failed returns
// a time of 0 or less: the rounds stop there and the figure carries the failure.
inline Figure Interleaved(int rounds, const std::function<double()>& subject, const std::function<double()>& anchor) {
    std::vector<double> ratios, subjects, anchors;
    Figure figure;
    for (int round = 1; round <= rounds; ++round) {
        const double a = anchor();
        if (a <= 0) {
            figure.failure = "the anchor's run failed in round " + QByteArray::number(round);
            break;
        }
        const double s = subject();
        if (s <= 0) {
            figure.failure = "the measured run failed in round " + QByteArray::number(round);
            break;
        }
        anchors.push_back(a);
        subjects.push_back(s);
        ratios.push_back(s / a);
    }
    figure.ratio = Median(ratios);
    figure.subject = Median(subjects);
    figure.anchor = Median(anchors);
    return figure;
}

// Whether a figure was printed as failed: the benchmark's exit code is then 1.
inline bool& AnyFailed() {
    static bool failed = false;
    return failed;
}

inline int ExitCode() { return AnyFailed() ? 1 : 0; }

// The lines that state a figure of the given value: its count, then its ratio or why it failed.
// goal 0 or less: a figure without a goal.
inline QByteArray Lines(const QByteArray& name, double value, double goal, const Records& records,
                        const Records& anchorRecords = {}, const QByteArray& failure = {}) {
    QByteArray lines = "count\t" + name + '\t' + QByteArray::number(std::max<qint64>(records.handled, 0));
    if (anchorRecords.named > 0)
        lines += '\t' + QByteArray::number(std::max<qint64>(anchorRecords.handled, 0));
    lines += '\n';
    const auto shortOf = [](const Records& r, const char* whose) -> QByteArray {
        if (!r.Counted())
            return QByteArray("no records read back from ") + whose;
        if (r.handled < r.named)
            return QByteArray(whose) + " handled " + QByteArray::number(r.handled) + " records of the " +
                   QByteArray::number(r.named) + " the figure names";
        return {};
    };
    QByteArray reason = failure;
    if (reason.isEmpty())
        reason = shortOf(records, "the measured run");
    if (reason.isEmpty() && anchorRecords.named > 0)
        reason = shortOf(anchorRecords, "the anchor");
    if (reason.isEmpty() && !(value > 0))
        reason = "no figure: a value of " + QByteArray::number(value, 'f', 2);
    if (!reason.isEmpty())
        return lines + "failed\t" + name + '\t' + reason + '\n';
    return lines + "ratio\t" + name + '\t' + QByteArray::number(value, 'f', 2) + '\t' +
           (goal > 0 ? QByteArray::number(goal, 'f', 2) : QByteArray("-")) + '\n';
}

// Prints the lines of a figure of the given value; a failed one makes the benchmark's exit code 1.
inline void Report(const QByteArray& name, double value, double goal, const Records& records,
                   const Records& anchorRecords = {}, const QByteArray& failure = {}) {
    const QByteArray lines = Lines(name, value, goal, records, anchorRecords, failure);
    if (lines.contains("\nfailed\t"))
        AnyFailed() = true;
    std::fputs(lines.constData(), stdout);
    std::fflush(stdout);
}

// A failure that leaves the benchmark without any figure (a program it needs is missing, its task cannot
// be made): one failed line under the benchmark's name; its exit code becomes 1.
inline void FailedRun(const QByteArray& name, const QByteArray& reason) {
    std::printf("failed\t%s\t%s\n", name.constData(), reason.constData());
    std::fflush(stdout);
    AnyFailed() = true;
}

inline void Print(const QByteArray& name, const Figure& figure, double goal) {
    if (figure.failure.isEmpty())
        std::printf("# %s: %.1f ms against %.1f ms (medians)\n", name.constData(), figure.subject, figure.anchor);
    Report(name, figure.ratio, goal, figure.records, figure.anchorRecords, figure.failure);
}

}  // namespace BenchRatio
