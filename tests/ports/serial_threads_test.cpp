/*
 * Runs serial ports with their real threads against pseudo-terminals and checks frames in both
 * directions, connect outcomes, lost devices and shutdown. Received bytes are read on a port
 * thread, which stores values in the terminal's channels; sent frames go through the cycle's send
 * queue to a transmit thread. Tests therefore poll with WaitUntil for what the threads do, and use
 * PumpUntil where the main event loop has to run, as for the flush tick that closes a lost port.
 * Thread counts taken before and after a connection show whether its threads have ended.
 */
#include "foundation/uNotifys.h"
#include "ports/port_fixture.h"
#include "ports/uComPort.h"
#include "ports/uUDPBlockSocket.h"
#include "ports/uUDPPort.h"
#include "support/pty_fixture.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Processor time used by all threads of the process, in milliseconds: 0 s and 150,000,000 ns give
// 150. Sleeping threads add nothing, so a difference shows whether some thread was spinning.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

class SerialPortTest : public TPortBusFixture {
protected:
    TComPort& AddSerial(const std::string& device)
    {
        // The port belongs to the registry, so the reference ends with FreeAll. The device name
        // has to be set before a connect opens it.
        auto& port = TComPort::PortCreate();
        port.Port = device;
        return port;
    }
    // The port threads write the channels under the receive lock.
    double Value(int channel)
    {
        std::lock_guard<std::recursive_mutex> guard(Terminal.ReceiveLock);
        return Terminal.Channels[static_cast<std::size_t>(channel)].Value;
    }
    // Returns a copy made under the lock, so the caller can compare it while the port thread moves
    // on.
    std::string Text(int channel)
    {
        std::lock_guard<std::recursive_mutex> guard(Terminal.ReceiveLock);
        return Terminal.Channels[static_cast<std::size_t>(channel)].Text;
    }
    bool WaitForText(int channel, const std::string& text)
    {
        // The lock is taken anew for each look, which lets the port thread store the text in
        // between.
        return WaitUntil([&] { return Text(channel) == text; });
    }
    static std::uint64_t LostNotices() { return TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost); }
};

TEST_F(SerialPortTest, FramesSplitAtEveryPointArriveWhole)
{
    TPtyPair pty;
    AddSerial(pty.SlaveName());
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    // "#7Sx1;" to "#7Sx5;": each split after its cut-th byte.
    for (std::size_t cut = 1; cut < 6; ++cut) {
        // A different text in each round, so what the round before left in channel 7 cannot end
        // the wait early.
        const std::string text = "x" + std::to_string(cut);
        const std::string frame = "#7S" + text + ";";
        pty.Send(frame.substr(0, cut));
        std::this_thread::sleep_for(15ms); // longer than one read time-out
        pty.Send(frame.substr(cut));
        ASSERT_TRUE(WaitForText(7, text)) << cut;
    }
    // The stray slash before the first frame is skipped, and the comma in "12,5" is read as a
    // decimal point. Waiting for channel 9, the later frame, means that channel 8 has been stored
    // already.
    pty.Send("/#8F12,5;#9F1;");
    ASSERT_TRUE(WaitUntil([&] { return Text(9).empty() && Value(9) == 1.0; }));
    EXPECT_EQ(Value(8), 12.5);
}

TEST_F(SerialPortTest, SentFramesReachTheDeviceWholeAndInOrder)
{
    TPtyPair pty;
    AddSerial(pty.SlaveName());
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    const auto lossesBefore = TNotifys::RaiseCount(TNotifys::TNotice::SendLoss);
    std::string expected;
    bool accepted = false;
    for (int i = 0; i < 300; ++i) {
        // Bursts of 50, each after the transmit thread took the one before:
        // a side holds 101 frames and drops the rest, however late that
        // thread is scheduled.
        if (i % 50 == 0) {
            ASSERT_TRUE(WaitUntil([&] { return Cycle.SendQueue.WriteCount() == 0; })) << i;
        }
        // Text length and letter vary so that a lost, cut or swapped frame shows: i = 41 gives
        // "#41Sp;", and i = 0 gives "#0S;" with no text.
        const std::string f =
            "#" + std::to_string(i % 50) + "S" + std::string(static_cast<std::size_t>(i % 40), 'a' + i % 26) + ";";
        Terminal.Send(i % 50, f, accepted);
        EXPECT_TRUE(accepted);
        expected += f;
        // The device talks back at the same time.
        if (i % 30 == 0)
            pty.Send("#1F" + std::to_string(i) + ";");
    }
    EXPECT_EQ(pty.Receive(expected.size()), expected);
    EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::SendLoss), lossesBefore);
}

