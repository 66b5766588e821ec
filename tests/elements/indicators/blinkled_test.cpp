/*
 * Follows the lamp of a blinking LED through flash, pause and idle, reading its state from the
 * frame's brush colour. A value is posted by SetValue and handled in Pump; once connected, it
 * lights the lamp if the LED is idle, or leaves one flash owed if it is busy. BlinkTimer->Step
 * then moves the LED on by one period without waiting, and the last test lets the real timer do
 * the same. Further tests cover the saved section, the limits of the on-time and the link between
 * light and night colour.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRBlinkLED.h"
#include "framework/propedit/uEEColorEntries.h"

#include <QElapsedTimer>

namespace {

class BlinkLedTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRBlinkLED::BuildFLSet();
        TBRBlinkLED::BuildListing();
        Led = static_cast<TBRBlinkLED*>(TBRBlinkLED::ElemCreate());
    }
    void TearDown() override
    {
        Terminal.Connected.store(false);
        ElementClassTest::TearDown();
    }
    void Connect()
    {
        Terminal.Connected.store(true);
        Led->StreamStart();
    }
    // 'L' lit, 'D' dark.
    char Lamp() const { return Led->Frame.BrushColor == 0x00FF00u ? 'L' : 'D'; }

    TBRBlinkLED* Led = nullptr;
};

TEST_F(BlinkLedTest, NewLedSectionAndListing)
{
    EXPECT_EQ(Led->Kind, 15);
    EXPECT_EQ(Led->TypeName, "BRBlinkLed");
    EXPECT_FALSE(Led->Refresh);
    EXPECT_TRUE(Led->Streaming);
    // The night colour is a tenth of the light colour: 0x00FF00 has green 255, and a tenth of
    // that, cut to 25, is 0x19.
    EXPECT_EQ(Led->Frame.BrushColor, 0x001900u);
    EXPECT_EQ(
        KeysOf(SaveSection(Led)),
        (std::vector<std::string>{"BRBLINKLED", "disabled", "denom", "source", "showDenom", "showSource", "position",
                                  "size", "ledOffColor", "ledColor", "onTime", "font", "frameColor", "framewidth"}));
    const auto& rows = TBRBlinkLED::Listing()->Entries;
    // Stops the test on a wrong count, since the fixed indexes below would otherwise point at
    // other rows or past the end.
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(dynamic_cast<TEEEFarbe*>(rows[8])->Label->text(), "Nachtfarbe  (=0)");
    EXPECT_EQ(dynamic_cast<TEEEFarbe*>(rows[9])->Label->text(), "LeuchtFarbe (=1)");
}

// Each step: a value posted ('v', handled at once), or one timer period ('t').
TEST_F(BlinkLedTest, FlashesPausesAndOneOwedFlash)
{
    struct Row {
        const char* name;
        std::vector<std::pair<char, double>> steps;
        std::string lamps; // the lamp after each step
        TBRBlinkLED::TBlinkZustand end;
    };
    // In the second row the two extra values leave the lamp lit and owe one flash between them:
    // the periods give dark, lit, dark, then idle. In the third row the 2 arrives in the pause and
    // lights the lamp only when the pause is over; the row ends in the next pause, hence bzAus.
    // The last two rows put the threshold between 0.0000005 and 0.000002.
    const Row rows[] = {
        {"one value", {{'v', 1}, {'t', 0}, {'t', 0}}, "LDD", TBRBlinkLED::bzIdle},
        {"two more during the flash: one flash more",
         {{'v', 1}, {'v', 1}, {'v', 1}, {'t', 0}, {'t', 0}, {'t', 0}, {'t', 0}, {'t', 0}},
         "LLLDLDDD",
         TBRBlinkLED::bzIdle},
        {"a value in the pause flashes after it",
         {{'v', 1}, {'t', 0}, {'v', 2}, {'t', 0}, {'t', 0}},
         "LDDLD",
         TBRBlinkLED::bzAus},
        {"small values never", {{'v', 0}, {'v', -1}, {'v', 0.0000005}}, "DDD", TBRBlinkLED::bzIdle},
        {"0.000002 does", {{'v', 0.000002}}, "L", TBRBlinkLED::bzEin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Connect();
        // A row can end lit or in a pause, and the LED is shared, so stopping and starting again
        // brings it back to idle before the next row.
        Led->StreamStop();
        Connect();
        std::string lamps;
        for (const auto& [kind, value] : row.steps) {
            if (kind == 'v') {
                Led->SetValue(value);
                Pump();
            } else {
                Led->BlinkTimer->Step();
            }
            lamps += Lamp();
        }
        EXPECT_EQ(lamps, row.lamps);
        EXPECT_EQ(Led->State(), row.end);
    }
}

TEST_F(BlinkLedTest, NothingLightsWhileDisconnectedOrAfterTheRunEnded)
{
    Led->SetValue(1);
    Pump();
    EXPECT_EQ(Lamp(), 'D');
    EXPECT_FALSE(Led->BlinkTimer->Running());

    Connect();
    Led->SetValue(1); // posted while connected, handled after the disconnect
    Terminal.Connected.store(false);
    // Stopping before Pump leaves the posted value to be handled after the run, where it must not
    // light the lamp.
    Led->StreamStop();
    Pump();
    EXPECT_EQ(Lamp(), 'D');
    EXPECT_FALSE(Led->BlinkTimer->Running());

    Connect();
    Led->SetValue(1);
    Pump();
    ASSERT_EQ(Lamp(), 'L');
    Terminal.Connected.store(false);
    Led->StreamStop(); // a disconnect during a flash leaves the lamp dark
    EXPECT_EQ(Lamp(), 'D');
    EXPECT_FALSE(Led->BlinkTimer->Running());
    Led->ResetValue(); // the reset value 0 requests nothing
    Pump();
    EXPECT_EQ(Lamp(), 'D');
}

TEST_F(BlinkLedTest, OnTimeLimitsIntervalAndColours)
{
    // SetOnTime writes the kept value back into its argument, with limits of 0.1 and 10000
    // seconds; 0.5 lies between them and is unchanged.
    for (const auto& [asked, kept] : std::vector<std::pair<double, double>>{{0.05, 0.1}, {20000, 10000}, {0.5, 0.5}}) {
        double value = asked;
        Led->SetOnTime(value);
        EXPECT_EQ(value, kept);
    }
    // 0.2505 s is 250.5 ms, exactly between two whole numbers, so it goes to the even 250 and not
    // to 251.
    double value = 0.2505;
    Led->SetOnTime(value);
    Connect();
    Led->SetValue(1);
    Pump();
    EXPECT_EQ(Led->BlinkTimer->Interval(), 250) << "rounded half to even";

    TColor colour = 0x0000FF;
    // Setting the light colour also derives a new night colour, 255 / 10 giving 0x19 in the red
    // byte, and the lamp takes it at once although a flash was begun above.
    Led->SetLedColor(colour);
    EXPECT_EQ(Led->Frame.BrushColor, 0x000019u);
    TColor off = 0;
    Led->GetLedOffColor(off);
    EXPECT_EQ(off, 0x000019u);

    // A saved night colour that is no tenth of the light colour survives a
    // load and a copy, and the lamp shows it.
    auto* loaded = static_cast<TBRBlinkLED*>(LoadSection("BRBLINKLED\nledOffColor $00123456\nledColor $000000FF\n"));
    ASSERT_NE(loaded, nullptr);
    // ledColor follows ledOffColor in the section, so deriving the night colour while loading, as
    // SetLedColor does, would overwrite it with 0x000019.
    loaded->GetLedOffColor(off);
    EXPECT_EQ(off, 0x123456u);
    EXPECT_EQ(loaded->Frame.BrushColor, 0x123456u);
    loaded->Clone();
    static_cast<TBRBlinkLED*>(loaded->LastClone)->GetLedOffColor(off);
    EXPECT_EQ(off, 0x123456u);
}

TEST_F(BlinkLedTest, RealTimerFlashesForItsIntervalAndStopsWhenIdle)
{
    double value = 0.1;
    Led->SetOnTime(value);
    Connect();
    Led->SetValue(1);
    Pump();
    ASSERT_TRUE(Led->BlinkTimer->Running());
    EXPECT_EQ(Led->BlinkTimer->Interval(), 100);
    EXPECT_EQ(Led->BlinkTimer->Type(), Qt::PreciseTimer) << "a coarse timer may be 5 % off at a phase edge";
    QElapsedTimer clock;
    clock.start();
    // The timer has to stop by itself after the flash and the pause; the time limit only prevents
    // a hang, and the check after the loop tells the two endings apart.
    while (Led->BlinkTimer->Running() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(Led->BlinkTimer->Running());
    // Flash and pause take 100 ms each, so about 200 ms pass; a single period would stay below
    // 150.
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(Led->State(), TBRBlinkLED::bzIdle);
    EXPECT_EQ(Lamp(), 'D');
}

} // namespace
