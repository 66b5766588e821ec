/*
 * Exercises an element that computes an input formula at a fixed interval and sends the result as
 * a frame to an output channel. The fixture creates a new clock for each test; the tests set both
 * sources, compile them with PrepareRun and then connect, which sends the first frame and starts
 * the timer. Later ticks come from Step or from the running event loop. Results are read from the
 * frames at the UDP device, from LastSend and from the labels. Tests that change the sources call
 * PrepareRun again before they connect.
 */
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRClock.h"
#include "foundation/uGlobalSettings.h"
#include "framework/core/uSheet.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QElapsedTimer>

namespace {

class ClockTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        // Both calls work on the class, not on one clock, and come before the first clock is
        // created.
        TBRClock::BuildFLSet();
        TBRClock::BuildListing();
        // The separator is global and shapes the numbers in sent frames, so it is fixed here to
        // keep the expected texts independent of the system. TearDown puts dsSystem back, also
        // after the test that switches to dsKomma.
        TGlobalSettings::SetDecimalSeparator(dsPoint);
        Clock = static_cast<TBRClock*>(TBRClock::ElemCreate());
    }
    void TearDown() override
    {
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    void Sources(std::string in, std::string out)
    {
        Clock->SetInSource(in);
        Clock->SetSource(out);
    }
    void Flags(bool in, bool out, bool value)
    {
        Clock->SetShowInSource(in);
        Clock->SetShowOutSource(out);
        Clock->SetShowValue(value);
    }
    // Returns what the clock kept, not what was asked: a value outside the limits comes back as
    // the nearer limit, so 0.01 gives 0.1.
    double Interval(double asked)
    {
        Clock->SetInterval(asked);
        double kept = 0;
        Clock->GetInterval(kept);
        return kept;
    }
    // The main window's command that resets every element's value.
    static void ResetAllValues()
    {
        // Resetting takes ans() back to 0, so a clock whose formula uses it counts afresh.
        for (TSheet* sheet : TSheet::SheetList())
            for (TBRElement* element : sheet->Elements)
                element->ResetValue();
    }

    TBRClock* Clock = nullptr;
};

TEST_F(ClockTest, NewClockLayoutAndSection)
{
    EXPECT_EQ(Clock->Kind, 0);
    EXPECT_EQ(Clock->TypeName, "BRClock");
    EXPECT_EQ(Clock->Direction, fdOut);
    EXPECT_EQ(Clock->size(), QSize(120, 60));
    EXPECT_EQ(Clock->Frame.PenColor, 0xC0C0C0u);
    EXPECT_EQ(Clock->NameLabel->geometry(), QRect(28, 0, 89, 20));
    EXPECT_EQ(Clock->Picture->geometry(), QRect(1, 0, 24, 20));
    EXPECT_EQ(uBuiltInImages::Find("Taktausgabe").size(), QSize(24, 20));
    EXPECT_EQ(Clock->NameLabel->text(), "Taktausgabe");
    EXPECT_TRUE(Clock->ShowAnim);
    EXPECT_EQ(Clock->Formula->TypeName, "BRClockFormelCh");
    EXPECT_EQ(Clock->Formula->Direction, fdNumberIn);
    EXPECT_FALSE(Clock->Formula->Calculated);
    EXPECT_TRUE(Clock->Formula->Attached);
    EXPECT_EQ(Clock->Formula->size(), QSize(0, 0));
    EXPECT_EQ(Interval(1), 1.0);
    EXPECT_FALSE(Clock->Timer->Running());
    // The keys are compared in order, so this also fixes the order in which a section is written.
    // showValue and the decimals are absent because they are not stored.
    EXPECT_EQ(
        KeysOf(SaveSection(Clock)),
        (std::vector<std::string>{"BRCLOCK", "disabled", "denom", "inSource", "outSource", "showDenom", "showInSource",
                                  "showOutSource", "position", "size", "interval", "hideInRun", "showAnim"}));
    // Ties the shared listing to this clock, so that the hidden state of its rows follows the
    // clock's fields. The size check must come before rows 12 and 13 are indexed.
    TEEListing::ShowListing(TBRClock::Listing(), Clock);
    const auto& rows = TBRClock::Listing()->Entries;
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_TRUE(rows[12]->isHidden() && rows[13]->isHidden()) << "the decimals rows wait for showValue";
    bool on = true;
    Clock->SetShowValue(on);
    // The setter alone updates the rows; the listing is not shown a second time.
    EXPECT_FALSE(rows[12]->isHidden() || rows[13]->isHidden());
}

