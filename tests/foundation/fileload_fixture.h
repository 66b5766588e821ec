#pragma once
// A saved class with one entry of every kind, for the section-file tests.
#include "foundation/uFileLoad.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

using uDrawHelpers::TBRFont;

struct TFixtureObject {
    int Count = 0;
    double Ratio = 0;
    bool Flag = false;
    TColor Colour = 0;
    int Left = 0;
    int Top = 0;
    std::string Text;
    TBRFont Font;
    int Mode = 0;
    std::array<TColor, 10> LedColors{};
    int Hidden = 0; // its entry is inactive: never written
    // Every setter call in order, with the state of TFileLoad::Loading.
    std::vector<std::string> Calls;

    void GetCount(int& v) const { v = Count; }
    void SetCount(int& v) { Record("count"); Count = v; }
    void GetRatio(double& v) const { v = Ratio; }
    void SetRatio(double& v) { Record("ratio"); Ratio = v; }
    void GetFlag(bool& v) const { v = Flag; }
    void SetFlag(bool& v) { Record("flag"); Flag = v; }
    void GetColour(TColor& v) const { v = Colour; }
    void SetColour(TColor& v) { Record("colour"); Colour = v; }
    void GetLeft(int& v) const { v = Left; }
    void SetLeft(int& v) { Record("x"); Left = v; }
    void GetTop(int& v) const { v = Top; }
    void SetTop(int& v) { Record("y"); Top = v; }
    void GetText(std::string& v) const { v = Text; }
    void SetText(std::string& v) { Record("text"); Text = v; }
    void GetFont(TBRFont& v) const { v = Font; }
    void SetFont(TBRFont& v) { Record("font"); Font = v; }
    void GetMode(int& v) const { v = Mode; }
    void SetMode(int& v) { Record("mode"); Mode = v; }
    void GetLedColor(TColor& v) const { v = LedColors.at(static_cast<std::size_t>(TFileLoad::EntryIndex - 1)); }
    void SetLedColor(TColor& v)
    {
        Record("ledColor" + std::to_string(TFileLoad::EntryIndex));
        LedColors.at(static_cast<std::size_t>(TFileLoad::EntryIndex - 1)) = v;
    }
    void GetHidden(int& v) const { v = Hidden; }
    void SetHidden(int& v) { Record("hidden"); Hidden = v; }

    void Record(const std::string& what) { Calls.push_back(what + (TFileLoad::Loading ? "/loading" : "")); }
};

// Registers the set of TFixtureObject; its constructor callback creates a new
// object in Made, as an element section creates a new element.
struct TFixtureClass {
    std::vector<std::unique_ptr<TFixtureObject>> Made;
    TFLSet* Set = nullptr;

    // The enumeration's names.
    static const std::vector<std::string>& ModeNames();
    void BuildFLSet(std::string_view name = "BRFIXTURE");
};

// A font with every part set.
TBRFont FixtureFont();
// An object whose every field differs from the defaults.
void FillFixture(TFixtureObject& object);
