#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

// Filled while static objects are made, so it is made on first use.
std::vector<std::function<void()>>& SetUpSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

} // namespace

TBenchSetUp::TBenchSetUp(std::function<void()> step)
{
    SetUpSteps().push_back(std::move(step));
}

int RunBenchmarks(int argc, char** argv)
{
    for (const auto& step : SetUpSteps())
        step();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
