/*
 * Drives connecting, sending and disconnecting against one recorder that plays ports, elements and
 * views at once, so a single call list shows the order across all three. Connect runs the start
 * hooks and brings up timers and a transmit thread; Send queues frames, which that thread hands to
 * SendToPorts. Disconnect runs the stop hooks and ends the thread. Frames therefore arrive on
 * another thread and are kept under a lock, and tests wait for them by polling. Signals are
 * gathered in the fixture as states, blinks and tab requests.
 */
#include "foundation/uNotifys.h"
#include "foundation/uRunCycle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every hook call in order; the transmit thread's frames separately.
class TRecorder : public TPortRegistry, public TRunElements, public TRunViews {
public:
    // Has no lock, so it must not be touched from SendToPorts, which runs on the transmit thread.
    std::vector<std::string> Calls;
    bool ConnectOutcome = true;
    bool TestingNow = false;
    bool Lost = false;
    bool StillConnected = false;
    bool ThrowOnStop = false;
    // Runs inside ConnectAll, which lets a test call back into the cycle while it is still
    // connecting.
    std::function<void()> DuringConnectAll;
    std::function<void(int, std::string_view)> OnFrame;

    std::vector<std::pair<int, std::string>> Frames() const
    {
        std::lock_guard<std::mutex> guard(FramesLock);
        return FramesSent;
    }

    bool ConnectAll() override
    {
        Calls.push_back("ConnectAll");
        if (DuringConnectAll)
            DuringConnectAll();
        return ConnectOutcome;
    }
    void DisconnectAll() override { Calls.push_back("DisconnectAll"); }
    void StartAll() override { Calls.push_back("StartAll"); }
    bool CanSend(int channel) override { return channel < 500; }
    void SendToPorts(int channel, std::string_view frame) override
    {
        {
            std::lock_guard<std::mutex> guard(FramesLock);
            FramesSent.emplace_back(channel, std::string(frame));
        }
        // Called after the guard's block has ended, so a callback may call Frames() without
        // locking the same mutex twice.
        if (OnFrame)
            OnFrame(channel, frame);
    }
    bool CheckAll() override { return Lost; }
    bool AnyConnected() override { return StillConnected; }
    void UpdateAllBoxes() override { Calls.push_back("UpdateAllBoxes"); }
    bool Testing() override { return TestingNow; }

    void HideCompileStateAll() override { Calls.push_back("HideCompileStateAll"); }
    void StreamStartAll() override { Calls.push_back("StreamStartAll"); }
    void StreamStopAll() override
    {
        // Recorded before the throw, so a hook that fails still shows up in the call list.
        Calls.push_back("StreamStopAll");
        if (ThrowOnStop)
            throw std::runtime_error("record file");
    }
    void RefreshChanged() override
    {
        Calls.push_back("RefreshChanged");
        if (ThrowOnStop)
            throw std::runtime_error("redraw");
    }

    void ShowStatus() override { Calls.push_back("ShowStatus"); }
    void StreamStart() override { Calls.push_back("ConsStreamStart"); }
    void StreamStop() override { Calls.push_back("ConsStreamStop"); }
    void Flush() override { Calls.push_back("Flush"); }

private:
    mutable std::mutex FramesLock;
    std::vector<std::pair<int, std::string>> FramesSent;
};

class RunCycleTest : public ::testing::Test {
protected:
    // Declared before the cycle, which is built on it and changes it; the tests read the
    // connection state from here.
    std::atomic<bool> Connected{false};
    TRunCycle Cycle{Connected};
    TRecorder Hooks;
    std::vector<int> States;
    std::vector<TColor> Blinks;
    int TabRequests = 0;

    void SetUp() override
    {
        Cycle.SetPorts(&Hooks);
        Cycle.SetElements(&Hooks);
        Cycle.SetViews(&Hooks);
        QObject::connect(&Cycle, &TRunCycle::StateShown,
                         [this](int state, TColor, const QString&, bool) { States.push_back(state); });
        QObject::connect(&Cycle, &TRunCycle::BlinkShown, [this](TColor c) { Blinks.push_back(c); });
        QObject::connect(&Cycle, &TRunCycle::InterfaceTabRequested, [this] { ++TabRequests; });
        // Notices are shared by the whole process, so a SendLoss left by one test would otherwise
        // still be pending in the next.
        TNotifys::Reset();
    }
    // Members are destroyed in reverse order, the hooks before the cycle. Disconnecting here ends
    // the transmit thread while the hooks it calls still exist.
    void TearDown() override { Cycle.Disconnect(); }

    bool WaitForFrames(std::size_t n)
    {
        // The limit turns a missing frame into a failed test instead of an endless wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Hooks.Frames().size() < n && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Hooks.Frames().size() >= n;
    }
};

