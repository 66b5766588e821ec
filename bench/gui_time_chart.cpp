// The time chart on a small board's screen (800 x 480, no antialiasing):
// one refresh that drains 40 rows into ten curves at the point limit, each
// trimming once; a replot of the default window and of every point; and the
// processor time of ten charts' sampling threads, switched off and
// sampling at 0.2 s.
#include "elements/charts/uBRTimeChart.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// A host with one sheet for the charts of one benchmark.
class TBenchHost {
public:
    TBenchHost()
    {
        static const bool sets = [] {
            TBRTimeChart::BuildFLSet();
            return true;
        }();
        (void)sets;
    }
    TBRTimeChart* NewChart()
    {
        auto* chart = static_cast<TBRTimeChart*>(TBRTimeChart::ElemCreate());
        chart->resize(800, 480);
        return chart;
    }

    TBenchSheet Sheet;
};

// Ten curves of a sine with a little noise, `points` each, 0.2 s apart.
void Fill(TBRTimeChart* chart, int points)
{
    int ten = TBRTimeChart::MaxCurves;
    chart->SetCurveQty(ten);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 0.05);
    for (int c = 1; c <= TBRTimeChart::MaxCurves; ++c) {
        QVector<QCPGraphData> data;
        data.reserve(points);
        for (int i = 0; i < points; ++i)
            data.push_back({i * 0.2, 5 + 4 * std::sin(i * 0.01 + c) + noise(random)});
        chart->Curve(c)->data()->set(data, true);
    }
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

static void BM_TimeChartDrain(benchmark::State& state)
{
    TBenchHost host;
    TBRTimeChart* chart = host.NewChart();
    Fill(chart, TBRTimeChart::PointLimit);
    double t = TBRTimeChart::PointLimit * 0.2;
    std::int64_t elapsed = static_cast<std::int64_t>(t * 1000);
    for (auto _ : state) {
        state.PauseTiming();
        // Every curve back at the limit, 40 rows waiting.
        for (int c = 1; c <= TBRTimeChart::MaxCurves; ++c)
            while (chart->Curve(c)->dataCount() < TBRTimeChart::PointLimit - 39)
                chart->Curve(c)->addData(t += 0.2, 1.0);
        // The samples follow the points already there.
        elapsed = static_cast<std::int64_t>(t * 1000);
        for (int r = 0; r < 40; ++r)
            chart->SampleTick(elapsed += 200);
        t = static_cast<double>(elapsed) / 1000;
        state.ResumeTiming();
        chart->UpdateDisplay();
    }
}
BENCHMARK(BM_TimeChartDrain)->Unit(benchmark::kMillisecond);

static void BM_TimeChartReplot(benchmark::State& state)
{
    TBenchHost host;
    TBRTimeChart* chart = host.NewChart();
    Fill(chart, TBRTimeChart::PointLimit);
    host.Sheet.Host->show();
    if (state.range(1) == 0) // the lines alone
        for (int c = 1; c <= TBRTimeChart::MaxCurves; ++c)
            chart->Curve(c)->setScatterStyle(QCPScatterStyle::ssNone);
    if (state.range(0) != 0)
        chart->TimeAxis()->setRange(0, TBRTimeChart::PointLimit * 0.2);
    else
        chart->TimeAxis()->setRange(1000, 1400); // 2000 points per curve
    for (auto _ : state)
        chart->Plot->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_TimeChartReplot)
    ->ArgNames({"all", "markers"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// Processor time of the whole process per second of wall time, in percent
// of one core, while ten charts are switched off or sampling.
static void BM_TimeChartTimerCpu(benchmark::State& state)
{
    TBenchHost host;
    std::vector<TBRTimeChart*> charts;
    for (int i = 0; i < 10; ++i)
        charts.push_back(host.NewChart());
    const bool sampling = state.range(0) != 0;
    for (TBRTimeChart* chart : charts)
        if (sampling)
            chart->StreamStart();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cpu += ProcessCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    for (TBRTimeChart* chart : charts)
        chart->StreamStop();
    state.counters["core_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_TimeChartTimerCpu)
    ->ArgName("sampling")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
