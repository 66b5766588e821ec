#pragma once
// Compares benchmark medians with their targets. The targets are lines of a
// tab-separated file:
//
//   benchmark  measure  op  value  unit  [margin%]  [floor counter  factor]
//
// measure is "real" or "cpu" (the time per iteration, unit ns, us, ms or s)
// or the name of a counter (unit only for the reader); op is "<=" or ">=";
// the margin (25 % when left out, 0 for counts that must be exact) is how
// far a median may fall short before it counts as a miss; a floor counter
// raises a "<=" target to factor times that counter where the floor alone
// exceeds it. Lines starting with "#" and empty lines are skipped.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace uBenchCheck {

struct TTarget {
    QString Benchmark;
    QString Measure;
    bool AtMost = true; // "<=", else ">="
    double Value = 0;
    QString Unit;
    double MarginPercent = 25;
    QString FloorCounter;
    double FloorFactor = 0;
};

struct TVerdict {
    TTarget Target;
    bool Ran = false;
    double Median = 0;    // in the target's unit
    double Effective = 0; // the target after the floor rule
    bool Miss = false;
    QString Line; // what to print
};

// Null-free: a line that cannot be read is reported in `errors`.
std::vector<TTarget> ReadTargets(const QString& text, QStringList& errors);
// The results of several runs of Google Benchmark's JSON output.
std::vector<TVerdict> Check(const std::vector<TTarget>& targets, const std::vector<QByteArray>& results);

} // namespace uBenchCheck
