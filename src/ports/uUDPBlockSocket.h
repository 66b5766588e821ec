#pragma once
// A UDP socket in the shape the UDP port uses it: bind the local end, set the
// destination of later sends, send one text as one datagram, wait for and
// receive one datagram, last error and its text, close; and the local host
// name with its addresses.
//
// The destination is only stored and used with sendto: the socket receives
// from every sender, not only from the destination.
//
// Waiting and receiving are separate so that the reader can wait without
// holding a lock; the lock between receive, send and close is the caller's
// business. The last error is per side (reader, writer), so that the two
// threads that share the socket never write the same field.
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ports/uNetResolve.h"

class TUDPBlockSocket {
public:
    static constexpr int ErrTimeout = 110;  // ETIMEDOUT: nothing arrived in time
    static constexpr int ErrNotOpen = 9;    // EBADF
    // The receive buffer asked for (4 MiB): a burst at high rates must not
    // overflow it while the receiving thread waits for a processor; with
    // 1 MiB a busy machine lost frames already at 50,000 frames/s.
    static constexpr int WantedReceiveBuffer = 1 << 22;

    TUDPBlockSocket() = default;
    TUDPBlockSocket(const TUDPBlockSocket&) = delete;
    TUDPBlockSocket& operator=(const TUDPBlockSocket&) = delete;
    ~TUDPBlockSocket();

    // Creates an IPv4 socket and binds it to address:port (both literal, or
    // a host name resolved for a bounded time). Sets LastError.
    void Bind(std::string_view address, std::string_view port);
    // Sets the destination of later sends. A literal address is taken as is;
    // a name is resolved for at most `bound`. Sets LastError and returns it.
    int Connect(std::string_view address, std::string_view port,
        std::chrono::milliseconds bound = uNetResolve::DefaultBound);
    // Sends the text as one datagram to the destination; returns the error
    // (0 on success) and sets the writer's error.
    int SendString(std::string_view text);

    // Reader side: waits up to timeoutMs (-1: without a limit) for a
    // datagram, or until wakeFd, when given, is readable. 0 when a datagram
    // can be received, ErrTimeout (also for a wake), or an errno value.
    int WaitReadable(int timeoutMs, int wakeFd = -1) const;
    // Takes one waiting datagram without blocking into `data`: 0, ErrTimeout
    // when none was waiting, or an errno value. Sets the reader's error.
    int RecvPacketNow(std::string& data);
    // Waits and receives: the data of one datagram, empty with LastError set
    // when nothing came in time.
    std::string RecvPacket(int timeoutMs);

    void CloseSocket();
    bool IsOpen() const { return Fd >= 0; }

    // The error of the last bind, connect or receive, and of the last send.
    int LastError() const { return Error.load(std::memory_order_acquire); }
    int LastSendError() const { return SendError.load(std::memory_order_acquire); }
    std::string LastErrorDesc() const;

    // The local port after Bind (useful when binding port "0").
    int LocalPort() const;
    // The receive buffer size the kernel granted (as getsockopt reports it).
    int ReceiveBufferSize() const;

    // The local host name, and the IPv4 addresses a name resolves to.
    static std::string LocalName();
    static std::vector<std::string> ResolveNameToIP(std::string_view name);

private:
    void SetError(int error, std::string text = {});
    void AskForReceiveBuffer();

    int Fd = -1;
    uNetResolve::TAddress Destination;
    bool HasDestination = false;
    // The texts of a literal destination, which needs no new resolving
    // while they stay the same.
    std::string LiteralAddress;
    std::string LiteralPort;
    std::atomic<int> Error {0};
    std::atomic<int> SendError {0};
    std::string ErrorText; // GUI thread only (bind and connect)
    std::vector<char> Packet = std::vector<char>(65536);
};
