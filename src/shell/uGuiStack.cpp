/*
 * Asks the kernel for the stack limit, raises the soft one where it can, and reports 0 when the
 * limit cannot be read.
 */
#include "shell/uGuiStack.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace uGuiStack {

std::size_t Raise()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    rlim_t wanted = WantedBytes;
    // With a hard limit of 16 MB the 64 MB shrink to 16, since setrlimit refuses a soft limit
    // above the hard one.
    if (limit.rlim_max != RLIM_INFINITY)
        wanted = std::min(wanted, limit.rlim_max);
    if (wanted > limit.rlim_cur) {
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_STACK, &raised) == 0)
            limit = raised;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

} // namespace uGuiStack
