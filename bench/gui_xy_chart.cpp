// The XY chart: one row taken as the port thread takes it, with ten curves;
// and its curves on a small board's screen (800 x 480, offscreen, no
// antialiasing): X 0..20, Y 0..10, ten curves of a Lissajous figure across
// the view with 0.2 % noise, drawn into the plot's buffer.
#include "elements/charts/uBRXYChart.h"
#include "elements/charts/uXYCurve.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <span>

static void BM_XYChartTakeRow(benchmark::State& state)
{
    TBenchSheet sheet;
    TBRXYChart::BuildFLSet();
    auto* chart = static_cast<TBRXYChart*>(TBRXYChart::ElemCreate());
    int ten = TBRChart::MaxCurves;
    chart->SetCurveQty(ten);
    for (int i = 1; i <= ten; ++i)
        chart->CurveInputs[static_cast<std::size_t>(i)]->TBRElement::SetValue(i * 1.5);
    int rows = 0;
    double x = 0;
    for (auto _ : state) {
        chart->SetValue(x += 0.01);
        if (++rows == TBRXYChart::BufferCapacity - 1) { // a refresh's worth: hand the side over
            state.PauseTiming();
            chart->Buffer().Swap();
            std::span<const double> row;
            while (chart->Buffer().Get(row)) {
            }
            rows = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_XYChartTakeRow);

static void BM_XYChartReplot(benchmark::State& state)
{
    QCustomPlot plot;
    plot.resize(800, 480);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.xAxis->setRange(0, 20);
    plot.yAxis->setRange(0, 10);
    const auto points = static_cast<int>(state.range(0));
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 0.002);
    for (int c = 0; c < 10; ++c) {
        auto* curve = new TXYCurve(plot.xAxis, plot.yAxis);
        curve->SetLook(QColor::fromHsv(c * 36, 200, 200), 1);
        for (int i = 0; i < points; ++i) {
            const double t = i * 0.01 + c;
            curve->AddPoint(10 + 9 * std::sin(3 * t) * (1 + noise(random)),
                            5 + 4 * std::cos(2 * t) * (1 + noise(random)));
        }
    }
    plot.show();
    for (auto _ : state)
        plot.replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_XYChartReplot)->ArgName("points")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
