/*
 * Sends one HTTP request per connection and reads its reply on the calling thread. HTTPMethod
 * splits the URL, and RunExchange brackets the work with BeginRequest and EndRequest; in between
 * an exchange resolves the host, connects, sends, and reads head and body. Received bytes pass
 * from recv into In, are taken from Pos by line or by count, and end in Document. Waiting for the
 * socket happens in poll, which also watches an eventfd. Abort, from another thread, sets a flag,
 * writes to that eventfd and shuts the socket down; StateLock guards the running state and socket
 * number they share.
 */
#include "ports/uHTTPSend.h"

#include "foundation/uDebugLog.h"
#include "ports/uNetResolve.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Caps a single line in ReadLine, which also reads chunk sizes and trailers, and the sum of the
// header lines in ReadHead.
constexpr std::size_t MaxHeaderBytes = 64 * 1024;

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char Table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                                static_cast<std::uint8_t>(bytes[i + 2]);
        out += Table[(v >> 18) & 63];
        out += Table[(v >> 12) & 63];
        out += Table[(v >> 6) & 63];
        out += Table[v & 63];
    }
    // One or two bytes may be left over: missing bits count as zero and '=' fills the group, so
    // "a" becomes "YQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out += Table[(v >> 18) & 63];
        out += Table[(v >> 12) & 63];
        out += rest == 2 ? Table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A parsed number in the given base, or -1.
long long ParseNumber(std::string_view text, int base)
{
    // Fifteen digits cannot overflow, since fifteen hex f's are 2^60 - 1; a sign or a blank is
    // refused below.
    if (text.empty() || text.size() > 15)
        return -1;
    long long value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * base + digit;
    }
    return value;
}

} // namespace

// ---- THTTPUrl --------------------------------------------------------------

THTTPUrl THTTPUrl::Parse(std::string_view url)
{
    // Every early return leaves Ok false. For "h:81?x=1#top" the authority is "h:81", the rest is
    // "?x=1#top", and the path ends up as "/?x=1".
    THTTPUrl result;
    const auto schemeEnd = url.find("://");
    if (schemeEnd != std::string_view::npos) {
        if (Lower(url.substr(0, schemeEnd)) != "http") {
            result.Unsupported = true;
            return result;
        }
        url.remove_prefix(schemeEnd + 3);
    }
    const auto pathStart = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, pathStart);
    std::string_view rest = pathStart == std::string_view::npos ? std::string_view{} : url.substr(pathStart);
    // Credentials in the URL are not sent in it.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // Taken after the credentials are gone but before brackets and port are split off, because the
    // Host header needs both.
    result.HostHeader = std::string(authority);
    std::string_view host = authority;
    std::string_view port;
    // Colons inside brackets belong to an IPv6 address, so the port is looked for only after the
    // ']': "[v6]:81" gives host "v6" and port "81".
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos)
            return result;
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':')
            return result;
        if (!port.empty())
            port.remove_prefix(1);
    } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty())
        return result;
    if (!port.empty()) {
        if (uNetResolve::PortNumber(port) < 0)
            return result;
        result.Port = std::string(port);
    }
    result.Host = std::string(host);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    if (!rest.empty()) {
        std::string path;
        path.reserve(rest.size() + 1);
        if (rest.front() != '/')
            path.push_back('/');
        path.append(rest.data(), rest.size());
        result.Path = std::move(path);
    }
    result.Ok = true;
    return result;
}

// ---- one request on one connection ---------------------------------------

class THTTPExchange {
public:
    explicit THTTPExchange(THTTPSend& client) : Client(client) {}
    ~THTTPExchange() { CloseSocket(); }

    bool Run(std::string_view method, const THTTPUrl& url);
    // The reading half on a socket that the caller connected and keeps.
    bool ReadFrom(int fd, std::string_view method);

private:
    void CloseSocket();
    bool Open(const THTTPUrl& url);
    bool ConnectTo(const uNetResolve::TAddress& address);
    // Waits for the socket (events) or an abort; true when the socket is ready.
    bool WaitFor(short events);
    bool SendAll(std::string_view bytes);
    // Reads more bytes into In; false at the end of the stream or on an error.
    bool Fill();
    bool ReadLine(std::string& line);
    bool ReadReply(std::string_view method);
    bool ReadHead(int& status, std::string& headers);
    bool ReadBody(std::string_view method, int status, const std::string& headers);
    bool ReadCount(long long count);
    bool ReadChunked();
    void ReadToEnd();
    void Keep(std::string_view bytes);
    std::string Request(std::string_view method, const THTTPUrl& url) const;

