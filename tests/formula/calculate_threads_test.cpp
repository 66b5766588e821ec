// The value-reset command runs in the GUI thread while a port thread
// evaluates: a reset must never interleave with an evaluation.
#include "calculate_fixture.h"

#include "formula/uMemFunctions.h"

#include <atomic>
#include <thread>

namespace {

// Records every value it is given and counts the inconsistent ones.
class TCountWatcher : public TBRElement {
public:
    TCountWatcher() : TBRElement(fdNumberIn, "#1*0+count()+seqmax(#1)*0") {}
    void SetValue(double value) override
    {
        TBRElement::SetValue(value);
        if (!(value >= 1.0) || value != static_cast<double>(static_cast<long long>(value)))
            ++Bad;
    }
    std::atomic<int> Bad{0};
};

TEST_F(CalculateTest, ValueResetsNeverMeetAnEvaluation)
{
    auto owned = std::make_unique<TCountWatcher>();
    TCountWatcher& element = *owned;
    Elements.push_back(std::move(owned));
    Prepare();
    ASSERT_TRUE(element.Compiled);

    std::atomic<bool> stop{false};
    std::thread port([&] {
        while (!stop.load())
            Terminal->ReceiveFrame("#1F1;", nullptr, true);
    });
    for (int i = 0; i < 10000; ++i)
        TMemFunction::ResetAll();
    // at least some evaluations after the last reset
    const int seen = element.Values.load();
    for (int i = 0; i < 1000000 && element.Values.load() < seen + 10; ++i)
        std::this_thread::yield();
    stop = true;
    port.join();

    EXPECT_GT(element.Values.load(), 0);
    EXPECT_EQ(element.Bad.load(), 0);
}

} // namespace
