#pragma once
// Telling the kernel's UDP losses from the program's. A UDP socket drops a
// datagram when its receive buffer is full, which a busy machine causes
// without any fault of the program; the kernel counts those drops per
// socket. A frame counts as lost by the kernel only up to that count.
#include <string>
#include <vector>

namespace uUdpLosses {

struct TSocketState {
    long long Drops = 0;  // datagrams the kernel dropped for the socket
    long long Queued = 0; // bytes received but not yet read
};

// The sockets bound to the local UDP port, summed (IPv4 and IPv6), read
// from /proc/net/udp and /proc/net/udp6 (zero when none is bound).
TSocketState SocketState(int localPort);

// Checks the sequence numbers a listener saw, in the order it saw them,
// against the frames first..last that were sent: each may come once, in
// order; at most kernelDrops of them may be missing. Empty when that holds,
// else what failed. missing gets the count of frames that did not come.
std::string Verdict(const std::vector<long long>& seen, long long first, long long last, long long kernelDrops,
                    long long& missing);

} // namespace uUdpLosses
