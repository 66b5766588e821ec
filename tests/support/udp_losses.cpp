#include "support/udp_losses.h"

#include "support/udp_table.h"

#include <algorithm>

namespace uUdpLosses {

TSocketState SocketState(int localPort)
{
    // The kernel writes the table a page at a time and finds its place again
    // by counting rows, so while other programs' sockets come and go a read
    // may skip the row of a live socket: read again (bounded) until it
    // shows.
    TSocketState state;
    for (int attempt = 0; attempt < 100; ++attempt) {
        state = {};
        bool seen = false;
        for (const char* table : {"/proc/net/udp", "/proc/net/udp6"})
            for (const uUdpTable::TRow& row : uUdpTable::Rows(table))
                if (row.LocalPort == localPort) {
                    seen = true;
                    state.Drops += row.Drops;
                    state.Queued += row.Queued;
                }
        if (seen)
            break;
    }
    return state;
}

std::string Verdict(const std::vector<long long>& seen, long long first, long long last, long long kernelDrops,
                    long long& missing)
{
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i] <= seen[i - 1])
            return "frame " + std::to_string(seen[i]) + " came twice or out of order";
    // Strictly ascending now, so searchable as it stands.
    missing = 0;
    long long firstMissing = 0;
    for (long long s = first; s <= last; ++s)
        if (!std::binary_search(seen.begin(), seen.end(), s) && missing++ == 0)
            firstMissing = s;
    if (missing <= kernelDrops)
        return {};
    return std::to_string(missing) + " of " + std::to_string(last - first + 1) + " frames lost, first " +
           std::to_string(firstMissing) + "; the kernel dropped " + std::to_string(kernelDrops);
}

} // namespace uUdpLosses
