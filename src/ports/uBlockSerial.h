#pragma once
// A serial device over termios, in the shape the serial port uses it: open by
// name, configure, wait for input with a time-out, read, write a frame, close.
// Errors are the operating system's numbers, with ErrTimeout for a wait that
// saw no input and ErrLinkLost (EIO) for a hang-up.
//
// Waiting and reading are separate so that the reader can wait without
// holding the device lock; the lock itself is the caller's business. The
// object is not thread-safe on its own: one thread reads (WaitReadable, Read,
// the byte buffer), any thread writes under the caller's lock, and Close runs
// when neither does.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ports/uSerialLine.h"

class TBlockSerial {
public:
    static constexpr int ErrTimeout = 9997;
    static constexpr int ErrLinkLost = 5;    // EIO: the peer hung up or the adapter is gone
    static constexpr int ErrNotOpen = 9;     // EBADF
    static constexpr int ErrBadSetting = 22; // EINVAL

    TBlockSerial() = default;
    TBlockSerial(const TBlockSerial&) = delete;
    TBlockSerial& operator=(const TBlockSerial&) = delete;
    ~TBlockSerial();

    // Opens the device for reading and writing, without making it the
    // controlling terminal, non-blocking, and takes an exclusive advisory
    // lock so that a second opener fails. Sets LastError.
    void Connect(std::string_view device);
    // Raw line with the given settings and no flow control. Sets LastError.
    void Config(const uSerialLine::TLineSettings& settings);
    void CloseSocket();

    bool IsOpen() const { return Fd >= 0; }
    int Handle() const { return Fd; }
    int LastError() const { return Error; }

    // Reader side. Waits up to timeoutMs (-1: without a limit) for input, or
    // until wakeFd, when given, is readable: 0 when something can be read (or
    // bytes are buffered), ErrTimeout (also for a wake), ErrLinkLost on a
    // hang-up.
    int WaitReadable(int timeoutMs, int wakeFd = -1) const;
    // Reads what the device holds into the byte buffer: 0 when bytes were
    // read, ErrTimeout when none were there (also after EINTR/EAGAIN),
    // ErrLinkLost when the device reports end of file, else the errno.
    int Fill();
    bool HasBuffered() const { return Next < Count; }
    // The bytes read and not yet taken.
    std::string_view Buffered() const { return {reinterpret_cast<const char*>(Buffer.data()) + Next, Count - Next}; }
    std::uint8_t TakeBuffered() { return Buffer[Next++]; }

    // Writer side: writes every byte of the text; a full output queue is
    // waited for in 10 ms steps, and the write gives up when stop turns true.
    // Returns 0 or the errno of the failure (ECANCELED when stopped).
    int Write(std::string_view bytes, const std::atomic<bool>& stop);

private:
    int Fd = -1;
    int Error = 0;
    std::array<std::uint8_t, 256> Buffer{};
    std::size_t Count = 0;
    std::size_t Next = 0;
};
