// The connection cycle under traffic, cycle after cycle: one UDP port on
// 127.0.0.1, listeners on 50 channels, a device flooding numbered frames and
// a sender queueing 100 frames a second. Every cycle connects, runs 500 ms,
// pauses the flood for 50 ms, disconnects and waits 100 ms. The run lasts
// BRENLO_SOAK_SECONDS (10 s when unset); ./scripts/harden runs it longer in
// a plain, an AddressSanitizer and a ThreadSanitizer build.
//
// UDP may drop datagrams when the receiving socket's buffer is full (a busy
// machine), so a missing frame counts as the kernel's only up to the
// socket's drop count; beyond it, and any duplicate or reordered frame,
// fails.
#include "support/pty_fixture.h"
#include "support/thread_count.h"

#include "foundation/uNotifys.h"
#include "ports/uComPort.h"
#include "support/udp_losses.h"
#include "support/udp_peer_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr int FloodRate = 2000;
#else
constexpr int FloodRate = 20000;
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
constexpr int FirstChannel = 50;
constexpr int Channels = 50;
constexpr int SendChannel = 7;

// A listener that records every sequence number it is given, in the order
// given. With HoldBackPort set it holds the receiving thread back once, at
// the next 4000th frame, until the kernel drops frames for that port's
// socket (3 s at most); DiscardOne drops one frame
// the socket delivered, as a faulty program would.
class TSeqListener final : public TBRElement {
public:
    explicit TSeqListener(QWidget* owner) : TBRElement(owner)
    {
        Direction = fdNumberIn;
        Refresh = false;
    }
    void SetValue(double value) override
    {
        TBRElement::SetValue(value);
        const auto seq = static_cast<long long>(value);
        if (seq % 4000 == 0)
            if (const int port = HoldBackPort.exchange(0); port > 0)
                HoldUntilTheKernelDrops(port);
        if (seq > 100 && DiscardOne.exchange(false))
            return;
        std::lock_guard<std::mutex> lock(Lock);
        Seen.push_back(seq);
    }
    static inline std::atomic<int> HoldBackPort{0};
    static inline std::atomic<bool> DiscardOne{false};
    static std::vector<long long> Take()
    {
        std::lock_guard<std::mutex> lock(Lock);
        std::vector<long long> seen;
        seen.swap(Seen);
        return seen;
    }

private:
    static void HoldUntilTheKernelDrops(int port)
    {
        const long long before = uUdpLosses::SocketState(port).Drops;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (uUdpLosses::SocketState(port).Drops == before && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    static inline std::mutex Lock;
    static inline std::vector<long long> Seen;
};

long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

class SoakTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        for (int c = 0; c < Channels; ++c) {
            auto* listener = TBRElement::CreateOnCurrentSheet<TSeqListener>();
            std::string source = "#" + std::to_string(FirstChannel + c);
            listener->SetSource(source);
        }
        PrepareRun();
        QObject::connect(&Terminal.Run(), &TRunCycle::StateShown, &Terminal.Run(),
                         [this](int state, TColor, const QString&, bool) { States.push_back(state); });
        // Aimed at the port on each connect: it binds a new one each time.
        ASSERT_TRUE(Flood.Open("127.0.0.1", "0", "127.0.0.1", "9")) << Flood.LastError();
    }

