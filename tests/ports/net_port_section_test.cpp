/*
 * Checks that UDP and URL port settings survive the project file. One test compares the saved text
 * of fresh ports line by line; the other saves changed fields, frees the ports, loads the file and
 * compares the new objects. Both rely on the fixture having built the two field sets before any
 * port is created.
 */
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "ports/port_section_fixture.h"

#include "foundation/uFileLoad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NetPortSection : public PortSectionFixture {
protected:
    void BuildSets() override
    {
        TUDPPort::BuildFLSet();
        TURLPort::BuildFLSet();
    }
};

TEST_F(NetPortSection, DefaultPortsSaveTheirSections)
{
    const auto& udp = TUDPPort::PortCreate();
    TURLPort::PortCreate();
    ASSERT_TRUE(TFileLoad::SaveProject());
    // Sections follow the order of creation, so swapping the two PortCreate calls would change the
    // text. The two addresses are taken from the port itself, which leaves their defaults open,
    // while every other default and key name is fixed here.
    EXPECT_EQ(FileText(), "BRUDPPORT\n"
                          "disabled false\n"
                          "ip \"" + udp.Ip + "\"\n"
                          "port \"15005\"\n"
                          "clientIp \"" + udp.ClientIp + "\"\n"
                          "clientPort \"15005\"\n"
                          "filterActive false\n"
                          "filterBounds x=50 y=999\n"
                          "BRURLPORT\n"
                          "disabled false\n"
                          "url \"\"\n"
                          "timeout 60000\n"
                          "username \"\"\n"
                          "passwort \"\"\n"
                          "filterActive false\n"
                          "filterBounds x=50 y=999\n");
}

TEST_F(NetPortSection, LoadingRestoresEveryField)
{
    auto& udp = TUDPPort::PortCreate();
    udp.Disabled = true;
    udp.Ip = "10.0.0.2";
    udp.Port = "4001";
    udp.ClientIp = "device.local";
    udp.ClientPort = "4002";
    // Active, low and high, in that order; the values differ from the defaults false, 50 and 999,
    // so a filter that was not loaded shows up.
    udp.Filter = {true, 100, 200};
    auto& url = TURLPort::PortCreate();
    url.Url = "http://10.0.0.3/cmd";
    url.Timeout = 1500;
    url.Username = "user";
    url.Passwort = "pw";
    ASSERT_TRUE(TFileLoad::SaveProject());
    // Removes the originals so that the checks below can only see loaded ports. The references udp
    // and url must not be used after this.
    TBRPort::FreeAll();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TBRPort::PortCount(), 2);
    auto* u = dynamic_cast<TUDPPort*>(TBRPort::PortAt(0));
    auto* h = dynamic_cast<TURLPort*>(TBRPort::PortAt(1));
    ASSERT_NE(u, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(u->Disabled);
    EXPECT_EQ(u->Ip, "10.0.0.2");
    EXPECT_EQ(u->Port, "4001");
    EXPECT_EQ(u->ClientIp, "device.local");
    EXPECT_EQ(u->ClientPort, "4002");
    EXPECT_TRUE(u->Filter.FilterActive);
    EXPECT_EQ(u->Filter.FilterLow, 100);
    EXPECT_EQ(u->Filter.FilterHigh, 200);
    // The loaded port must point to the shared set of its class, not merely hold equal values.
    EXPECT_EQ(u->FLSet, TUDPPort::UdpSet);
    EXPECT_EQ(h->Url, "http://10.0.0.3/cmd");
    EXPECT_EQ(h->Timeout, 1500);
    EXPECT_EQ(h->Username, "user");
    EXPECT_EQ(h->Passwort, "pw");
    EXPECT_EQ(h->FLSet, TURLPort::UrlSet);
}

} // namespace
