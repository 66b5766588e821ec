#include "ports/uNetResolve.h"

#include "foundation/uThread.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

namespace uNetResolve {

namespace {

// One lookup on a helper thread of its own, so that the asking thread can
// stop waiting for it. A lookup given up on finishes in the background; its
// thread is joined by the next lookup after it finished, or at exit.
class TLookupThread final : public TBRThread {
public:
    TLookupThread(std::string host, std::string service, const addrinfo& hints)
        : Host(std::move(host))
        , Service(std::move(service))
        , Hints(hints)
    {
    }
    ~TLookupThread() override
    {
        Stop();
        if (List)
            ::freeaddrinfo(List);
    }

    // Waits until the lookup finished (true), the deadline passed or the
    // asker gave up (false).
    bool WaitDone(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& cancelled)
    {
        constexpr auto step = std::chrono::milliseconds(20);
        std::unique_lock<std::mutex> guard(Lock);
        while (!Done) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline || (cancelled && cancelled()))
                return false;
            Changed.wait_for(guard, std::min<std::chrono::steady_clock::duration>(step, deadline - now));
        }
        return true;
    }
    // After WaitDone returned true.
    int Code() const { return FCode; }
    const addrinfo* Addresses() const { return List; }

protected:
    void Execute() override
    {
        addrinfo* list = nullptr;
        const int code = ::getaddrinfo(Host.c_str(), Service.c_str(), &Hints, &list);
        std::lock_guard<std::mutex> guard(Lock);
        FCode = code;
        List = list;
        Done = true;
        Changed.notify_all();
    }

private:
    const std::string Host;
    const std::string Service;
    const addrinfo Hints;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Done = false;
    int FCode = 0;
    addrinfo* List = nullptr;
};

class TParkedLookups {
public:
    void Park(std::unique_ptr<TLookupThread> lookup)
    {
        std::lock_guard<std::mutex> guard(Lock);
        Sweep();
        Parked.push_back(std::move(lookup));
    }

    void SweepNow()
    {
        std::lock_guard<std::mutex> guard(Lock);
        Sweep();
    }

private:
    // Frees (and so joins) every parked lookup that has finished.
    void Sweep()
    {
        std::erase_if(Parked, [](const std::unique_ptr<TLookupThread>& lookup) { return lookup->Finished(); });
    }

    std::mutex Lock;
    std::vector<std::unique_ptr<TLookupThread>> Parked;
};

TParkedLookups& Parked()
{
    static TParkedLookups parked;
    return parked;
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
    addrinfo hints {};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM; // one entry per address; the port is numeric anyway
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0) | (numeric ? AI_NUMERICHOST : 0);
    return hints;
}

TResult LookupName(const std::string& host, const std::string& service, int family, bool passive,
    std::chrono::milliseconds bound, const std::function<bool()>& cancelled)
{
    Parked().SweepNow();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    auto lookup = std::make_unique<TLookupThread>(host, service, MakeHints(family, passive, false));
    lookup->Start();
    if (!lookup->WaitDone(deadline, cancelled)) {
        Parked().Park(std::move(lookup));
        return Failure(ErrLookupTimeout, "name lookup timed out");
    }
    if (lookup->Code() != 0)
        return Failure(ErrHostNotFound, ::gai_strerror(lookup->Code()));
    TResult result;
    Collect(lookup->Addresses(), result);
    return result;
}

} // namespace

int PortNumber(std::string_view port)
{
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

TResult Resolve(std::string_view host, std::string_view port, int family, bool passive,
    std::chrono::milliseconds bound, const std::function<bool()>& cancelled)
{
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
    if (hostText.empty())
        return Failure(ErrHostNotFound, ::gai_strerror(rc));
    return LookupName(hostText, service, family, passive, bound, cancelled);
}

std::string AddressText(const TAddress& address)
{
    char text[INET6_ADDRSTRLEN] {};
    if (address.Family() == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address.Storage);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    } else if (address.Family() == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address.Storage);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    }
    return text;
}

} // namespace uNetResolve
