#pragma once
// Moments that only the running program knows, for measuring it from
// outside: when the environment variable BRENLO_BENCH_MARKS names a file,
// Mark appends "<name> <nanoseconds>" (CLOCK_MONOTONIC) to it. Without the
// variable it does nothing. A benchmark aid; nothing else changes.
namespace uBenchMarks {

void Mark(const char* name) noexcept;

} // namespace uBenchMarks