    // The device's sending side: numbered frames round the 50 channels.
    void FloodLoop()
    {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::nanoseconds(1000000000 / FloodRate);
        auto due = Clock::now();
        long long seq = 0;
        while (!Done.load()) {
            if (!Sending.load()) {
                Idle.store(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                due = Clock::now();
                continue;
            }
            Idle.store(false);
            ++seq;
            Flood.SendFrame("#" + std::to_string(FirstChannel + seq % Channels) + "F" + std::to_string(seq) + ";");
            LastSent.store(seq);
            due += period;
            std::this_thread::sleep_until(due);
        }
    }
    // The program's sending side: 100 frames a second on one channel.
    void SendLoop()
    {
        long long seq = 0;
        while (!Done.load()) {
            ++seq;
            bool accepted = false;
            Terminal.Send(SendChannel, "#7F" + std::to_string(seq) + ";", accepted);
            if (accepted) {
                std::lock_guard<std::mutex> lock(AcceptedLock);
                Accepted.push_back(seq);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The device's receiving side.
    void ReadLoop()
    {
        while (!Done.load())
            for (const std::string& frame : Device.Receive(20))
                if (frame.rfind("#7F", 0) == 0) {
                    std::lock_guard<std::mutex> lock(AcceptedLock);
                    Received.push_back(std::stoll(frame.substr(3)));
                }
    }
    static void PumpFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            PumpOnce();
    }
    void PauseFlood()
    {
        Sending.store(false);
        while (!Idle.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Runs connection cycles for the time, each flooded for floodMs; the
    // kernel's drops over all of them, and what failed.
    void RunSoak(int seconds, int floodMs = 500);

    TDeviceSim Flood;
    // Hold the receiver back once (see TSeqListener), on whichever
    // connection reaches the next 4000th frame.
    bool HoldBack = false;
    long long KernelDrops = 0;
    long long Missing = 0;
    std::vector<std::string> Failures;
    std::atomic<bool> Done{false};
    std::atomic<bool> Sending{false};
    std::atomic<bool> Idle{true};
    std::atomic<long long> LastSent{0};
    std::mutex AcceptedLock;
    std::vector<long long> Accepted;
    std::vector<long long> Received;
    std::vector<int> States;
    qint64 LongestClose = 0;
};

void SoakTest::RunSoak(int seconds, int floodMs)
{
    std::thread flood([this] { FloodLoop(); });
    std::thread sender([this] { SendLoop(); });
    std::thread reader([this] { ReadLoop(); });
    PumpFor(50);
    const int threads = ThreadCount();
    long tenthKb = 0;
    int cycles = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000LL) {
        ++cycles;
        SCOPED_TRACE(::testing::Message() << "cycle " << cycles);
        States.clear();
        TSeqListener::Take();
        // Every tenth cycle a serial device beside the UDP port is lost in
        // the middle of a frame.
        std::unique_ptr<TPtyPair> pty;
        TComPort* serial = nullptr;
        if (cycles % 10 == 0) {
            pty = std::make_unique<TPtyPair>();
            serial = &TComPort::PortCreate();
            serial->Port = pty->SlaveName();
        }
        ASSERT_TRUE(Connect());
        EXPECT_EQ(States, (std::vector<int>{1, 2}));
        const int localPort = Port->LocalPort();
        ASSERT_TRUE(Flood.Aim("127.0.0.1", std::to_string(localPort))) << Flood.LastError();
        if (HoldBack && (cycles == 1 || TSeqListener::HoldBackPort.load() != 0))
            TSeqListener::HoldBackPort.store(localPort); // not yet taken: at this connection's socket
        Sending.store(true);
        const long long first = LastSent.load() + 1;
        if (serial) {
            ASSERT_TRUE(serial->HasThread());
            const auto notices = TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost);
            PumpFor(200);
            pty->Send("#" + std::to_string(FirstChannel) + "F-12");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            pty.reset();
            QElapsedTimer lost;
            lost.start();
            while (serial->HasThread() && lost.elapsed() < 5000)
                PumpOnce();
            LongestClose = std::max(LongestClose, lost.elapsed());
            EXPECT_FALSE(serial->HasThread());
            EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost) - notices, 1u);
            EXPECT_TRUE(Terminal.Connected.load()) << "the other port keeps the bus connected";
            PumpFor(300);
        } else {
            PumpFor(floodMs);
        }
        PauseFlood();
        const long long last = LastSent.load();
        PumpFor(50);
        // What the socket still holds is read before the disconnect.
        QElapsedTimer drain;
        drain.start();
        while (uUdpLosses::SocketState(localPort).Queued > 0 && drain.elapsed() < 3000)
            PumpOnce();
        const long long drops = uUdpLosses::SocketState(localPort).Drops;
        KernelDrops += drops;
        States.clear();
        Terminal.Disconnect();
        EXPECT_EQ(States, std::vector<int>{0});
        // Every frame sent while connected came exactly once and in order,
        // apart from those the kernel dropped.
        std::vector<long long> seen = TSeqListener::Take();
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](long long s) { return s > 0; }))
            << "the lost device's cut frame was completed";
        std::erase_if(seen, [](long long s) { return s <= 0; });
        long long missing = 0;
        const std::string verdict = uUdpLosses::Verdict(seen, first, last, drops, missing);
        Missing += missing;
        if (!verdict.empty())
            Failures.push_back("cycle " + std::to_string(cycles) + ": " + verdict);
        // Nothing is dispatched after the disconnect.
        Sending.store(true);
        PumpFor(100);
        PauseFlood();
        EXPECT_TRUE(TSeqListener::Take().empty()) << "a frame was dispatched while disconnected";
        if (serial)
            TBRPort::FreePort(serial);
        EXPECT_EQ(SettledThreadCount(threads), threads);
        if (cycles == 10)
            tenthKb = ResidentKb();
    }
    Done.store(true);
    flood.join();
    sender.join();
    reader.join();

    // What the device received came once each, in the order queued. The
    // send's answer only tells whether a connected port admits the channel,
    // not whether the frame was queued: a disconnect between the queueing
    // and that check delivers a frame reported as not accepted. Such frames
    // are allowed and counted.
    long long previous = 0;
    std::size_t unreported = 0;
    for (const long long s : Received) {
        ASSERT_GT(s, previous) << "frame " << s << " came twice or out of order";
        previous = s;
        unreported += !std::binary_search(Accepted.begin(), Accepted.end(), s);
    }
    EXPECT_GT(Received.size(), 0u);
    std::printf("%d cycles, %zu frames sent by the program, %zu received (%zu of them reported as not accepted); a "
                "lost serial device closed after at most %lld ms; incoming frames missing: %lld, dropped by the "
                "kernel: %lld\n",
                cycles, Accepted.size(), Received.size(), unreported, static_cast<long long>(LongestClose), Missing,
                KernelDrops);
    if (!Sanitized && cycles > 10) {
        const long lastKb = ResidentKb();
        std::printf("resident after cycle 10: %ld kB, after cycle %d: %ld kB\n", tenthKb, cycles, lastKb);
        EXPECT_LE(lastKb - tenthKb, 5 * 1024);
    }
}

