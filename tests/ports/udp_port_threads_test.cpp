#include "ports/net_port_fixture.h"
#include "ports/uNetResolve.h"
#include "ports/uUDPBlockSocket.h"
#include "ports/uUDPPort.h"

#include "foundation/uNotifys.h"

#include <gtest/gtest.h>


#include <csignal>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class UdpPortTest : public TNetPortFixture {
protected:
    TUDPBlockSocket Peer;
    TUDPBlockSocket Stranger;
    TUDPPort* Port = nullptr;

    void SetUp() override
    {
        TNetPortFixture::SetUp();
        Peer.Bind("127.0.0.1", "0");
        Stranger.Bind("127.0.0.1", "0");
        ASSERT_EQ(Peer.LastError(), 0);
        // The port binds a number the kernel picks, and the peers are
        // aimed at it once it is bound: a number picked beforehand may be
        // taken by another program before the port binds it.
        Port = &TUDPPort::PortCreate();
        Port->Ip = "127.0.0.1";
        Port->Port = "0";
        Port->ClientIp = "127.0.0.1";
        Port->ClientPort = std::to_string(Peer.LocalPort());
    }

    void ConnectPort()
    {
        Port->Connect();
        ASSERT_TRUE(Port->Connected);
        ASSERT_EQ(Peer.Connect("127.0.0.1", PortNumber()), 0);
        ASSERT_EQ(Stranger.Connect("127.0.0.1", PortNumber()), 0);
        Port->Start();
    }
    // The number the connected port is bound to.
    std::string PortNumber() const { return std::to_string(Port->LocalPort()); }

    // Sends a closing frame on channel 999 and waits until it was handed on,
    // so that everything the peer sent before has been dealt with.
    std::vector<TRecord> RecordsUpToMarker()
    {
        const std::size_t before = Recorder.Count();
        Peer.SendString("#999F1;");
        std::vector<TRecord> records;
        EXPECT_TRUE(PumpUntil([&] {
            records = Recorder.Records();
            return records.size() > before && records.back().Channel == 999;
        }));
        if (!records.empty())
            records.pop_back();
        return records;
    }
};

TEST_F(UdpPortTest, EachDatagramIsCutAlone)
{
    ConnectPort();
    struct TCase {
        std::vector<std::string> Datagrams;
        std::vector<TRecord> Expected;
    } cases[] = {
        {{"#1F1;#2F2;"}, {{1, 1, ""}, {2, 2, ""}}},
        {{"#3F", "3;"}, {}},                             // frames never span datagrams
        {{"abc/", "#5F9;"}, {{5, 9, ""}}},               // "/" at the end of one does not mark the next
        {{"#6S" + std::string(260, 'a') + "#7F5;"}, {}}, // an overflow drops the rest
        {{"#8Sok;"}, {{8, 0, "ok"}}},
    };
    for (const auto& c : cases) {
        const std::size_t before = Recorder.Count();
        for (const auto& datagram : c.Datagrams)
            Peer.SendString(datagram);
        auto records = RecordsUpToMarker();
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(records, c.Expected) << c.Datagrams.front();
    }
    // "/" before "#" stores without calculating.
    const std::size_t before = Recorder.Count();
    Peer.SendString("x/#4F4;");
    EXPECT_EQ(RecordsUpToMarker().size(), before);
    EXPECT_EQ(Terminal.Channels[4].Value, 4);
    // Any sender is heard, not only the destination.
    Stranger.SendString("#9F8;");
    EXPECT_TRUE(Recorder.WaitForCount(before + 2));
    EXPECT_EQ(Recorder.Records().back(), (TRecord{9, 8, ""}));
}

TEST_F(UdpPortTest, AnEvaluationThatThrowsLeavesThePortReading)
{
    ConnectPort();
    Recorder.ThrowOnChannel = 13;
    Peer.SendString("#13F1;#14F2;");
    Peer.SendString("#13F3;");
    // The failure ends only its own frame: the rest of the datagram and later
    // datagrams still come, and the receive lock is free for each of them.
    EXPECT_EQ(RecordsUpToMarker(), (std::vector<TRecord>{{13, 1, ""}, {14, 2, ""}, {13, 3, ""}}));
    EXPECT_TRUE(Port->Connected);
}