TEST_F(ClockTest, TheShownLinesDecideTheHeight)
{
    Sources("1/8", "#5");
    struct Row {
        bool in, out, value;
        int height;
        int outY;
        QString inText;
        QString outText;
    };
    // Lines are 20 high. Input and value share the middle line, so the height is 20 for the name,
    // 20 if either of them is shown and 20 for the output, but at least 40. With nothing shown
    // that would be 20, and 40 is kept. The output line sits at 40 below a middle line and at 20
    // without one. An input followed by its value gets a trailing "=".
    const Row rows[] = {
        {true, true, false, 60, 40, "1/8", "=> #5"}, {false, true, false, 40, 20, "", "=> #5"},
        {false, true, true, 60, 40, "", "=> #5"},    {true, false, false, 40, 40, "1/8", ""},
        {true, true, true, 60, 40, "1/8=", "=> #5"}, {false, false, false, 40, 20, "", ""},
    };
    for (const Row& r : rows) {
        Flags(r.in, r.out, r.value);
        EXPECT_EQ(Clock->height(), r.height) << r.in << r.out << r.value;
        EXPECT_EQ(Clock->OutLabel->y(), r.outY) << r.in << r.out << r.value;
        EXPECT_EQ(Clock->InLabel->text(), r.inText);
        EXPECT_EQ(Clock->OutLabel->text(), r.outText);
        EXPECT_EQ(Clock->ValueLabel->x(), Clock->InLabel->width() + 5);
    }
}

TEST_F(ClockTest, ValueLineAndInterval)
{
    struct Row {
        double value;
        int decimals;
        bool fixed;
        QString text;
    };
    // Surplus decimals are cut, not rounded: 2.99 with no decimals gives "2". The fixed flag pads
    // with zeros, so 3 becomes "3.00", while without it 3 stays "3".
    const Row rows[] = {
        {3.14159, 2, false, "3.14"}, {3, 2, true, "3.00"},        {3, 2, false, "3"},
        {2.99, 0, false, "2"},       {0.125, 20, false, "0.125"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TBRClock::ValueText(r.value, r.decimals, r.fixed), r.text) << r.value;

    // Intervals are in seconds and are held between 0.1 and 2592000, which is 30 days of 86400
    // seconds.
    for (const auto& [asked, kept] :
         std::vector<std::pair<double, double>>{{0.01, 0.1}, {0.05, 0.1}, {2.5, 2.5}, {3e6, 2592000}, {1e7, 2592000}})
        EXPECT_EQ(Interval(asked), kept) << asked;
}

TEST_F(ClockTest, SendsAtOnceThenEveryTickAndCountsOnAcrossConnections)
{
    Host->show();
    // ans() is the clock's previous result and starts at 0, so successive sends carry 5, 10 and
    // 15.
    Sources("ans()+5", "#5");
    PrepareRun();
    ASSERT_TRUE(Clock->Compiled && Clock->Formula->Compiled);
    // Step fires one tick by hand, so the test need not wait for real time.
    Clock->Timer->Step();
    EXPECT_TRUE(Clock->LastSend.Frame.empty()) << "a disconnected clock does nothing";
    bool on = true;
    Clock->SetShowValue(on);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(Clock->Timer->Running());
    // No interval was set in this test, so 1000 ms is what a new clock runs with.
    EXPECT_EQ(Clock->Timer->Interval(), 1000);
    EXPECT_EQ(Clock->Timer->Type(), Qt::PreciseTimer);
    Clock->Timer->Step();
    Clock->Timer->Step();
    // Three frames from two steps: connecting itself sent the first one.
    EXPECT_EQ(FramesAtDevice(), (std::vector<std::string>{"#5F5;", "#5F10;", "#5F15;"}));
    EXPECT_EQ(Clock->LastSend.Kind, skSent);
    EXPECT_TRUE(Clock->LastSend.Animated);
    EXPECT_EQ(Clock->ValueLabel->text(), "15");

    Terminal.Disconnect();
    EXPECT_FALSE(Clock->Timer->Running());
    ASSERT_TRUE(Connect());
    // Only frames that arrived since the last look are returned. The disconnect kept the last
    // result, so the first send of the new connection is 15 + 5.
    EXPECT_EQ(FramesAtDevice(), std::vector<std::string>{"#5F20;"}) << "ans counts on";
    Terminal.Disconnect();
    ResetAllValues();
    TGlobalSettings::SetDecimalSeparator(dsKomma);
    Sources("ans()+1/8", "#5");
    PrepareRun();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(FramesAtDevice(), std::vector<std::string>{"#5F0,125;"}) << "the reset starts again";
}

TEST_F(ClockTest, TheNextFrameFollowsOneIntervalLater)
{
    Sources("ans()+1", "#5");
    Interval(0.1);
    PrepareRun();
    // Started before connecting, so the measured time covers the whole interval. The bound of 80
    // ms leaves some slack below the 100 ms period.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Clock->LastSend.Frame, "#5F1;");
    ASSERT_TRUE(PumpUntil([this] { return Clock->LastSend.Frame == "#5F2;"; }));
    EXPECT_GE(clock.elapsed(), 80);
    // A running clock keeps its period; the next connection takes the new one.
    Interval(2);
    EXPECT_EQ(Clock->Timer->Interval(), 100);
    Terminal.Disconnect();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Clock->Timer->Interval(), 2000);
}

