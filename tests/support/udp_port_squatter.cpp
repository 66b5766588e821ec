// Another program on the same machine, as the tests meet it: binds UDP
// ports that the kernel picks (port 0) on 127.0.0.1 at a high rate and holds
// each for a while, so that a port number a test released a moment ago is
// soon taken. Not a test; scripts/udp-stress runs it beside the test
// programs.
//
//   udp_port_squatter SECONDS [BINDS_PER_SECOND [HOLD_MS]]
//
// Defaults: 20000 binds a second, each held 50 ms. Ends after SECONDS (at
// most a day) or at SIGTERM or SIGINT; prints how many binds it made and how
// many were refused.
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

volatile std::sig_atomic_t Stop = 0;

void OnStop(int)
{
    Stop = 1;
}

struct THeld {
    int Fd;
    TClock::time_point Until;
};

long Argument(int argc, char** argv, int index, long fallback, long low, long high)
{
    if (index >= argc)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(argv[index], &end, 10);
    if (end == argv[index] || *end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "argument %d: a number from %ld to %ld\n", index, low, high);
        std::exit(2);
    }
    return value;
}

// Room for every socket held at once, when the hard limit allows it.
void RaiseDescriptorLimit(long wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t target = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(wanted));
    if (limit.rlim_cur < target) {
        limit.rlim_cur = target;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SECONDS [BINDS_PER_SECOND [HOLD_MS]]\n", argv[0]);
        return 2;
    }
    const long seconds = Argument(argc, argv, 1, 0, 1, 86400);
    const long rate = Argument(argc, argv, 2, 20000, 1, 1000000);
    const long holdMs = Argument(argc, argv, 3, 50, 1, 60000);
    RaiseDescriptorLimit(2 * rate * holdMs / 1000 + 256);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);

    const auto hold = std::chrono::milliseconds(holdMs);
    const auto start = TClock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::deque<THeld> held;
    long long made = 0;
    long long refused = 0;
    auto now = start;
    for (; now < end && Stop == 0; now = TClock::now()) {
        while (!held.empty() && held.front().Until <= now) {
            ::close(held.front().Fd);
            held.pop_front();
        }
        // Every bind due by now, so the rate holds on average.
        const auto elapsedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
        const long long due = elapsedNs * rate / 1000000000LL + 1;
        while (made + refused < due) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
                held.push_back({fd, now + hold});
                ++made;
            } else {
                if (fd >= 0)
                    ::close(fd);
                ++refused;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (const THeld& h : held)
        ::close(h.Fd);
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    std::printf("%lld binds in %.1f s, %lld refused\n", made, static_cast<double>(ran) / 1000.0, refused);
    return 0;
}
