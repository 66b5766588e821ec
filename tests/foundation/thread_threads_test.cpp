/*
 * Runs real threads through the life of a thread object: built but not started, started, waited
 * for, told to end, signalled and destroyed. The bodies are lambdas given to TTaskThread, which
 * hands them the thread itself so that they can sleep or poll on it. Results come back through
 * captured locals, declared before the thread so that they outlive it.
 */
#include "foundation/uThread.h"
#include "foundation/task_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <pthread.h>

namespace {

using namespace std::chrono_literals;

TEST(Thread, RunsOnlyAfterStartAndJoins)
{
    std::atomic<int> runs { 0 };
    TTaskThread thread([&runs](TTaskThread&) { ++runs; });
    EXPECT_FALSE(thread.Started());
    EXPECT_FALSE(thread.Finished());
    thread.WaitFor(); // nothing to join yet
    EXPECT_EQ(runs.load(), 0);

    thread.Start();
    thread.Start(); // a second start does not run it again
    thread.WaitFor();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(runs.load(), 1);
}

TEST(Thread, HasTheLargeStack)
{
    // A plain variable will do, as it is read after WaitFor has joined the thread. It stays 0 if
    // the attributes cannot be read.
    std::size_t stack = 0;
    TTaskThread thread([&stack](TTaskThread&) {
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstacksize(&attr, &stack);
            pthread_attr_destroy(&attr);
        }
    });
    thread.Start();
    thread.WaitFor();
    EXPECT_GE(stack, TBRThread::StackSize);
}

TEST(Thread, TerminateEndsAPollingLoopAndWakesASleep)
{
    std::atomic<bool> running { false };
    TTaskThread thread([&running](TTaskThread& self) {
        running = true;
        while (self.WaitTerminated(1h)) {
        }
    });
    thread.Start();
    // Allows at least two seconds (2000 sleeps of 1 ms) for the body to begin, so that Terminate
    // meets a running thread.
    for (int i = 0; i < 2000 && !running; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(running);
    EXPECT_FALSE(thread.Terminated());
    thread.Terminate();
    EXPECT_TRUE(thread.Terminated());
    thread.WaitFor(); // returns although the sleep asked for an hour
    EXPECT_TRUE(thread.Finished());
}

TEST(Thread, WaitForWorkSleepsUntilASignalOrAStop)
{
    std::atomic<int> woken { 0 };
    TTaskThread thread([&woken](TTaskThread& self) {
        while (self.WaitForWork())
            ++woken;
    });
    thread.Signal(); // given before the thread waits: kept, not lost
    thread.Start();
    for (int i = 0; i < 2000 && woken < 1; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(woken.load(), 1);
    // A wait that returned without a signal would raise woken during these 30 ms.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(woken.load(), 1) << "no signal, no wake";
    thread.Signal();
    for (int i = 0; i < 2000 && woken < 2; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(woken.load(), 2);
    thread.Stop(); // a stop ends the endless wait
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(woken.load(), 2);
}

TEST(Thread, ExceptionFromExecuteIsKept)
{
    TTaskThread thread([](TTaskThread&) { throw std::runtime_error("port gone"); });
    thread.Start();
    thread.WaitFor();
    // Stops here on a null pointer, which std::rethrow_exception must not be given.
    ASSERT_TRUE(thread.FatalException());
    EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST(Thread, DestroyingAStartedThreadStopsIt)
{
    std::atomic<bool> ended { false };
    {
        TTaskThread thread([&ended](TTaskThread& self) {
            while (!self.Terminated())
                std::this_thread::sleep_for(1ms);
            ended = true;
        });
        thread.Start();
    }
    // The body sets this last, so the destructor must have waited for its end.
    EXPECT_TRUE(ended);
}

} // namespace
