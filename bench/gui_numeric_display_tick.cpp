// The numeric display on the 400 ms refresh tick: one RefreshChanged over
// 200 displays whose value changed (offscreen platform; the repaint that the
// new texts schedule runs later in the event loop and is not counted), and
// the number text of one value (general format, fraction cut, unit).
#include "elements/indicators/uBRNumericDisp.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

static void BM_numeric_display_tick(benchmark::State& state)
{
    TBenchSheet sheet({800, 621});
    TBRNumericDisp::BuildFLSet();
    std::vector<TBRElement*> displays;
    for (int i = 0; i < 200; ++i) {
        TBRElement* d = TBRNumericDisp::ElemCreate();
        d->move((i % 4) * 200, (i / 4) * 12);
        displays.push_back(d);
    }
    TBRElement::RebuildRefreshList();
    sheet.Host->show();
    double v = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (TBRElement* d : displays)
            d->SetValue(v += 1.37);
        state.ResumeTiming();
        TBRElement::RefreshChanged();
    }
}
BENCHMARK(BM_numeric_display_tick)->Unit(benchmark::kMillisecond);

static void BM_NumberText(benchmark::State& state)
{
    const std::array<double, 8> values{13.3, -1234.5678, 2.0 / 3.0, 0.000001, 1.5E20, 12.0, 98765.4321, -0.5};
    const QString unit = QStringLiteral(" V");
    std::size_t i = 0;
    for (auto _ : state) {
        const double v = values[i % values.size()] * static_cast<double>(1 + i % 125);
        QString text = TBRNumericDisp::NumberText(v, static_cast<int>(i % 4), (i & 1) != 0, unit, (i & 2) != 0);
        benchmark::DoNotOptimize(text);
        ++i;
    }
}
BENCHMARK(BM_NumberText);
