/*
 * Runs a virtual Execute() on a pthread and lets other threads wake, stop and join it. Start()
 * passes the object to Entry(), which calls Execute() and records how it ended. Stop requests and
 * work signals are flags set under WakeLock and announced through one condition variable, on which
 * the waiting methods sleep.
 */
#include "foundation/uThread.h"

#include <system_error>
#include <utility>

namespace {

// Owns a pthread attribute object for the length of one thread creation.
class TThreadAttr {
public:
    TThreadAttr()
    {
        if (int err = pthread_attr_init(&Attr))
            throw std::system_error(err, std::generic_category(), "pthread_attr_init");
    }
    ~TThreadAttr() { pthread_attr_destroy(&Attr); }
    TThreadAttr(const TThreadAttr&) = delete;
    TThreadAttr& operator=(const TThreadAttr&) = delete;

    pthread_attr_t* Get() { return &Attr; }

private:
    pthread_attr_t Attr;
};

} // namespace

TBRThread::~TBRThread()
{
    Stop();
}

void TBRThread::Start()
{
    // HasThread stays true after the join, so one object runs Execute() at most once.
    if (HasThread)
        return;
    TThreadAttr attr;
    if (int err = pthread_attr_setstacksize(attr.Get(), StackSize))
        throw std::system_error(err, std::generic_category(), "pthread_attr_setstacksize");
    if (int err = pthread_attr_setdetachstate(attr.Get(), PTHREAD_CREATE_JOINABLE))
        throw std::system_error(err, std::generic_category(), "pthread_attr_setdetachstate");
    if (int err = pthread_create(&Handle, attr.Get(), &TBRThread::Entry, this))
        throw std::system_error(err, std::generic_category(), "pthread_create");
    // Set only after success, so a failed Start() leaves nothing to join.
    HasThread = true;
}

void* TBRThread::Entry(void* self) noexcept
{
    auto* thread = static_cast<TBRThread*>(self);
    try {
        thread->Execute();
    } catch (...) {
        // An exception leaving this noexcept function would end the program. Fatal is written
        // before Done's release store, so whoever sees Finished() sees it too.
        thread->Fatal = std::current_exception();
    }
    thread->Done.store(true, std::memory_order_release);
    return nullptr;
}

void TBRThread::Terminate() noexcept
{
    {
        std::lock_guard<std::mutex> guard(WakeLock);
        // Set under the lock, or a waiter that has tested the flag but is not yet asleep would
        // miss the notify.
        StopRequest.store(true, std::memory_order_release);
    }
    Wake.notify_all();
}

void TBRThread::WaitFor() noexcept
{
    // A pthread must not be joined twice; Joined lets the destructor call Stop() again.
    if (!HasThread || Joined)
        return;
    pthread_join(Handle, nullptr);
    Joined = true;
}

void TBRThread::Stop() noexcept
{
    Terminate();
    WaitFor();
}

bool TBRThread::WaitTerminated(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> guard(WakeLock);
    return !Wake.wait_for(guard, time, [this] { return Terminated(); });
}

void TBRThread::Signal() noexcept
{
    // A signal not yet taken needs no second wake-up: the waiter finds the
    // flag when it next waits. A busy sender's frames, queued while the
    // thread sleeps out its period, then wake it once, not each.
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(WakeLock);
        wake = !std::exchange(WorkSignalled, true);
    }
    if (wake)
        Wake.notify_all();
}

bool TBRThread::WaitForWorkFor(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> guard(WakeLock);
    Wake.wait_for(guard, time, [this] { return WorkSignalled || Terminated(); });
    // Signals given before this point merge into one.
    WorkSignalled = false;
    return !Terminated();
}

bool TBRThread::WaitForWork()
{
    std::unique_lock<std::mutex> guard(WakeLock);
    Wake.wait(guard, [this] { return WorkSignalled || Terminated(); });
    WorkSignalled = false;
    return !Terminated();
}
