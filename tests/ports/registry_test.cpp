/*
 * Drives the static port registry of TBRPort with ports, boxes and a box factory that only record
 * what happens to them. Ports and factory append to one shared Events list, so a test can compare
 * the order of calls across objects, while the boxes write their lamp and enabled state into the
 * factory's map. The fixture installs the factory before a test adds ports, because a test port
 * attaches its box while it is being constructed. Registry state outlives a single check, so
 * notices are compared as differences and ports are freed between table rows.
 */
#include "foundation/uNotifys.h"
#include "ports/port_fixture.h"
#include "ports/uBRPort.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A port without a device: Connect succeeds as told, Send records.
class TTestPort : public TBRPort {
public:
    TTestPort(Log& log, std::string name, bool opens)
        : Events(log)
        , Name(std::move(name))
        , Opens(opens)
    {
        AttachBox();
    }
    ~TTestPort() override
    {
        // Pairs with AttachBox in the constructor and comes before the log entry, so a "free"
        // entry means that the box was given up already.
        ReleaseBox();
        Events.push_back("free " + Name);
    }
    void Connect() override
    {
        Events.push_back("connect " + Name);
        // The hook runs after the log entry but before Connected is set, so whatever it calls runs
        // while this port is still opening.
        if (OnConnect)
            OnConnect();
        // Connected has to hold the outcome before the base Connect runs, since that call is given
        // no other word of whether the opening succeeded.
        Connected = Opens;
        TBRPort::Connect();
    }
    void Disconnect() override
    {
        Events.push_back("disconnect " + Name);
        Connected = false;
    }
    void Send(std::string_view frame) override { Sent.emplace_back(frame); }
    std::string GetDescription() const override { return Name; }

    Log& Events;
    std::string Name;
    bool Opens;
    std::vector<std::string> Sent;
    std::function<void()> OnConnect;
};

class TFakeBox : public TPortBoxView {
public:
    explicit TFakeBox(std::map<std::string, std::string>& lamps, std::string name)
        : Lamps(lamps)
        , Name(std::move(name))
    {
    }
    void UpdatePB() override {}
    void SetChildrenEnabled(bool enabled) override { Lamps[Name + " enabled"] = enabled ? "yes" : "no"; }
    // The low byte of the colour is red, so 0x0000FF is red and not blue. A colour other than the
    // two expected ones is stored as "?" and fails the comparison.
    void ShowLed(TColor colour) override { Lamps[Name] = colour == 0x008000 ? "green" : colour == 0x0000FF ? "red" : "?"; }
    void HideLed() override { Lamps[Name] = "hidden"; }

private:
    std::map<std::string, std::string>& Lamps;
    std::string Name;
};

class TFakeFactory : public TPortBoxFactory {
public:
    std::map<std::string, std::string> Lamps;
    Log& Events;
    explicit TFakeFactory(Log& log) : Events(log) {}
    std::unique_ptr<TPortBoxView> CreateBox(TBRPort& port) override
    {
        // The box is made while its port is under construction, before Adopt registers it, so the
        // count is still one short: with no port yet the box is "1", with two ports it is "3".
        // Lamps are therefore looked up by one-based position, not by port name.
        return std::make_unique<TFakeBox>(Lamps, std::to_string(TBRPort::PortCount() + 1));
        (void)port;
    }
    void BeforeFreeAll() override { Events.push_back("before free all"); }
    void AfterFreeAll() override { Events.push_back("after free all"); }
};

class RegistryTest : public TPortBusFixture {
protected:
    Log Events;
    // Declared after Events because it is built with a reference to that list.
    TFakeFactory Factory{Events};

    void SetUp() override
    {
        TPortBusFixture::SetUp();
        TBRPort::SetBoxFactory(&Factory);
    }
    void TearDown() override
    {
        // The base teardown runs while the factory is still installed. The pointer is withdrawn
        // afterwards because Factory is a member and is destroyed with the fixture.
        TPortBusFixture::TearDown();
        TBRPort::SetBoxFactory(nullptr);
    }
    TTestPort& Add(const std::string& name, bool opens = true, bool disabled = false)
    {
        // Adopt takes ownership, so the returned reference holds only until the port is freed, for
        // instance by FreeAll.
        auto& port = TBRPort::Adopt(std::make_unique<TTestPort>(Events, name, opens));
        port.Disabled = disabled;
        return port;
    }
    // A running total; only the difference between two readings says something about one step of a
    // test.
    static std::uint64_t LostNotices() { return TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost); }
};