TEST_F(UdpPortTest, OutgoingFramesAreOneDatagramEachForAdmittedChannels)
{
    Port->Filter.FilterActive = true;
    Port->Filter.FilterLow = 100;
    Port->Filter.FilterHigh = 200;
    Cycle.Connect();
    ASSERT_TRUE(Port->Connected);
    bool accepted[3] = {false, false, true};
    Cycle.Send(49, "#49F1;", accepted[0]);
    Cycle.Send(150, "#150Sa b;", accepted[1]);
    Cycle.Send(60, "#60F3;", accepted[2]);
    EXPECT_TRUE(accepted[0]);
    EXPECT_TRUE(accepted[1]);
    EXPECT_FALSE(accepted[2]);
    EXPECT_EQ(Peer.RecvPacket(5000), "#49F1;");
    EXPECT_EQ(Peer.RecvPacket(5000), "#150Sa b;");
    EXPECT_EQ(Peer.RecvPacket(200), "");
}

TEST_F(UdpPortTest, FailuresLeaveThePortClosedAndOthersStillConnect)
{
    TUDPBlockSocket taken;
    taken.Bind("127.0.0.1", "0");
    struct TCase {
        std::string Ip, Port, ClientIp, ClientPort;
    } cases[] = {
        {"192.0.2.1", "0", "127.0.0.1", "15005"},                               // not this machine
        {"127.0.0.1", std::to_string(taken.LocalPort()), "127.0.0.1", "15005"}, // in use
        {"127.0.0.1", "abc", "127.0.0.1", "15005"},                             // no port number
        {"127.0.0.1", "0", "127.0.0.1", "x"},                                   // no destination port
    };
    const int threads = ThreadCount();
    for (const auto& c : cases) {
        auto& bad = TUDPPort::PortCreate();
        bad.Ip = c.Ip;
        bad.Port = c.Port;
        bad.ClientIp = c.ClientIp;
        bad.ClientPort = c.ClientPort;
    }
    const auto notices = TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost);
    EXPECT_TRUE(TBRPort::ConnectAll());
    EXPECT_TRUE(Port->Connected);
    for (int i = 1; i < TBRPort::PortCount(); ++i) {
        auto* bad = static_cast<TUDPPort*>(TBRPort::PortAt(i));
        EXPECT_FALSE(bad->Connected) << i;
        EXPECT_FALSE(bad->HasThread()) << i;
    }
    EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost) - notices, 4u);
    TBRPort::DisconnectAll();
    EXPECT_EQ(SettledThreadCount(threads), threads);
}

TEST_F(UdpPortTest, MonitoredPortEchoesEveryCharacterThenABar)
{
    TBRPort::SetMonitorPort(1);
    ConnectPort();
    Peer.SendString("ab#1F1;c");
    Peer.SendString("xyz");
    const std::string expected = "ab#1F1;c|xyz|";
    EXPECT_EQ(EchoedChars(expected.size()), expected);
}

TEST_F(UdpPortTest, TrafficBothWaysAtOnceArrivesWhole)
{
    ConnectPort();
    constexpr int Frames = 5000;
    std::atomic<int> peerGot{0};
    std::thread sender([&] {
        // The transmit thread's part: frames into the port, paced so that
        // the peer's buffer never overflows.
        for (int k = 0; k < Frames; ++k) {
            while (k - peerGot.load() > 500)
                std::this_thread::yield();
            Port->Send("#" + std::to_string(50 + k % 900) + "F" + std::to_string(k) + ";");
        }
    });
    std::thread device([&, port = PortNumber()] {
        TUDPBlockSocket out;
        out.Bind("127.0.0.1", "0");
        out.Connect("127.0.0.1", port);
        for (int k = 0; k < Frames; ++k) {
            while (k - static_cast<int>(Recorder.Count()) > 500)
                std::this_thread::yield();
            out.SendString("#" + std::to_string(50 + k % 900) + "F" + std::to_string(k) + ";");
        }
    });
    std::vector<std::string> got;
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (static_cast<int>(got.size()) < Frames && std::chrono::steady_clock::now() < limit) {
        std::string datagram = Peer.RecvPacket(50);
        if (!datagram.empty()) {
            got.push_back(std::move(datagram));
            ++peerGot;
        }
    }
    sender.join();
    device.join();
    ASSERT_EQ(static_cast<int>(got.size()), Frames);
    for (int k = 0; k < Frames; ++k)
        ASSERT_EQ(got[static_cast<std::size_t>(k)], "#" + std::to_string(50 + k % 900) + "F" + std::to_string(k) + ";");
    ASSERT_TRUE(Recorder.WaitForCount(Frames, 30s));
    const auto records = Recorder.Records();
    for (int k = 0; k < Frames; ++k)
        ASSERT_EQ(records[static_cast<std::size_t>(k)].Value, k);
}

