#pragma once
// Line settings of a serial device as the kernel's termios2 wants them. The
// pure part (settings -> flag words) is kept apart from the ioctl so that it
// can be checked for every combination without a device; the kernel header
// with termios2 clashes with <termios.h>, so only uSerialLine.cpp sees it.
#include <cstdint>

namespace uSerialLine {

struct TLineSettings {
    int Baudrate = 115200;
    int Databit = 8;
    char Parity = 'N';  // N none, E even, O odd, M mark, S space
    int Stopbit = 0;    // 0 one stop bit; 1 and 2 set the two-stop-bit flag
};

// The flag words and speeds of one termios2 record.
struct TLineFlags {
    std::uint32_t Iflag = 0;
    std::uint32_t Oflag = 0;
    std::uint32_t Cflag = 0;
    std::uint32_t Lflag = 0;
    std::uint32_t Ispeed = 0;
    std::uint32_t Ospeed = 0;
};

// Raw mode, the given line, receiver on, modem lines ignored, no flow control;
// the speed is always given as a number (BOTHER), so any positive rate works.
// Returns false for a setting no line takes: rate <= 0, data bits outside
// 5..8, a parity letter other than N/E/O/M/S, a stop code other than 0, 1, 2.
bool BuildLineFlags(const TLineSettings& settings, TLineFlags& flags);

// Bits that tests and callers compare with (values of the kernel's header).
std::uint32_t SpeedMaskBits();   // CBAUD
std::uint32_t NumericSpeedBit(); // BOTHER
std::uint32_t StickParityBit();  // CMSPAR

// Writes the flags to an open device; returns 0 or the errno of the failure.
int ApplyLineFlags(int fd, const TLineFlags& flags);
// Reads the device's current flags; returns 0 or an errno.
int ReadLineFlags(int fd, TLineFlags& flags);

} // namespace uSerialLine
