#include "foundation/uValueLock.h"

void TValueLock::Acquire() noexcept
{
    int expected = 0;
    while (!FWord.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                        std::memory_order_relaxed)) {
        expected = 0;
        // A few empty rounds between attempts; the holder copies one value.
        volatile int spin = 0;
        while (spin < 5) {
            const int next = spin + 1;
            spin = next;
        }
    }
}
