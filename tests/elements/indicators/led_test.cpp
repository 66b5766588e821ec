/*
 * Checks how a value becomes a lamp colour: ColorIndex turns the value and the number of colours
 * into an index, 0 being the night colour, and the lamp shows ColorAt of that index. The index
 * rule is tested alone, without an element; the other tests use the fixture and go through frames,
 * saved sections or SetValue followed by UpdateDisplay. They also cover the colour count, which
 * decides what is saved but not what is remembered, and the caption built from name and source.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRled.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEETitleEntries.h"

#include <limits>

namespace {

class LedTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRled::BuildFLSet();
        TBRled::BuildListing();
    }
    TBRled* NewLed() { return static_cast<TBRled*>(TBRled::ElemCreate()); }
};

TEST(LedColorIndex, ValuesRoundUpWithTheToleranceAndTheLastColourTakesTheRest)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        int qty;
        int index;
    };
    // Values round up to the next index, so 1.2 gives 2, but an excess below about a millionth is
    // ignored: 1.0000009 stays 1 and 0.0000005 stays 0. Negative values give 0, and whatever
    // exceeds the count gives the last colour, as 50 does with 3. Infinity and NaN need a defined
    // result too, because converting them straight to int is undefined.
    const Row rows[] = {
        {0, 1, 0},
        {-5, 1, 0},
        {0.0000005, 1, 0},
        {0.3, 1, 1},
        {1, 1, 1},
        {1000, 1, 1},
        {1, 3, 1},
        {1.0000009, 3, 1},
        {1.2, 3, 2},
        {2, 3, 2},
        {2.5, 3, 3},
        {50, 3, 3},
        {10, 10, 10},
        {9.5, 10, 10},
        {inf, 4, 4},
        {-inf, 4, 0},
        {std::numeric_limits<double>::quiet_NaN(), 4, 4},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TBRled::ColorIndex(row.value, row.qty), row.index) << row.value << " with " << row.qty;
}

TEST_F(LedTest, NewLedSectionListingAndLamp)
{
    TBRled* led = NewLed();
    EXPECT_EQ(led->Kind, 9);
    EXPECT_EQ(led->TypeName, "BRLed");
    EXPECT_EQ(led->size(), QSize(50, 50));
    EXPECT_EQ(led->Frame.BrushColor, 0x001122u);
    EXPECT_EQ(
        KeysOf(SaveSection(led)),
        (std::vector<std::string>{"BRLED", "disabled", "denom", "source", "showDenom", "showSource", "position", "size",
                                  "colorQty", "ledOff", "ledColor1", "font", "frameColor", "framewidth"}));
    const auto& rows = TBRled::Listing()->Entries;
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(dynamic_cast<TEEETitelActive*>(rows[0])->Caption, "LED-Anzeige");
    EXPECT_EQ(dynamic_cast<TEEEFarbe*>(rows[9])->Label->text(), "Nachtfarbe (=0)");
    EXPECT_EQ(dynamic_cast<TEEEFarbe*>(rows[12])->Label->text(), "LeuchtFarbe (=3)");

    std::string source = "#3";
    led->SetSource(source);
    PrepareRun();
    // The comma is the decimal sign, so the value is 0.5; with one colour it rounds up to index 1.
    // Changed is false afterwards because the display has already caught up.
    Simulate("#3F0,5;");
    EXPECT_EQ(led->Frame.BrushColor, 0x07F113u);
    EXPECT_FALSE(led->Changed);
}

TEST_F(LedTest, ColourCountIsClampedAndChoosesTheSavedKeys)
{
    TBRled* led = NewLed();
    // SetColorQty writes the kept count back: 15 becomes 10 and 0 becomes 1.
    int qty = 15;
    led->SetColorQty(qty);
    EXPECT_EQ(qty, 10);
    qty = 0;
    led->SetColorQty(qty);
    EXPECT_EQ(qty, 1);
    qty = 5;
    led->SetColorQty(qty);
    // SetLedColor takes its target from this static index, so 4 must be set first to reach
    // ColorAt(4), saved as ledColor4.
    TFileLoad::EntryIndex = 4;
    TColor colour = 0x123456;
    led->SetLedColor(colour);
    qty = 2;
    led->SetColorQty(qty);
    // With a count of 2 the section carries ledColor2 but no ledColor3, although the higher
    // colours stay in memory.
    std::vector<std::string> keys = KeysOf(SaveSection(led));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "ledColor2"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "ledColor3"), 0);
    qty = 5;
    led->SetColorQty(qty);
    EXPECT_EQ(led->ColorAt(4), 0x123456u) << "lowering the count keeps the colours";
    keys = KeysOf(SaveSection(led));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "ledColor5"), 1);

    // A colour line beyond the count loads all the same; the lamp shows the
    // loaded night colour at once, without waiting for a display tick.
    auto* loaded = static_cast<TBRled*>(LoadSection("BRLED\ncolorQty 2\nledOff $00ABCDEF\nledColor4 $00010203\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ColorAt(4), 0x010203u);
    EXPECT_EQ(loaded->ColorAt(0), 0xABCDEFu);
    EXPECT_EQ(loaded->Frame.BrushColor, 0xABCDEFu);
    EXPECT_EQ(loaded->ColorQty(), 2);
}

TEST_F(LedTest, ValuesPickTheLampColourAndCaptionsFollowTheFlags)
{
    TBRled* led = NewLed();
    int qty = 3;
    led->SetColorQty(qty);
    for (const auto& [value, index] : std::vector<std::pair<double, int>>{{0, 0}, {1.2, 2}, {50, 3}, {0.4, 1}}) {
        led->SetValue(value);
        // SetValue alone leaves the repainting to a display tick, which this call stands in for.
        led->UpdateDisplay();
        EXPECT_EQ(led->Frame.BrushColor, led->ColorAt(index)) << value;
    }
    // The reset shows the night colour without a call to UpdateDisplay.
    led->ResetValue();
    EXPECT_EQ(led->Frame.BrushColor, led->ColorAt(0));

    std::string text = "Pumpe";
    led->SetDenom(text);
    text = "#3";
    led->SetSource(text);
    bool on = true;
    TBRled::ShowDenomField.Set(led, on);
    EXPECT_EQ(led->CaptionLabel->text(), "Pumpe");
    TBRled::ShowSourceField.Set(led, on);
    EXPECT_EQ(led->CaptionLabel->text(), "Pumpe=#3");
    // The equals sign belongs to the source part, so it stays when the name is switched off.
    on = false;
    TBRled::ShowDenomField.Set(led, on);
    EXPECT_EQ(led->CaptionLabel->text(), "=#3");
}

} // namespace