    THTTPSend& Client;
    int Fd = -1;
    bool Owned = true;
    std::string In;      // received bytes not yet used
    std::size_t Pos = 0; // first unused byte of In
    // Set at the end of the stream, on an error and on an abort; once set, Fill reads no more.
    bool Eof = false;
};

void THTTPExchange::CloseSocket()
{
    if (Fd < 0 || !Owned)
        return;
    // Unregistered first: after the close the kernel may give the number to another file, which
    // Abort would then shut down.
    Client.SetSocket(-1);
    ::close(Fd);
    Fd = -1;
}

bool THTTPExchange::Run(std::string_view method, const THTTPUrl& url)
{
    // Request copies the body out of Document here, before ReadReply clears Document for the
    // reply.
    if (!Open(url) || !SendAll(Request(method, url)))
        return false;
    return ReadReply(method);
}

bool THTTPExchange::ReadFrom(int fd, std::string_view method)
{
    // Not registered through SetSocket, so Abort does not shut down the caller's socket.
    Fd = fd;
    Owned = false;
    return ReadReply(method);
}

bool THTTPExchange::ReadReply(std::string_view method)
{
    Client.Document.clear();
    Client.PeakHeld = 0;
    int status = 0;
    std::string headers;
    // Interim replies (100 Continue and the like) precede the real one.
    do {
        if (!ReadHead(status, headers))
            return false;
    } while (status >= 100 && status < 200);
    Client.Status = status;
    // An abort can look like a normal end of the stream, which ReadToEnd accepts as a whole body;
    // the flag tells them apart.
    return ReadBody(method, status, headers) && !Client.Aborted();
}

std::string THTTPExchange::Request(std::string_view method, const THTTPUrl& url) const
{
    std::string text;
    text.reserve(256 + Client.Document.size());
    text.append(method).append(" ").append(url.Path).append(" HTTP/1.1\r\n");
    text.append("Host: ").append(url.HostHeader).append("\r\n");
    // Asking the server to close gives a reply without a length its end, which ReadToEnd waits
    // for.
    text.append("User-Agent: Brenlo\r\nConnection: close\r\n");
    const std::string auth = THTTPSend::BasicAuthorization(Client.UserName, Client.Password);
    if (!auth.empty())
        text.append("Authorization: ").append(auth).append("\r\n");
    const bool hasBody = !Client.Document.empty() || method == "POST" || method == "PUT";
    if (hasBody) {
        text.append("Content-Type: ").append(Client.MimeType).append("\r\n");
        text.append("Content-Length: ").append(std::to_string(Client.Document.size())).append("\r\n");
    }
    text.append("\r\n");
    text.append(Client.Document);
    return text;
}

bool THTTPExchange::Open(const THTTPUrl& url)
{
    const auto resolved = uNetResolve::Resolve(url.Host, url.Port, AF_UNSPEC, false, uNetResolve::DefaultBound,
                                               [this] { return Client.Aborted(); });
    if (!resolved.Ok()) {
        uDebugLog::DebugLn("HTTP:", resolved.ErrorText);
        return false;
    }
    // Addresses are tried in the resolver's order until one connects. A failed attempt leaves its
    // socket in Fd for the next ConnectTo, or the destructor, to close.
    for (const auto& address : resolved.Addresses) {
        if (Client.Aborted())
            return false;
        if (ConnectTo(address))
            return true;
    }
    return false;
}

