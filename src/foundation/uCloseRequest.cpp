/*
 * Holds the request in one lock-free flag; relaxed order is enough because no other data travels
 * with it.
 */
#include "foundation/uCloseRequest.h"

#include <atomic>

namespace {

std::atomic<bool> Flag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

} // namespace

void uCloseRequest::Set(bool requested) noexcept
{
    Flag.store(requested, std::memory_order_relaxed);
}

bool uCloseRequest::Requested() noexcept
{
    return Flag.load(std::memory_order_relaxed);
}
