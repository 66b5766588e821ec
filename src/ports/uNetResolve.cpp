#include "ports/uNetResolve.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

namespace uNetResolve {

namespace {

// One lookup on a helper thread of its own, so that the asking thread can
// stop waiting for it. A lookup given up on finishes in the background; its
// thread is joined by the next lookup after it finished, or at exit.
struct TLookup {
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    int Code = 0;
    addrinfo* List = nullptr;

    ~TLookup()
    {
        if (List)
            ::freeaddrinfo(List);
    }
};

struct TParkedLookup {
    std::shared_ptr<TLookup> Lookup;
    std::thread Thread;
};

class TParkedLookups {
public:
    void Park(std::shared_ptr<TLookup> lookup, std::thread thread)
    {
        std::lock_guard<std::mutex> guard(Lock);
        Sweep();
        Parked.push_back({std::move(lookup), std::move(thread)});
    }

    void SweepNow()
    {
        std::lock_guard<std::mutex> guard(Lock);
        Sweep();
    }

    ~TParkedLookups()
    {
        for (auto& parked : Parked)
            parked.Thread.join();
    }

private:
    void Sweep()
    {
        std::erase_if(Parked, [](TParkedLookup& parked) {
            {
                std::lock_guard<std::mutex> guard(parked.Lookup->Lock);
                if (!parked.Lookup->Done)
                    return false;
            }
            parked.Thread.join();
            return true;
        });
    }

    std::mutex Lock;
    std::vector<TParkedLookup> Parked;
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
    auto lookup = std::make_shared<TLookup>();
    const addrinfo hints = MakeHints(family, passive, false);
    std::thread thread([lookup, host, service, hints] {
        addrinfo* list = nullptr;
        const int code = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        std::lock_guard<std::mutex> guard(lookup->Lock);
        lookup->Code = code;
        lookup->List = list;
        lookup->Done = true;
        lookup->Finished.notify_all();
    });

    const auto deadline = std::chrono::steady_clock::now() + bound;
    constexpr auto step = std::chrono::milliseconds(20);
    std::unique_lock<std::mutex> guard(lookup->Lock);
    while (!lookup->Done) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || (cancelled && cancelled())) {
            guard.unlock();
            Parked().Park(std::move(lookup), std::move(thread));
            return Failure(ErrLookupTimeout, "name lookup timed out");
        }
        lookup->Finished.wait_for(guard, std::min<std::chrono::steady_clock::duration>(step, deadline - now));
    }
    guard.unlock();
    thread.join();
    if (lookup->Code != 0)
        return Failure(ErrHostNotFound, ::gai_strerror(lookup->Code));
    TResult result;
    Collect(lookup->List, result);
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
