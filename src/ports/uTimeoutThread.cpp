#include "ports/uTimeoutThread.h"

#include "foundation/uDebugLog.h"
#include "foundation/uTickCount.h"

#include <algorithm>
#include <chrono>

namespace {
// How often an idle watchdog looks for a new deadline and a stop request.
constexpr std::int64_t CheckPeriodMs = 100;
} // namespace

TTimeoutThread::TTimeoutThread(TAbortAction onTimeout)
    : OnTimeout(std::move(onTimeout))
{
    Start();
}

TTimeoutThread::~TTimeoutThread()
{
    Stop();
}

std::int64_t TTimeoutThread::NowMs()
{
    // The program's 64-bit count when there is one; the same monotonic clock
    // read directly otherwise (tests without a start-up routine).
    if (TVirtualTickcount64* counter = TVirtualTickcount64::Program())
        return counter->GetTickCount64();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TTimeoutThread::Arm(int ms)
{
    std::lock_guard<std::mutex> guard(FireLock);
    Deadline.store(NowMs() + ms, std::memory_order_relaxed);
    FArmed.store(true, std::memory_order_release);
}

void TTimeoutThread::Disarm()
{
    std::lock_guard<std::mutex> guard(FireLock);
    FArmed.store(false, std::memory_order_release);
}

std::int64_t TTimeoutThread::CheckDeadline()
{
    std::lock_guard<std::mutex> guard(FireLock);
    if (!FArmed.load(std::memory_order_acquire))
        return -1;
    const std::int64_t left = Deadline.load(std::memory_order_relaxed) - NowMs();
    if (left > 0)
        return left;
    uDebugLog::DebugLn("TIMEOUT!");
    FArmed.store(false, std::memory_order_release);
    FTimeouts.fetch_add(1, std::memory_order_acq_rel);
    if (OnTimeout)
        OnTimeout();
    return -1;
}

void TTimeoutThread::Execute()
{
    // Unlike a watchdog that waits for its request first, this one ends on
    // a stop request at once: its owner ends the request thread before it
    // stops the watchdog, so nothing is left to watch.
    while (!Terminated()) {
        const std::int64_t left = CheckDeadline();
        const std::int64_t wait = left < 0 ? CheckPeriodMs : std::min(left, CheckPeriodMs);
        WaitTerminated(std::chrono::milliseconds(wait));
    }
}
