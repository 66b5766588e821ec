// Freeing a sheet of many displays, as closing the program or opening
// another project does: 10,000 and 100,000 numeric displays (20 x 20, 28 px
// apart) on one shown sheet with their edit handles. The iteration time is
// the freeing alone; time_vs_10000 compares the 100,000 run with the 10,000
// run before it (a linear freeing is 10 x).
#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uSheet.h"
#include "support/bench_main.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_FreeElements(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const TElementClass* display = uElementCatalogue::Find("TBRNumericDisp");
    static double first = 0; // ms per iteration of the 10,000 run
    double total = 0;
    TBenchSheet sheet;
    sheet.Host->show();
    for (auto _ : state) {
        TSheet* current = TSheet::CurrentSheet();
        // Made as a load makes them: the sheet held back, the panel raised once.
        TFileLoad::BeforeLoadHook();
        TFileLoad::Loading = true;
        for (int i = 0; i < count; ++i) {
            TBRElement* e = display->ElemCreate();
            e->setGeometry(i % 300 * 28, i / 300 * 28, 20, 20);
        }
        TFileLoad::Loading = false;
        TFileLoad::AfterLoadHook();
        QApplication::processEvents();
        const auto t0 = Clock::now();
        TSheet::DeleteElements(current);
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        total += std::chrono::duration<double, std::milli>(t1 - t0).count();
        QApplication::processEvents();
    }
    const double ms = total / static_cast<double>(state.iterations());
    if (count == 10000)
        first = ms;
    else if (first > 0)
        state.counters["time_vs_10000"] = ms / first;
}
BENCHMARK(BM_FreeElements)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

const TBenchSetUp setUp{BuildElementClassSets};

} // namespace