TEST_F(ClockTest, UnboundRefusedHiddenAndDisabledClocks)
{
    Host->show();
    // Unbound: never starts, red.
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{{"", "#5"}, {"1", "#5+1"}}) {
        // One pair lacks an input, the other has a formula where a channel is needed; either is
        // enough to keep the clock from starting.
        Sources(in, out);
        PrepareRun();
        Clock->ShowCompileState();
        EXPECT_EQ(Clock->Frame.PenColor, 0x2222BDu) << in << " " << out;
        ASSERT_TRUE(Connect());
        EXPECT_FALSE(Clock->Timer->Running());
        EXPECT_TRUE(Clock->LastSend.Frame.empty());
        Terminal.Disconnect();
    }
    // A channel no port admits: queued, red animation.
    Sources("7", "#55");
    PrepareRun();
    Clock->ShowCompileState();
    EXPECT_EQ(Clock->Frame.PenColor, 0x85C47Du);
    // Channel 55 lies below the admitted range 100 to 200. The formula is still computed and the
    // frame recorded in LastSend, but with the kind skUnbound.
    Port->Filter.FilterActive = true;
    Port->Filter.FilterLow = 100;
    Port->Filter.FilterHigh = 200;
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Clock->LastSend.Frame, "#55F7;");
    EXPECT_EQ(Clock->LastSend.Kind, skUnbound);
    EXPECT_TRUE(Clock->LastSend.Animated);
    // Hidden in run mode: no animation.
    bool hide = true;
    Clock->SetHideInRun(hide);
    // The connection is still open, so this tick computes and sends as before; only the animation
    // flag changes.
    Clock->Timer->Step();
    EXPECT_FALSE(Clock->LastSend.Animated);
    Terminal.Disconnect();
    // Disabled: grey, never started.
    bool disabled = true;
    Clock->SetDisabled(disabled);
    Clock->LastSend = {};
    PrepareRun();
    Clock->ShowCompileState();
    EXPECT_EQ(Clock->Frame.PenColor, 0xC0C0C0u);
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(Clock->Timer->Running());
    Terminal.Disconnect();
    // Two empty sources count as a clock not in use and stay grey, whereas one empty source beside
    // a filled one is an error and turns red.
    Sources("", "");
    bool enabled = false;
    Clock->SetDisabled(enabled);
    PrepareRun();
    Clock->ShowCompileState();
    EXPECT_EQ(Clock->Frame.PenColor, 0xC0C0C0u) << "both sources empty";
}

TEST_F(ClockTest, ShowValueAndDecimalsAreNotStored)
{
    bool on = true;
    Clock->SetShowValue(on);
    int decimals = 2;
    Clock->SetDecimals(decimals);
    Clock->SetFixedDecimal(on);
    auto* loaded = static_cast<TBRClock*>(LoadSection(SaveSection(Clock)));
    ASSERT_NE(loaded, nullptr);
    // Starts as the opposite of the expected answer, so the getter has to write it. The same holds
    // for decimals, which goes in as 2 and comes back as the default 20.
    bool shown = true;
    loaded->GetShowValue(shown);
    EXPECT_FALSE(shown);
    loaded->GetDecimals(decimals);
    EXPECT_EQ(decimals, 20);
    EXPECT_EQ(loaded->height(), 60);
}

} // namespace
