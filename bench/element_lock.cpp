// The element value lock, uncontended: one store and one read of a number,
// and of a 32-character text.
#include "foundation/uValueLock.h"

#include <benchmark/benchmark.h>

static void BM_StoreGetValue(benchmark::State& state)
{
    TLockedValue cell;
    double v = 0.0;
    for (auto _ : state) {
        cell.StoreValue(v);
        v = cell.GetValue() + 1.0;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_StoreGetValue);

static void BM_StoreGetText(benchmark::State& state)
{
    TLockedValue cell;
    const QString a(32, QChar('a'));
    const QString b(32, QChar('b'));
    bool flip = false;
    for (auto _ : state) {
        cell.StoreText(flip ? a : b);
        QString text = cell.GetText();
        benchmark::DoNotOptimize(text);
        flip = !flip;
    }
}
BENCHMARK(BM_StoreGetText);

BENCHMARK_MAIN();
