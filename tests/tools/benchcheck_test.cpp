// The comparison of benchmark medians with their targets.
#include "uBenchCheck.h"

#include <gtest/gtest.h>

namespace {

// A result file as Google Benchmark writes it with repetitions: medians as
// aggregates, and one benchmark with iterations only.
const QByteArray Results = R"({
  "context": {},
  "benchmarks": [
    {"name": "BM_Fast_median", "run_name": "BM_Fast", "run_type": "aggregate", "aggregate_name": "median",
     "real_time": 4.0, "cpu_time": 4.0, "time_unit": "ns"},
    {"name": "BM_Fast_mean", "run_name": "BM_Fast", "run_type": "aggregate", "aggregate_name": "mean",
     "real_time": 99.0, "cpu_time": 99.0, "time_unit": "ns", "allocs_per_frame": NaN, "x": -Infinity},
    {"name": "BM_Slow_median", "run_name": "BM_Slow", "run_type": "aggregate", "aggregate_name": "median",
     "real_time": 1.2, "cpu_time": 1.1, "time_unit": "ms"},
    {"name": "BM_Rate_median", "run_name": "BM_Rate", "run_type": "aggregate", "aggregate_name": "median",
     "real_time": 1.0, "cpu_time": 1.0, "time_unit": "ns", "items_per_second": 3.5e7},
    {"name": "BM_Udp/200000", "run_name": "BM_Udp/200000", "run_type": "iteration",
     "real_time": 5.0, "cpu_time": 1.0, "time_unit": "s", "lost": 0},
    {"name": "BM_Udp/200000", "run_name": "BM_Udp/200000", "run_type": "iteration",
     "real_time": 5.0, "cpu_time": 1.0, "time_unit": "s", "lost": 1},
    {"name": "BM_Udp/200000", "run_name": "BM_Udp/200000", "run_type": "iteration",
     "real_time": 5.0, "cpu_time": 1.0, "time_unit": "s", "lost": 1},
    {"name": "BM_Serial_median", "run_name": "BM_Serial", "run_type": "aggregate", "aggregate_name": "median",
     "real_time": 1.0, "cpu_time": 1.0, "time_unit": "ms", "cpu_us_per_frame": 110.0, "floor_us_per_frame": 100.0}
  ]
})";

// Runs each target line alone against the same Results and compares the verdict and the median it
// was based on. Results also holds a mean of 99 under the run name BM_Fast, so taking the wrong
// aggregate would show as 99 instead of 4. Its NaN and -Infinity are not valid JSON, so the reader
// has to cope with them too.
TEST(BenchCheck, MediansAgainstTargets)
{
    struct Row {
        // Tab-separated: benchmark, measure, comparison, target and unit, then optionally the
        // margin in percent, a floor measure and a factor for it.
        const char* line;
        bool miss;
        double median;
    };
    // Without a margin field 25 % applies: 1.2 ms against 1 ms passes below 1.25 but misses at 10
    // %, where the limit is 1.1. BM_Udp has three plain iterations with lost 0, 1 and 1, so its
    // median is 1. The floor rows both exceed the target of 50; a floor of 100 times 1.2 gives 120
    // and admits 110, while 1.05 gives 105 and does not.
    const Row rows[] = {
        {"BM_Fast\tcpu\t<=\t5\tns", false, 4.0},                  // within the target
        {"BM_Slow\treal\t<=\t1\tms", false, 1.2},                 // worse, inside the 25 % margin
        {"BM_Slow\treal\t<=\t1\tms\t10", true, 1.2},              // beyond a 10 % margin
        {"BM_Slow\tcpu\t<=\t1000\tus", false, 1100},              // units converted
        {"BM_Rate\titems_per_second\t>=\t4e7\t/s", false, 3.5e7}, // a rate, inside the margin
        {"BM_Rate\titems_per_second\t>=\t5e7\t/s", true, 3.5e7},  // a rate, beyond it
        {"BM_Udp/200000\tlost\t<=\t0\t\t0", true, 1},             // an exact count off by one
        {"BM_Serial\tcpu_us_per_frame\t<=\t50\tus\t0\tfloor_us_per_frame\t1.2", false, 110}, // floor-based
        {"BM_Serial\tcpu_us_per_frame\t<=\t50\tus\t0\tfloor_us_per_frame\t1.05", true, 110},
        {"BM_Missing\treal\t<=\t1\tms", true, 0}, // listed, did not run
    };
    for (const Row& r : rows) {
        QStringList errors;
        const auto targets = uBenchCheck::ReadTargets(QString::fromUtf8(r.line), errors);
        ASSERT_TRUE(errors.isEmpty()) << r.line;
        ASSERT_EQ(targets.size(), 1u) << r.line;
        const auto verdicts = uBenchCheck::Check(targets, {Results});
        // Has to be fatal, since the lines below index the first verdict.
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].Miss, r.miss) << verdicts[0].Line.toStdString();
        // A benchmark that did not run has no median, so the 0 in its row is only a filler.
        if (verdicts[0].Ran) {
            EXPECT_DOUBLE_EQ(verdicts[0].Median, r.median) << r.line;
        }
    }
}

TEST(BenchCheck, CommentsAndBadLines)
{
    QStringList errors;
    // Five lines: the comment and the blank one are skipped silently, BM_A is valid, BM_B uses an
    // unsupported comparison and BM_C lacks fields. The two bad lines give one error each and do
    // not cost the good one.
    const auto targets = uBenchCheck::ReadTargets(
        QStringLiteral("# benchmark\tmeasure\n\nBM_A\treal\t<=\t1\tms\nBM_B\treal\t<\t1\tms\nBM_C\treal\n"), errors);
    EXPECT_EQ(targets.size(), 1u);
    EXPECT_EQ(errors.size(), 2);
}

} // namespace
