#include "support/udp_losses.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Adds the rows of one /proc/net table whose local port is localPort.
void AddRows(const char* table, int localPort, uUdpLosses::TSocketState& state)
{
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string slot, local, remote, st, queues, timer, retransmits, uid, timeout, inode, refs, pointer;
        long long drops = 0;
        if (!(row >> slot >> local >> remote >> st >> queues >> timer >> retransmits >> uid >> timeout >> inode >>
              refs >> pointer >> drops))
            continue;
        const std::size_t colon = local.rfind(':');
        if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != localPort)
            continue;
        state.Drops += drops;
        const std::size_t split = queues.find(':');
        if (split != std::string::npos)
            state.Queued += std::stoll(queues.substr(split + 1), nullptr, 16);
    }
}

} // namespace

namespace uUdpLosses {

TSocketState SocketState(int localPort)
{
    TSocketState state;
    AddRows("/proc/net/udp", localPort, state);
    AddRows("/proc/net/udp6", localPort, state);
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
