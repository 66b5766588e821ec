/*
 * Runs a one-thread HTTP server for tests and, separately, holds a bound port that refuses
 * connections. Tests set replies and read results under Lock, while Run accepts a client, lets
 * Serve read the request, pick a reply and wait for its moment, and then closes the connection.
 * Changed wakes waiting tests when a request is logged or a connection is finished; the Wake
 * eventfd wakes the server thread on a release or a stop. A reply must be set up before its
 * request arrives, because Serve picks one as soon as the request is complete.
 */
#include "ports/http_server_fixture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Longest single poll while accepting, reading or waiting to reply. Stop flags and deadlines are
// looked at between polls, so a longer slice would delay their effect.
constexpr auto Slice = std::chrono::milliseconds(20);

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void SendAll(int fd, const std::string& text)
{
    std::string_view rest(text);
    while (!rest.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test process. A short send only advances the view, and the
        // loop sends the rest.
        const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

const char* Reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Any other status still gives a well-formed status line: 503 is sent as "HTTP/1.1 503
        // Status".
        return "Status";
    }
}

// Binds the TCP socket to a port on 127.0.0.1 that the kernel picks: its
// number, or -1.
int BindLoopback(int fd)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed sin_port asks the kernel for a free port, and getsockname then writes the chosen
    // one into the same struct. The fd test lets callers pass the result of socket() unchecked.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    return ntohs(address.sin_port);
}

} // namespace

// Port is computed from Fd, so Fd must stay declared before Port in the class: members are
// initialised in declaration order.
TRefusingPort::TRefusingPort() : Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), Port(BindLoopback(Fd))
{
    if (Port <= 0) {
        ::close(Fd);
        throw std::runtime_error("no loopback port to refuse on");
    }
}

TRefusingPort::~TRefusingPort()
{
    ::close(Fd);
}

std::string TRefusingPort::Url() const
{
    return "http://127.0.0.1:" + std::to_string(Port) + "/";
}

THTTPTestServer::THTTPTestServer()
{
    Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    FPort = BindLoopback(Listen);
    if (Wake < 0 || FPort <= 0 || ::listen(Listen, 16) != 0)
        throw std::runtime_error("test server cannot listen");
    // Started last, because Run uses both descriptors at once. Clients may connect before the
    // thread first polls, since the listening socket already queues them.
    Thread = std::thread([this] { Run(); });
}

THTTPTestServer::~THTTPTestServer()
{
    {
        std::lock_guard<std::mutex> guard(Lock);
        Stopping = true;
    }
    const std::uint64_t one = 1;
    (void)!::write(Wake, &one, sizeof one);
    // The thread must have ended before the descriptors are closed, as it polls both of them. The
    // flag is set before the wake-up is written, so the woken thread finds it.
    Thread.join();
    ::close(Listen);
    ::close(Wake);
}

std::string THTTPTestServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(FPort) + path;
}

void THTTPTestServer::Script(TReply reply)
{
    std::lock_guard<std::mutex> guard(Lock);
    Scripted.push_back(std::move(reply));
}

void THTTPTestServer::SetEndless(std::string start, std::string repeat)
{
    std::lock_guard<std::mutex> guard(Lock);
    EndlessStart = std::move(start);
    EndlessRepeat = std::move(repeat);
}

void THTTPTestServer::SetDefault(TReply reply)
{
    std::lock_guard<std::mutex> guard(Lock);
    Default = std::move(reply);
}

void THTTPTestServer::Release()
{
    {
        std::lock_guard<std::mutex> guard(Lock);
        Released = true;
    }
    const std::uint64_t one = 1;
    (void)!::write(Wake, &one, sizeof one);
}

std::vector<THTTPTestServer::TRequest> THTTPTestServer::Requests() const
{
    std::lock_guard<std::mutex> guard(Lock);
    // Returns a copy, so a test can go through it while the server thread appends further
    // requests.
    return Log;
}

std::size_t THTTPTestServer::RequestCount() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Log.size();
}

