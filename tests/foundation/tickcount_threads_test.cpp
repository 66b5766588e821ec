#include "foundation/uThread.h"
#include "foundation/uTickCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::int64_t Wrap = std::int64_t{1} << 32;

class TReader : public TBRThread {
public:
    TReader(TVirtualTickcount64& counter, int reads) : Counter(counter), Reads(reads) {}
    ~TReader() override { Stop(); }
    bool NeverDecreased = true;

protected:
    void Execute() override
    {
        std::int64_t last = 0;
        for (int i = 0; i < Reads; ++i) {
            const std::int64_t now = Counter.GetTickCount64();
            if (now < last)
                NeverDecreased = false;
            last = now;
        }
    }

private:
    TVirtualTickcount64& Counter;
    const int Reads;
};

TEST(VirtualTickcountThreads, ConcurrentReadersCountTheWrapOnce)
{
    std::atomic<std::uint32_t> tick{0xFFFFF000u}; // wraps after 4096 reads
    TVirtualTickcount64 counter(nullptr, [&tick] { return tick.fetch_add(1); });
    std::vector<std::unique_ptr<TReader>> readers;
    for (int i = 0; i < 8; ++i)
        readers.push_back(std::make_unique<TReader>(counter, 2000));
    for (auto& r : readers)
        r->Start();
    for (auto& r : readers) {
        r->WaitFor();
        EXPECT_TRUE(r->NeverDecreased);
    }
    EXPECT_EQ(counter.Offset(), Wrap);
    EXPECT_EQ(counter.GetTickCount64(), Wrap + 16000 - 0x1000);
}

// A clock that only moves when the timer sleeps or a test moves it.
class TFakeClock {
public:
    std::uint32_t Tick() const { return Now.load(); }
    void Advance(std::int64_t ms) { Now.fetch_add(static_cast<std::uint32_t>(ms)); }
    TCompareTimer::TSleep Sleeper()
    {
        return [this](std::chrono::milliseconds ms) {
            if (ms == 100ms) {
                IdleSleeps.fetch_add(1);
            } else {
                ActiveSleeps.fetch_add(1);
                std::int64_t longest = LongestActiveSleep.load();
                while (ms.count() > longest && !LongestActiveSleep.compare_exchange_weak(longest, ms.count())) {
                }
            }
            Advance(ms.count());
            std::this_thread::yield();
        };
    }

    std::atomic<int> IdleSleeps{0};
    std::atomic<int> ActiveSleeps{0};
    std::atomic<std::int64_t> LongestActiveSleep{0};

private:
    std::atomic<std::uint32_t> Now{5000};
};

// Collects the elapsed times of the events and lets a test wait for them.
class TEventLog {
public:
    void Add(std::int64_t elapsed)
    {
        std::lock_guard<std::mutex> guard(Lock);
        Elapsed.push_back(elapsed);
        Changed.notify_all();
    }
    bool WaitFor(std::size_t n)
    {
        std::unique_lock<std::mutex> guard(Lock);
        return Changed.wait_for(guard, 10s, [&] { return Elapsed.size() >= n; });
    }
    std::vector<std::int64_t> Events()
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Elapsed;
    }

private:
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::int64_t> Elapsed;
};

class CompareTimerFixture : public ::testing::Test {
protected:
    CompareTimerFixture() : Counter(nullptr, [this] { return Clock.Tick(); }), Timer(Counter, Clock.Sleeper())
    {
        Timer.SetInterval(1000);
    }

    // Runs step(n) on the timer thread after the n-th event (from 1).
    template <class Step>
    void OnEvent(Step step)
    {
        Timer.SetOnTimer([this, step](TCompareTimer& sender, std::int64_t elapsed) {
            EXPECT_EQ(&sender, &Timer);
            Log.Add(elapsed);
            step(Log.Events().size());
        });
    }

    // Waits until the timer thread has seen the switch-off (its elapsed time
    // is then frozen).
    void WaitIdle()
    {
        for (int i = 0; i < 10000 && !IdleSeen(); ++i)
            std::this_thread::sleep_for(100us);
    }

    bool IdleSeen()
    {
        // While idle the loop only sleeps 100 ms at a time.
        const std::uint32_t before = Clock.Tick();
        std::this_thread::sleep_for(1ms);
        return Clock.Tick() - before >= 100 && !Timer.Active();
    }

    TFakeClock Clock;
    TVirtualTickcount64 Counter;
    TEventLog Log;
    TCompareTimer Timer;
};

TEST_F(CompareTimerFixture, SlowEventIsFollowedByTheMissedOnesOnTheSameGrid)
{
    OnEvent([this](std::size_t n) {
        if (n == 3)
            Clock.Advance(3500); // the third event takes 3.5 s
        if (n == 8)
            Timer.SetActive(false);
    });
    Timer.SetActive(true);
    ASSERT_TRUE(Log.WaitFor(8));
    WaitIdle();
    EXPECT_EQ(Log.Events(), (std::vector<std::int64_t>{1000, 2000, 3000, 6500, 6500, 6500, 7000, 8000}));
    // While active it sleeps until the next event, never longer; eight
    // events with three of them at once take at most six sleeps.
    EXPECT_GT(Clock.IdleSleeps.load(), 0);
    EXPECT_GT(Clock.ActiveSleeps.load(), 0);
    EXPECT_LE(Clock.ActiveSleeps.load(), 6);
    EXPECT_EQ(Clock.LongestActiveSleep.load(), 1000);
}

TEST_F(CompareTimerFixture, ElapsedTimeContinuesAcrossOffAndOnAndRestartResetsIt)
{
    OnEvent([this](std::size_t n) {
        if (n == 2 || n == 4)
            Timer.SetActive(false);
        if (n == 6)
            Timer.Restart();
        if (n == 7)
            Timer.SetActive(false);
    });
    Timer.SetActive(true);
    ASSERT_TRUE(Log.WaitFor(2));
    WaitIdle();
    Clock.Advance(10000); // off for 10 s
    Timer.SetActive(true);
    ASSERT_TRUE(Log.WaitFor(4));
    WaitIdle();
    Timer.Restart(); // while off
    Timer.SetActive(true);
    ASSERT_TRUE(Log.WaitFor(7));
    WaitIdle();
    EXPECT_EQ(Log.Events(), (std::vector<std::int64_t>{1000, 2000, 3000, 4000, 1000, 2000, 1000}));
}

TEST(CompareTimerThreads, DestroyingReturnsWhileActiveOrIdle)
{
    TVirtualTickcount64 counter;
    for (bool active : {false, true}) {
        auto timer = std::make_unique<TCompareTimer>(counter);
        timer->SetInterval(60000);
        timer->SetActive(active);
        std::this_thread::sleep_for(20ms); // let it reach its poll
        const auto before = std::chrono::steady_clock::now();
        timer.reset(); // must stop and join
        // About one idle poll at most, with room for a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms) << (active ? "active" : "idle");
    }
}

TEST(CompareTimerThreads, RealClockFiresAndStops)
{
    TVirtualTickcount64 counter;
    TEventLog log;
    TCompareTimer timer(counter);
    timer.SetInterval(2);
    timer.SetOnTimer([&log](TCompareTimer&, std::int64_t elapsed) { log.Add(elapsed); });
    timer.SetActive(true);
    ASSERT_TRUE(log.WaitFor(3));
    timer.SetActive(false);
    const auto events = log.Events();
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_GE(events[i], events[i - 1]);
}

} // namespace