// Both starting values of accepted are tried, since one alone could not tell an untouched flag
// from one that was set to that value.
TEST_F(RunCycleTest, SendWhileDisconnectedQueuesNothingAndLeavesAcceptedAlone)
{
    bool accepted = true;
    Cycle.Send(5, "#5F1;", accepted);
    EXPECT_TRUE(accepted);
    accepted = false;
    Cycle.Send(5, "#5F1;", accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Cycle.SendQueue.WriteCount(), 0);
}

TEST_F(RunCycleTest, ConnectStartsTheRunInOrder)
{
    Cycle.Connect();
    EXPECT_TRUE(Connected);
    // State 1 is shown while connecting and 2 once connected; a stop shows 0.
    EXPECT_EQ(States, (std::vector<int>{1, 2}));
    EXPECT_EQ(Hooks.Calls, (std::vector<std::string>{"HideCompileStateAll", "ConnectAll", "UpdateAllBoxes",
                                                     "ShowStatus", "ConsStreamStart", "StartAll", "StreamStartAll"}));
    EXPECT_TRUE(Cycle.TimersActive());
    EXPECT_TRUE(Cycle.TransmitThreadExists());

    Hooks.Calls.clear();
    Cycle.Connect(); // already connected: nothing
    EXPECT_TRUE(Hooks.Calls.empty());

    Cycle.Disconnect();
    EXPECT_FALSE(Connected);
    EXPECT_EQ(States.back(), 0);
    // RefreshChanged and Flush come from a last tick of each timer's work, run after the ports are
    // disconnected and before the element streams stop.
    EXPECT_EQ(Hooks.Calls, (std::vector<std::string>{"DisconnectAll", "ShowStatus", "ConsStreamStop",
                                                     "RefreshChanged", "Flush", "StreamStopAll"}));
    EXPECT_FALSE(Cycle.TimersActive());
    EXPECT_FALSE(Cycle.TransmitThreadExists());

    Hooks.Calls.clear();
    Cycle.Disconnect(); // already disconnected: nothing
    EXPECT_TRUE(Hooks.Calls.empty());
}

TEST_F(RunCycleTest, FailedConnectEndsDisconnectedAndAsksForTheInterfaceTab)
{
    Hooks.ConnectOutcome = false;
    Cycle.Connect();
    EXPECT_FALSE(Connected);
    EXPECT_EQ(States, (std::vector<int>{1, 0}));
    EXPECT_EQ(TabRequests, 1);
    EXPECT_FALSE(Cycle.TransmitThreadExists());
    EXPECT_FALSE(Cycle.TimersActive());
    // Elements must not be started when the ports failed to connect.
    for (const auto& c : Hooks.Calls)
        EXPECT_NE(c, "StartAll");
}

TEST_F(RunCycleTest, FramesReachThePortsInOrderAndAcceptedFollowsCanSend)
{
    Cycle.Connect();
    bool accepted = false;
    Cycle.Send(5, "#5F1;", accepted);
    EXPECT_TRUE(accepted);
    // The recorder's CanSend refuses channels from 500 up, so 600 clears accepted. The frame is
    // queued all the same and reaches the ports as frames[1]; accepted only reports.
    Cycle.Send(600, "#600F2;", accepted);
    EXPECT_FALSE(accepted);
    for (int i = 0; i < 50; ++i)
        Cycle.Send(7, "#7F" + std::to_string(i) + ";", accepted);
    // The two single frames plus the 50 from the loop.
    ASSERT_TRUE(WaitForFrames(52));
    const auto frames = Hooks.Frames();
    EXPECT_EQ(frames[0], (std::pair<int, std::string>{5, "#5F1;"}));
    EXPECT_EQ(frames[1], (std::pair<int, std::string>{600, "#600F2;"}));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(frames[static_cast<std::size_t>(i) + 2].second, "#7F" + std::to_string(i) + ";");
}

TEST_F(RunCycleTest, OneSideHolds101FramesThe102ndIsLost)
{
    // While the transmit thread hands out the first frame it cannot swap, so
    // the 102 frames queued from inside that call wait on one side.
    Hooks.OnFrame = [this](int, std::string_view frame) {
        // Only the first frame queues more; without this check each of the queued frames would
        // queue another 102 when its turn came.
        if (frame != "#1F0;")
            return;
        bool accepted = false;
        for (int i = 1; i <= 102; ++i)
            Cycle.Send(1, "#1F" + std::to_string(i) + ";", accepted);
    };
    Cycle.Connect();
    bool accepted = false;
    Cycle.Send(1, "#1F0;", accepted);
    // The first frame plus the 101 that fit make 102; #1F102; found the side full, so #1F101; is
    // the last to arrive and SendLoss is raised.
    ASSERT_TRUE(WaitForFrames(102));
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // nothing more may come
    const auto frames = Hooks.Frames();
    ASSERT_EQ(frames.size(), 102u);
    EXPECT_EQ(frames.back().second, "#1F101;");
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::SendLoss));
}

