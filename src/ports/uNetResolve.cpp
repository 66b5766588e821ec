/*
 * Turns a host and a numeric port into socket addresses. Resolve checks the port, then asks
 * getaddrinfo with numeric-only flags, which answers literal addresses without a lookup. If that
 * fails for a non-empty host, LookupName starts a child process, reads its output through a pipe
 * until end of file, the deadline or a cancel, and checks its exit code; ParseAnswer then turns
 * the text into addresses. Errors come back in the result as a code with a text. The lookup
 * command is shared between lookups under CommandLock, and each lookup works on its own copy.
 */
#include "ports/uNetResolve.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace uNetResolve {

namespace {

// The command that looks a name up; tests put one in that never answers.
std::mutex CommandLock;
// Callers must hold CommandLock while they use the reference. Empty, the initial state, selects
// getent.
std::vector<std::string>& LookupCommand()
{
    static std::vector<std::string> command;
    return command;
}

std::atomic<pid_t> LastPid{0};

// One lookup in a short-lived child process ("getent ahosts"): unlike a
// thread blocked in the system resolver, a child can be ended at once when
// the bound passes or the asker gives up, so no lookup outlives the port
// that started it and exit never waits for one. Its answer is read through
// a pipe; a child that is ended is also reaped, so none is left behind.
class TLookupProcess {
public:
    TLookupProcess(const std::string& host, int family)
    {
        std::vector<std::string> args;
        {
            const std::lock_guard guard(CommandLock);
            args = LookupCommand();
        }
        if (args.empty()) {
            const char* database = family == AF_INET ? "ahostsv4" : family == AF_INET6 ? "ahostsv6" : "ahosts";
            // "--" ends the options, so a host that begins with '-' is still read as a name. A
            // command set from outside runs as it stands and is not given the host.
            args = {"getent", database, "--", host};
        }
        int fds[2];
        // O_CLOEXEC keeps both ends out of the new program except the copy dup2 makes as its
        // standard output. The parent closes its write end after the spawn; while that stayed
        // open, read could never report the end.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The pointers go into the strings of args, so args must stay unchanged until the spawn
        // returns.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            return;
        }
        Pid = pid;
        Pipe = fds[0];
        LastPid.store(pid);
    }
    ~TLookupProcess() { End(); }
    TLookupProcess(const TLookupProcess&) = delete;
    TLookupProcess& operator=(const TLookupProcess&) = delete;

    bool Started() const { return Pid > 0; }

    // Reads the answer until the child closes its output (true), the
    // deadline passes or the asker gives up (false).
    bool Read(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& cancelled)
    {
        constexpr auto step = std::chrono::milliseconds(20);
        char buffer[4096];
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline || (cancelled && cancelled()))
                return false;
            // Short waits let cancelled be asked about every 20 ms; with 7 ms left only 7 are
            // waited. Rounding up turns a remainder below one millisecond into 1, where 0 would
            // make the loop spin.
            const auto wait = std::min<std::chrono::steady_clock::duration>(step, deadline - now);
            pollfd readable{Pipe, POLLIN, 0};
            const int ready =
                ::poll(&readable, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            const ssize_t n = ::read(Pipe, buffer, sizeof buffer);
            if (n > 0)
                Output.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0)
                return true;
            else if (errno != EINTR && errno != EAGAIN)
                return false;
        }
    }
    // The child's exit code after a complete read; -1 when it did not exit.
    int Finish()
    {
        // Closed before waitpid, so a child still writing cannot stay blocked on a full pipe while
        // the parent waits for it.
        if (Pipe >= 0) {
            ::close(Pipe);
            Pipe = -1;
        }
        int status = 0;
        // Pid is zeroed before the wait, so the destructor's later End neither kills nor waits for
        // a number the system may have reused.
        const pid_t pid = std::exchange(Pid, 0);
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Answer() const { return Output; }

private:
    void End()
    {
        if (Pid > 0)
            ::kill(Pid, SIGKILL);
        Finish();
    }

    pid_t Pid = 0;
    int Pipe = -1;
    std::string Output;
};

