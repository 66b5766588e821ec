// Throughput of the double-sided buffers in the send queue's shape: one writer
// puts 10-byte texts into a TStringIntExtendBuffer (15 slots per step, no
// limit) and the reader swaps and drains every 1,000 puts. items_per_second
// counts puts; the drain is part of the timed loop. BM_SwapEmpty is the cost
// of a reader polling a buffer that nobody wrote to.
#include "foundation/uBuffers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view Frame = "#123F4,75;"; // 10 bytes
constexpr int DrainEvery = 1000;

void Drain(TStringIntExtendBuffer& buffer, std::string& text)
{
    int channel = 0;
    if (buffer.Swap())
        while (buffer.Get(text, channel))
            benchmark::DoNotOptimize(channel);
}

void BM_PutDrain(benchmark::State& state)
{
    TStringIntExtendBuffer buffer(15);
    std::string text;
    int sinceDrain = 0;
    for (auto _ : state) {
        buffer.Put(Frame, 123);
        if (++sinceDrain == DrainEvery) {
            Drain(buffer, text);
            sinceDrain = 0;
        }
    }
    Drain(buffer, text);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutDrain);

void BM_SwapEmpty(benchmark::State& state)
{
    TStringIntExtendBuffer buffer(15);
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.Swap());
}
BENCHMARK(BM_SwapEmpty);

} // namespace

BENCHMARK_MAIN();