TEST_F(RegistryTest, CreationOrderAndFreeAllFromLastToFirst)
{
    Add("a");
    Add("b");
    Add("c");
    ASSERT_EQ(TBRPort::PortCount(), 3);
    EXPECT_EQ(TBRPort::PortAt(0)->GetDescription(), "a");
    EXPECT_EQ(TBRPort::PortAt(2)->GetDescription(), "c");
    // An index past the end gives null instead of failing.
    EXPECT_EQ(TBRPort::PortAt(3), nullptr);
    TBRPort::FreeAll();
    EXPECT_EQ(Events, (Log{"before free all", "free c", "free b", "free a", "after free all"}));
    EXPECT_EQ(TBRPort::PortCount(), 0);
}

TEST_F(RegistryTest, ConnectAllOutcomes)
{
    struct TRow {
        const char* Name;
        std::vector<std::pair<bool, bool>> Ports; // (opens, disabled)
        // False only when at least one port is enabled and none of the enabled ones opens; an
        // empty registry counts as success.
        bool Outcome;
        // One notice for each enabled port that fails: in the last row ports 1 and 3 fail and port
        // 2 is disabled, which gives 2.
        int Notices;
    };
    const TRow rows[] = {
        {"no port", {}, true, 0},
        {"only disabled ports", {{false, true}, {false, true}}, true, 0},
        {"one of two fails", {{true, false}, {false, false}}, true, 1},
        {"disabled ignored, enabled ok", {{false, true}, {true, false}}, true, 0},
        {"every enabled port fails", {{false, false}, {false, true}, {false, false}}, false, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        // Freeing the ports of the previous row starts the numbering again at 1, so that port
        // names and box names agree below.
        TBRPort::FreeAll();
        for (std::size_t i = 0; i < r.Ports.size(); ++i)
            Add(std::to_string(i + 1), r.Ports[i].first, r.Ports[i].second);
        // Drops the entries that FreeAll logged, leaving only those of the connect.
        Events.clear();
        const auto before = LostNotices();
        EXPECT_EQ(TBRPort::ConnectAll(), r.Outcome);
        EXPECT_EQ(TBRPort::PortsConnected(), r.Outcome);
        EXPECT_EQ(LostNotices() - before, static_cast<std::uint64_t>(r.Notices));
        for (int i = 0; i < TBRPort::PortCount(); ++i) {
            auto* port = static_cast<TTestPort*>(TBRPort::PortAt(i));
            const bool tried = std::count(Events.begin(), Events.end(), "connect " + port->Name) == 1;
            EXPECT_EQ(tried, !port->Disabled) << port->Name;
            EXPECT_EQ(port->Connected.load(), r.Outcome && port->Opens && !port->Disabled) << port->Name;
            if (!port->Disabled) {
                EXPECT_EQ(Factory.Lamps[port->Name], port->Opens ? "green" : "red") << port->Name;
            }
        }
        if (!r.Outcome) {
            // The last port added must be the last one closed: with three ports the final entry is
            // "disconnect 3".
            EXPECT_EQ(Events.back(), "disconnect " + std::to_string(r.Ports.size()));
        }
        TBRPort::DisconnectAll();
    }
}

TEST_F(RegistryTest, AdmissionOfSendToPortsAndCanSend)
{
    auto& open = Add("open");
    auto& band = Add("band");
    // The range is 100 to 200, yet the table expects the low channel 49 to reach this port, while
    // 50 is held back.
    band.Filter = {true, 100, 200};
    auto& none = Add("none");
    // With the bounds reversed the range is empty, so neither 150 nor 600 gets through; channel 49
    // still does.
    none.Filter = {true, 500, 100};
    ASSERT_TRUE(TBRPort::ConnectAll());
    const std::map<int, std::vector<std::string>> expected = {
        {49, {"open", "band", "none"}}, {50, {"open"}}, {150, {"open", "band"}}, {600, {"open"}}};
    for (const auto& [channel, takers] : expected) {
        const std::string frame = "#" + std::to_string(channel) + "F1;";
        TBRPort::SendToPorts(channel, frame);
        std::vector<std::string> got;
        // Looking at the last frame only is enough, because each channel number makes a different
        // frame text.
        for (auto* p : {&open, &band, &none})
            if (!p->Sent.empty() && p->Sent.back() == frame)
                got.push_back(p->Name);
        EXPECT_EQ(got, takers) << channel;
        EXPECT_TRUE(TBRPort::CanSend(channel));
    }
    // Only this one port is closed, and CanSend must follow at once: 150 still has band as a
    // taker, 600 has none left.
    open.Disconnect();
    EXPECT_TRUE(TBRPort::CanSend(49));
    EXPECT_FALSE(TBRPort::CanSend(50));
    EXPECT_TRUE(TBRPort::CanSend(150));
    EXPECT_FALSE(TBRPort::CanSend(600));
    TBRPort::DisconnectAll();
    EXPECT_FALSE(TBRPort::CanSend(1));
    TBRPort::SendToPorts(1, "#1F2;");
    // band took channels 49 and 150 above, so Sent is not empty here and back() is valid.
    EXPECT_NE(band.Sent.back(), "#1F2;");
}

TEST_F(RegistryTest, MonitoredPortEchoesSentFramesQuoted)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(TBRPort::ConnectAll());
    TBRPort::SetMonitorPort(2);
    TBRPort::SendToPorts(7, "#7F1;");
    ASSERT_TRUE(Term.SentBuffer.Swap());
    std::string text;
    ASSERT_TRUE(Term.SentBuffer.Get(text));
    EXPECT_EQ(text, "'#7F1;'");
    // Both ports took the frame, but only the monitored one echoes it, so there is no second
    // entry.
    EXPECT_FALSE(Term.SentBuffer.Get(text));
}

