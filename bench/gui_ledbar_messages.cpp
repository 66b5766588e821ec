// The LED bar under a stream of values: 10,000 SetValue calls from a worker
// thread to one LED bar (each posts its value message), plus draining the
// event loop until every message is handled and the row repainted
// (offscreen platform).
#include "elements/indicators/uBRMultiLED.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetTabStrip.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <thread>

namespace {

class TBenchTabStrip : public TSheetTabStrip {
public:
    QString GetCaption(int) const override { return {}; }
    void SetCaption(int, const QString&) override {}
    void AddTab() override {}
    void SetActiveTab(int) override {}
    int ActiveIndex() const override { return 0; }
    void SetTabColor(TColor) override {}
    void ResetTabs() override {}
};

} // namespace

static void BM_LedBarMessages(benchmark::State& state)
{
    TFileLoad::Init();
    TSheet::BuildFLSet();
    TBRMultiLED::BuildFLSet();
    auto host = std::make_unique<QWidget>();
    host->resize(800, 621);
    auto context = std::make_unique<TElementContext>(host.get());
    TBenchTabStrip strip;
    TSheet::ConnectTabStrip(strip);
    TSheet::InitSheets();
    auto* bar = static_cast<TBRMultiLED*>(TBRMultiLED::ElemCreate());
    host->show();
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
    context.reset();
    host.reset();
}
BENCHMARK(BM_LedBarMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