bool THTTPExchange::ConnectTo(const uNetResolve::TAddress& address)
{
    CloseSocket();
    Fd = ::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        return false;
    Client.SetSocket(Fd);
    if (Client.Aborted())
        return false; // the abort came before the socket could be shut down
    if (::connect(Fd, address.Get(), address.Length) == 0)
        return true;
    if (errno != EINPROGRESS || !WaitFor(POLLOUT))
        return false;
    // A failed connect also makes the socket writable, so readiness alone proves nothing; SO_ERROR
    // holds the outcome.
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(Fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool THTTPExchange::WaitFor(short events)
{
    // The wait has no time limit. Nothing reads WakeFd until the next BeginRequest, so it stays
    // readable for the rest of an aborted request.
    std::array<pollfd, 2> p{{{Fd, events, 0}, {Client.WakeFd, POLLIN, 0}}};
    while (!Client.Aborted()) {
        const int n = ::poll(p.data(), p.size(), -1);
        if (n < 0 && errno != EINTR)
            return false;
        if (n <= 0)
            continue;
        if (p[1].revents != 0)
            return false; // woken by an abort
        if (p[0].revents != 0)
            return true; // ready, or an error the next call reports
    }
    return false;
}

bool THTTPExchange::SendAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        // A send may take only part: of 10000 bytes it may accept 4096, and the loop goes on with
        // 5904. MSG_NOSIGNAL turns a broken connection into an error return instead of SIGPIPE.
        const ssize_t n = ::send(Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(POLLOUT))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool THTTPExchange::Fill()
{
    if (Eof)
        return false;
    // What was taken goes before more comes: a read that ends inside a line
    // leaves only that line's start, so a reply of endless lines (trailers,
    // chunk sizes with long extensions) holds one line at most.
    if (Pos > 0) {
        // This shifts the contents of In, so a position or view into it must not be kept across
        // Fill.
        In.erase(0, Pos);
        Pos = 0;
    }
    std::array<char, 4096> buffer;
    while (true) {
        // A reply that keeps coming never makes the socket wait, so the
        // abort is looked for before every read, not only in the wait.
        if (Client.BeforeRead)
            Client.BeforeRead();
        if (Client.Aborted()) {
            Eof = true;
            return false;
        }
        const ssize_t n = ::recv(Fd, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            In.append(buffer.data(), static_cast<std::size_t>(n));
            Client.PeakHeld = std::max(Client.PeakHeld, In.size());
            return true;
        }
        if (n == 0) {
            Eof = true;
            return false;
        }
        if ((errno != EAGAIN && errno != EINTR) || !WaitFor(POLLIN)) {
            Eof = true;
            return false;
        }
    }
}

bool THTTPExchange::ReadLine(std::string& line)
{
    while (true) {
        const auto end = In.find('\n', Pos);
        if (end != std::string::npos) {
            line.assign(In, Pos, end - Pos);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            Pos = end + 1;
            return true;
        }
        // Checked before reading on, so an unfinished line can pass the cap by one read: at 65536
        // bytes another 4096 may still be added.
        if (In.size() - Pos > MaxHeaderBytes || !Fill())
            return false;
    }
}

bool THTTPExchange::ReadHead(int& status, std::string& headers)
{
    std::string line;
    if (!ReadLine(line) || line.rfind("HTTP/", 0) != 0)
        return false;
    const auto blank = line.find(' ');
    if (blank == std::string::npos)
        return false;
    // In "HTTP/1.1 200 OK" the blank is at 8, so the three characters from 9 are the code; a
    // phrase after it is not required.
    const auto code = ParseNumber(line.substr(blank + 1, 3), 10);
    if (code < 100 || code > 999)
        return false;
    status = static_cast<int>(code);
    headers.clear();
    while (ReadLine(line)) {
        if (line.empty())
            return true;
        // Lower-casing the whole line lets ReadBody compare names and look for "chunked" exactly;
        // the values lose their case too.
        headers.append(Lower(line)).append("\n");
        if (headers.size() > MaxHeaderBytes)
            return false;
    }
    return false;
}

bool THTTPExchange::ReadBody(std::string_view method, int status, const std::string& headers)
{
    // These replies have no body even when a header gives a length; reading on would wait for
    // bytes the server does not send.
    if (method == "HEAD" || status == 204 || status == 304)
        return true;
    // Finds the first header of a name, given in lower case, and returns a view into headers. In
    // "content-length: 42" the colon is at 14, the length of the name, and Trim leaves "42".
    auto header = [&headers](std::string_view name) -> std::string_view {
        std::string_view rest(headers);
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
                return Trim(line.substr(name.size() + 1));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
        return {};
    };
    if (header("transfer-encoding").find("chunked") != std::string_view::npos)
        return ReadChunked();
    if (const auto length = header("content-length"); !length.empty()) {
        const auto count = ParseNumber(length, 10);
        return count >= 0 && ReadCount(count);
    }
    ReadToEnd();
    return true;
}

void THTTPExchange::Keep(std::string_view bytes)
{
    std::string& doc = Client.Document;
    // With a cap of 10 and 8 bytes held, a piece of 5 adds 2; callers still consume the other 3,
    // so the reader stays in step.
    if (doc.size() < Client.MaxDocument)
        doc.append(bytes.substr(0, Client.MaxDocument - doc.size()));
}

bool THTTPExchange::ReadCount(long long count)
{
    auto left = static_cast<std::size_t>(count);
    while (left > 0) {
        if (Pos == In.size() && !Fill())
            return false;
        // Takes no more than the count: what follows a body piece in In, such as the next chunk
        // size, stays for ReadLine.
        const std::size_t take = std::min(left, In.size() - Pos);
        Keep(std::string_view(In).substr(Pos, take));
        Pos += take;
        left -= take;
    }
    return true;
}

bool THTTPExchange::ReadChunked()
{
    std::string line;
    while (true) {
        if (!ReadLine(line))
            return false;
        // "1a;name=x" is cut at the ';' and read as hex 26. Trim returns a view into the temporary
        // substring, so both must stay in one expression with ParseNumber.
        const auto size = ParseNumber(Trim(line.substr(0, line.find(';'))), 16);
        if (size < 0)
            return false;
        if (size == 0)
            break;
        // The second read takes the line break after the chunk's data; without it the next size
        // line would look empty and fail.
        if (!ReadCount(size) || !ReadLine(line))
            return false;
    }
    // Trailer lines up to the empty one; a closed connection ends them too.
    while (ReadLine(line) && !line.empty()) {
    }
    return true;
}

void THTTPExchange::ReadToEnd()
{
    while (true) {
        if (Pos < In.size()) {
            Keep(std::string_view(In).substr(Pos));
            Pos = In.size();
        }
        if (!Fill())
            return;
    }
}

// ---- THTTPSend -------------------------------------------------------------

THTTPSend::THTTPSend() : WakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

THTTPSend::~THTTPSend()
{
    if (WakeFd >= 0)
        ::close(WakeFd);
}

void THTTPSend::Clear()
{
    Document.clear();
    Status = 0;
}

std::string THTTPSend::BasicAuthorization(std::string_view user, std::string_view password)
{
    if (user.empty() && password.empty())
        return {};
    std::string pair(user);
    pair += ':';
    pair += password;
    return "Basic " + Base64(pair);
}

bool THTTPSend::BeginRequest()
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (Closed)
        return false;
    Running = true;
    // An abort of an earlier request leaves the flag set and the eventfd readable, and either
    // would end this one. Reading resets the counter, and the next read fails because the
    // descriptor does not block, which ends the loop.
    AbortFlag.store(false, std::memory_order_release);
    std::uint64_t drained = 0;
    while (::read(WakeFd, &drained, sizeof drained) > 0) {
    }
    return true;
}

void THTTPSend::EndRequest()
{
    std::lock_guard<std::mutex> guard(StateLock);
    Running = false;
}

void THTTPSend::SetSocket(int fd)
{
    std::lock_guard<std::mutex> guard(StateLock);
    Socket = fd;
}

void THTTPSend::Close()
{
    {
        std::lock_guard<std::mutex> guard(StateLock);
        // Set before Abort, so a request either started earlier and is ended, or BeginRequest sees
        // Closed. The lock is released in between because Abort takes the same non-recursive
        // mutex.
        Closed = true;
    }
    Abort();
}

void THTTPSend::Abort()
{
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Running)
        return;
    AbortFlag.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    (void)!::write(WakeFd, &one, sizeof one);
    // Shut down, not closed: the number stays the exchange's until it
    // closes the socket itself, so no other file can take it meanwhile.
    if (Socket >= 0)
        ::shutdown(Socket, SHUT_RDWR);
}

