/*
 * Widens a wrapping 32-bit tick to 64 bits and fires events on a time grid measured with it. A
 * wrap shows only as a tick smaller than the last, so the counter must be read more often than the
 * tick wraps; a QTimer sees to that. In the timer thread Execute() loops over Due(), which chooses
 * between Fire() and Pause().
 */
#include "foundation/uTickCount.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace {

std::atomic<TVirtualTickcount64*> ProgramCounter{nullptr};

} // namespace

// ---- TVirtualTickcount64 ---------------------------------------------------

TVirtualTickcount64::TVirtualTickcount64(QObject* owner, TTickSource source) : Source(std::move(source))
{
    if (owner) {
        FTimer = new QTimer(owner);
    } else {
        OwnTimer = std::make_unique<QTimer>();
        FTimer = OwnTimer.get();
    }
    FTimer->setInterval(TimerInterval);
    QObject::connect(FTimer.data(), &QTimer::timeout, FTimer.data(), [this] { TimerTick(); });
    FTimer->start();
}

TVirtualTickcount64::~TVirtualTickcount64()
{
    // A timer on an owner that outlives this object must not call it again.
    if (!OwnTimer && FTimer)
        delete FTimer.data();
    TVirtualTickcount64* self = this;
    // Unregisters only itself; a counter registered later stays in place.
    ProgramCounter.compare_exchange_strong(self, nullptr);
}

std::int64_t TVirtualTickcount64::GetTickCount64()
{
    // The source is read under the lock: an older tick stored after a newer one would count as a
    // wrap.
    std::lock_guard<std::mutex> guard(Lock);
    const std::uint32_t tick = Source();
    // From offset 0, LastTick 4294967290 and tick 5 give 4294967296 + 5 = 4294967301, 11 ms later.
    if (tick < LastTick)
        FOffset += std::int64_t{1} << 32;
    LastTick = tick;
    return FOffset + tick;
}

void TVirtualTickcount64::TimerTick()
{
    GetTickCount64();
}

std::int64_t TVirtualTickcount64::Offset() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return FOffset;
}

std::uint32_t TVirtualTickcount64::SystemTick()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

TVirtualTickcount64* TVirtualTickcount64::Program() noexcept
{
    return ProgramCounter.load(std::memory_order_acquire);
}

TVirtualTickcount64& TVirtualTickcount64::Current()
{
    if (TVirtualTickcount64* counter = Program())
        return *counter;
    static TVirtualTickcount64 own;
    return own;
}

void TVirtualTickcount64::SetProgram(TVirtualTickcount64* counter) noexcept
{
    ProgramCounter.store(counter, std::memory_order_release);
}

// ---- TCompareTimer -----------------------------------------------------------

TCompareTimer::TCompareTimer(TVirtualTickcount64& counter, TSleep sleep)
    : Counter(counter), Sleep(std::move(sleep)), OnTimer([](TCompareTimer&, std::int64_t) {})
{
    Start();
}

TCompareTimer::~TCompareTimer()
{
    Stop();
}

void TCompareTimer::SetOnTimer(TTimerEvent handler)
{
    std::lock_guard<std::mutex> guard(EventLock);
    // Calling an empty std::function throws, so a do-nothing handler replaces it.
    OnTimer = handler ? std::move(handler) : [](TCompareTimer&, std::int64_t) {};
}

void TCompareTimer::Restart()
{
    {
        std::lock_guard<std::mutex> guard(TimesLock);
        const std::int64_t now = Counter.GetTickCount64();
        PausedElapsed = 0;
        PeriodStart = now;
        BaseTick = now;
        // Otherwise switching off before the next Due() could store a negative elapsed time.
        LastNow = now;
    }
    Signal(); // the next event is due one interval from now
}

void TCompareTimer::Idle()
{
    if (Sleep)
        Sleep(IdlePoll);
    else
        WaitForWork();
}

// A signal ends the real wait early, and the loop asks Due() again with the new settings.
void TCompareTimer::Pause(std::chrono::milliseconds time)
{
    if (Sleep)
        Sleep(time);
    else
        WaitForWorkFor(time);
}

void TCompareTimer::Activate()
{
    std::lock_guard<std::mutex> guard(TimesLock);
    const std::int64_t now = Counter.GetTickCount64();
    LastNow = now;
    PeriodStart = now;
    // Leaves out the time switched off: 700 ms kept and now 5000 give base 4300, so an event at
    // 5100 reports 800.
    BaseTick = now - PausedElapsed;
}

void TCompareTimer::Deactivate()
{
    std::lock_guard<std::mutex> guard(TimesLock);
    PausedElapsed = LastNow - BaseTick;
}

bool TCompareTimer::Due(std::int64_t& elapsed, std::chrono::milliseconds& wait)
{
    // An interval below 1 ms would fire without pause for ever.
    const int interval = std::max(Interval(), 1);
    std::lock_guard<std::mutex> guard(TimesLock);
    const std::int64_t now = Counter.GetTickCount64();
    LastNow = now;
    if (now - PeriodStart < interval) {
        wait = std::chrono::milliseconds(PeriodStart + interval - now);
        return false;
    }
    // Moves by one interval, not to now. With interval 100, start 1000 and now 1250, two calls are
    // due and the third waits 1300 - 1250 = 50 ms.
    PeriodStart += interval;
    elapsed = now - BaseTick;
    return true;
}

void TCompareTimer::Fire(std::int64_t elapsed)
{
    TTimerEvent handler;
    {
        std::lock_guard<std::mutex> guard(EventLock);
        // Copied so that the handler runs without the lock and may itself call SetOnTimer().
        handler = OnTimer;
    }
    handler(*this, elapsed);
}

void TCompareTimer::Execute()
{
    while (!Terminated()) {
        if (!Active()) {
            Idle();
            continue;
        }
        Activate();
        while (Active() && !Terminated()) {
            std::int64_t elapsed = 0;
            std::chrono::milliseconds wait{0};
            if (Due(elapsed, wait))
                Fire(elapsed);
            else
                Pause(wait);
        }
        Deactivate();
    }
}
