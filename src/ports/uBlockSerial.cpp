/*
 * Wraps one descriptor, where -1 means closed. After Connect and then Config, the reader
 * alternates WaitReadable and Fill and empties the buffer in between, while Write sends. The first
 * two report through LastError, the transfer methods through their return value.
 */
#include "ports/uBlockSerial.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

TBlockSerial::~TBlockSerial()
{
    CloseSocket();
}

void TBlockSerial::Connect(std::string_view device)
{
    CloseSocket();
    const std::string name(device);
    // Non-blocking mode is what lets Fill and Write return or check for a stop instead of hanging
    // in the call.
    Fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        Error = errno;
        return;
    }
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno.
        Error = errno;
        ::close(Fd);
        Fd = -1;
        return;
    }
    Error = 0;
}

void TBlockSerial::Config(const uSerialLine::TLineSettings& settings)
{
    if (Fd < 0) {
        Error = ErrNotOpen;
        return;
    }
    uSerialLine::TLineFlags flags;
    if (!uSerialLine::BuildLineFlags(settings, flags)) {
        Error = ErrBadSetting;
        return;
    }
    Error = uSerialLine::ApplyLineFlags(Fd, flags);
}

void TBlockSerial::CloseSocket()
{
    if (Fd >= 0) {
        ::close(Fd); // also drops the advisory lock
        Fd = -1;
    }
    // Unread bytes are dropped, so they cannot turn up after the next open.
    Count = 0;
    Next = 0;
}

int TBlockSerial::WaitReadable(int timeoutMs, int wakeFd) const
{
    if (HasBuffered())
        return 0;
    if (Fd < 0)
        return ErrNotOpen;
    pollfd p[2]{{Fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int n = ::poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (n < 0)
        return errno == EINTR ? ErrTimeout : errno;
    if (n == 0 || p[0].revents == 0) // the time ran out, or a wake
        return ErrTimeout;
    // Tested before the hang-up flags, so that input which arrived before a hang-up is still read.
    if (p[0].revents & POLLIN)
        return 0;
    if (p[0].revents & POLLNVAL)
        return ErrNotOpen;
    return ErrLinkLost; // POLLHUP or POLLERR without input
}

int TBlockSerial::Fill()
{
    // Reading now would overwrite bytes not yet taken.
    if (HasBuffered())
        return 0;
    if (Fd < 0)
        return ErrNotOpen;
    const ssize_t n = ::read(Fd, Buffer.data(), Buffer.size());
    if (n > 0) {
        Count = static_cast<std::size_t>(n);
        Next = 0;
        return 0;
    }
    if (n == 0)
        return ErrLinkLost;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
        return ErrTimeout;
    return errno;
}

int TBlockSerial::Write(std::string_view bytes, const std::atomic<bool>& stop)
{
    if (Fd < 0)
        return ErrNotOpen;
    while (!bytes.empty()) {
        const ssize_t n = ::write(Fd, bytes.data(), bytes.size());
        if (n > 0) {
            // A write may be partial: if 6 of 10 bytes are taken, the next pass offers the other
            // 4.
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        // Looked at only when the queue is full; part of the frame may already be out by then.
        if (stop.load(std::memory_order_acquire))
            return ECANCELED;
        pollfd p{Fd, POLLOUT, 0};
        if (::poll(&p, 1, 10) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return ErrLinkLost;
    }
    return 0;
}
