#include "foundation/uValueLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// A writer replaces the text and the number for one second while this thread
// reads: every read is one of the written values, never a torn or freed one.
TEST(ValueLockThreads, ReadersSeeOnlyWholeValuesWhileAWriterReplacesThem)
{
    TLockedValue cell;
    const QString a(64, QChar('a'));
    const QString b(64, QChar('b'));
    cell.StoreText(a);
    cell.StoreValue(1.0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        bool flip = false;
        while (std::chrono::steady_clock::now() < end) {
            cell.StoreText(flip ? a : b);
            cell.StoreValue(flip ? 1.0 : 2.0);
            flip = !flip;
        }
        done = true;
    });
    long bad = 0;
    long reads = 0;
    while (!done.load()) {
        const QString text = cell.GetText();
        const double value = cell.GetValue();
        if (text != a && text != b)
            ++bad;
        if (value != 1.0 && value != 2.0)
            ++bad;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
    EXPECT_GT(reads, 0);
}

// Two threads that take the lock in turn never hold it together: a plain
// counter changed only under the lock ends exact.
TEST(ValueLockThreads, TheLockExcludesASecondHolder)
{
    TValueLock lock;
    long counter = 0;
    constexpr int Rounds = 200000;
    auto work = [&] {
        for (int i = 0; i < Rounds; ++i) {
            TValueLockGuard guard(lock);
            ++counter;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(counter, 2L * Rounds);
}
