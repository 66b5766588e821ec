#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the URL tests. It runs on its own
// thread, serves one connection at a time (one request per connection), and
// answers each request with the next scripted reply (or the default one):
// a status and body, optionally after a delay, or no answer at all until the
// test releases it. It records every request and notes when a second client
// knocked while a request was still open. All waits are bounded.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback port that refuses every connection: bound, never listening,
// and held while the object lives, so that no other program can take the
// number and answer on it.
class TRefusingPort {
public:
    TRefusingPort();
    ~TRefusingPort();
    TRefusingPort(const TRefusingPort&) = delete;
    TRefusingPort& operator=(const TRefusingPort&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string Url() const;

private:
    int Fd;
    int Port;
};

class THTTPTestServer {
public:
    struct TReply {
        int Status = 200;
        std::string Body;
        std::chrono::milliseconds Delay{0};
        bool Hold = false;    // no answer until Release(), the client leaves, or the server stops
        bool Chunked = false; // body in two chunks
        bool Endless = false; // a chunked body that never ends, sent as fast as the client takes it
    };

    struct TRequest {
        std::string Method;
        std::string Path;
        std::map<std::string, std::string> Headers; // names in lower case
        std::string Body;
        std::chrono::steady_clock::time_point Arrived;
    };

    THTTPTestServer();
    ~THTTPTestServer();
    THTTPTestServer(const THTTPTestServer&) = delete;
    THTTPTestServer& operator=(const THTTPTestServer&) = delete;

    int Port() const { return FPort; }
    std::string Url(const std::string& path = "/") const;

    void Script(TReply reply);
    // What an endless reply sends after its chunked head: `start` once, then
    // `repeat` round and round (empty: one-byte chunks).
    void SetEndless(std::string start, std::string repeat);
    void SetDefault(TReply reply);
    // Ends a held reply: it is answered with its status and body.
    void Release();

    std::vector<TRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits until `count` requests have arrived; false when the time ran out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    // Waits until `count` requests have been finished (answered or dropped).
    bool WaitForDone(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    // A second client connected while a request was still being served.
    bool SawOverlap() const;

private:
    void Run();
    void Serve(int client);
    // Sends `block` round and round until the client leaves, the server
    // stops or 30 s passed.
    void SendEndless(int client, const std::string& block);
    bool ReadRequest(int client, TRequest& request);
    // Waits until the delay passed, a release, the client left or a stop;
    // true when the reply should still be sent.
    bool WaitBeforeReply(int client, const TReply& reply);
    void NoteOverlap();

    int Listen = -1;
    int Wake = -1;
    int FPort = 0;
    std::thread Thread;
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    bool Stopping = false;
    bool Released = false;
    bool Overlap = false;
    std::size_t Done = 0;
    std::deque<TReply> Scripted;
    TReply Default;
    std::string EndlessStart;
    std::string EndlessRepeat;
    std::vector<TRequest> Log;
};
