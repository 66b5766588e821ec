// Throughput of the frame dispatcher: one received frame through
// TTerminal::ReceiveFrame with a port filter, calculate set and N listeners
// of an evaluator that does nothing. The counter allocs_per_frame counts
// heap allocations per frame (replaced global operator new); it must stay 0.
#include "foundation/uTerminal.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace {
// Per thread, so that threaded runs count only their own allocations.
thread_local std::uint64_t ThreadAllocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    ++ThreadAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

class TNoopEvaluator : public TEvaluator {
public:
    void Calculate(TBRElement&) override {}
    void CalculateText(TBRElement&) override {}
};

constexpr int MaxListeners = 64;
constexpr std::string_view NumberFrame = "#123F-4,75;";
constexpr std::string_view TextFrame = "#12Shello world;";

// A terminal with N stand-in elements listening on one channel and a port
// whose filter is on with the default bounds 50..999.
struct TSetup {
    TSetup()
    {
        Term->SetEvaluator(&Evaluator);
        Port.FilterActive = true;
    }
    TBRElement* Element(int i) { return reinterpret_cast<TBRElement*>(&Slots[static_cast<std::size_t>(i)]); }
    void Listen(int channel, int count)
    {
        for (int i = 0; i < count; ++i)
            Term->AddListener(channel, Element(i));
    }

    std::unique_ptr<TTerminal> Term = std::make_unique<TTerminal>();
    TNoopEvaluator Evaluator;
    TChannelFilter Port;
    alignas(64) std::array<unsigned char, MaxListeners> Slots{};
};

void RunFrames(benchmark::State& state, TTerminal& term, std::string_view frame, const TChannelFilter& port)
{
    term.ReceiveFrame(frame, &port, true);   // steady state: the channel's storage exists
    const std::uint64_t before = ThreadAllocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(term.ReceiveFrame(frame, &port, true));
    const std::uint64_t allocations = ThreadAllocations - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_NumberFrame(benchmark::State& state)
{
    TSetup setup;
    setup.Listen(123, static_cast<int>(state.range(0)));
    RunFrames(state, *setup.Term, NumberFrame, setup.Port);
}
BENCHMARK(BM_NumberFrame)->ArgName("listeners")->Arg(0)->Arg(1)->Arg(8)->Arg(64);

void BM_TextFrame(benchmark::State& state)
{
    TSetup setup;
    setup.Listen(12, 1);
    RunFrames(state, *setup.Term, TextFrame, setup.Port);
}
BENCHMARK(BM_TextFrame);

// A frame without a type letter in its place.
void BM_RejectedSyntax(benchmark::State& state)
{
    TSetup setup;
    setup.Listen(100, 1);
    RunFrames(state, *setup.Term, "#1000F1;", setup.Port);
}
BENCHMARK(BM_RejectedSyntax);

// A channel outside the port's filter bounds.
void BM_RejectedFiltered(benchmark::State& state)
{
    TSetup setup;
    setup.Port.FilterLow = 200;
    setup.Port.FilterHigh = 300;
    setup.Listen(123, 1);
    RunFrames(state, *setup.Term, NumberFrame, setup.Port);
}
BENCHMARK(BM_RejectedFiltered);

// Several port threads at once, each on its own channel with one listener.
TSetup& SharedSetup()
{
    static TSetup setup;
    static const bool listening = [] {
        for (int t = 0; t < 8; ++t)
            setup.Term->AddListener(100 + t, setup.Element(t));
        return true;
    }();
    (void)listening;
    return setup;
}

void BM_Contended(benchmark::State& state)
{
    TSetup& setup = SharedSetup();
    char frame[16];
    const int n = std::snprintf(frame, sizeof frame, "#%dF-4,75;", 100 + state.thread_index());
    RunFrames(state, *setup.Term, std::string_view(frame, static_cast<std::size_t>(n)), setup.Port);
}
BENCHMARK(BM_Contended)->Threads(2)->Threads(4)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
