// The LED bar under a stream of values: 10,000 SetValue calls from a worker
// thread to one LED bar (each posts its value message), plus draining the
// event loop until every message is handled and the row repainted
// (offscreen platform).
#include "elements/indicators/uBRMultiLED.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <thread>

static void BM_LedBarMessages(benchmark::State& state)
{
    TBenchSheet sheet({800, 621});
    TBRMultiLED::BuildFLSet();
    auto* bar = static_cast<TBRMultiLED*>(TBRMultiLED::ElemCreate());
    sheet.Host->show();
    constexpr int Values = 10000;
    for (auto _ : state) {
        std::thread port([bar] {
            for (int i = 0; i < Values; ++i)
                bar->SetValue(i);
        });
        port.join();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(bar->LedRow->Value());
}
BENCHMARK(BM_LedBarMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
