// One wheel step over a very large sheet, with the pointer resting over it:
// 10,000 and 100,000 numeric displays (20 x 20, 28 px apart) on the main
// window (800 x 480, offscreen), run tab and edit tab. The wheel is handed to
// the window as the platform hands it over, so Qt looks for the widget under
// the pointer to give it to, as it does for a real wheel. The
// iteration time is the step and the paint it schedules; the sheet goes
// down to its end and back up. time_vs_10000 compares the 100,000 run with
// the 10,000 runs of the same tab (their mean over the repetitions; a
// step that costs what comes into view stays near 1 x), in the processor
// time the program's thread spent on the steps: on a machine that other
// work keeps busy, the wall time also holds the waits for a free core,
// which come and go between the runs and moved the ratio more than a step
// that grows with the sheet does. The CTest smoke (no BRENLO_BENCH_WINDOW
// set) runs the 10,000 sheets only.
#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetScroller.h"
#include "framework/widgets/uTabBar.h"
#include "shell/uInit.h"
#include "shell/uMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PerRow = 320; // 320 x 28 px stays within the sheet's 9000

// The mean of the figures, 0 for none: one slow or quick repetition of the
// smaller sheet does not set every ratio taken against it.
double MeanOf(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The processor time this thread has used, in seconds.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void ClickTab(int index)
{
    QWidget* tab = TGlobal::TabBar()->Tab(index);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), tab->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &e);
    Settle();
}

void AddDisplays(int count)
{
    const TElementClass* display = uElementCatalogue::Find("TBRNumericDisp");
    // Made as a load makes them: the sheet held back while they come.
    TFileLoad::BeforeLoadHook();
    TFileLoad::Loading = true;
    for (int i = 0; i < count; ++i)
        display->ElemCreate()->setGeometry(i % PerRow * 28, i / PerRow * 28, 20, 20);
    TFileLoad::Loading = false;
    TFileLoad::AfterLoadHook();
    Settle();
}

// One notch down (or up) at the pointer, delivered to the window.
void WheelAt(QWindow* window, QPoint global, int notch)
{
    QWindowSystemInterface::handleWheelEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                                             QPoint(0, notch));
    QWindowSystemInterface::flushWindowSystemEvents();
}

void BM_WheelStep(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int tab = static_cast<int>(state.range(1));
    if (count > 10000 && !std::getenv("BRENLO_BENCH_WINDOW")) {
        state.SkipWithError("the larger sheets run under ./scripts/bench only");
        return;
    }
    // The 10,000 runs' processor ms per step, per tab, one figure per
    // repetition.
    static std::map<int, std::vector<double>> first;
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        auto form = std::make_unique<TMainForm>();
        TGlobal::Init(*form);
        form->resize(800, 480);
        form->show();
        Settle();
        ClickTab(tab);
        AddDisplays(count);
        TSheetScroller* scroller = TElementContext::Current()->Scroller();
        QWidget* area = scroller->viewport();
        const QPoint pointer = area->mapToGlobal(area->rect().center());
        QWindow* window = form->windowHandle();
        QCursor::setPos(pointer); // the platform enters the window there
        Settle();
        QScrollBar* bar = scroller->verticalScrollBar();
        int notch = -120;
        double processor = 0;
        for (auto _ : state) {
            if (bar->value() == bar->maximum())
                notch = 120;
            else if (bar->value() == bar->minimum())
                notch = -120;
            const auto t0 = Clock::now();
            const double c0 = ThreadSeconds();
            WheelAt(window, pointer, notch);
            Settle();
            const double c1 = ThreadSeconds();
            const auto t1 = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            processor += (c1 - c0) * 1000;
        }
        const double ms = processor / static_cast<double>(state.iterations());
        if (count == 10000)
            first[tab].push_back(ms);
        else if (const double base = MeanOf(first[tab]); base > 0)
            state.counters["time_vs_10000"] = ms / base;
        TGlobal::Release();
        form.reset();
        Settle();
    }
    QDir::setCurrent(oldDir);
}
BENCHMARK(BM_WheelStep)
    ->ArgNames({"displays", "edit"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace
