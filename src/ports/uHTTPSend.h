#pragma once
// A small blocking HTTP/1.1 client in the shape the URL port uses it: user
// name and password sent as Basic authentication, clear, request document,
// request with a method and a URL that reports whether a reply arrived, reply
// document, and abort from any other thread.
//
// One thread at a time runs requests; Abort may come from any thread and
// ends only the request that is running when it comes: an abort after the
// request ended does not touch the next one. The client sets no time-out of
// its own (the caller watches its requests), apart from the bounded lookup
// of a host name.
//
// Only plain http is spoken, one request per connection, and redirects are
// not followed: every call is exactly one request.
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

class THTTPSend {
public:
    THTTPSend();
    THTTPSend(const THTTPSend&) = delete;
    THTTPSend& operator=(const THTTPSend&) = delete;
    ~THTTPSend();

    // Sent with every request as Basic authentication; no Authorization
    // header when both are empty.
    std::string UserName;
    std::string Password;
    // Content type of a request that carries a body.
    std::string MimeType = "text/html";
    // The request body before a request, the reply body after it.
    std::string Document;
    // Reply body bytes kept in Document; the rest is read and discarded.
    std::size_t MaxDocument = std::numeric_limits<std::size_t>::max();
    // Called before each read of the socket; tests hold the reader back
    // with it, as a slow or busy machine does.
    std::function<void()> BeforeRead;
    // The most received bytes the last request held at once, not counting
    // the kept document: a line of a reply is held until its end, and no
    // longer than the cap on a head line allows.
    std::size_t PeakHeld = 0;

    // Empties the document and the reply state; keeps name and password.
    void Clear();

    // Runs one request. True when the server answered with a status code,
    // whatever the code (404 and 500 are answers too); false when the URL is
    // unusable, the host cannot be found or reached, the connection broke
    // before a whole reply arrived, or the request was aborted.
    bool HTTPMethod(std::string_view method, std::string_view url);

    // Reads a reply, as a request with that method would, from a socket
    // that the caller connected (and closes later): for tests and fuzzing of
    // the reply reader without a server. True as HTTPMethod.
    bool ReadReply(int fd, std::string_view method);

    // The status code of the last reply, 0 when none arrived.
    int ResultCode() const { return Status; }

    // Any thread: ends the running request at once and shuts its socket
    // down, also while the reply is still streaming in; HTTPMethod returns
    // false. Without a running request nothing happens.
    void Abort();
    // Closing the client's socket from another thread means the same.
    void CloseSocket() { Abort(); }
    // Any thread: ends the running request and refuses every later one, so
    // that a request about to start cannot slip past a stop.
    void Close();

    // The value of an Authorization header for the credentials, "" for none.
    static std::string BasicAuthorization(std::string_view user, std::string_view password);

private:
    friend class THTTPExchange;

    bool Aborted() const { return AbortFlag.load(std::memory_order_acquire); }
    // False when the client is closed.
    bool BeginRequest();
    void EndRequest();
    // The running request's socket, which Abort shuts down; -1 for none.
    // The exchange clears it before it closes the socket.
    void SetSocket(int fd);
    // Runs one exchange between BeginRequest and EndRequest; a failure
    // leaves no status and no document.
    template <class F>
    bool RunExchange(F&& run);

    int WakeFd = -1; // eventfd that wakes the running request's waits
    int Status = 0;
    std::mutex StateLock;
    bool Running = false;
    int Socket = -1;
    bool Closed = false;
    std::atomic<bool> AbortFlag{false};
};

// The parts of a URL the client needs. A URL without a scheme is taken as
// http; Ok is false for another scheme or a URL without a host.
struct THTTPUrl {
    bool Ok = false;
    bool Unsupported = false; // a scheme other than http
    std::string Host;         // without brackets for IPv6
    std::string Port = "80";
    std::string HostHeader; // as written in the URL (host[:port])
    std::string Path = "/"; // path and query

    static THTTPUrl Parse(std::string_view url);
};
