#pragma once
// The kernel's tables of UDP sockets (/proc/net/udp and /proc/net/udp6, or a
// process's view in /proc/<pid>/net/udp), row by row, and the loopback port
// a process has bound. A program that binds port "0" tells no one the
// number it got; its test reads it here. Header-only: the benchmarks that
// start the program use it too.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace uUdpTable {

struct TRow {
    std::string LocalAddress; // hex as the table writes it: "0100007F" is 127.0.0.1
    int LocalPort = 0;
    long long Queued = 0; // bytes received but not yet read
    unsigned long long Inode = 0;
    long long Drops = 0; // datagrams the kernel dropped for the socket
};

inline std::vector<TRow> Rows(const std::string& table)
{
    std::vector<TRow> rows;
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, st, queues, timer, retransmits, uid, timeout, refs, pointer;
        TRow row;
        if (!(fields >> slot >> local >> remote >> st >> queues >> timer >> retransmits >> uid >> timeout >>
              row.Inode >> refs >> pointer >> row.Drops))
            continue;
        const std::size_t colon = local.rfind(':');
        const std::size_t split = queues.find(':');
        if (colon == std::string::npos || split == std::string::npos)
            continue;
        row.LocalAddress = local.substr(0, colon);
        row.LocalPort = std::stoi(local.substr(colon + 1), nullptr, 16);
        row.Queued = std::stoll(queues.substr(split + 1), nullptr, 16);
        rows.push_back(row);
    }
    return rows;
}

// The port of a UDP socket on 127.0.0.1 that the process holds (the first
// in the table), 0 while it holds none. While other sockets come and go a
// read of the table may skip a row (see udp_losses.cpp): the waiting form
// below reads again.
inline int LoopbackPortOf(long pid)
{
    const std::string process = "/proc/" + std::to_string(pid);
    std::set<unsigned long long> sockets;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(process + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && target.rfind("socket:[", 0) == 0)
            sockets.insert(std::stoull(target.substr(8)));
    }
    for (const TRow& row : Rows(process + "/net/udp"))
        if (row.LocalAddress == "0100007F" && sockets.count(row.Inode) != 0)
            return row.LocalPort;
    return 0;
}

// The same, waited for (every 20 ms) while the process starts and binds;
// 0 when the time ran out.
inline int LoopbackPortOf(long pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const int port = LoopbackPortOf(pid); port > 0)
            return port;
        if (std::chrono::steady_clock::now() >= end)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace uUdpTable