template <class F>
bool THTTPSend::RunExchange(F&& run)
{
    bool ok = false;
    if (WakeFd >= 0 && BeginRequest()) {
        {
            THTTPExchange exchange(*this);
            ok = run(exchange);
        }
        // The exchange is already destroyed here, so a socket it opened is unregistered and closed
        // before the next request can begin.
        EndRequest();
    }
    if (!ok) {
        Status = 0;
        Document.clear();
    }
    return ok;
}

bool THTTPSend::ReadReply(int fd, std::string_view method)
{
    Status = 0;
    return RunExchange([fd, method](THTTPExchange& exchange) { return exchange.ReadFrom(fd, method); });
}

// Document is the body in both directions: after a successful call it holds the reply, and the
// next request sends it as its body unless Clear or the caller replaces it. After a failure it is
// empty, so a retry must fill it again.
bool THTTPSend::HTTPMethod(std::string_view method, std::string_view url)
{
    Status = 0;
    const THTTPUrl parsed = THTTPUrl::Parse(url);
    if (!parsed.Ok) {
        if (parsed.Unsupported)
            uDebugLog::DebugLn("URL Anfrage (kein SSL)");
        Document.clear();
        return false;
    }
    return RunExchange([method, &parsed](THTTPExchange& exchange) { return exchange.Run(method, parsed); });
}
