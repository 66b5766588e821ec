// One full paint of an indicator into its off-screen image: a 400 x 80
// gauge with 10 main and 5 fine intervals, needle and knob, and a 60 x 400
// bar graph with 40 steps and both light effects (offscreen platform).
#include "elements/indicators/uBRAnalogDisp.h"
#include "elements/indicators/uBRBargraph.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <memory>

static void BM_GaugePaint(benchmark::State& state)
{
    TBenchSheet sheet({800, 621});
    TBRAnalogDisp::BuildFLSet();
    auto* gauge = static_cast<TBRAnalogDisp*>(TBRAnalogDisp::ElemCreate());
    gauge->resize(400, 80);
    gauge->PanelResize(gauge);
    int spacing = 10;
    gauge->SetSpacing(spacing);
    int mode = TBRAnalogDisp::mdInOut;
    gauge->SetMode(mode);
    gauge->Graph->SetNeedle(0.62);
    gauge->Graph->SetKnob(0.35);
    for (auto _ : state) {
        QImage image = gauge->Graph->Render();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_GaugePaint)->Unit(benchmark::kMicrosecond);

static void BM_BarGraphPaint(benchmark::State& state)
{
    TBenchSheet sheet({800, 621});
    TBRBargraph::BuildFLSet();
    auto* bar = static_cast<TBRBargraph*>(TBRBargraph::ElemCreate());
    bar->resize(60, 400);
    bar->PanelResize(bar);
    int steps = 40;
    bar->SetStepQty(steps);
    bool on = true;
    bar->SetEffectB(on);
    bar->Graph->SetFraction(0.6);
    for (auto _ : state) {
        QImage image = bar->Graph->Render();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_BarGraphPaint)->Unit(benchmark::kMicrosecond);
