/*
 * Tests notices that are raised as flags, possibly from several threads, and later taken by
 * ShowPending, which passes them to a view and reports which ones it took. The flags, the view and
 * the raise counts are shared through static calls, so the fixture sets and resets them around
 * each test.
 */
#include "foundation/uNotifys.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class TRecordingView : public TNotifys::TView {
public:
    std::vector<int> Shown;
    int Hidden = 0;
    void ShowNotice(TNotifys::TNotice notice) override { Shown.push_back(static_cast<int>(notice)); }
    void HideNotices() override { ++Hidden; }
};

class NotifysTest : public ::testing::Test {
protected:
    TRecordingView View;
    void SetUp() override
    {
        TNotifys::SetView(&View);
        TNotifys::Reset();
        // Reset has just called HideNotices on this view, so the recorder is wiped after it;
        // otherwise the Reset test would count 2 instead of 1.
        View = {};
    }
    // The view is a member of the fixture and dies with it, so the static pointer must be dropped
    // first.
    void TearDown() override { TNotifys::SetView(nullptr); }
};

TEST_F(NotifysTest, ShowPendingTakesRaisedFlagsInFixedOrderOnce)
{
    TNotifys::ConnectionLost();
    TNotifys::SendLoss();
    auto taken = TNotifys::ShowPending();
    EXPECT_TRUE(taken[0]);
    EXPECT_FALSE(taken[1]);
    EXPECT_TRUE(taken[2]);
    EXPECT_EQ(View.Shown, (std::vector<int>{0, 2}));
    EXPECT_FALSE(TNotifys::IsPending(TNotifys::TNotice::SendLoss));
    View.Shown.clear();
    TNotifys::ShowPending();
    EXPECT_TRUE(View.Shown.empty());
}

TEST_F(NotifysTest, ResetClearsFlagsAndHidesNotices)
{
    TNotifys::ReceiveLoss();
    TNotifys::Reset();
    EXPECT_FALSE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    EXPECT_EQ(View.Hidden, 1);
    TNotifys::ShowPending();
    EXPECT_TRUE(View.Shown.empty());
}

TEST_F(NotifysTest, RaisesFromManyThreadsWhileGuiThreadTakes)
{
    // Earlier raises may already be counted, so only the difference is compared: 4 threads times
    // 1000 raises.
    const auto before = TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 1000; ++i)
                TNotifys::ReceiveLoss();
        });
    int shown = 0;
    for (int i = 0; i < 100; ++i)
        shown += TNotifys::ShowPending()[1] ? 1 : 0;
    for (auto& w : writers)
        w.join();
    // A raise after the last take in the loop is still pending here. With the writers joined, this
    // take catches it, so at least one is shown even if the loop ran before any raise.
    shown += TNotifys::ShowPending()[1] ? 1 : 0;
    EXPECT_GE(shown, 1);
    EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss) - before, 4000u);
}

} // namespace