TEST_F(SerialPortTest, ReceivedBytesReachTheTerminalViewOnlyWhileMonitored)
{
    TPtyPair pty;
    AddSerial(pty.SlaveName());
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    pty.Send("#3F1;");
    ASSERT_TRUE(WaitUntil([&] { return Value(3) == 1.0; }));
    // Swap returns false when nothing was gathered, so neither buffer got anything from the first
    // frame.
    EXPECT_FALSE(Term.CharBuffer.Swap());
    EXPECT_FALSE(Term.ReceivedBuffer.Swap());

    TBRPort::SetMonitorPort(1);
    pty.Send("#3F2;");
    ASSERT_TRUE(WaitUntil([&] { return Value(3) == 2.0; }));
    // The raw characters must be there as soon as the value is, so no waiting is done. The quoted
    // frame may be added a little after the value, hence the poll further down.
    ASSERT_TRUE(Term.CharBuffer.Swap());
    std::string chars;
    for (char c = 0; Term.CharBuffer.Get(c);)
        chars += c;
    EXPECT_EQ(chars, "#3F2;");
    ASSERT_TRUE(WaitUntil([&] { return Term.ReceivedBuffer.Swap(); }));
    std::string text;
    bool processed = true;
    ASSERT_TRUE(Term.ReceivedBuffer.Get(text, processed));
    EXPECT_EQ(text, "'#3F2;'");
    EXPECT_FALSE(processed); // no listener
}

TEST_F(SerialPortTest, ConnectOutcomes)
{
    struct TRow {
        const char* Name;
        std::vector<std::string> Devices; // "pty" = the pair's slave
        std::vector<bool> Disabled;
        bool Connected;
        int Notices;
        // Last entry in States: 2 after a successful connect and 0 after a failed one.
        int FinalState;
        // Expected only when the connect as a whole fails, not when one of several ports does.
        int TabRequests;
    };
    // In the row with a shared pty the second port is refused because the first holds the line,
    // which gives one notice while the connect still succeeds.
    const TRow rows[] = {
        {"no port", {}, {}, true, 0, 2, 0},
        {"all disabled", {"COM5", "pty"}, {true, true}, true, 0, 2, 0},
        {"pty and COM5", {"pty", "COM5"}, {false, false}, true, 1, 2, 0},
        {"two ports on one pty", {"pty", "pty"}, {false, false}, true, 1, 2, 0},
        {"only COM5", {"COM5"}, {false}, false, 1, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        TPtyPair pty;
        // The ports of the previous row go first, so that the thread count below starts without
        // them.
        TBRPort::FreeAll();
        std::vector<TComPort*> ports;
        for (std::size_t i = 0; i < r.Devices.size(); ++i) {
            ports.push_back(&AddSerial(r.Devices[i] == "pty" ? pty.SlaveName() : r.Devices[i]));
            ports.back()->Disabled = r.Disabled[i];
        }
        const int threadsBefore = ThreadCount();
        const auto noticesBefore = LostNotices();
        States.clear();
        TabRequests = 0;
        Terminal.Connect();
        EXPECT_EQ(Terminal.Connected.load(), r.Connected);
        EXPECT_EQ(LostNotices() - noticesBefore, static_cast<std::uint64_t>(r.Notices));
        EXPECT_EQ(States.back(), r.FinalState);
        EXPECT_EQ(TabRequests, r.TabRequests);
        int open = 0;
        for (auto* p : ports) {
            // A port that failed beside a working one must have no thread, even though the
            // terminal as a whole is connected.
            EXPECT_EQ(p->HasThread(), p->Connected.load());
            open += p->Connected ? 1 : 0;
        }
        if (!r.Connected) {
            EXPECT_EQ(SettledThreadCount(threadsBefore), threadsBefore);
        }
        // Also called after a failed connect, where it must leave the thread count as it was.
        Terminal.Disconnect();
        EXPECT_EQ(SettledThreadCount(threadsBefore), threadsBefore);
        for (auto* p : ports)
            EXPECT_FALSE(p->HasThread());
        (void)open;
    }
}

TEST_F(SerialPortTest, LineSettingsThatNoLineTakesFailTheConnect)
{
    struct TRow {
        int Baudrate;
        int Databit;
        char Parity;
        int Stopbit;
        bool Ok;
    };
    const TRow rows[] = {
        {7200, 8, 'N', 0, true},  {14400, 5, 'S', 2, true}, {9600, 7, 'M', 1, true},  {0, 8, 'N', 0, false},
        {9600, 4, 'N', 0, false}, {9600, 9, 'N', 0, false}, {9600, 8, 'Q', 0, false}, {9600, 8, 'N', 3, false},
    };
    TPtyPair pty;
    auto& port = AddSerial(pty.SlaveName());
    for (const auto& r : rows) {
        port.Baudrate = r.Baudrate;
        port.Databit = r.Databit;
        port.Parity = r.Parity;
        port.Stopbit = r.Stopbit;
        const int threads = ThreadCount();
        // Called on the port itself and not through the terminal, so the result depends on this
        // one port alone.
        port.Connect();
        EXPECT_EQ(port.Connected.load(), r.Ok) << r.Baudrate << r.Databit << r.Parity << r.Stopbit;
        EXPECT_EQ(port.HasThread(), r.Ok);
        // Also runs after a failed Connect, which must leave no thread behind either. The same
        // port object is then opened again with the next row's settings.
        port.Disconnect();
        EXPECT_EQ(SettledThreadCount(threads), threads);
    }
}

TEST_F(SerialPortTest, HangUpEndsTheConnectionAtTheNextTick)
{
    auto pty = std::make_unique<TPtyPair>();
    AddSerial(pty->SlaveName());
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    const auto notices = LostNotices();
    const int threadsConnected = ThreadCount();
    pty->Send("#5F12");
    // Gives the reader time to take the unfinished frame before the line goes away.
    std::this_thread::sleep_for(30ms);
    pty.reset(); // the peer goes away in the middle of a frame

    // Until the next tick the reader sees the hang-up on every attempt; it
    // pauses between attempts instead of spinning. A spinning reader would
    // use the better part of the 300 ms.
    const double cpuBefore = ProcessCpuMs();
    // Sleeping, unlike PumpUntil, runs no event loop, so the tick that would close the port cannot
    // come.
    std::this_thread::sleep_for(300ms);
    // Half of the sleep: one thread spinning all the while would come near 300.
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 150.0);
    EXPECT_TRUE(Terminal.Connected); // no tick ran yet

    // Events run again from here, so the tick finds the lost line and ends the connection.
    ASSERT_TRUE(PumpUntil([&] { return !Terminal.Connected; }));
    EXPECT_EQ(LostNotices() - notices, 1u);
    EXPECT_EQ(States.back(), 0);
    EXPECT_EQ(Value(5), 0.0); // the cut frame was not completed
    EXPECT_FALSE(static_cast<TComPort*>(TBRPort::PortAt(0))->HasThread());
    EXPECT_EQ(SettledThreadCount(threadsConnected - 2), threadsConnected - 2); // reader and transmit thread
}

