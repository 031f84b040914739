#pragma once
// The one way every benchmark states its figures: a piece of work and its anchor timed in
// interleaved rounds (so that a busy moment of a shared machine falls on both alike), the median of
// the rounds' ratios, printed as one line "ratio<TAB>NAME<TAB>VALUE<TAB>GOAL".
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

struct Figure {
    double ratio = 0;    // median of subject/anchor over the rounds
    double subject = 0;  // median milliseconds of the subject
    double anchor = 0;   // median milliseconds of the anchor
};

// Each round times the anchor, then the subject (each given as a function returning its own
// milliseconds, so that set-up between rounds stays out of the figure).
inline Figure Interleaved(int rounds, const std::function<double()>& subject, const std::function<double()>& anchor) {
    std::vector<double> ratios, subjects, anchors;
    for (int round = 0; round < rounds; ++round) {
        const double a = anchor();
        const double s = subject();
        anchors.push_back(a);
        subjects.push_back(s);
        ratios.push_back(a > 0 ? s / a : 0);
    }
    return {Median(ratios), Median(subjects), Median(anchors)};
}

inline void Print(const QByteArray& name, const Figure& figure, double goal) {
    std::printf("# %s: %.1f ms against %.1f ms (medians)\n", name.constData(), figure.subject, figure.anchor);
    std::printf("ratio\t%s\t%.2f\t%.2f\n", name.constData(), figure.ratio, goal);
    std::fflush(stdout);
}

}  // namespace BenchRatio
