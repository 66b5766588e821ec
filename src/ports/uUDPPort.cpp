#include "ports/uUDPPort.h"

#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "ports/uFrameAssembler.h"

#include <chrono>

// ---- TUDPThread ------------------------------------------------------------

TUDPThread::TUDPThread(TUDPPort& port, std::unique_ptr<TUDPBlockSocket> socket)
    : UdpPort(port), Socket(std::move(socket)), ClientIp(port.ClientIp), ClientPort(port.ClientPort)
{
}

TUDPThread::~TUDPThread()
{
    RequestStop();
    Stop();
}

void TUDPThread::RequestStop()
{
    StopIo.store(true, std::memory_order_release);
    Terminate();
    Wake.Set();
}

void TUDPThread::CloseSocket()
{
    std::lock_guard<std::mutex> guard(SocketLock);
    Socket->CloseSocket();
}

void TUDPThread::SetDestination(std::string ip, std::string port)
{
    std::lock_guard<std::mutex> guard(SocketLock);
    ClientIp = std::move(ip);
    ClientPort = std::move(port);
}

void TUDPThread::Send(std::string_view frame)
{
    std::string ip;
    std::string port;
    {
        std::lock_guard<std::mutex> guard(SocketLock);
        if (StopIo.load(std::memory_order_acquire) || !Socket->IsOpen())
            return;
        ip = ClientIp;
        port = ClientPort;
    }
    // Set anew per send: a name is looked up again (within a bound), a
    // literal address is taken as it is. Only this thread uses the
    // destination, so the lookup runs outside the socket lock and a slow one
    // never holds up the receiver.
    if (Socket->Connect(ip, port) != 0)
        return;
    std::lock_guard<std::mutex> guard(SocketLock);
    if (StopIo.load(std::memory_order_acquire) || !Socket->IsOpen())
        return;
    Socket->SendString(frame); // a send error is not examined
}

void TUDPThread::Scan(std::string_view datagram)
{
    TFrameAssembler assembler;
    const std::size_t scanned = AssembleBlock(
        assembler, datagram, [this](std::string_view frame, bool calculate) { UdpPort.HandleFrame(frame, calculate); });
    if (UdpPort.Monitor.load(std::memory_order_relaxed)) {
        UdpPort.EchoBlock(datagram.substr(0, scanned));
        UdpPort.EchoChar('|');
    }
}

void TUDPThread::Execute()
{
    uDebugLog::DebugLn("Thread started");
    std::string datagram;
    while (!Terminated()) {
        int error;
        {
            std::lock_guard<std::mutex> guard(SocketLock);
            error = Socket->RecvPacketNow(datagram);
        }
        FLastError.store(error, std::memory_order_release);
        if (error == 0) {
            Scan(datagram);
            continue;
        }
        if (error == TUDPBlockSocket::ErrTimeout) {
            // Nothing waiting: sleep until the next datagram or a stop
            // request, without the lock.
            error = Socket->WaitReadable(Wake.Handle() >= 0 ? -1 : 10, Wake.Handle());
            if (error == 0 || error == TUDPBlockSocket::ErrTimeout)
                continue;
        }
        // A receive error never closes the port; the pause keeps a failing
        // socket from spinning.
        WaitTerminated(std::chrono::milliseconds(10));
    }
    uDebugLog::DebugLn("Thread ended");
}

// ---- TUDPPort --------------------------------------------------------------

TUDPPort::TUDPPort()
{
    FLSet = UdpSet;
    AttachBox();
}

TUDPPort::~TUDPPort()
{
    ReleaseBox();
    Disconnect();
}

TUDPPort& TUDPPort::PortCreate()
{
    return Adopt(std::make_unique<TUDPPort>());
}

void TUDPPort::BuildFLSet()
{
    UdpSet = &TFLSet::Create(SectionName, [] { return TFLObjectRef(static_cast<TBRPort*>(&PortCreate())); });
    AddLeadingEntries();
    TFLEString::Create("ip", &TUDPPort::GetIp, &TUDPPort::SetIp);
    TFLEString::Create("port", &TUDPPort::GetPort, &TUDPPort::SetPort);
    TFLEString::Create("clientIp", &TUDPPort::GetClientIp, &TUDPPort::SetClientIp);
    TFLEString::Create("clientPort", &TUDPPort::GetClientPort, &TUDPPort::SetClientPort);
    AddTrailingEntries();
}

void TUDPPort::SetClientIp(std::string& value)
{
    ClientIp = value;
    if (Thread)
        Thread.Get()->SetDestination(ClientIp, ClientPort);
}

void TUDPPort::SetClientPort(std::string& value)
{
    ClientPort = value;
    if (Thread)
        Thread.Get()->SetDestination(ClientIp, ClientPort);
}

void TUDPPort::Connect()
{
    if (Connected) {
        uDebugLog::DebugLn("UDP: Verbindung ist bereits vorhanden");
        return;
    }
    auto socket = std::make_unique<TUDPBlockSocket>();
    socket->Bind(Ip, Port);
    bool ok = false;
    if (socket->LastError() != 0) {
        uDebugLog::DebugLn("UDP:Bind fehlgeschlagen;", socket->LastErrorDesc());
    } else {
        uDebugLog::DebugLn("UDP:Bind erfolgreich");
        socket->Connect(ClientIp, ClientPort);
        ok = socket->LastError() == 0;
        if (ok)
            uDebugLog::DebugLn("UDP:Connect erfolgreich");
        else
            uDebugLog::DebugLn("UDP:Connect fehlgeschlagen;", socket->LastErrorDesc());
    }
    Thread.Set(std::make_unique<TUDPThread>(*this, std::move(socket)));
    Connected = ok;
    TBRPort::Connect();
}

void TUDPPort::Disconnect()
{
    Connected = false;
    // The receiver ends and is joined before the socket closes; a send in
    // progress finishes first, later ones find no thread.
    Thread.End([](TUDPThread& thread) { thread.CloseSocket(); });
    Connected = false;
}

void TUDPPort::Start()
{
    Thread.Start();
}

void TUDPPort::Send(std::string_view frame)
{
    if (Connected)
        Thread.Use([frame](TUDPThread& thread) { thread.Send(frame); });
}

std::string TUDPPort::GetDescription() const
{
    return "UDP " + ClientIp + " /" + ClientPort;
}

std::vector<std::string> TUDPPort::GetLocalAddresses()
{
    return TUDPBlockSocket::ResolveNameToIP(TUDPBlockSocket::LocalName());
}
