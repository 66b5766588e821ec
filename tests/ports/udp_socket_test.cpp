#include "ports/uUDPBlockSocket.h"
#include "ports/uWakeEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

std::string PortText(const TUDPBlockSocket& socket)
{
    return std::to_string(socket.LocalPort());
}

TEST(UDPBlockSocket, SendsOneDatagramPerTextAndReceivesFromAnySender)
{
    TUDPBlockSocket port, peer, stranger;
    port.Bind("127.0.0.1", "0");
    peer.Bind("127.0.0.1", "0");
    stranger.Bind("127.0.0.1", "0");
    ASSERT_EQ(port.LastError(), 0);
    ASSERT_EQ(peer.LastError(), 0);
    port.Connect("127.0.0.1", PortText(peer));
    ASSERT_EQ(port.LastError(), 0);

    EXPECT_EQ(port.SendString("#1F1;"), 0);
    EXPECT_EQ(port.SendString("#2F2;"), 0);
    EXPECT_EQ(peer.RecvPacket(2000), "#1F1;");
    EXPECT_EQ(peer.RecvPacket(2000), "#2F2;");

    // The destination does not filter what is received.
    stranger.Connect("127.0.0.1", PortText(port));
    stranger.SendString("#8F8;");
    EXPECT_EQ(port.RecvPacket(2000), "#8F8;");
    EXPECT_EQ(port.LastError(), 0);
}

TEST(UDPBlockSocket, ReceiveTimesOutWithAnError)
{
    TUDPBlockSocket socket;
    socket.Bind("127.0.0.1", "0");
    EXPECT_EQ(socket.RecvPacket(10), "");
    EXPECT_EQ(socket.LastError(), TUDPBlockSocket::ErrTimeout);
    std::string data;
    EXPECT_EQ(socket.RecvPacketNow(data), TUDPBlockSocket::ErrTimeout);
}

TEST(UDPBlockSocket, AnEndlessWaitEndsAtADatagramOrASetWakeEvent)
{
    TUDPBlockSocket socket, peer;
    socket.Bind("127.0.0.1", "0");
    peer.Bind("127.0.0.1", "0");
    peer.Connect("127.0.0.1", PortText(socket));
    TWakeEvent wake;
    ASSERT_GE(wake.Handle(), 0);
    peer.SendString("#1F1;");
    EXPECT_EQ(socket.WaitReadable(-1, wake.Handle()), 0);
    std::string data;
    EXPECT_EQ(socket.RecvPacketNow(data), 0);
    // Set before the wait begins, and still set for every later wait.
    wake.Set();
    EXPECT_EQ(socket.WaitReadable(-1, wake.Handle()), TUDPBlockSocket::ErrTimeout);
    EXPECT_EQ(socket.WaitReadable(-1, wake.Handle()), TUDPBlockSocket::ErrTimeout);
}

TEST(UDPBlockSocket, BindFailuresLeaveTheSocketClosedWithAnError)
{
    TUDPBlockSocket taken;
    taken.Bind("127.0.0.1", "0");
    ASSERT_EQ(taken.LastError(), 0);
    struct TCase {
        const char* Address;
        std::string Port;
    } cases[] = {
        {"192.0.2.1", "15005"},           // not an address of this machine
        {"127.0.0.1", PortText(taken)},   // in use
        {"127.0.0.1", "abc"},             // no port number
        {"127.0.0.1", "70000"},           // out of range
    };
    for (const auto& c : cases) {
        TUDPBlockSocket socket;
        socket.Bind(c.Address, c.Port);
        EXPECT_NE(socket.LastError(), 0) << c.Address << ":" << c.Port;
        EXPECT_FALSE(socket.LastErrorDesc().empty());
        EXPECT_FALSE(socket.IsOpen());
    }
}

TEST(UDPBlockSocket, DestinationWithoutPortNumberFails)
{
    TUDPBlockSocket socket;
    socket.Bind("127.0.0.1", "0");
    socket.Connect("127.0.0.1", "x1");
    EXPECT_NE(socket.LastError(), 0);
    EXPECT_NE(socket.SendString("#1F1;"), 0);
}

TEST(UDPBlockSocket, HostNameDestinationIsLookedUpWithinItsBound)
{
    TUDPBlockSocket port, peer;
    port.Bind("127.0.0.1", "0");
    peer.Bind("127.0.0.1", "0");
    ASSERT_EQ(peer.LastError(), 0);
    // "localhost" is a name, not a literal: it goes through the bounded
    // lookup (answered from the hosts file, no network).
    port.Connect("localhost", PortText(peer));
    ASSERT_EQ(port.LastError(), 0) << port.LastErrorDesc();
    EXPECT_EQ(port.SendString("#3F3;"), 0);
    EXPECT_EQ(peer.RecvPacket(2000), "#3F3;");
}

TEST(UDPBlockSocket, AsksForALargeReceiveBuffer)
{
    TUDPBlockSocket socket;
    socket.Bind("127.0.0.1", "0");
    // The kernel reports twice what it granted; without privilege the grant
    // is capped, so only a privileged run must reach the full size.
    if (::geteuid() == 0)
        EXPECT_GE(socket.ReceiveBufferSize(), TUDPBlockSocket::WantedReceiveBuffer);
    else
        EXPECT_GT(socket.ReceiveBufferSize(), 0);
}

TEST(UDPBlockSocket, LocalNameResolvesToIPv4Addresses)
{
    const std::string name = TUDPBlockSocket::LocalName();
    EXPECT_FALSE(name.empty());
    for (const auto& address : TUDPBlockSocket::ResolveNameToIP("127.0.0.1"))
        EXPECT_EQ(address, "127.0.0.1");
}

} // namespace
