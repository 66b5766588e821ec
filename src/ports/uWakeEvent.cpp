#include "ports/uWakeEvent.h"

#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

TWakeEvent::TWakeEvent() : Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TWakeEvent::~TWakeEvent()
{
    if (Fd >= 0)
        ::close(Fd);
}

void TWakeEvent::Set() noexcept
{
    if (Fd < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter still reads as set; nothing else can go wrong here.
    [[maybe_unused]] const ssize_t written = ::write(Fd, &one, sizeof one);
}