TEST_F(UdpPortTest, DisconnectInMidTrafficAndRepeatedCyclesLeaveNoThread)
{
    const int threads = ThreadCount();
    std::atomic<bool> flooding{true};
    // Each connect binds a new number; the flood follows it.
    std::atomic<int> target{0};
    std::thread device([&] {
        TUDPBlockSocket out;
        out.Bind("127.0.0.1", "0");
        int aimed = 0;
        while (flooding) {
            if (const int port = target.load(); port != aimed) {
                aimed = port;
                out.Connect("127.0.0.1", std::to_string(port));
            }
            if (aimed == 0)
                std::this_thread::yield();
            else
                out.SendString("#60F1;");
        }
    });
    for (int cycle = 0; cycle < 20; ++cycle) {
        ConnectPort();
        target = Port->LocalPort();
        std::atomic<bool> sending{true};
        std::thread transmit([&] {
            while (sending)
                Port->Send("#61F2;");
        });
        std::this_thread::sleep_for(5ms); // let traffic run both ways
        const auto start = std::chrono::steady_clock::now();
        Port->Disconnect();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << cycle;
        sending = false;
        transmit.join();
        EXPECT_FALSE(Port->HasThread());
    }
    flooding = false;
    device.join();
    EXPECT_EQ(SettledThreadCount(threads), threads);
}

// The client is a name: the connect's lookup is answered, the next one (on
// the transmit thread, for a send) never is. Disconnect ends that lookup
// within its bound, leaves no thread and no lookup process, and the frame
// never goes out to an address that would come late.
TEST_F(UdpPortTest, AnAbandonedLookupDoesNotOutliveTheDisconnect)
{
    TOneAnsweredLookup lookups("device.test");
    Port->ClientIp = "device.test";
    const int threads = ThreadCount();
    for (int attempt = 0; attempt < 5 && !Port->Connected; ++attempt) {
        lookups.AnswerNext();
        Cycle.Connect();
    }
    ASSERT_TRUE(Port->Connected);
    const pid_t answered = uNetResolve::LastLookupProcess();
    bool accepted = false;
    Cycle.Send(49, "#49F1;", accepted);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(WaitUntil([&] { return uNetResolve::LastLookupProcess() != answered; }))
        << "the transmit thread is in the lookup";
    const pid_t lookup = uNetResolve::LastLookupProcess();
    const auto start = std::chrono::steady_clock::now();
    Cycle.Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, uNetResolve::DefaultBound + 200ms);
    EXPECT_EQ(SettledThreadCount(threads), threads);
    EXPECT_TRUE(lookup > 0 && ::kill(lookup, 0) != 0) << "the lookup process is gone";
    EXPECT_EQ(Peer.RecvPacket(300), "");
}

TEST(UdpPort, DescriptionAndLocalAddresses)
{
    TUDPPort& port = TUDPPort::PortCreate();
    EXPECT_EQ(port.Port, "15005");
    EXPECT_EQ(port.ClientPort, "15005");
    port.ClientIp = "10.1.2.3";
    port.ClientPort = "4000";
    EXPECT_EQ(port.GetDescription(), "UDP 10.1.2.3 /4000");
    for (const auto& address : TUDPPort::GetLocalAddresses())
        EXPECT_EQ(address.find(':'), std::string::npos) << address;
    TBRPort::FreeAll();
}

} // namespace
