#include "ports/uNetResolve.h"

#include <cstring>
#include <memory>
#include <mutex>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

namespace uNetResolve {

namespace {

// One asynchronous lookup. glibc's resolver may still use the request after
// we gave up on it, so an abandoned request is parked until it has finished.
struct TLookup {
    std::string Host;
    std::string Service;
    addrinfo Hints {};
    gaicb Request {};

    ~TLookup()
    {
        if (Request.ar_result)
            ::freeaddrinfo(Request.ar_result);
    }
};

class TParkedLookups {
public:
    void Park(std::unique_ptr<TLookup> lookup)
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

    ~TParkedLookups()
    {
        // A lookup still running at exit is left to the process end.
        for (auto& lookup : Parked)
            if (::gai_error(&lookup->Request) == EAI_INPROGRESS)
                (void)lookup.release();
    }

private:
    void Sweep()
    {
        std::erase_if(Parked, [](const auto& lookup) { return ::gai_error(&lookup->Request) != EAI_INPROGRESS; });
    }

    std::mutex Lock;
    std::vector<std::unique_ptr<TLookup>> Parked;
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
    auto lookup = std::make_unique<TLookup>();
    lookup->Host = host;
    lookup->Service = service;
    lookup->Hints = MakeHints(family, passive, false);
    lookup->Request.ar_name = lookup->Host.c_str();
    lookup->Request.ar_service = lookup->Service.c_str();
    lookup->Request.ar_request = &lookup->Hints;
    gaicb* list[1] = {&lookup->Request};
    if (const int rc = ::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr); rc != 0)
        return Failure(ErrHostNotFound, ::gai_strerror(rc));

    const auto deadline = std::chrono::steady_clock::now() + bound;
    constexpr auto step = std::chrono::milliseconds(20);
    while (::gai_error(&lookup->Request) == EAI_INPROGRESS) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || (cancelled && cancelled())) {
            if (::gai_cancel(&lookup->Request) == EAI_NOTCANCELED)
                Parked().Park(std::move(lookup));
            return Failure(ErrLookupTimeout, "name lookup timed out");
        }
        const auto wait = std::min<std::chrono::nanoseconds>(step, deadline - now);
        timespec ts {};
        ts.tv_sec = static_cast<time_t>(wait.count() / 1000000000);
        ts.tv_nsec = static_cast<long>(wait.count() % 1000000000);
        const gaicb* waitList[1] = {&lookup->Request};
        ::gai_suspend(waitList, 1, &ts);
    }
    const int rc = ::gai_error(&lookup->Request);
    if (rc != 0)
        return Failure(ErrHostNotFound, ::gai_strerror(rc));
    TResult result;
    Collect(lookup->Request.ar_result, result);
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