bool THTTPTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> guard(Lock);
    // The predicate is tested before sleeping, so a count already reached returns true at once. On
    // a timeout the result is the predicate's last value.
    return Changed.wait_for(guard, limit, [&] { return Log.size() >= count; });
}

bool THTTPTestServer::WaitForDone(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> guard(Lock);
    return Changed.wait_for(guard, limit, [&] { return Done >= count; });
}

bool THTTPTestServer::SawOverlap() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Overlap;
}

void THTTPTestServer::NoteOverlap()
{
    std::lock_guard<std::mutex> guard(Lock);
    Overlap = true;
}

void THTTPTestServer::Run()
{
    while (true) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            if (Stopping)
                return;
        }
        std::array<pollfd, 2> p{{{Listen, POLLIN, 0}, {Wake, POLLIN, 0}}};
        if (::poll(p.data(), p.size(), static_cast<int>(Slice.count())) <= 0)
            continue;
        // An eventfd stays readable until its counter is read. Without the read, each later poll
        // would return immediately and the loop would spin.
        if (p[1].revents) {
            std::uint64_t drained;
            (void)!::read(Wake, &drained, sizeof drained);
        }
        if (p[0].revents & POLLIN) {
            const int client = ::accept4(Listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Serve(client);
                ::close(client);
                // Counted after the close, so a test woken by WaitForDone finds the connection
                // already closed. A connection that broke off before a full request also counts
                // here, though it is never logged.
                std::lock_guard<std::mutex> guard(Lock);
                ++Done;
                Changed.notify_all();
            }
        }
    }
}

bool THTTPTestServer::ReadRequest(int client, TRequest& request)
{
    std::string in;
    std::array<char, 4096> buffer;
    // One deadline covers head and body together, so a client that trickles bytes cannot extend
    // it. Each readMore call appends one received piece, or returns false when the client closed,
    // an error came or the time ran out.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto readMore = [&]() {
        while (std::chrono::steady_clock::now() < limit) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(Slice.count())) <= 0)
                continue;
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                return false;
            in.append(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        return false;
    };
    std::size_t headEnd;
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
        if (!readMore())
            return false;
    request.Arrived = std::chrono::steady_clock::now();
    std::string_view head(in.data(), headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view first = head.substr(0, lineEnd);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is the first 3 characters and
    // the path is the 2 characters from index 4, "/a".
    const auto s1 = first.find(' ');
    const auto s2 = first.find(' ', s1 + 1);
    request.Method = std::string(first.substr(0, s1));
    request.Path = std::string(first.substr(s1 + 1, s2 - s1 - 1));
    // The head was cut before its blank line, so the last header has no line end: lineEnd becomes
    // npos, substr takes the remainder and the loop stops. Lines without a colon are skipped, and
    // a repeated name keeps its last value.
    while (lineEnd != std::string_view::npos) {
        head.remove_prefix(lineEnd + 2);
        lineEnd = head.find("\r\n");
        const std::string_view line = head.substr(0, lineEnd);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        request.Headers[Lower(std::string(line.substr(0, colon)))] = std::string(value);
    }
    std::size_t length = 0;
    if (const auto it = request.Headers.find("content-length"); it != request.Headers.end())
        length = std::stoul(it->second);
    // The 4 is the length of the blank-line separator. Part of the body may have arrived with the
    // head, so only the missing bytes are waited for; without a Content-Length the body is empty.
    while (in.size() < headEnd + 4 + length)
        if (!readMore())
            return false;
    request.Body = in.substr(headEnd + 4, length);
    return true;
}

