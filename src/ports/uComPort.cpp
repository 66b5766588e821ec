#include "ports/uComPort.h"

#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uTerminal.h"
#include "ports/uPlatform.h"

#include <chrono>
#include <thread>

// ---- TComThread ------------------------------------------------------------

TComThread::TComThread(TComPort& port, std::unique_ptr<TBlockSerial> serial) : ComPort(port), Serial(std::move(serial))
{
}

TComThread::~TComThread()
{
    RequestStop();
    Stop();
}

void TComThread::RequestStop()
{
    StopIo.store(true, std::memory_order_release);
    Terminate();
    Wake.Set();
}

void TComThread::CloseDevice()
{
    std::lock_guard<std::mutex> guard(DeviceLock);
    Serial->CloseSocket();
}

void TComThread::Send(std::string_view frame)
{
    std::lock_guard<std::mutex> guard(DeviceLock);
    if (StopIo.load(std::memory_order_acquire))
        return;
    Serial->Write(frame, StopIo); // a write error is not examined
}

std::optional<char> TComThread::ReadChar()
{
    while (!Terminated()) {
        if (Serial->HasBuffered())
            return static_cast<char>(Serial->TakeBuffered());
        // Wait without the device lock, so that a writer is never held up
        // by an idle line; take it only for the read itself. An idle line
        // costs nothing: the wait ends at input or at a stop request.
        int error = Serial->WaitReadable(Wake.Handle() >= 0 ? -1 : 10, Wake.Handle());
        if (error == 0) {
            std::lock_guard<std::mutex> guard(DeviceLock);
            error = Serial->Fill();
            // The terminal view sees each block as it was read.
            if (error == 0)
                ComPort.EchoBlock(Serial->Buffered());
        }
        FLastError.store(error, std::memory_order_release);
        if (error == 0 || error == TBlockSerial::ErrTimeout)
            continue;
        WaitTerminated(std::chrono::milliseconds(10));
        return std::nullopt;
    }
    return std::nullopt;
}

void TComThread::Execute()
{
    uDebugLog::DebugLn("Thread started");
    TFrameAssembler assembler;
    while (!Terminated()) {
        const auto c = ReadChar();
        if (!c) {
            // A frame cut short by a stop or a read error is incomplete:
            // completing it would store a truncated value.
            assembler.DropPartial();
            continue;
        }
        if (assembler.Put(*c) == TFrameAssembler::TStep::Frame)
            ComPort.HandleFrame(assembler.Frame(), assembler.Calculate());
    }
    uDebugLog::DebugLn("Thread ended");
}

// ---- TComPort --------------------------------------------------------------

TComPort::TComPort()
{
    FLSet = ComSet;
    AttachBox();
}

TComPort::~TComPort()
{
    ReleaseBox();
    Disconnect();
}

TComPort& TComPort::PortCreate()
{
    return Adopt(std::make_unique<TComPort>());
}

void TComPort::BuildFLSet()
{
    ComSet = &TFLSet::Create(SectionName, [] { return TFLObjectRef(static_cast<TBRPort*>(&PortCreate())); });
    AddLeadingEntries();
    TFLEString::Create("port", &TComPort::GetPort, &TComPort::SetPort);
    TFLEInteger::Create("baudrate", &TComPort::GetBaudrate, &TComPort::SetBaudrate);
    TFLEInteger::Create("databit", &TComPort::GetDatabit, &TComPort::SetDatabit);
    TFLEString::Create("parity", &TComPort::GetParity, &TComPort::SetParity);
    TFLEInteger::Create("stopbit", &TComPort::GetStopbit, &TComPort::SetStopbit);
    AddTrailingEntries();
}

void TComPort::Connect()
{
    if (Connected) {
        uDebugLog::DebugLn("ComPort: Verbindung ist bereits vorhanden");
        return;
    }
    auto serial = std::make_unique<TBlockSerial>();
    serial->Connect(Port);
    if (serial->LastError() == 0)
        serial->Config({Baudrate, Databit, Parity, Stopbit});
    const int error = serial->LastError();
    Thread.Set(std::make_unique<TComThread>(*this, std::move(serial)));
    // The device settles before the first byte is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Connected = error == 0;
    uDebugLog::DebugLn(Connected ? "ComPort: Verbindung erfolgreich"
                                 : "ComPort: Verbindung konnte nicht hergestellt werden");
    TBRPort::Connect();
}

void TComPort::Disconnect()
{
    if (!Thread)
        return;
    Connected = false;
    Thread.End([](TComThread& thread) { thread.CloseDevice(); });
}

void TComPort::Start()
{
    Thread.Start();
}

bool TComPort::CheckLost()
{
    const TTerminal* terminal = BusTerminal();
    if (!terminal || !terminal->Connected)
        return true;
    // Thread changes only in this (the GUI) thread, so no lock is needed;
    // taking its lock here could wait for a write to a stalled peer.
    return Thread && Thread.Get()->LastError() == TBlockSerial::ErrLinkLost;
}

void TComPort::Send(std::string_view frame)
{
    if (!Connected)
        return;
    Thread.Use([frame](TComThread& thread) { thread.Send(frame); });
}

std::string TComPort::GetDescription() const
{
    return Port + " | " + std::to_string(Baudrate);
}

std::vector<std::string> TComPort::AvailablePortsFromScan(std::string_view scan)
{
    constexpr std::size_t MaxLines = 100;
    uDebugLog::DebugLn("Available Ports:", scan);
    if (scan.empty())
        return {"-"};
    std::vector<std::string> lines;
    while (lines.size() < MaxLines) {
        const auto comma = scan.find(',');
        const auto piece = scan.substr(0, comma);
        uDebugLog::DebugLn("/", piece, "/");
        lines.emplace_back(piece);
        if (comma == std::string_view::npos)
            break;
        scan.remove_prefix(comma + 1);
    }
    return lines;
}

std::vector<std::string> TComPort::GetAvailablePorts()
{
    return AvailablePortsFromScan(uPlatform::ScanSerialPorts());
}
