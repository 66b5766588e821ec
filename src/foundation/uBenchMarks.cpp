/*
 * Appends named monotonic timestamps to a file that is opened on the first mark and then stays
 * open.
 */
#include "foundation/uBenchMarks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace uBenchMarks {

namespace {

std::FILE* MarkFile()
{
    static std::FILE* const file = [] {
        const char* name = std::getenv("BRENLO_BENCH_MARKS");
        return name && *name ? std::fopen(name, "a") : nullptr;
    }();
    return file;
}

} // namespace

void Mark(const char* name) noexcept
{
    std::FILE* file = MarkFile();
    if (!file)
        return;
    // Read before the mutex is taken, so waiting for another thread's mark does not add to the
    // time.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    std::fprintf(file, "%s %lld\n", name,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
    std::fflush(file);
}

} // namespace uBenchMarks
