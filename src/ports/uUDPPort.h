#pragma once
// The UDP port: binds a local address and port, sends every outgoing frame as
// one datagram to a remote address and port, and runs one thread that
// receives datagrams from any sender and cuts the frames out of each. Frames
// never span datagrams.
//
// The receiver waits for datagrams without holding the socket lock; the lock
// covers one receive or one send against the close, so a sender is never
// held up by an idle line and nothing touches a closed socket.
#include "foundation/uThread.h"
#include "ports/uBRPort.h"
#include "ports/uPortThread.h"
#include "ports/uUDPBlockSocket.h"
#include "ports/uWakeEvent.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TUDPPort;

class TUDPThread : public TBRThread {
public:
    TUDPThread(TUDPPort& port, std::unique_ptr<TUDPBlockSocket> socket);
    ~TUDPThread() override;

    // Transmit thread: one datagram holding exactly the frame, to the
    // destination set anew for this send; nothing once the thread is
    // stopping or the socket is closed.
    void Send(std::string_view frame);
    // GUI thread: the destination of later sends.
    void SetDestination(std::string ip, std::string port);
    // Asks the receiver to end; later sends do nothing.
    void RequestStop();
    // After the receiver has ended: closes the socket under the socket lock.
    void CloseSocket();

    // The socket's error after the last receive (0, a time-out, or errno).
    int LastError() const { return FLastError.load(std::memory_order_acquire); }
    // The receive buffer the kernel granted (for the benchmark's report).
    int ReceiveBufferSize() const { return Socket->ReceiveBufferSize(); }
    // The local port the socket is bound to (-1 when it is not).
    int LocalPort() const { return Socket->LocalPort(); }

protected:
    void Execute() override;

private:
    // One datagram through the frame assembler, echoed while monitored.
    void Scan(std::string_view datagram);

    TUDPPort& UdpPort;
    std::unique_ptr<TUDPBlockSocket> Socket;
    std::mutex SocketLock;
    std::atomic<bool> StopIo {false};
    std::atomic<int> FLastError {0};
    TWakeEvent Wake;
    // Guarded by SocketLock.
    std::string ClientIp;
    std::string ClientPort;
};

class TUDPPort : public TBRPort {
public:
    static constexpr const char* SectionName = "BRUDPPORT";

    TUDPPort();
    ~TUDPPort() override;

    // The add-port command and the section's constructor callback: a new
    // UDP port with default settings in the registry.
    static TUDPPort& PortCreate();
    // Registers the section "BRUDPPORT" with the project file engine.
    static void BuildFLSet();
    // The set that BuildFLSet registered (none before).
    static inline TFLSet* UdpSet = nullptr;
    // The IPv4 addresses of the local host name.
    static std::vector<std::string> GetLocalAddresses();

    void Connect() override;
    void Disconnect() override;
    void Start() override;
    void Send(std::string_view frame) override;
    std::string GetDescription() const override;

    std::string Ip = "192.168.178.20";
    std::string Port = "15005";
    std::string ClientIp = "192.168.178.21";
    std::string ClientPort = "15005";

    void GetIp(std::string& value) { value = Ip; }
    void SetIp(std::string& value) { Ip = value; }
    void GetPort(std::string& value) { value = Port; }
    void SetPort(std::string& value) { Port = value; }
    void GetClientIp(std::string& value) { value = ClientIp; }
    void SetClientIp(std::string& value);
    void GetClientPort(std::string& value) { value = ClientPort; }
    void SetClientPort(std::string& value);

    // The thread exists from Connect until Disconnect (for tests and views).
    bool HasThread() const { return static_cast<bool>(Thread); }
    // The receive buffer of the open socket, 0 when closed.
    int ReceiveBufferSize() const { return Thread ? Thread.Get()->ReceiveBufferSize() : 0; }
    // The local port of the open socket, 0 when closed: the number the
    // kernel chose when Port is "0".
    int LocalPort() const { return Thread && Connected ? Thread.Get()->LocalPort() : 0; }

private:
    // Its lock is taken before the thread's socket lock.
    TPortThread<TUDPThread> Thread;
};