TEST_F(RunCycleTest, DisconnectDuringConnectIsCarriedOutBeforeConnectReturns)
{
    Hooks.DuringConnectAll = [this] {
        Cycle.Connect();    // re-entered: nothing
        Cycle.Disconnect(); // remembered
    };
    Cycle.Connect();
    EXPECT_FALSE(Connected);
    EXPECT_FALSE(Cycle.Busy());
    EXPECT_FALSE(Cycle.TransmitThreadExists());
    EXPECT_FALSE(Cycle.TimersActive());
    EXPECT_EQ(States.back(), 0);
    // The nested Connect did not reach the ports a second time, and the remembered Disconnect
    // stopped the start before StartAll and ran once.
    EXPECT_EQ(std::count(Hooks.Calls.begin(), Hooks.Calls.end(), "ConnectAll"), 1);
    EXPECT_EQ(std::count(Hooks.Calls.begin(), Hooks.Calls.end(), "StartAll"), 0);
    EXPECT_EQ(std::count(Hooks.Calls.begin(), Hooks.Calls.end(), "DisconnectAll"), 1);
    // ConnectAll itself succeeded here, so unlike a failed connect this end does not ask for the
    // interface tab.
    EXPECT_EQ(TabRequests, 0);
}

TEST_F(RunCycleTest, ConnectDuringAPortTestDoesNothing)
{
    Hooks.TestingNow = true;
    Cycle.Connect();
    EXPECT_FALSE(Connected);
    EXPECT_TRUE(Hooks.Calls.empty());
    EXPECT_TRUE(States.empty());
}

TEST_F(RunCycleTest, StopGoesOnWhenElementsThrow)
{
    Cycle.Connect();
    // Set only after the start, so that RefreshChanged and StreamStopAll throw during the stop
    // alone.
    Hooks.ThrowOnStop = true;
    Hooks.Calls.clear();
    TNotifys::ConnectionLost();
    const auto blinks = Blinks.size();
    Cycle.Disconnect();
    // The last refresh tick still blinks and shows the pending notice.
    EXPECT_EQ(Blinks.size(), blinks + 1);
    EXPECT_FALSE(TNotifys::IsPending(TNotifys::TNotice::ConnectionLost));
    EXPECT_FALSE(Cycle.TransmitThreadExists());
    EXPECT_FALSE(Cycle.TimersActive());
    EXPECT_EQ(States.back(), 0);
    // StreamStopAll comes after RefreshChanged, so finding it last shows that the first exception
    // did not cut the stop short, and the checks above show that the thread and timers ended too.
    EXPECT_EQ(Hooks.Calls.back(), "StreamStopAll");
}

TEST_F(RunCycleTest, FlushTickEndsTheConnectionOnceNoPortIsLeft)
{
    Cycle.Connect();
    // CheckAll now reports a loss, but the tick disconnects only when AnyConnected is false as
    // well.
    Hooks.Lost = true;
    Hooks.StillConnected = true;
    Cycle.FlushTimerTick();
    EXPECT_TRUE(Connected); // another port still runs
    Hooks.StillConnected = false;
    Cycle.FlushTimerTick();
    EXPECT_FALSE(Connected);
    EXPECT_FALSE(Cycle.TransmitThreadExists());
}

TEST_F(RunCycleTest, StatusTableAndBlinker)
{
    std::vector<std::tuple<int, TColor, QString, bool>> shown;
    QObject::connect(&Cycle, &TRunCycle::StateShown, [&](int s, TColor c, const QString& t, bool a) {
        shown.emplace_back(s, c, t, a);
    });
    // The values 3 and -1 lie outside the table and emit nothing, so five calls give three
    // signals.
    for (int s : {0, 1, 2, 3, -1})
        Cycle.ShowState(s);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::make_tuple(0, TColor(0xC0C0C0), QString("Getrennt"), false));
    EXPECT_EQ(shown[1], std::make_tuple(1, TColor(0x00FFFF), QString("Verbinden..."), false));
    EXPECT_EQ(shown[2], std::make_tuple(2, TColor(0x00FF00), QString("Verbunden"), true));

    // The ticks are called directly, without a connection or a running timer; the colour starts at
    // white and alternates with black.
    Cycle.RefreshTimerTick();
    Cycle.RefreshTimerTick();
    Cycle.RefreshTimerTick();
    EXPECT_EQ(Blinks, (std::vector<TColor>{0xFFFFFF, 0x000000, 0xFFFFFF}));
}

TEST_F(RunCycleTest, TimersTickWhileConnected)
{
    Cycle.Connect();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Timers fire only while events are processed, so the loop pumps them until the first blink or
    // the time limit.
    while (Blinks.empty() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Blinks.front(), TColor(0xFFFFFF));
    EXPECT_GE(std::count(Hooks.Calls.begin(), Hooks.Calls.end(), "Flush"), 1);
}

} // namespace
