/*
 * Feeds one display from a second thread while the main thread ticks, to see that no final value
 * gets lost between receiving and showing.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRNumericDisp.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

class NumericDispThreadsTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRNumericDisp::BuildFLSet();
    }
};

// A port thread dispatches frames while the GUI thread ticks; the value
// received last is the one shown after the final tick.
TEST_F(NumericDispThreadsTest, LastValueReceivedIsShownAfterTheNextTick)
{
    auto* d = static_cast<TBRNumericDisp*>(TBRNumericDisp::ElemCreate());
    std::string formula = "#5";
    d->SetSource(formula);
    // Without decimals the label is the plain integer, ready to compare with Frames.
    int decimal = 0;
    TBRNumericDisp::DecimalField.Set(d, decimal);
    PrepareRun();
    ASSERT_TRUE(d->Compiled);

    constexpr int Frames = 100000;
    std::atomic<bool> done{false};
    std::thread port([&] {
        for (int i = 1; i <= Frames; ++i)
            Terminal.ReceiveFrame("#5F" + std::to_string(i) + ";", nullptr, true);
        // Set only after the last frame is through, so the loop keeps ticking during the whole
        // transfer.
        done = true;
    });
    int ticks = 0;
    while (!done.load()) {
        Terminal.Run().RefreshTimerTick();
        ++ticks;
    }
    port.join();
    // The loop's last tick may have come before the last frame, so one more is needed after join.
    Terminal.Run().RefreshTimerTick();
    EXPECT_EQ(d->ValueText->text(), QString::number(Frames));
    EXPECT_GT(ticks, 0);
}

} // namespace