TEST_F(SoakTest, ConnectRunDisconnectUnderTraffic)
{
    const char* asked = std::getenv("BRENLO_SOAK_SECONDS");
    RunSoak(asked ? std::max(1, std::atoi(asked)) : 10);
    for (const std::string& failure : Failures)
        ADD_FAILURE() << failure;
}

// A receiver held back on purpose: the kernel drops frames, and the soak
// passes and names them.
TEST_F(SoakTest, FramesTheKernelDroppedAreNamedNotFailed)
{
    HoldBack = true;
    RunSoak(3, 2500);
    TSeqListener::HoldBackPort = 0;
    for (const std::string& failure : Failures)
        ADD_FAILURE() << failure;
    EXPECT_GT(KernelDrops, 0) << "the held-back receiver made the kernel drop nothing";
    EXPECT_GT(Missing, 0);
}

// A listener that discards one frame the socket delivered: the cycle fails
// although the kernel dropped nothing.
TEST_F(SoakTest, AFrameTheProgramLostFails)
{
    TSeqListener::DiscardOne = true;
    RunSoak(1);
    TSeqListener::DiscardOne = false;
    EXPECT_FALSE(Failures.empty()) << "a frame the socket delivered was lost unnoticed";
}

TEST(SoakVerdict, MissingFramesBeyondTheKernelsDropsDuplicatesAndReordersFail)
{
    struct Row {
        std::vector<long long> seen;
        long long drops;
        bool passes;
    };
    const Row rows[] = {
        {{1, 2, 3, 4, 5}, 0, true}, {{1, 2, 4, 5}, 1, true},        {{1, 2, 4, 5}, 0, false},    {{2, 5}, 3, true},
        {{2, 5}, 2, false},         {{1, 2, 2, 3, 4, 5}, 5, false}, {{1, 3, 2, 4, 5}, 5, false}, {{}, 5, true},
    };
    for (const Row& row : rows) {
        long long missing = 0;
        const std::string verdict = uUdpLosses::Verdict(row.seen, 1, 5, row.drops, missing);
        EXPECT_EQ(verdict.empty(), row.passes) << verdict;
    }
    long long missing = 0;
    EXPECT_EQ(uUdpLosses::Verdict({1, 2, 4, 5}, 1, 5, 0, missing), "1 of 5 frames lost, first 3; the kernel dropped 0");
    EXPECT_EQ(missing, 1);
}

} // namespace
