/*
 * Opens a pseudo-terminal pair and passes bytes through its non-blocking master. Send and Receive
 * turn that descriptor into waiting calls by polling in slices of 10 ms, and Drain builds on
 * Receive. HangUp gives up both descriptors, after which Send throws and Receive returns empty
 * once its time is up.
 */
#include "support/pty_fixture.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

TPtyPair::TPtyPair()
{
    Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Master < 0 || ::grantpt(Master) != 0 || ::unlockpt(Master) != 0)
        throw std::runtime_error("no pseudo terminal");
    char name[128];
    if (::ptsname_r(Master, name, sizeof name) != 0)
        throw std::runtime_error("no slave name");
    Slave = name;
    // While some descriptor of the slave is open the master sees no hang-up
    // between the port's close and its next open.
    KeepSlave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

TPtyPair::~TPtyPair()
{
    HangUp();
}

void TPtyPair::HangUp()
{
    // The destructor runs this again after a test's own call, so each descriptor becomes -1 once
    // closed: closing the old number twice could hit an unrelated file.
    if (KeepSlave >= 0)
        ::close(KeepSlave);
    KeepSlave = -1;
    if (Master >= 0)
        ::close(Master);
    Master = -1;
}

void TPtyPair::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(Master, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno == EAGAIN || errno == EINTR) {
            pollfd p{Master, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            throw std::runtime_error("master write failed");
        }
    }
}

std::string TPtyPair::Receive(std::size_t count, std::chrono::milliseconds limit)
{
    std::string got;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        pollfd p{Master, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[512];
        // One read takes up to 512 bytes whatever count says, so the result can be longer than
        // count.
        const ssize_t n = ::read(Master, buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

std::string TPtyPair::Drain(std::chrono::milliseconds wait)
{
    // No string reaches the largest size_t, so this lasts the whole wait even when bytes came
    // early.
    return Receive(static_cast<std::size_t>(-1), wait);
}

void WaitOneMillisecond()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
