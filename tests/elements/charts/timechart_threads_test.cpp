/*
 * Runs a time chart's sampling against arriving frames, display refreshes, run preparation and
 * deletion, to bring out races, deadlocks and lost rows. The fixture wires two curves and a
 * control channel and prepares the run; each test starts the stream itself. Sampled rows wait in a
 * buffer until UpdateDisplay moves them into the curves, so a test that counts points refreshes
 * once more after StreamStop.
 */
#include "support/element_fixture.h"

#include "elements/charts/uBRTimeChart.h"
#include "foundation/uNotifys.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

class TimeChartThreadsTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRTimeChart::BuildFLSet();
        Chart = static_cast<TBRTimeChart*>(TBRTimeChart::ElemCreate());
        int two = 2;
        Chart->SetCurveQty(two);
        // SetCurveSource goes by the global EntryIndex, here the second curve; the first curve
        // gets its formula through SetSource.
        TFileLoad::EntryIndex = 2;
        std::string second = "#2";
        Chart->SetCurveSource(second);
        std::string first = "#1";
        Chart->SetSource(first);
        std::string control = "#7";
        Chart->SetControlSource(control);
        double fast = 0.01;
        Chart->SetDutyCycle(fast);
        PrepareRun();
    }
    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    TBRTimeChart* Chart = nullptr;
};

// A port floods the channels and the control channel while the chart samples
// and the GUI thread refreshes, resets and handles the commands.
TEST_F(TimeChartThreadsTest, SamplingWhileAPortFloodsAndTheGuiRefreshesAndResets)
{
    Chart->StreamStart();
    std::atomic<bool> done{false};
    std::thread port([&] {
        for (int i = 0; !done.load(); ++i) {
            Terminal.ReceiveFrame("#1F" + std::to_string(i) + ";", nullptr, true);
            Terminal.ReceiveFrame("#2F" + std::to_string(-i) + ";", nullptr, true);
            if (i % 500 == 0)
                Terminal.ReceiveFrame(i % 1000 == 0 ? "#7Sclear;" : "#7SReset;", nullptr, true);
        }
    });
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; clock.elapsed() < 600; ++round) {
        Chart->UpdateDisplay();
        QCoreApplication::sendPostedEvents();
        if (round % 20 == 19)
            Chart->ResetValue();
        Wait(5);
    }
    done = true;
    port.join();
    QCoreApplication::sendPostedEvents(); // the last commands
    Chart->UpdateDisplay();
    // The last command may just have emptied the curves, so sampling gets time for new rows before
    // the stop; otherwise the count could be zero.
    Wait(60);
    Chart->StreamStop();
    Chart->UpdateDisplay();
    EXPECT_GT(Chart->Curve(1)->dataCount() + Chart->Curve(2)->dataCount(), 0);
}

TEST_F(TimeChartThreadsTest, ABlockedGuiLosesRowsBeyondTheBuffer)
{
    TNotifys::Reset();
    Chart->StreamStart();
    Wait(2000); // the GUI thread does not refresh
    Chart->StreamStop();
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    Chart->UpdateDisplay();
    // The upper bound is what the buffer can hold; the lower one shows that an overflow costs the
    // excess rows and not the buffered ones.
    EXPECT_LE(Chart->Curve(1)->dataCount(), 99);
    EXPECT_GT(Chart->Curve(1)->dataCount(), 50);
    TNotifys::Reset();
}

// The run preparation holds the receive lock that a late tick waits for; it
// must not wait for the sampling thread in turn.
TEST_F(TimeChartThreadsTest, DisconnectThenPrepareWhileTicksAreDue)
{
    for (int i = 0; i < 20; ++i) {
        Chart->StreamStart();
        Wait(15);
        Chart->StreamStop();
        PrepareRun();
    }
    // A deadlock would hang the loop, so getting here is the result.
    SUCCEED();
}

TEST_F(TimeChartThreadsTest, DeletingASamplingChart)
{
    Chart->StreamStart();
    Wait(50);
    // No StreamStop comes first: deletion has to cope with running sampling, and the next frame
    // must not reach the deleted chart.
    delete Chart;
    Chart = nullptr;
    Terminal.ReceiveFrame("#1F1;", nullptr, true);
    SUCCEED();
}

} // namespace
