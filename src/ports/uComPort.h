#pragma once
// The serial port: opens a device such as /dev/ttyUSB0 with a baud rate, data
// bits, parity and stop bits; its thread reads the line and cuts frames out
// of it; the transmit thread writes outgoing frames. One read, or the write of
// one whole frame, holds the device at a time, so a read never falls between
// two bytes of a frame.
#include "foundation/uThread.h"
#include "ports/uBRPort.h"
#include "ports/uBlockSerial.h"
#include "ports/uFrameAssembler.h"
#include "ports/uPortThread.h"
#include "ports/uWakeEvent.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TComPort;

class TComThread : public TBRThread {
public:
    TComThread(TComPort& port, std::unique_ptr<TBlockSerial> serial);
    ~TComThread() override;

    // Transmit thread: writes the whole frame unless the thread is stopping;
    // a write held up by a stalled peer gives up once it is.
    void Send(std::string_view frame);
    // Asks the reader to end and any writer to give up.
    void RequestStop();
    // After the reader has ended: closes the device under the device lock.
    void CloseDevice();

    // The device's last error after the reader's last read (0, 9997, errno).
    int LastError() const { return FLastError.load(std::memory_order_acquire); }

protected:
    void Execute() override;

private:
    // The next byte, or nothing when the thread is told to stop or the
    // device reported an error (after a 10 ms pause, so a dead line costs
    // no CPU).
    std::optional<char> ReadChar();

    TComPort& ComPort;
    std::unique_ptr<TBlockSerial> Serial;
    std::mutex DeviceLock;
    std::atomic<bool> StopIo{false};
    std::atomic<int> FLastError{0};
    TWakeEvent Wake;
};

class TComPort : public TBRPort {
public:
    static constexpr const char* SectionName = "BRCOMPORT";

    TComPort();
    ~TComPort() override;

    // The add-port command and the section's constructor callback: a new
    // serial port with default settings in the registry.
    static TComPort& PortCreate();
    // Registers the section "BRCOMPORT" with the project file engine.
    static void BuildFLSet();
    // The serial devices present, one per line, at most 100; "-" for none.
    static std::vector<std::string> GetAvailablePorts();
    // The same, from a scan text as uPlatform.ScanSerialPorts returns it.
    static std::vector<std::string> AvailablePortsFromScan(std::string_view scan);

    void Connect() override;
    void Disconnect() override;
    void Start() override;
    bool CheckLost() override;
    void Send(std::string_view frame) override;
    std::string GetDescription() const override;

    std::string Port = "COM5";
    char Parity = 'N';
    int Baudrate = 115200;
    int Databit = 8;
    int Stopbit = 0;

    void GetPort(std::string& value) { value = Port; }
    void SetPort(std::string& value) { Port = value; }
    void GetBaudrate(int& value) { value = Baudrate; }
    void SetBaudrate(int& value) { Baudrate = value; }
    void GetDatabit(int& value) { value = Databit; }
    void SetDatabit(int& value) { Databit = value; }
    // Written as the one-letter text; read as its first character. A text
    // that does not start with a parity letter (an empty one, or one whose
    // first character is any other, "Éven" say) keeps the letter the port
    // has, so the port always holds a letter it can configure and write.
    void GetParity(std::string& value) { value = std::string(1, Parity); }
    void SetParity(std::string& value)
    {
        if (!value.empty() && std::string_view(ParityLetters).find(value.front()) != std::string_view::npos)
            Parity = value.front();
    }
    static constexpr const char* ParityLetters = "NEOMS";
    void GetStopbit(int& value) { value = Stopbit; }
    void SetStopbit(int& value) { Stopbit = value; }

    // The set that BuildFLSet registered (none before).
    static inline TFLSet* ComSet = nullptr;

    // The thread exists from Connect until Disconnect (for tests and views).
    bool HasThread() const { return static_cast<bool>(Thread); }

private:
    // Its lock guards the thread against a Send on the transmit thread while
    // Disconnect frees it; taken before the thread's device lock.
    TPortThread<TComThread> Thread;
};
