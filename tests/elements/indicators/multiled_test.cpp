/*
 * Checks the LED bar from number to pixels: how a double becomes the 32-bit number whose bits are
 * the LEDs, how the row is painted, and how the element around it is laid out, saved and coloured.
 * The plain tests call static functions and need no element. The fixture's tests work on Bar, and
 * a value given to it is looked at only after Pump has let its message arrive.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRMultiLED.h"
#include "foundation/uDrawHelpers.h"

#include <cmath>
#include <limits>

namespace {

class MultiLedTest : public ElementClassTest {
protected:
    // The class set and the listing exist before the element is made, so Bar starts each test with
    // its defaults and with a listing to count.
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRMultiLED::BuildFLSet();
        TBRMultiLED::BuildListing();
        Bar = static_cast<TBRMultiLED*>(TBRMultiLED::ElemCreate());
    }
    TBRMultiLED* Bar = nullptr;
};

TEST(LedBarNumber, RoundedClampedAndWrapped)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        std::uint32_t shown;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. A finite value past 32 bits
    // keeps its low bits, 2^32 + 5 giving 5, while infinity fills all 32 bits instead of wrapping.
    const Row rows[] = {
        {5, 5},
        {2.5, 2},
        {3.5, 4},
        {-3, 0},
        {std::ldexp(1.0, 32) + 5, 5},
        {256, 256},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, 0xFFFFFFFFu},
        {-inf, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TBRMultiLED::ShownNumber(row.value), row.shown) << row.value;
}

TEST(LedBarPaint, ColumnsGapsAndWholeLeds)
{
    // 100 pixels, 5 bits, value 0b10101: LEDs at 99-81, 78-60, 57-40, 37-20,
    // 17-0 (the first two one pixel wider), gaps between.
    const TColor lit = 0x0000FF, dark = 0x00FF00, frame = 0xFF0000;
    const QImage image = TLEDBar::Render(100, 10, 5, 0b10101, lit, dark, frame);
    const QRgb litRgb = uDrawHelpers::ToQColor(lit).rgb();
    const QRgb darkRgb = uDrawHelpers::ToQColor(dark).rgb();
    const QRgb frameRgb = uDrawHelpers::ToQColor(frame).rgb();
    std::string row;
    for (int x = 0; x < 100; ++x) {
        const QRgb p = image.pixel(x, 0);
        row += p == litRgb ? 'L' : p == darkRgb ? 'D' : p == frameRgb ? '|' : '?';
    }
    // Four gaps of 2 leave 92 pixels for 5 LEDs: 18 each and 2 over, which go to the two
    // rightmost. The sum is 3 * 18 + 2 * 19 + 8 = 100.
    EXPECT_EQ(row, std::string(18, 'L') + "||" + std::string(18, 'D') + "||" + std::string(18, 'L') + "||" +
                       std::string(19, 'D') + "||" + std::string(19, 'L'));
    // The right end's mark: the bottom-right 4 x 4 pixels in the frame
    // colour, the rest of the rightmost LED lit.
    for (int x = 81; x < 100; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(image.pixel(x, y), x >= 96 && y >= 6 ? frameRgb : litRgb) << x << "," << y;
    // Too narrow for its LEDs: what falls left of the row is clipped.
    EXPECT_EQ(TLEDBar::Render(5, 4, 8, 0xFF, lit, dark, frame).width(), 5);
}

TEST_F(MultiLedTest, NewBarSectionAndLayout)
{
    EXPECT_EQ(Bar->Kind, 17);
    EXPECT_EQ(Bar->TypeName, "BRMultiLed");
    EXPECT_EQ(Bar->size(), QSize(200, 40));
    EXPECT_EQ(Bar->Frame.BrushColor, 0xC0C0C0u);
    EXPECT_EQ(Bar->LedRow->OffColor, 0x064B5Fu);
    // The frame takes 6 pixels on each side: 200 - 12 = 188 and 40 - 12 = 28.
    EXPECT_EQ(Bar->LedRow->geometry(), QRect(6, 6, 188, 28));
    EXPECT_EQ(KeysOf(SaveSection(Bar)),
              (std::vector<std::string>{"BRMultiLED", "disabled", "denom", "source", "showDenom", "showSource",
                                        "showValue", "position", "size", "bits", "ledColor", "ledOffColor", "font",
                                        "backGndColor", "frameColor", "framewidth"}));
    EXPECT_EQ(TBRMultiLED::Listing()->Entries.size(), 21u);
    // SetBits takes its argument by reference and writes back the number it kept, which lies
    // between 2 and 32.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{1, 2}, {40, 32}, {8, 8}}) {
        int bits = asked;
        Bar->SetBits(bits);
        EXPECT_EQ(bits, kept);
    }
}

// The element as drawn, at its default size and at a small one: the
// bottom-right 4 x 4 pixels of the LED row are the end mark in the frame
// colour, the rest of the rightmost LED is in its LED or off colour.
TEST_F(MultiLedTest, TheRightmostLedEndsInTheCornerMark)
{
    // Value 1 lights bit 0, the rightmost LED, and value 0 leaves it dark, so the member pointer
    // names the colour to expect there.
    for (const auto& [value, colourOf] :
         std::vector<std::pair<double, TColor TLEDBar::*>>{{1, &TLEDBar::LedColor}, {0, &TLEDBar::OffColor}})
        for (const QSize size : {QSize(200, 40), QSize(60, 20)}) {
            Bar->SetValue(value);
            Pump();
            Bar->resize(size);
            const QImage image = Bar->grab().toImage();
            const QRect row = Bar->LedRow->geometry();
            const int bits = Bar->LedRow->Bits;
            // Rounds the division up, as the rightmost LED is the widest. For a row of 188 pixels
            // and 8 bits that is (174 + 7) / 8 = 22, where 174 / 8 alone would give 21.
            const int width = (row.width() - 2 * (bits - 1) + bits - 1) / bits; // the first LED takes the rest
            const QRgb led = uDrawHelpers::ToQColor(Bar->LedRow->*colourOf).rgb();
            const QRgb frame = uDrawHelpers::ToQColor(Bar->LedRow->FrameColor).rgb();
            // QRect's right() and bottom() are the last pixels inside, hence the + 1 here and the
            // <= in both loops.
            for (int x = row.right() - width + 1; x <= row.right(); ++x)
                for (int y = row.top(); y <= row.bottom(); ++y) {
                    const bool mark = x > row.right() - 4 && y > row.bottom() - 4;
                    ASSERT_EQ(image.pixel(x, y), mark ? frame : led) << size.width() << ": " << x << "," << y;
                }
        }
}

TEST_F(MultiLedTest, EveryValueReachesTheRowThroughItsMessage)
{
    bool on = true;
    TBRMultiLED::ShowValueField.Set(Bar, on);
    for (const auto& [value, shown] : std::vector<std::pair<double, std::uint32_t>>{{5, 5}, {256, 256}, {-3, 0}}) {
        Bar->SetValue(value);
        Pump();
        EXPECT_EQ(Bar->LedRow->Value(), shown) << value;
        EXPECT_EQ(Bar->ValueLabel->text(), QString::number(shown));
    }
    // The reset comes while the 7 is still undelivered, so after Pump the 0 must be what remains.
    Bar->SetValue(7);
    Bar->ResetValue();
    Pump();
    EXPECT_EQ(Bar->LedRow->Value(), 0u);
}

TEST_F(MultiLedTest, CaptionRowGrowsAndShrinksTheElement)
{
    // The caption's height depends on the font of the machine, so it is measured and the expected
    // sizes are built on it.
    const int h = Bar->CaptionLabel->height();
    ASSERT_GT(h, 0);
    bool on = true;
    TBRMultiLED::ShowValueField.Set(Bar, on);
    EXPECT_EQ(Bar->height(), 40 + h);
    EXPECT_EQ(Bar->LedRow->y(), 6 + h);
    std::string text = "Bits";
    Bar->SetDenom(text);
    TBRMultiLED::ShowDenomField.Set(Bar, on);
    EXPECT_EQ(Bar->height(), 40 + h) << "a second flag adds no second row";
    EXPECT_EQ(Bar->CaptionLabel->text(), "Bits=");
    // Both flags share one caption row, so the element returns to 40 pixels only once both are
    // off.
    on = false;
    TBRMultiLED::ShowDenomField.Set(Bar, on);
    TBRMultiLED::ShowValueField.Set(Bar, on);
    EXPECT_EQ(Bar->height(), 40);
    EXPECT_EQ(Bar->LedRow->y(), 6);
}

TEST_F(MultiLedTest, LedColourDerivesTheOffColourAndLoadingKeepsBoth)
{
    TColor colour = 0x0000FF;
    Bar->SetLedColor(colour);
    // The off colour is the LED colour at two fifths: 0xFF is 255, and 255 * 2 / 5 = 102 = 0x66.
    EXPECT_EQ(Bar->LedRow->OffColor, 0x000066u);
    // Deriving from this ledColor would give 0x000066 again, so 0x010203 shows that the stored off
    // colour wins.
    auto* loaded = static_cast<TBRMultiLED*>(LoadSection("BRMultiLED\nledColor $000000FF\nledOffColor $00010203\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->LedRow->LedColor, 0x0000FFu);
    EXPECT_EQ(loaded->LedRow->OffColor, 0x010203u);
    colour = 0x123456;
    loaded->SetFrameColor(colour);
    EXPECT_EQ(loaded->LedRow->FrameColor, 0x123456u);
}

} // namespace
