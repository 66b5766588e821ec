/*
 * Judges benchmark results against a tab-separated list of targets. ReadTargets parses the list
 * and reports bad lines instead of stopping. Check first gathers the entries of all result files
 * by benchmark, then takes one median per target, converts times to the target's unit and compares
 * it with the limit. NaN stands for "no figure" throughout and ends as a miss, so absent data
 * cannot pass.
 */
#include "uBenchCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace uBenchCheck {

namespace {

// Nanoseconds in one `unit`. Any other text, including an empty one, counts as nanoseconds.
double NsPer(const QString& unit)
{
    if (unit == QStringLiteral("us"))
        return 1e3;
    if (unit == QStringLiteral("ms"))
        return 1e6;
    if (unit == QStringLiteral("s"))
        return 1e9;
    return 1.0;
}

// Times are converted between units; any other measure names a counter, which is compared as it
// stands.
bool IsTime(const QString& measure)
{
    return measure == QStringLiteral("real") || measure == QStringLiteral("cpu");
}

// Takes a copy because it sorts. With an even count the two middle values are averaged: 1, 2, 4, 9
// gives 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run's figures by benchmark: the median aggregate where repetitions
// made one, else every iteration entry (whose median is taken).
struct TRuns {
    // A vector, because several result files may each hold a median of the same benchmark; these
    // are then reduced to one by MedianOf.
    std::map<QString, std::vector<QJsonObject>> Medians;
    std::map<QString, std::vector<QJsonObject>> Iterations;
};

// Google Benchmark writes NaN and infinities as bare words, which are no
// JSON: they become null.
QByteArray Strict(const QByteArray& json)
{
    // One bare word would make Qt reject the whole document and lose all its benchmarks. The colon
    // limits the match to values: `: -nan` becomes `: null`.
    static const QRegularExpression bare(QStringLiteral(R"(:\s*-?(NaN|Infinity|nan|inf)\b)"));
    return QString::fromUtf8(json).replace(bare, QStringLiteral(": null")).toUtf8();
}

void Collect(const QByteArray& json, TRuns& runs)
{
    // Text that does not parse gives an empty array, so such a file adds nothing and its
    // benchmarks may end as "did not run".
    const QJsonArray entries =
        QJsonDocument::fromJson(Strict(json)).object().value(QStringLiteral("benchmarks")).toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString run =
            entry.value(QStringLiteral("run_name")).toString(entry.value(QStringLiteral("name")).toString());
        if (entry.value(QStringLiteral("run_type")).toString() == QStringLiteral("aggregate")) {
            // Other aggregates, such as mean or standard deviation, are dropped; filed as
            // iterations they would distort the median.
            if (entry.value(QStringLiteral("aggregate_name")).toString() == QStringLiteral("median"))
                runs.Medians[run].push_back(entry);
        } else {
            runs.Iterations[run].push_back(entry);
        }
    }
}

// The measure of one entry in the target's unit; NaN when it has none.
double Figure(const QJsonObject& entry, const TTarget& target, const QString& measure)
{
    if (IsTime(measure)) {
        const QJsonValue time =
            entry.value(measure == QStringLiteral("real") ? QStringLiteral("real_time") : QStringLiteral("cpu_time"));
        if (!time.isDouble())
            return NAN;
        // Goes through nanoseconds: 250 us against a target in ms is 250 * 1e3 / 1e6 = 0.25.
        return time.toDouble() * NsPer(entry.value(QStringLiteral("time_unit")).toString()) / NsPer(target.Unit);
    }
    const QJsonValue counter = entry.value(measure);
    return counter.isDouble() ? counter.toDouble() : NAN;
}

double MedianOf(const std::vector<QJsonObject>& entries, const TTarget& target, const QString& measure)
{
    std::vector<double> values;
    for (const QJsonObject& entry : entries) {
        const double v = Figure(entry, target, measure);
        if (!std::isnan(v))
            values.push_back(v);
    }
    // NaN rather than the 0 Median gives for an empty list, since 0 would meet every "at most"
    // target with a positive limit.
    return values.empty() ? NAN : Median(values);
}

} // namespace

