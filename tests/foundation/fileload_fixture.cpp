/*
 * Registers a section set whose entries cover each value kind, and fills an object with values to
 * save, load and copy. Creating the set makes it current, and the entries made afterwards attach
 * to it, so the set must come first.
 */
#include "foundation/fileload_fixture.h"

const std::vector<std::string>& TFixtureClass::ModeNames()
{
    static const std::vector<std::string> names{"none", "stretch", "center"};
    return names;
}

void TFixtureClass::BuildFLSet(std::string_view name)
{
    using T = TFixtureObject;
    // The callback captures this, so the fixture must stay in place while the set is used. Made
    // owns the objects; references to them end when it is cleared.
    Set = &TFLSet::Create(name, [this] {
        Made.push_back(std::make_unique<TFixtureObject>());
        return TFLObjectRef(Made.back().get());
    });
    TFLEInteger::Create("count", &T::GetCount, &T::SetCount);
    TFLEReal::Create("ratio", &T::GetRatio, &T::SetRatio);
    TFLEBool::Create("flag", &T::GetFlag, &T::SetFlag);
    TFLEColor::Create("colour", &T::GetColour, &T::SetColour);
    TFLEIntXY::Create("pos", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    TFLEString::Create("text", &T::GetText, &T::SetText);
    TFLEFont::Create("font", &T::GetFont, &T::SetFont);
    TFLEEnum::Create("mode", &T::GetMode, &T::SetMode).Names = ModeNames();
    for (int i = 1; i <= 10; ++i) {
        auto& led = TFLEColor::Create("ledColor" + std::to_string(i), &T::GetLedColor, &T::SetLedColor);
        // The ten entries share one accessor pair, which picks the array element from the entry
        // index, counted from 1.
        led.Tag = i;
        led.Indexed = true;
    }
    TFLEInteger::Create("hidden", &T::GetHidden, &T::SetHidden).Active = false;
}

TBRFont FixtureFont()
{
    TBRFont font;
    font.Name = "Lucida Console";
    font.Size = 13;
    font.Color = 0x00ECFFFF;
    font.Bold = true;
    font.Italic = true;
    font.StrikeOut = true;
    font.Underline = true;
    return font;
}

void FillFixture(TFixtureObject& object)
{
    object.Count = -42;
    object.Ratio = 0.5;
    object.Flag = true;
    object.Colour = 0x00C0C0C0;
    object.Left = 120;
    object.Top = -8;
    object.Text = "a \"quoted\" b, gr\u00fc\u00df";
    object.Font = FixtureFont();
    object.Mode = 2;
    for (std::size_t i = 0; i < object.LedColors.size(); ++i) {
        // Gives 0x010007 up to 0x0A0007, so swapped indexes show.
        object.LedColors[i] = static_cast<TColor>(0x010000 * (i + 1) + 7);
    }
    object.Hidden = 5;
}
