#pragma once
// The watchdog of the URL port: the requesting thread arms it with a time
// before each request and disarms it afterwards; when an armed deadline
// passes, the watchdog calls its abort action (which ends the running
// request) once.
//
// Firing and disarming exclude each other, so once Disarm has returned, the
// deadline it cleared can no longer abort anything: a late abort never hits
// the next request.
#include "foundation/uThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class TTimeoutThread : public TBRThread {
public:
    using TAbortAction = std::function<void()>;

    // The thread is started at once.
    explicit TTimeoutThread(TAbortAction onTimeout);
    ~TTimeoutThread() override;

    // Watches a request for ms milliseconds from now.
    void Arm(int ms);
    void Disarm();
    bool Armed() const { return FArmed.load(std::memory_order_acquire); }

    // The count of deadlines that passed (each aborted one request).
    int TimeoutCount() const { return FTimeouts.load(std::memory_order_acquire); }

    // The millisecond tick the deadlines are measured on.
    static std::int64_t NowMs();

protected:
    void Execute() override;

private:
    // Aborts when the armed deadline has passed; returns the milliseconds
    // until it passes (or -1 when nothing is armed).
    std::int64_t CheckDeadline();

    TAbortAction OnTimeout;
    std::mutex FireLock;
    std::atomic<std::int64_t> Deadline {0};
    std::atomic<bool> FArmed {false};
    std::atomic<int> FTimeouts {0};
};
