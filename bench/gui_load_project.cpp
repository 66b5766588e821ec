// Loading a large project: the real program (offscreen) is started on a
// project of N numeric displays, or of N sheets of one display each, and
// measured through the marks it writes when BRENLO_BENCH_MARKS names a file.
// real time: from the settings being applied to the command line's project
// being loaded; growth_mb: resident memory once ready, over the same program
// with an empty project. Load time and memory must grow linearly with N:
// time_vs_tenth and growth_vs_tenth compare a size with the one ten times
// smaller, time_vs_10000 the 30,000 sheets with the 10,000. The first look at the
// loaded sheet on the edit tab (the program's start tab) is the time from
// "ready" to the end of the window's first repaint after it ("looked"), for 1,000 and 10,000
// displays all in view and for 10,000 spread over a sheet 20 times the view;
// time_vs_1000 compares a case with the 1,000 case. The exit is the time
// from SIGTERM to the program's end once a project is loaded. The CTest smoke (no
// BRENLO_BENCH_WINDOW set) runs the smallest sizes only.
#include "support/bench_main.h"
#include "support/program_probe.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

class TLoadRun {
public:
    // A project of one sheet with that many displays (in view, or spread
    // over a sheet 20 times the view), or of that many sheets with one
    // display each (an empty sheet would hide what a load does with the
    // elements of each sheet).
    TLoadRun(int elements, int sheets, bool spread = false)
    {
        QFile file(Dir.filePath(QStringLiteral("p.brlo")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (int i = 0; i < std::max(sheets, 1); ++i) {
            file.write(i == 0 ? QByteArray("BRSHEET\nname \"S\"\n")
                              : QStringLiteral("BRSHEET\nname \"S%1\"\n").arg(i).toUtf8());
            if (sheets > 1)
                file.write(QStringLiteral("BRNUMERICDISP\nsource \"#%1\"\n").arg(i % 1000).toUtf8());
        }
        // Spread: 100 columns over 5,700 pixels and 100 rows over 3,100, about
        // sqrt(20) times the visible area's width and height each way.
        for (int i = 0; i < elements; ++i)
            file.write(QStringLiteral("BRNUMERICDISP\nsource \"#%1\"\nposition x=%2 y=%3\n")
                           .arg(i % 1000)
                           .arg(spread ? i % 100 * 57 : i % 40 * 20)
                           .arg(spread ? i / 100 % 100 * 31 : i / 40 % 30 * 20)
                           .toUtf8());
    }
    ~TLoadRun()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(5000);
        }
    }
    // Starts the program and waits until it is ready and the mark `until`
    // is written; false on a failure.
    bool Run(const char* until = "shown")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRENLO_BENCH_MARKS"), Dir.filePath(QStringLiteral("marks")));
        Process.setProcessEnvironment(env);
        Process.setWorkingDirectory(Dir.path());
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(QStringLiteral(BRENLO_PROGRAM), {QStringLiteral("p.brlo")});
        if (!Process.waitForStarted(10000))
            return false;
        bool ready = false;
        for (int i = 0; i < 60000 && !ready && Process.state() == QProcess::Running; ++i) { // 10 minutes
            ready = !MarkTimes("ready").empty() && !MarkTimes(until).empty();
            if (!ready)
                QThread::msleep(10);
        }
        if (!ready)
            return false;
        ResidentMb = uProgramProbe::ResidentMb(Process.processId());
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(Process.processId()), SIGTERM);
        if (Process.waitForFinished(60000))
            ExitSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        return true;
    }
    // From ready to the end of the first repaint: the first look at the
    // loaded sheet.
    double FirstLookSeconds() const
    {
        const std::vector<long long> from = MarkTimes("ready");
        const std::vector<long long> to = MarkTimes("looked");
        return from.empty() || to.empty() ? 0 : (to.back() - from.back()) / 1e9;
    }
    double LoadSeconds() const
    {
        const std::vector<long long> from = MarkTimes("TGlobalSettings.ApplyAtStart");
        const std::vector<long long> to = MarkTimes("TCmdArgs.Evaluate");
        return from.empty() || to.empty() ? 0 : (to.back() - from.back()) / 1e9;
    }
    double ResidentMb = 0;
    double ExitSeconds = 0; // from SIGTERM to the program's end

private:
    std::vector<long long> MarkTimes(const char* name) const
    {
        return uProgramProbe::MarkTimes(Dir.filePath(QStringLiteral("marks")), name);
    }

    QTemporaryDir Dir;
    QProcess Process;
};

