/*
 * Checks serial line handling from the bottom up: first the conversion of settings into termios
 * flags, then settings applied to a pseudo-terminal, then opening, waiting, reading and writing
 * through TBlockSerial. The serial object opens the slave side while TPtyPair plays the device on
 * the other. A line is connected before it is configured, and failures of both steps are read from
 * LastError, whereas WaitReadable, Fill and Write return their result directly.
 */
#include "support/pty_fixture.h"
#include "ports/uBlockSerial.h"
#include "ports/uSerialLine.h"
#include "ports/uWakeEvent.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <termios.h>

namespace {

using uSerialLine::TLineFlags;
using uSerialLine::TLineSettings;

TEST(SerialLine, FlagsForEverySetting)
{
    struct TRow {
        TLineSettings In;
        bool Ok;
        // Stays 0 in rows that must be rejected, where it is not compared.
        std::uint32_t Line; // size, parity and stop bits expected
    };
    const std::uint32_t stick = uSerialLine::StickParityBit();
    // Mark and space parity both use the stick bit; PARODD tells them apart, being set for 'M' and
    // clear for 'S'. Stop bit codes 1 and 2 both give CSTOPB, and 0 leaves it clear.
    const TRow rows[] = {
        {{115200, 8, 'N', 0}, true, CS8},
        {{7200, 7, 'E', 0}, true, CS7 | PARENB},
        {{14400, 6, 'O', 2}, true, CS6 | PARENB | PARODD | CSTOPB},
        {{9600, 5, 'M', 0}, true, CS5 | PARENB | PARODD | stick},
        {{1, 8, 'S', 2}, true, CS8 | PARENB | stick | CSTOPB},
        {{9600, 5, 'N', 1}, true, CS5 | CSTOPB}, // hand-edited files: 1.5 stop bits
        {{0, 8, 'N', 0}, false, 0},
        {{-9600, 8, 'N', 0}, false, 0},
        {{9600, 4, 'N', 0}, false, 0},
        {{9600, 9, 'N', 0}, false, 0},
        {{9600, 8, 'X', 0}, false, 0},
        {{9600, 8, 'n', 0}, false, 0},
        {{9600, 8, '\0', 0}, false, 0},
        {{9600, 8, 'N', 3}, false, 0},
        {{9600, 8, 'N', -1}, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.In.Baudrate << " " << r.In.Databit << " " << r.In.Parity << " " << r.In.Stopbit);
        TLineFlags f;
        ASSERT_EQ(uSerialLine::BuildLineFlags(r.In, f), r.Ok);
        if (!r.Ok)
            continue;
        // The mask covers size, parity and stop bits together, so a bit set beyond those expected
        // fails the row just as a missing one does.
        const std::uint32_t lineBits = CSIZE | PARENB | PARODD | stick | CSTOPB;
        EXPECT_EQ(f.Cflag & lineBits, r.Line);
        // The speed field holds only the marker for a numeric rate; the rate itself is in Ispeed
        // and Ospeed. That is what lets 7200 or 14400 through, which have no speed constant of
        // their own.
        EXPECT_EQ(f.Cflag & uSerialLine::SpeedMaskBits(), uSerialLine::NumericSpeedBit());
        EXPECT_EQ(f.Cflag & (CREAD | CLOCAL), std::uint32_t(CREAD | CLOCAL));
        EXPECT_EQ(f.Cflag & CRTSCTS, 0u);
        EXPECT_EQ(f.Iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(f.Lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(f.Oflag & OPOST, 0u);
        EXPECT_EQ(f.Ispeed, static_cast<std::uint32_t>(r.In.Baudrate));
        EXPECT_EQ(f.Ospeed, static_cast<std::uint32_t>(r.In.Baudrate));
    }
}

TEST(SerialLine, OddRateStopBitsAndMarkParityReachThePty)
{
    TPtyPair pty;
    TBlockSerial serial;
    serial.Connect(pty.SlaveName());
    ASSERT_EQ(serial.LastError(), 0);
    serial.Config({7200, 8, 'M', 2});
    ASSERT_EQ(serial.LastError(), 0);
    TLineFlags now;
    // Read back from the open handle, so this shows what the terminal accepted and not just what
    // was asked for.
    ASSERT_EQ(uSerialLine::ReadLineFlags(serial.Handle(), now), 0);
    EXPECT_EQ(now.Ospeed, 7200u);
    EXPECT_TRUE(now.Cflag & CSTOPB);
    const std::uint32_t markBits = PARODD | uSerialLine::StickParityBit();
    // Compared with the whole mask, because a plain truth test would pass with just one of the two
    // bits set.
    EXPECT_EQ(now.Cflag & markBits, markBits);
    EXPECT_EQ(now.Lflag & ICANON, 0u);
}

TEST(SerialLine, OpenFailures)
{
    TBlockSerial missing;
    missing.Connect("COM5");
    EXPECT_EQ(missing.LastError(), ENOENT);
    EXPECT_FALSE(missing.IsOpen());

    TPtyPair pty;
    TBlockSerial first;
    TBlockSerial second;
    first.Connect(pty.SlaveName());
    ASSERT_EQ(first.LastError(), 0);
    // The line is exclusive: second is refused while first holds it and gets in once first has
    // closed.
    second.Connect(pty.SlaveName());
    EXPECT_NE(second.LastError(), 0);
    EXPECT_FALSE(second.IsOpen());
    first.CloseSocket();
    second.Connect(pty.SlaveName());
    EXPECT_EQ(second.LastError(), 0);

    second.Config({9600, 8, 'Q', 0});
    EXPECT_NE(second.LastError(), 0);
}

TEST(SerialLine, WaitReadTimeoutAndHangUp)
{
    TPtyPair pty;
    TBlockSerial serial;
    serial.Connect(pty.SlaveName());
    serial.Config({115200, 8, 'N', 0});
    ASSERT_EQ(serial.LastError(), 0);
    EXPECT_EQ(serial.WaitReadable(10), TBlockSerial::ErrTimeout);
    EXPECT_EQ(serial.Fill(), TBlockSerial::ErrTimeout); // would block: counts as a time-out
    // A set wake event ends even an endless wait, as a time-out; input wins.
    TWakeEvent wake;
    wake.Set();
    EXPECT_EQ(serial.WaitReadable(-1, wake.Handle()), TBlockSerial::ErrTimeout);
    pty.Send("ab");
    // Waits until the input is really there. The wake event is still set, so without this the
    // endless wait below could end as a time-out before the bytes arrive.
    ASSERT_EQ(serial.WaitReadable(2000), 0);
    EXPECT_EQ(serial.WaitReadable(-1, wake.Handle()), 0);
    std::string got;
    // The two bytes may arrive in separate reads, so this goes on until both are in; each Fill is
    // drained completely before the next wait.
    while (got.size() < 2 && WaitUntil([&] { return serial.WaitReadable(10) == 0; })) {
        ASSERT_EQ(serial.Fill(), 0);
        while (serial.HasBuffered())
            got += static_cast<char>(serial.TakeBuffered());
    }
    EXPECT_EQ(got, "ab");
    pty.HangUp();
    const int wait = serial.WaitReadable(1000);
    // The hang-up may show in the wait or only in the read after it; both ways must end in
    // ErrLinkLost.
    const int err = wait == 0 ? serial.Fill() : wait;
    EXPECT_EQ(err, TBlockSerial::ErrLinkLost);
}

TEST(SerialLine, WriteToStalledPeerGivesUpWhenStopped)
{
    TPtyPair pty;
    TBlockSerial serial;
    serial.Connect(pty.SlaveName());
    serial.Config({115200, 8, 'N', 0});
    const std::atomic<bool> stop{true};
    // 1,048,576 bytes that the peer never reads, so the write cannot complete; with stop set it
    // has to return and not wait.
    const std::string big(1 << 20, 'x');
    EXPECT_EQ(serial.Write(big, stop), ECANCELED);
    const std::atomic<bool> go{false};
    // A new line and pair, so no bytes of the cancelled write stand before the short frame.
    TBlockSerial fresh;
    TPtyPair other;
    fresh.Connect(other.SlaveName());
    fresh.Config({115200, 8, 'N', 0});
    EXPECT_EQ(fresh.Write("#1F1;", go), 0);
    EXPECT_EQ(other.Receive(5), "#1F1;");
}

} // namespace
