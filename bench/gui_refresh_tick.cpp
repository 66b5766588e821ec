// The 400 ms refresh tick per element class on a small board's screen
// (800 x 480, offscreen): 200 elements of one class on one shown sheet, each
// changed before the timed part (4 charts of 4 curves with 100,000 points
// each for the two chart classes). The iteration time is one
// TBRElement::RefreshChanged plus the paint it schedules (posted events
// first, so a queued chart replot has run, then the sheet repainted);
// refresh_ms and paint_ms are the two parts.
#include "elements/charts/uBRTimeChart.h"
#include "elements/charts/uBRXYChart.h"
#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uSheet.h"
#include "support/bench_main.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool IsChart(const TElementClass& c)
{
    return std::strcmp(c.ClassName, TBRTimeChart::ClassName) == 0 ||
           std::strcmp(c.ClassName, TBRXYChart::ClassName) == 0;
}

// Four curves of 100,000 points across the default view.
void FillChart(TBRElement* element)
{
    int four = 4;
    if (auto* time = dynamic_cast<TBRTimeChart*>(element)) {
        time->SetCurveQty(four);
        for (int c = 1; c <= 4; ++c) {
            QVector<QCPGraphData> data;
            data.reserve(100000);
            for (int i = 0; i < 100000; ++i)
                data.push_back({i * 0.0002, 5 + 4 * std::sin(i * 0.001 + c)});
            time->Curve(c)->data()->set(data, true);
        }
    } else if (auto* xy = dynamic_cast<TBRXYChart*>(element)) {
        xy->SetCurveQty(four);
        for (int c = 1; c <= 4; ++c)
            for (int i = 0; i < 100000; ++i) {
                const double t = i * 0.01 + c;
                xy->Curve(c)->AddPoint(10 + 9 * std::sin(3 * t), 5 + 4 * std::cos(2 * t));
            }
    }
}

void Change(TBRElement* element, double v)
{
    if (element->Direction == fdTextIn)
        element->SetText(QString::number(v));
    else
        element->SetValue(v);
    if (auto* time = dynamic_cast<TBRTimeChart*>(element))
        time->SampleTick(static_cast<std::int64_t>(v * 1000));
}

void BM_RefreshTick(benchmark::State& state, const TElementClass* cls)
{
    TBenchSheet sheet;
    const int count = IsChart(*cls) ? 4 : 200;
    std::vector<TBRElement*> elements;
    for (int i = 0; i < count; ++i) {
        TBRElement* e = cls->ElemCreate();
        e->move((i % 8) * 100, (i / 8) * 18 % 400);
        if (IsChart(*cls)) {
            e->setGeometry((i % 2) * 400, (i / 2) * 240, 400, 240);
            FillChart(e);
        }
        elements.push_back(e);
    }
    TBRElement::RebuildRefreshList();
    sheet.Host->show();
    QApplication::processEvents();
    double v = 0;
    double refresh = 0;
    double paint = 0;
    for (auto _ : state) {
        for (TBRElement* e : elements)
            Change(e, v += 1.37);
        const auto t0 = Clock::now();
        TBRElement::RefreshChanged();
        const auto t1 = Clock::now();
        QCoreApplication::sendPostedEvents();
        sheet.Host->repaint();
        const auto t2 = Clock::now();
        refresh += Ms(t1 - t0);
        paint += Ms(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["refresh_ms"] = refresh / n;
    state.counters["paint_ms"] = paint / n;
}

// The reference panel's first sheet (displays, gauges and bar graphs), every
// element changed.
void BM_RefreshTickReference(benchmark::State& state)
{
    TBenchSheet sheet;
    TSheet::SetFirstSheetFree(true);
    TFileLoad::ProjectPath = BRENLO_REFERENCE_DIR "/";
    TFileLoad::FileName = BRENLO_REFERENCE_DIR "/reference.brlo";
    if (!TFileLoad::LoadProject() || TSheet::SheetList().empty()) {
        state.SkipWithError("the reference panel did not load");
        return;
    }
    const std::vector<TBRElement*> elements = TSheet::SheetList().front()->Elements;
    TBRElement::RebuildRefreshList();
    sheet.Host->show();
    QApplication::processEvents();
    double v = 0;
    double worst = 0;
    for (auto _ : state) {
        for (TBRElement* e : elements)
            Change(e, v += 1.37);
        const auto t0 = Clock::now();
        TBRElement::RefreshChanged();
        QCoreApplication::sendPostedEvents();
        sheet.Host->repaint();
        const auto t1 = Clock::now();
        worst = std::max(worst, Ms(t1 - t0));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["elements"] = static_cast<double>(elements.size());
    state.counters["worst_ms"] = worst;
    TFileLoad::FileName.clear();
    TFileLoad::ProjectPath.clear();
}

// Benchmarks per element class, registered once the classes' sets exist.
const TBenchSetUp setUp{[] {
    BuildElementClassSets();
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.ElemCreate)
            benchmark::RegisterBenchmark((std::string("BM_RefreshTick/") + c.ClassName).c_str(), BM_RefreshTick, &c)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RefreshTick/reference", BM_RefreshTickReference)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}};

} // namespace
