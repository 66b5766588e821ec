/*
 * Counts this process's threads from their entries in /proc/self/task, the calling thread
 * included, and can poll until an expected count appears.
 */
#include "support/thread_count.h"

#include "support/pty_fixture.h"

#include <filesystem>

int ThreadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

int SettledThreadCount(int expected)
{
    int count = ThreadCount();
    WaitUntil([&] {
        count = ThreadCount();
        return count == expected;
    }, std::chrono::seconds(2));
    return count;
}