std::vector<TTarget> ReadTargets(const QString& text, QStringList& errors)
{
    std::vector<TTarget> targets;
    int number = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Splits the untrimmed line, so empty columns at its ends still count. The order is
        // benchmark, measure, operator, value, unit, then optionally margin, floor counter and
        // floor factor.
        const QStringList f = raw.split(QLatin1Char('\t'));
        bool ok = f.size() >= 5;
        TTarget t;
        if (ok) {
            t.Benchmark = f[0].trimmed();
            t.Measure = f[1].trimmed();
            ok = f[2] == QStringLiteral("<=") || f[2] == QStringLiteral(">=");
            t.AtMost = f[2] == QStringLiteral("<=");
            if (ok)
                t.Value = f[3].toDouble(&ok);
            t.Unit = f[4].trimmed();
        }
        // A blank margin keeps the default, which lets a line give a floor without a margin.
        if (ok && f.size() >= 6 && !f[5].trimmed().isEmpty())
            t.MarginPercent = f[5].toDouble(&ok);
        if (ok && f.size() >= 8) {
            t.FloorCounter = f[6].trimmed();
            t.FloorFactor = f[7].toDouble(&ok);
        }
        if (!ok || t.Benchmark.isEmpty() || t.Measure.isEmpty()) {
            errors << QStringLiteral("line %1 cannot be read: %2").arg(number).arg(raw);
            continue;
        }
        targets.push_back(t);
    }
    return targets;
}

std::vector<TVerdict> Check(const std::vector<TTarget>& targets, const std::vector<QByteArray>& results)
{
    TRuns runs;
    for (const QByteArray& json : results)
        Collect(json, runs);
    std::vector<TVerdict> verdicts;
    for (const TTarget& t : targets) {
        TVerdict v;
        v.Target = t;
        const auto medians = runs.Medians.find(t.Benchmark);
        const auto iterations = runs.Iterations.find(t.Benchmark);
        // Median aggregates win over iterations, even when only one of the files holds them; the
        // two kinds are never mixed.
        const std::vector<QJsonObject>* entries = medians != runs.Medians.end()         ? &medians->second
                                                  : iterations != runs.Iterations.end() ? &iterations->second
                                                                                        : nullptr;
        const QString op = t.AtMost ? QStringLiteral("<=") : QStringLiteral(">=");
        if (!entries) {
            v.Miss = true;
            v.Line = QStringLiteral("MISS  %1 %2: did not run").arg(t.Benchmark, t.Measure);
            verdicts.push_back(v);
            continue;
        }
        v.Ran = true;
        v.Median = MedianOf(*entries, t, t.Measure);
        v.Effective = t.Value;
        if (!t.FloorCounter.isEmpty()) {
            const double floor = MedianOf(*entries, t, t.FloorCounter);
            // The floor can only loosen an "at most" limit. With value 10 and factor 1.5, a floor
            // of 8 raises the limit to 12, while a floor of 6 gives 9 and leaves it at 10.
            if (!std::isnan(floor) && t.AtMost)
                v.Effective = std::max(t.Value, t.FloorFactor * floor);
        }
        // The margin is taken from the effective limit: 5 % of 12 allows up to 12.6, and exactly
        // 12.6 still passes. The absolute value keeps the slack from turning negative.
        const double slack = std::abs(v.Effective) * t.MarginPercent / 100;
        // Comparisons with NaN are false, so without the explicit test a missing figure would
        // pass.
        v.Miss = std::isnan(v.Median) || (t.AtMost ? v.Median > v.Effective + slack : v.Median < v.Effective - slack);
        // Each later arg() fills the lowest place still open, so their order must match %4 to %8.
        // The first three go in together, so a percent sign in a benchmark's name is not replaced
        // by the measure.
        v.Line = QStringLiteral("%1  %2 %3: %4 %5 (target %6 %7%8)")
                     .arg(v.Miss ? QStringLiteral("MISS") : QStringLiteral("ok  "), t.Benchmark, t.Measure)
                     .arg(v.Median, 0, 'g', 4)
                     .arg(t.Unit)
                     .arg(op)
                     .arg(v.Effective, 0, 'g', 4)
                     .arg(t.MarginPercent > 0 ? QStringLiteral(", margin %1 %").arg(t.MarginPercent) : QString());
        verdicts.push_back(v);
    }
    return verdicts;
}

} // namespace uBenchCheck
