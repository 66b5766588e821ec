/*
 * Turns line settings into termios2 flag words and moves such words to and from an open device.
 * BuildLineFlags works on values alone; ApplyLineFlags and ReadLineFlags do the ioctls and share
 * PairFields, so both directions cover the same six fields.
 */
#include "ports/uSerialLine.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

// <sys/ioctl.h> drags in glibc's termio definitions, which clash with the
// kernel's; the one declaration needed here is ioctl itself.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace uSerialLine {

namespace {

bool DataBitFlag(int databit, tcflag_t& flag)
{
    switch (databit) {
    case 5: flag = CS5; return true;
    case 6: flag = CS6; return true;
    case 7: flag = CS7; return true;
    case 8: flag = CS8; return true;
    default: return false;
    }
}

// PARENB switches parity on and PARODD picks odd. With CMSPAR the parity bit is constant instead:
// 1 with PARODD (mark), 0 without it (space).
bool ParityFlag(char parity, tcflag_t& flag)
{
    switch (parity) {
    case 'N': flag = 0; return true;
    case 'E': flag = PARENB; return true;
    case 'O': flag = PARENB | PARODD; return true;
    case 'M': flag = PARENB | PARODD | CMSPAR; return true;
    case 'S': flag = PARENB | CMSPAR; return true;
    default: return false;
    }
}

bool StopFlag(int stopbit, tcflag_t& flag)
{
    switch (stopbit) {
    case 0: flag = 0; return true;
    case 1:
    case 2: flag = CSTOPB; return true;
    default: return false;
    }
}

// Visits the matching fields of the kernel record and our flag words.
template <typename Op>
void PairFields(termios2& tio, TLineFlags& flags, Op op)
{
    op(tio.c_iflag, flags.Iflag);
    op(tio.c_oflag, flags.Oflag);
    op(tio.c_cflag, flags.Cflag);
    op(tio.c_lflag, flags.Lflag);
    op(tio.c_ispeed, flags.Ispeed);
    op(tio.c_ospeed, flags.Ospeed);
}

} // namespace

bool BuildLineFlags(const TLineSettings& settings, TLineFlags& flags)
{
    tcflag_t size = 0;
    tcflag_t parity = 0;
    tcflag_t stop = 0;
    // Every setting is checked before flags is touched, so a refused setting leaves the caller's
    // record as it was.
    if (settings.Baudrate <= 0 || !DataBitFlag(settings.Databit, size)
        || !ParityFlag(settings.Parity, parity) || !StopFlag(settings.Stopbit, stop))
        return false;
    flags = {};
    // BOTHER makes the kernel take the rate from the two speed fields. The defaults, 115200 8N1,
    // give BOTHER | CS8 | CREAD | CLOCAL with both speeds 115200.
    flags.Cflag = BOTHER | size | parity | stop | CREAD | CLOCAL;
    flags.Ispeed = static_cast<std::uint32_t>(settings.Baudrate);
    flags.Ospeed = static_cast<std::uint32_t>(settings.Baudrate);
    return true;
}

std::uint32_t SpeedMaskBits() { return CBAUD; }
std::uint32_t NumericSpeedBit() { return BOTHER; }
std::uint32_t StickParityBit() { return CMSPAR; }

int ApplyLineFlags(int fd, const TLineFlags& flags)
{
    termios2 tio{};
    // The current record is read first because PairFields leaves c_line and the control characters
    // alone; they keep the device's values.
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return errno;
    TLineFlags wanted = flags;
    PairFields(tio, wanted, [](auto& kernel, auto& ours) { kernel = ours; });
    // With VMIN 1 and VTIME 0 a blocking read returns once one byte is there, with no timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    // TCSETS2 applies at once, neither draining pending output nor discarding input.
    if (ioctl(fd, TCSETS2, &tio) != 0)
        return errno;
    return 0;
}

int ReadLineFlags(int fd, TLineFlags& flags)
{
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return errno;
    PairFields(tio, flags, [](auto& kernel, auto& ours) { ours = kernel; });
    return 0;
}

} // namespace uSerialLine
