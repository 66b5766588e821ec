#pragma once
// Timing services: a 64-bit millisecond count that never wraps, and a thread
// that calls an event at a fixed rate measured with it, without drift.
#include "foundation/uThread.h"

#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// Extends the system's 32-bit millisecond tick, which wraps after about 49.7
// days, to 64 bits. A timer reads it at least every 500 s, so no wrap can
// pass unseen.
class TVirtualTickcount64 {
public:
    using TTickSource = std::function<std::uint32_t()>;

    // The timer lives on owner (or on this object without an owner); create
    // it in a thread with an event loop.
    explicit TVirtualTickcount64(QObject* owner = nullptr, TTickSource source = SystemTick);
    ~TVirtualTickcount64();
    TVirtualTickcount64(const TVirtualTickcount64&) = delete;
    TVirtualTickcount64& operator=(const TVirtualTickcount64&) = delete;

    // Milliseconds; safe from any thread.
    std::int64_t GetTickCount64();
    void TimerTick();

    // 2^32 times the wraps seen so far.
    std::int64_t Offset() const;
    const QTimer* Timer() const { return FTimer.data(); }

    // The low 32 bits of the monotonic clock in milliseconds.
    static std::uint32_t SystemTick();

    // The program's counter, registered by the start-up routine; null before.
    static TVirtualTickcount64* Program() noexcept;
    static void SetProgram(TVirtualTickcount64* counter) noexcept;
    // The program's counter, or one of the process's own when start-up has
    // not registered one (tools and tests); made in the calling thread.
    static TVirtualTickcount64& Current();

    static constexpr int TimerInterval = 500000;

private:
    mutable std::mutex Lock;
    std::uint32_t LastTick = 0;
    std::int64_t FOffset = 0;
    TTickSource Source;
    QPointer<QTimer> FTimer;
    std::unique_ptr<QTimer> OwnTimer;
};

// Calls OnTimer every Interval milliseconds while active. The schedule keeps
// to the grid of whole intervals: after a slow event the missed ones follow at
// once, none is skipped. The elapsed time passed to OnTimer continues across
// switching off and on and starts again from 0 with Restart. The thread
// sleeps until the next event is due or it is switched, never polls.
class TCompareTimer final : public TBRThread {
public:
    using TTimerEvent = std::function<void(TCompareTimer& sender, std::int64_t elapsedMs)>;
    using TSleep = std::function<void(std::chrono::milliseconds)>;

    // How long a test's sleep function is asked to sleep while switched off;
    // the real thread sleeps until it is switched on.
    static constexpr std::chrono::milliseconds IdlePoll{100};

    // Starts the thread at once, inactive, with an event that does nothing.
    // Without a sleep function it really sleeps (and wakes for destruction);
    // a test's sleep function is asked for the time until the next event.
    explicit TCompareTimer(TVirtualTickcount64& counter, TSleep sleep = {});
    // Stops and joins the thread.
    ~TCompareTimer() override;

    void SetInterval(int ms) noexcept
    {
        FInterval.store(ms, std::memory_order_relaxed);
        Signal();
    }
    int Interval() const noexcept { return FInterval.load(std::memory_order_relaxed); }
    void SetOnTimer(TTimerEvent handler);
    void SetActive(bool on) noexcept
    {
        FActive.store(on, std::memory_order_release);
        Signal();
    }
    bool Active() const noexcept { return FActive.load(std::memory_order_acquire); }
    // The elapsed time starts again from 0.
    void Restart();

protected:
    void Execute() override;

private:
    void Idle();
    void Pause(std::chrono::milliseconds time);
    void Activate();
    void Deactivate();
    // One step of the active loop: true when an event is due, with its
    // time; else the wait until it is.
    bool Due(std::int64_t& elapsed, std::chrono::milliseconds& wait);
    void Fire(std::int64_t elapsed);

    TVirtualTickcount64& Counter;
    TSleep Sleep;
    std::atomic<int> FInterval{0};
    std::atomic<bool> FActive{false};
    std::mutex EventLock;
    TTimerEvent OnTimer;
    // The times below are shared with Restart on the owner's thread.
    std::mutex TimesLock;
    std::int64_t BaseTick = 0;
    std::int64_t PeriodStart = 0;
    std::int64_t LastNow = 0;
    std::int64_t PausedElapsed = 0;
};
