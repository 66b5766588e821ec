#include "support/udp_peer_fixture.h"

#include "foundation/uNotifys.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace {

const std::string Marker = "#9SMarke;";

} // namespace

void UdpPeerTest::SetUp()
{
    ElementClassTest::SetUp();
    TBRPortRegistry::Install(Terminal, &Term);
    TNotifys::Reset();
    Port = &TUDPPort::PortCreate();
    // Both ends take a port the kernel picks: a number picked beforehand
    // and bound later may be taken by any other program in between. The
    // device is aimed at the port once it is bound (until then at the
    // discard port, 9).
    Port->Ip = "127.0.0.1";
    Port->Port = "0";
    ASSERT_TRUE(Device.Open("127.0.0.1", "0", "127.0.0.1", "9")) << Device.LastError();
    Port->ClientIp = "127.0.0.1";
    Port->ClientPort = std::to_string(Device.LocalPort());
}

void UdpPeerTest::TearDown()
{
    Terminal.Disconnect();
    TBRPort::FreeAll();
    TBRPortRegistry::Uninstall(Terminal);
    ElementClassTest::TearDown();
}

bool UdpPeerTest::Connect()
{
    Terminal.Connect();
    return Terminal.Connected.load() && Port->Connected.load() &&
           Device.Aim("127.0.0.1", std::to_string(Port->LocalPort()));
}

void UdpPeerTest::PumpOnce()
{
    // Waits 5 ms in a loop of its own, so that timers fire.
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::string> UdpPeerTest::FramesAtDevice()
{
    bool accepted = false;
    Terminal.Send(9, Marker, accepted);
    std::vector<std::string> frames;
    for (int i = 0; i < 500; ++i) {
        for (const std::string& frame : Device.Receive(10)) {
            if (frame == Marker)
                return frames;
            frames.push_back(frame);
        }
    }
    ADD_FAILURE() << "the marker frame never arrived";
    return frames;
}