// The addresses of getent's answer ("address  STREAM name" per line), each
// once, with the port.
void ParseAnswer(const std::string& answer, int port, int family, TResult& result)
{
    std::size_t at = 0;
    std::vector<std::string> seen;
    while (at < answer.size()) {
        std::size_t end = answer.find('\n', at);
        if (end == std::string::npos)
            end = answer.size();
        const std::string line = answer.substr(at, end - at);
        at = end + 1;
        const std::string text = line.substr(0, line.find_first_of(" \t"));
        // getent lists an address once per socket type, so one address usually fills several
        // lines; the first keeps its place in the order.
        if (text.empty() || std::find(seen.begin(), seen.end(), text) != seen.end())
            continue;
        seen.push_back(text);
        TAddress address;
        // With AF_UNSPEC the text is tried as IPv4, then as IPv6; text that fits no wanted family
        // is skipped.
        if (family != AF_INET6) {
            auto* in = reinterpret_cast<sockaddr_in*>(&address.Storage);
            if (::inet_pton(AF_INET, text.c_str(), &in->sin_addr) == 1) {
                in->sin_family = AF_INET;
                in->sin_port = htons(static_cast<std::uint16_t>(port));
                address.Length = sizeof(sockaddr_in);
                result.Addresses.push_back(address);
                continue;
            }
        }
        if (family != AF_INET) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&address.Storage);
            if (::inet_pton(AF_INET6, text.c_str(), &in6->sin6_addr) == 1) {
                in6->sin6_family = AF_INET6;
                in6->sin6_port = htons(static_cast<std::uint16_t>(port));
                address.Length = sizeof(sockaddr_in6);
                result.Addresses.push_back(address);
            }
        }
    }
}

TResult Failure(int error, std::string text)
{
    TResult result;
    result.Error = error;
    result.ErrorText = std::move(text);
    return result;
}

void Collect(const addrinfo* list, TResult& result)
{
    for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
        if (ai->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        TAddress address;
        // A copy, because Resolve frees the list right after Collect.
        std::memcpy(&address.Storage, ai->ai_addr, ai->ai_addrlen);
        address.Length = ai->ai_addrlen;
        result.Addresses.push_back(address);
    }
    if (result.Addresses.empty()) {
        result.Error = ErrHostNotFound;
        result.ErrorText = "no address";
    }
}

addrinfo MakeHints(int family, bool passive, bool numeric)
{
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM; // one entry per address; the port is numeric anyway
    // AI_NUMERICHOST makes getaddrinfo refuse a name instead of looking it up, so the call cannot
    // wait on a name server.
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0) | (numeric ? AI_NUMERICHOST : 0);
    return hints;
}

TResult LookupName(const std::string& host, const std::string& service, int family, std::chrono::milliseconds bound,
                   const std::function<bool()>& cancelled)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    TLookupProcess lookup(host, family);
    if (!lookup.Started())
        return Failure(ErrHostNotFound, "name lookup could not start");
    // Given up: the child is ended and reaped by the destructor.
    if (!lookup.Read(deadline, cancelled))
        return Failure(ErrLookupTimeout, "name lookup timed out");
    // An exit code other than 0, or a child ended by a signal (-1), counts as not found.
    if (lookup.Finish() != 0)
        return Failure(ErrHostNotFound, "host not found");
    TResult result;
    ParseAnswer(lookup.Answer(), PortNumber(service), family, result);
    if (result.Addresses.empty())
        return Failure(ErrHostNotFound, "no address");
    return result;
}

} // namespace

int PortNumber(std::string_view port)
{
    // Five digits cannot overflow an int. "65535" passes, "65536" gives -1, and "0" is accepted.
    if (port.empty() || port.size() > 5)
        return -1;
    int value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 65535 ? value : -1;
}

TResult Resolve(std::string_view host, std::string_view port, int family, bool passive, std::chrono::milliseconds bound,
                const std::function<bool()>& cancelled)
{
    // LookupName converts the port again without a check, so a bad one must end here.
    if (PortNumber(port) < 0)
        return Failure(ErrBadPort, "no port number: " + std::string(port));
    const std::string hostText(host);
    const std::string service(port);
    // A literal address needs no lookup at all.
    const addrinfo hints = MakeHints(family, passive, true);
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(hostText.empty() ? nullptr : hostText.c_str(), service.c_str(), &hints, &list);
    if (rc == 0) {
        TResult result;
        result.Literal = true;
        Collect(list, result);
        ::freeaddrinfo(list);
        return result;
    }
    // An empty host was passed as null, so there is no name to look up.
    if (hostText.empty())
        return Failure(ErrHostNotFound, ::gai_strerror(rc));
    return LookupName(hostText, service, family, bound, cancelled);
}

std::string AddressText(const TAddress& address)
{
    // Zero-filled, so a family other than the two gives an empty string.
    char text[INET6_ADDRSTRLEN]{};
    if (address.Family() == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address.Storage);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    } else if (address.Family() == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address.Storage);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    }
    return text;
}

void SetLookupCommand(std::vector<std::string> command)
{
    // Lookups already started keep their own copy; an empty command brings getent back.
    const std::lock_guard guard(CommandLock);
    LookupCommand() = std::move(command);
}

pid_t LastLookupProcess()
{
    // The number stays after the child has ended, and with parallel lookups it is the latest one
    // stored.
    return LastPid.load();
}

} // namespace uNetResolve