double EmptyProgramMb()
{
    static const double mb = [] {
        TLoadRun empty(0, 0);
        return empty.Run() ? empty.ResidentMb : 0.0;
    }();
    return mb;
}

// One size: elements displays, or sheets sheets; last holds the figures of
// the sizes measured so far.
void MeasureLoad(benchmark::State& state, int elements, int sheets, std::map<int, std::pair<double, double>>& last)
{
    const int size = std::max(elements, sheets);
    if (size > 1000 && !std::getenv("BRENLO_BENCH_WINDOW")) {
        state.SkipWithError("the larger projects run under ./scripts/bench only");
        return;
    }
    const double empty = EmptyProgramMb();
    double growth = 0;
    double seconds = 0;
    for (auto _ : state) {
        TLoadRun run(elements, sheets);
        if (!run.Run()) {
            state.SkipWithError("the program did not become ready");
            return;
        }
        seconds = run.LoadSeconds();
        state.SetIterationTime(seconds);
        growth = run.ResidentMb - empty;
    }
    state.counters["growth_mb"] = growth;
    state.counters[elements > 0 ? "kb_per_element" : "kb_per_sheet"] = size > 0 ? growth * 1024 / size : 0;
    // Linear growth: the largest project against the one ten times smaller
    // (measured just before it), in time and in memory.
    last[size] = {seconds, growth};
    if (const auto smaller = last.find(size / 10);
        smaller != last.end() && smaller->second.first > 0 && smaller->second.second > 0) {
        state.counters["time_vs_tenth"] = seconds / smaller->second.first;
        state.counters["growth_vs_tenth"] = growth / smaller->second.second;
    }
}

void BM_LoadProject(benchmark::State& state)
{
    static std::map<int, std::pair<double, double>> last;
    MeasureLoad(state, static_cast<int>(state.range(0)), 1, last);
}

// The first look at the loaded sheet on the edit tab.
void BM_EditModeFirstLook(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    if ((elements > 1000 || spread) && !std::getenv("BRENLO_BENCH_WINDOW")) {
        state.SkipWithError("the larger projects run under ./scripts/bench only");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        TLoadRun run(elements, 1, spread);
        if (!run.Run("looked")) {
            state.SkipWithError("the program did not become ready");
            return;
        }
        seconds = run.FirstLookSeconds();
        state.SetIterationTime(seconds);
    }
    static double thousand = 0;
    if (elements == 1000 && !spread)
        thousand = seconds;
    else if (thousand > 0)
        state.counters["time_vs_1000"] = seconds / thousand;
}
BENCHMARK(BM_EditModeFirstLook)
    ->ArgNames({"elements", "spread"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// SIGTERM once the project is loaded (every display in view, or spread
// over a sheet 20 times the view): the time until the program has ended,
// its settings written and its elements freed.
void BM_ExitAfterSigterm(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    if (elements > 1000 && !std::getenv("BRENLO_BENCH_WINDOW")) {
        state.SkipWithError("the larger projects run under ./scripts/bench only");
        return;
    }
    for (auto _ : state) {
        TLoadRun run(elements, 1, spread);
        if (!run.Run() || run.ExitSeconds <= 0) {
            state.SkipWithError("the program did not become ready or did not end");
            return;
        }
        state.SetIterationTime(run.ExitSeconds);
    }
}
BENCHMARK(BM_ExitAfterSigterm)
    ->ArgNames({"elements", "spread"})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Each sheet adds, names and activates a tab of the strip below the sheets,
// and the end of the load puts each sheet's edit panel over its display:
// 30,000 sheets against 10,000 (measured just before) show whether that
// end grows with the sheets or faster.
// Each 30,000 run is compared with the median of the 10,000 runs, not with
// the last one alone: the machine's load moves single runs.
void BM_LoadSheets(benchmark::State& state)
{
    static std::map<int, std::pair<double, double>> last;
    static std::vector<double> tenThousand;
    const int sheets = static_cast<int>(state.range(0));
    MeasureLoad(state, 0, sheets, last);
    const double seconds = last[sheets].first;
    if (sheets == 10000 && seconds > 0)
        tenThousand.push_back(seconds);
    if (sheets == 30000 && seconds > 0 && !tenThousand.empty()) {
        std::vector<double> sorted = tenThousand;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        state.counters["time_vs_10000"] = seconds / sorted[sorted.size() / 2];
    }
}
BENCHMARK(BM_LoadProject)
    ->ArgName("elements")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// After the element benchmarks, under the same name.
const TBenchSetUp setUp{[] {
    benchmark::RegisterBenchmark("BM_LoadProject", BM_LoadSheets)
        ->ArgName("sheets")
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(30000)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}};

} // namespace
