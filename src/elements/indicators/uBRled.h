#pragma once
// The LED: shows one number as a colour. Values below 0.000001 show the
// night colour, larger ones one of up to ten light colours (fractions
// rounded up); the whole area inside the frame is the lamp. A caption can
// show the element's name and its formula.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QLabel>

#include <array>

namespace ubrled {
inline constexpr TKeyedText sledtitel{"ubrled.sledtitel", "LED-Anzeige"};
inline constexpr TKeyedText sledcolqty{"ubrled.sledcolqty", "Anzahl Farben"};
inline constexpr TKeyedText slednachtcol{"ubrled.slednachtcol", "Nachtfarbe"};
inline constexpr TKeyedText sledleuchtcol{"ubrled.sledleuchtcol", "LeuchtFarbe"};
inline constexpr TKeyedText sleddescr{
    "ubrled.sleddescr",
    "Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben eingestellt werden. Jeder Farbe ist ein "
    "Index zugeordnet (0;1;2;3...) über welchen sie über den Eingang angewählt werden kann. Ein Eingangswert von 0 "
    "zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte werden aufgerundet."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brled.caption", "LED-Anzeige"};
inline constexpr TKeyedText Texts[] = {sledtitel, sledcolqty, slednachtcol, sledleuchtcol, sleddescr, menucaption};
} // namespace ubrled

class TBRled : public TBRElement {
public:
    static constexpr int CatalogueNumber = 8;
    static constexpr const char* ClassName = "TBRled";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Optical;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrled::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::Led;
    static constexpr TKeyedTexts Texts = ubrled::Texts;
    static constexpr const char* SectionKey = "BRLED";
    static constexpr int ClassKind = 9;
    static constexpr int DefaultSize = 50;
    static constexpr int MaxColors = 10;
    static constexpr int DescriptionHeight = 160;
    static constexpr TColor CaptionColor = 0x808080;
    static constexpr std::array<TColor, MaxColors + 1> DefaultColors{
        0x001122, 0x07F113, 0x0000FF, 0x00FFFF, 0x0080FF, 0xFF5413, 0x8000FF, 0xFFFF00, 0x008080, 0x008000, 0xF5F5F5};

    explicit TBRled(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // The colour index a value shows with `colorQty` light colours: 0 (the
    // night colour) below 0.000001, else the value rounded up with a
    // tolerance of 0.000001, at most `colorQty`.
    static int ColorIndex(double value, int colorQty);

    void UpdateDisplay() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // Both switch the colour rows and entries 2..colorQty on.
    void GetColorQty(int& value);
    void SetColorQty(int& value);
    // Colour 0 ("ledOff") and the light colour of the entry's index.
    void GetLedOff(TColor& value);
    void SetLedOff(TColor& value);
    void GetLedColor(TColor& value);
    void SetLedColor(TColor& value);
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    TColor ColorAt(int index) const { return FColors.at(static_cast<std::size_t>(index)); }
    int ColorQty() const { return FColorQty; }

    QLabel* CaptionLabel = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void UpdateColorRows();
    void StoreColor(int index, TColor color);
    void CaptionChanged();
    void FontChanged();

    std::array<TColor, MaxColors + 1> FColors = DefaultColors;
    int FColorQty = 1;
    bool FShowDenom = false;
    bool FShowSource = false;
    uDrawHelpers::TBRFont FFont{"default", 0, CaptionColor};
};
