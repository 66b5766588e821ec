#pragma once
// Name and port resolution for the network ports. A literal address and a
// numeric port never go to the resolver; a host name does, but only for a
// bounded time: a slow or hanging lookup must not stall the thread that asked
// (the transmit thread serves every port, the GUI thread connects them).
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/types.h>

namespace uNetResolve {

// A resolved address, ready for bind, connect or sendto.
struct TAddress {
    sockaddr_storage Storage{};
    socklen_t Length = 0;
    int Family() const { return Storage.ss_family; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Storage); }
};

struct TResult {
    std::vector<TAddress> Addresses;
    int Error = 0;         // 0, or one of the codes below
    std::string ErrorText; // empty on success
    bool Literal = false;  // the host was an address, not a name
    bool Ok() const { return Error == 0 && !Addresses.empty(); }
};

// Error codes beside the system's errno values.
constexpr int ErrHostNotFound = 11001;
constexpr int ErrBadPort = 11002;
constexpr int ErrLookupTimeout = 11003;

// The longest a name lookup may take before it is given up.
constexpr std::chrono::milliseconds DefaultBound{500};

// Resolves host and port (the port must be a number 0-65535). family is
// AF_INET, AF_INET6 or AF_UNSPEC. passive: an empty host means any address.
// cancelled, when given, is asked between short waits and ends a lookup early.
TResult Resolve(std::string_view host, std::string_view port, int family, bool passive = false,
                std::chrono::milliseconds bound = DefaultBound, const std::function<bool()>& cancelled = {});

// The port text as a number, or -1 when it is no port number.
int PortNumber(std::string_view port);

// Address text of a resolved address ("192.0.2.1"), for traces.
std::string AddressText(const TAddress& address);

// Test seams: the command that looks a name up (the name is not added; an
// empty command restores "getent"), and the process of the latest lookup.
void SetLookupCommand(std::vector<std::string> command);
pid_t LastLookupProcess();

} // namespace uNetResolve