// A serial device lost in the middle of a frame while a UDP port runs
// beside it: only the serial port closes, at the next flush tick, with one
// notice; the bus stays connected and the UDP port keeps delivering.
TEST_F(SerialPortTest, ALostDeviceAmongOthersClosesOnlyItsPort)
{
    auto& udp = TUDPPort::PortCreate();
    udp.Ip = "127.0.0.1";
    udp.Port = "0"; // a number the kernel picks; the device is aimed at it once bound
    udp.ClientIp = "127.0.0.1";
    udp.ClientPort = "9";
    auto pty = std::make_unique<TPtyPair>();
    auto& serial = AddSerial(pty->SlaveName());
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    TUDPBlockSocket device;
    device.Bind("127.0.0.1", "0");
    // LocalPort can be read because the terminal is connected by now and the port is bound to the
    // number the kernel chose.
    ASSERT_EQ(device.Connect("127.0.0.1", std::to_string(udp.LocalPort())), 0);
    const auto notices = LostNotices();
    pty->Send("#5F12");
    std::this_thread::sleep_for(30ms);
    pty.reset();
    const auto lost = std::chrono::steady_clock::now();
    // Only the thread has to end. The serial reference is still used here, so closing a lost port
    // must not free it.
    ASSERT_TRUE(PumpUntil([&] { return !serial.HasThread(); }));
    const auto closed = std::chrono::steady_clock::now() - lost;
    EXPECT_LT(closed, 500ms) << "closed by the first flush tick after the hang-up";
    EXPECT_EQ(LostNotices() - notices, 1u);
    EXPECT_TRUE(Terminal.Connected);
    EXPECT_EQ(Value(5), 0.0); // the cut frame was not completed
    for (int i = 1; i <= 3; ++i) {
        device.SendString("#6F" + std::to_string(i) + ";");
        ASSERT_TRUE(WaitUntil([&] { return Value(6) == i; })) << i;
    }
    // The condition never holds, so this just runs the event loop for 150 ms, in which further
    // ticks could raise a second notice.
    PumpUntil([] { return false; }, 150ms);
    EXPECT_EQ(LostNotices() - notices, 1u) << "one notice only";
    EXPECT_TRUE(Terminal.Connected);
    Terminal.Disconnect();
}

