#pragma once
// The program's one thread class. Every worker thread (ports, transmit,
// interval timers) derives from it, so all of them get the same large stack
// and are started and joined in the same visible way.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>

#include <pthread.h>

class TBRThread {
public:
    // Deep formula evaluations run on port threads; the default stack of a
    // small board is too small for them.
    static constexpr std::size_t StackSize = 4u * 1024u * 1024u;

    // Created without running: the owner configures the object and calls
    // Start() when everything it needs exists.
    TBRThread() = default;
    TBRThread(const TBRThread&) = delete;
    TBRThread& operator=(const TBRThread&) = delete;

    // A class derived from this one must stop the thread (Stop()) in its own
    // destructor, before its members go away. The base only catches a thread
    // left running by a destructor that forgot it.
    virtual ~TBRThread();

    // Starts Execute() on a new joinable thread; a second call does nothing.
    // Throws std::system_error when the system refuses a thread.
    void Start();

    // Asks Execute() to end; it polls Terminated(). Wakes WaitTerminated().
    void Terminate() noexcept;
    bool Terminated() const noexcept { return StopRequest.load(std::memory_order_acquire); }

    // Joins the thread when it was started and not joined yet.
    void WaitFor() noexcept;

    // Terminate() and WaitFor() together.
    void Stop() noexcept;

    // Tells a thread that waits in WaitForWork() that there is work; a signal
    // given while it is busy is kept for its next wait.
    void Signal() noexcept;

    bool Started() const noexcept { return HasThread; }
    bool Finished() const noexcept { return Done.load(std::memory_order_acquire); }

    // The exception that ended Execute(), if any; read it after WaitFor().
    std::exception_ptr FatalException() const noexcept { return Fatal; }

protected:
    virtual void Execute() = 0;

    // Sleeps up to the given time, returning early when a stop is requested.
    // The result is true while the thread may go on (no stop requested).
    bool WaitTerminated(std::chrono::milliseconds time);

    // Sleeps without a time limit until Signal() or a stop request, and takes
    // the signal. The result is true while the thread may go on.
    bool WaitForWork();
    // The same with a time limit: wakes at Signal(), a stop request or the
    // end of the time, whichever comes first.
    bool WaitForWorkFor(std::chrono::milliseconds time);

private:
    static void* Entry(void* self) noexcept;

    pthread_t Handle{};
    bool HasThread = false;
    bool Joined = false;
    std::atomic<bool> StopRequest{false};
    std::atomic<bool> Done{false};
    std::exception_ptr Fatal;
    std::mutex WakeLock;
    std::condition_variable Wake;
    bool WorkSignalled = false; // guarded by WakeLock
};
