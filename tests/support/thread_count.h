#pragma once
// Counting this process's threads, for tests that check that a port or an
// element leaves no thread behind.

// Threads of this process, from /proc/self/task.
int ThreadCount();
// The thread count once it equals `expected`, or after a bounded wait the
// count it has then: a joined thread may still be listed for a moment while
// the system finishes its exit.
int SettledThreadCount(int expected);