TEST_F(RegistryTest, SetMonitorPortIsOneBased)
{
    Add("a");
    Add("b");
    auto monitored = [] {
        std::string m;
        for (int i = 0; i < TBRPort::PortCount(); ++i)
            m += TBRPort::PortAt(i)->Monitor ? "1" : "0";
        return m;
    };
    TBRPort::SetMonitorPort(1);
    EXPECT_EQ(monitored(), "10");
    TBRPort::SetMonitorPort(2);
    EXPECT_EQ(monitored(), "01");
    TBRPort::SetMonitorPort(0);
    EXPECT_EQ(monitored(), "00");
    // Port 1 is monitored first, so that the out-of-range number 3 is seen to clear the old choice
    // and not merely to be ignored.
    TBRPort::SetMonitorPort(1);
    TBRPort::SetMonitorPort(3);
    EXPECT_EQ(monitored(), "00");
}

TEST_F(RegistryTest, TestAllOpensAndClosesEveryEnabledPortOnce)
{
    auto& a = Add("a");
    Add("b", false);
    Add("c", true, true);
    a.OnConnect = [] { TBRPort::TestAll(); }; // a test never nests
    Events.clear();
    TBRPort::TestAll();
    // Port b fails and is closed at once; the closing pass then goes over a, b and c in order,
    // which includes the disabled c that was never opened. The nested TestAll from a's hook adds
    // nothing.
    EXPECT_EQ(Events, (Log{"connect a", "connect b", "disconnect b", "disconnect a", "disconnect b", "disconnect c"}));
    // The lamps keep showing the result after the ports are closed again.
    EXPECT_EQ(Factory.Lamps["1"], "green");
    EXPECT_EQ(Factory.Lamps["2"], "red");
    EXPECT_FALSE(TBRPort::Testing());
    EXPECT_FALSE(TBRPort::AnyConnected());

    // A test asked for while a connect is under way: nothing.
    a.OnConnect = [this] {
        Events.push_back("test asked");
        TBRPort::TestAll();
    };
    Events.clear();
    Cycle.Connect();
    ASSERT_TRUE(Terminal.Connected);
    // "connect b" follows "test asked" directly, so the refused test neither opened nor closed a
    // port, and the connect went on.
    EXPECT_EQ(Events, (Log{"connect a", "test asked", "connect b", "disconnect b"}));

    a.OnConnect = nullptr;
    Events.clear();
    TBRPort::TestAll(); // while connected: nothing
    EXPECT_TRUE(Events.empty());
}

TEST_F(RegistryTest, BoxFollowsDisabledAndLampsHideOnUpdate)
{
    auto& a = Add("a", false);
    bool off = true;
    a.SetDisabled(off);
    EXPECT_EQ(Factory.Lamps["1 enabled"], "no");
    off = false;
    a.SetDisabled(off);
    EXPECT_EQ(Factory.Lamps["1 enabled"], "yes");
    TBRPort::ConnectAll();
    EXPECT_EQ(Factory.Lamps["1"], "red");
    TBRPort::UpdateAllBoxes();
    EXPECT_EQ(Factory.Lamps["1"], "hidden");
}

TEST_F(RegistryTest, QuotedFrameIsCutTo255Bytes)
{
    EXPECT_EQ(TBRPort::QuotedFrame("#1F1;"), "'#1F1;'");
    // 3 + 251 + 1 gives 255 bytes, and two quotes make 257. The cut to 255 drops the semicolon and
    // the closing quote, so the text ends in 'a'.
    const std::string longest = "#1S" + std::string(251, 'a') + ";";
    const auto quoted = TBRPort::QuotedFrame(longest);
    EXPECT_EQ(quoted.size(), 255u);
    EXPECT_EQ(quoted.substr(0, 4), "'#1S");
    EXPECT_EQ(quoted.back(), 'a');
}

} // namespace
