#pragma once
// Test threads run on the program's own thread class, so that they are
// started and joined the way every thread of the program is.
#include "foundation/uThread.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Runs a given function as its Execute.
class TTaskThread : public TBRThread {
public:
    explicit TTaskThread(std::function<void(TTaskThread&)> task) : Task(std::move(task)) {}
    explicit TTaskThread(std::function<void()> task)
        : Task([run = std::move(task)](TTaskThread&) { run(); })
    {
    }
    ~TTaskThread() override { Stop(); }

    using TBRThread::WaitForWork;
    using TBRThread::WaitTerminated;

protected:
    void Execute() override { Task(*this); }

private:
    std::function<void(TTaskThread&)> Task;
};

// Threads that are started together and joined together; an exception that
// ended one of them is raised again by JoinAll.
class TTaskGroup {
public:
    void Add(std::function<void()> task) { Threads.push_back(std::make_unique<TTaskThread>(std::move(task))); }
    void StartAll()
    {
        for (auto& thread : Threads)
            thread->Start();
    }
    void JoinAll()
    {
        for (auto& thread : Threads)
            thread->WaitFor();
        for (auto& thread : Threads)
            if (thread->FatalException())
                std::rethrow_exception(thread->FatalException());
    }

private:
    std::vector<std::unique_ptr<TTaskThread>> Threads;
};
