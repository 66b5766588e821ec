#pragma once
// The thread of an open port, as the port holds it: created by Connect (not
// yet running), started by Start, ended by Disconnect. The transmit thread
// reaches it only through Use, under a lock that the ending takes before the
// thread is freed, so a send racing a disconnect never touches a freed
// thread or a closed device.
#include <memory>
#include <mutex>

template <class TThread>
class TPortThread {
public:
    // GUI thread.
    TThread* Get() const { return Thread.get(); }
    explicit operator bool() const { return Thread != nullptr; }
    void Set(std::unique_ptr<TThread> thread)
    {
        std::lock_guard<std::mutex> guard(Lock);
        Thread = std::move(thread);
    }
    void Start()
    {
        if (Thread)
            Thread->Start();
    }

    // Any thread: calls use(thread) while the thread exists.
    template <class F>
    void Use(F&& use)
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (Thread)
            use(*Thread);
    }

    // GUI thread: asks the thread to stop and joins it; then, under the lock,
    // close(thread) releases the device and the thread is freed.
    template <class F>
    void End(F&& close)
    {
        if (!Thread)
            return;
        Thread->RequestStop();
        Thread->WaitFor();
        std::lock_guard<std::mutex> guard(Lock);
        close(*Thread);
        Thread.reset();
    }

private:
    std::unique_ptr<TThread> Thread;
    std::mutex Lock;
};