TEST_F(SerialPortTest, RepeatedCyclesWithTrafficLeaveNoThread)
{
    TPtyPair pty;
    AddSerial(pty.SlaveName());
    // Taken once before the first connect and compared after each cycle, so a single thread left
    // behind fails the cycle that left it.
    const int threads = ThreadCount();
    for (int cycle = 0; cycle < 20; ++cycle) {
        Terminal.Connect();
        ASSERT_TRUE(Terminal.Connected) << cycle;
        bool accepted = false;
        const std::string out = "#2F" + std::to_string(cycle) + ";";
        Terminal.Send(2, out, accepted);
        pty.Send("#4F" + std::to_string(cycle) + ";");
        // The number differs in each cycle, so the value stored by the cycle before cannot end the
        // wait.
        ASSERT_TRUE(WaitUntil([&] { return Value(4) == cycle; })) << cycle;
        // Reads exactly the one frame, so that the next cycle's frame is the first thing its own
        // Receive finds.
        ASSERT_EQ(pty.Receive(out.size()), out) << cycle;
        Terminal.Disconnect();
        ASSERT_EQ(SettledThreadCount(threads), threads) << cycle;
    }
}

TEST_F(SerialPortTest, DisconnectReturnsWhileThePeerDoesNotRead)
{
    TPtyPair pty;
    AddSerial(pty.SlaveName());
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    const int threads = ThreadCount();
    // 3 + 250 + 1 makes 254 bytes, and 40 rounds of 100 offer 1,016,000 bytes. What ends up in
    // accepted is not looked at, since frames may be dropped here.
    const std::string big = "#1S" + std::string(250, 'z') + ";";
    bool accepted = false;
    // Far more than the line's buffers hold: the writer stalls.
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 100; ++i)
            Terminal.Send(1, big, accepted);
        std::this_thread::sleep_for(11ms);
    }
    const auto start = std::chrono::steady_clock::now();
    Terminal.Disconnect();
    // The peer still has read nothing, so a disconnect that waited for the pending bytes to go out
    // would not return in time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // Two fewer than while connected: the reader and the transmit thread.
    EXPECT_EQ(SettledThreadCount(threads - 2), threads - 2);
}

TEST_F(SerialPortTest, AdmissionWithTwoPtyPorts)
{
    TPtyPair first;
    TPtyPair second;
    AddSerial(first.SlaveName());
    auto& band = AddSerial(second.SlaveName());
    // Channel 49 is expected on this port although it lies outside 100 to 200; 50 and 600 are held
    // back.
    band.Filter = {true, 100, 200};
    Terminal.Connect();
    ASSERT_TRUE(Terminal.Connected);
    bool accepted = false;
    for (int channel : {49, 50, 150, 600}) {
        // Cleared each time, so that a true from the channel before cannot hide a refusal.
        accepted = false;
        Terminal.Send(channel, "#" + std::to_string(channel) + "F1;", accepted);
        EXPECT_TRUE(accepted) << channel;
    }
    const std::string all = "#49F1;#50F1;#150F1;#600F1;";
    const std::string banded = "#49F1;#150F1;";
    EXPECT_EQ(first.Receive(all.size()), all);
    EXPECT_EQ(second.Receive(banded.size()), banded);
    // Receive was asked only for the expected length, so this looks for further frames that the
    // filter should have held back.
    EXPECT_EQ(second.Drain(50ms), "");
}

// A port whose opening waits in a local event loop, as an HTTP port's first
// request does; events queued meanwhile are handled inside Connect.
class TWaitingPort : public TBRPort {
public:
    void Connect() override
    {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        // Set after the loop has ended, and so after a close handled inside it. The port then
        // reports itself open although the close is over, and the code that called Connect has to
        // see to it that the port is closed again.
        Connected = true;
        TBRPort::Connect();
    }
    void Disconnect() override { Connected = false; }
};

TEST_F(SerialPortTest, CloseDuringAConnectLeavesNoThreadAndShutdownGoesOn)
{
    TPtyPair pty;
    AddSerial(pty.SlaveName());
    TBRPort::Adopt(std::make_unique<TWaitingPort>());
    const int threads = ThreadCount();
    bool settingsWritten = false;
    // The main window's close: disconnect, then write the settings. It comes
    // due while the serial port opens and runs inside the waiting port's loop.
    QTimer::singleShot(5, [&] {
        // Runs with the outer Connect still on the stack. It must return without waiting for that
        // Connect to finish, since the loop underneath cannot go on until this handler is done.
        Terminal.Disconnect();
        settingsWritten = true;
    });
    Terminal.Connect();
    EXPECT_TRUE(settingsWritten);
    // 1 stands for the connect under way and 0 for its end; 2 must not appear, since the close
    // came before the last port was open.
    EXPECT_EQ(States, (std::vector<int>{1, 0}));
    EXPECT_FALSE(Terminal.Connected);
    EXPECT_FALSE(Cycle.Busy());
    EXPECT_EQ(States.back(), 0);
    EXPECT_FALSE(TBRPort::AnyConnected());
    // The serial port was open before the close came, so its reader has to be gone as well.
    EXPECT_EQ(SettledThreadCount(threads), threads);
    EXPECT_FALSE(Cycle.TransmitThreadExists());
}

} // namespace