bool THTTPTestServer::WaitBeforeReply(int client, const TReply& reply)
{
    const auto until = std::chrono::steady_clock::now() + reply.Delay;
    // Bounded: a held request is let go after a minute at most.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            if (Stopping)
                return false;
            // One release frees one held reply, because the flag is cleared here. A release that
            // comes before the held request is kept for it, but two early ones count as one.
            if (reply.Hold && Released) {
                Released = false;
                return true;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // Delay plays no part in a held reply. At the one-minute limit a held reply is dropped
        // without an answer, while a reply with a longer delay is sent then.
        if ((!reply.Hold && now >= until) || now >= limit)
            return !reply.Hold;
        std::array<pollfd, 3> p{{{client, POLLIN | POLLRDHUP, 0}, {Listen, POLLIN, 0}, {Wake, POLLIN, 0}}};
        if (::poll(p.data(), p.size(), static_cast<int>(Slice.count())) <= 0)
            continue;
        // Any event counts as leaving, including further data or a half-closed connection, since
        // the request has already been read in full.
        if (p[0].revents)
            return false; // the client gave up
        if (p[1].revents)
            NoteOverlap();
        if (p[2].revents) {
            std::uint64_t drained;
            (void)!::read(Wake, &drained, sizeof drained);
        }
    }
}

void THTTPTestServer::Serve(int client)
{
    TRequest request;
    if (!ReadRequest(client, request))
        return;
    TReply reply;
    std::string start;
    std::string repeat;
    {
        // Reply, endless texts and log entry are handled under one lock, so a later SetEndless or
        // Script cannot alter this answer. Logging before the wait lets a test see a request whose
        // reply is still held.
        std::lock_guard<std::mutex> guard(Lock);
        start = EndlessStart;
        repeat = EndlessRepeat;
        if (!Scripted.empty()) {
            reply = std::move(Scripted.front());
            Scripted.pop_front();
        } else {
            reply = Default;
        }
        Log.push_back(request);
        Changed.notify_all();
    }
    if (!WaitBeforeReply(client, reply))
        return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.Status) + " " + Reason(reply.Status) + "\r\n";
    head += "Content-Type: text/plain\r\nConnection: close\r\n";
    if (reply.Endless) {
        SendAll(client, head + "Transfer-Encoding: chunked\r\n\r\n" + start);
        // Whole chunks by default. One-byte chunks cost the client far more
        // to read than the server to send, so the client never finds the
        // socket empty.
        std::string block;
        if (repeat.empty())
            for (int i = 0; i < 0x8000; ++i)
                block += "1\r\nx\r\n";
        // Repeats whole copies until the block has at least 65536 bytes: a 10-byte text is copied
        // 6554 times, giving 65540. The emptiness test keeps the loop from running forever after
        // the default branch.
        while (block.size() < 0x10000 && !repeat.empty())
            block += repeat;
        SendEndless(client, block);
    } else if (reply.Chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        // "hello" splits into 2 and 3 characters and is sent as
        // "2\r\nhe\r\n3\r\nllo\r\n0\r\n\r\n". Empty halves are left out, because a chunk of size 0
        // would end the body early.
        const std::size_t half = reply.Body.size() / 2;
        auto chunk = [](std::string_view part) {
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            return std::string(size) + std::string(part) + "\r\n";
        };
        std::string body;
        if (half > 0)
            body += chunk(std::string_view(reply.Body).substr(0, half));
        if (reply.Body.size() > half)
            body += chunk(std::string_view(reply.Body).substr(half));
        body += "0\r\n\r\n";
        SendAll(client, head + body);
    } else {
        head += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n\r\n";
        SendAll(client, head + reply.Body);
    }
}

void THTTPTestServer::SendEndless(int client, const std::string& block)
{
    // Sent round and round from an offset, so a partial send keeps the
    // framing.
    std::size_t offset = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            if (Stopping)
                return;
        }
        // MSG_DONTWAIT keeps a client that stops reading from blocking the thread here, where it
        // could notice neither Stopping nor the time limit.
        const ssize_t n = ::send(client, block.data() + offset, block.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // Wraps to 0 after the last byte: with a 65540-byte block at offset 65000, a send of
            // 540 starts the next round. The block is never empty, so the modulo is defined.
            offset = (offset + static_cast<std::size_t>(n)) % block.size();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{client, POLLOUT, 0};
            (void)::poll(&p, 1, 50);
            continue;
        }
        return; // the client left
    }
}
