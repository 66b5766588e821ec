#pragma once
// The LED bar: shows a number in binary on a row of LEDs. The value is
// rounded to a whole number and LED i, counted from the right, lights when
// bit i is set. A caption row above can show the name, the formula and the
// number. Every value reaches the row through a posted message, so each one
// shows, with or without the display tick.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <cstdint>

namespace ubrmultiled {
inline constexpr TKeyedText smledtitel{"ubrmultiled.smledtitel", "LED-Leiste"};
inline constexpr TKeyedText smlednumval{"ubrmultiled.smlednumval", "Numerischen Wert"};
inline constexpr TKeyedText smledanzahl{"ubrmultiled.smledanzahl", "Bitbreite"};
inline constexpr TKeyedText smlednachtcol{"ubrmultiled.smlednachtcol", "Nachtfarbe"};
inline constexpr TKeyedText smledleuchtcol{"ubrmultiled.smledleuchtcol", "Leuchtfarbe"};
inline constexpr TKeyedText smleddescr{
    "ubrmultiled.smleddescr",
    "LED-Leiste zur binären Anzeige von Zahlen. Die empfangene Zahl wird auf eine ganze Zahl gerundet und setzt "
    "oder löscht die Bits ihrer Binärdarstellung. Zahlen außerhalb des Bereichs zählen innerhalb des gültigen "
    "Bereichs. Die Bitbreite und damit die Anzahl der LEDs ist einstellbar.\r"
    "Beispiel: Eingang 5 lässt die erste und dritte LED von rechts leuchten."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brmultiled.caption", "LED-Leiste"};
inline constexpr TKeyedText Texts[] = {smledtitel,     smlednumval, smledanzahl, smlednachtcol,
                                       smledleuchtcol, smleddescr,  menucaption};
} // namespace ubrmultiled

// The row of LEDs, drawn into an image of its size and copied at once.
class TLEDBar : public QWidget {
public:
    explicit TLEDBar(QWidget* parent);

    // The row's pixels: LED i from the right in the LED or off colour by bit
    // i of the value, 2-pixel gaps and a 4 x 4 bottom-right square in the
    // frame colour; the first (width - gaps) mod bits LEDs from the right
    // are one pixel wider.
    static QImage Render(int width, int height, int bits, std::uint32_t value, TColor ledColor, TColor offColor,
                         TColor frameColor);

    void SetValue(std::uint32_t value);
    std::uint32_t Value() const { return FValue; }

    TColor FrameColor = 0xC0C0C0;
    TColor LedColor = 0xFFFFFF;
    TColor OffColor = 0x808080;
    int Bits = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t FValue = 0;
    QImage FImage;
};

class TBRMultiLED : public TBRElement {
public:
    static constexpr int CatalogueNumber = 18;
    static constexpr const char* ClassName = "TBRMultiLED";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Optical;
    static constexpr int MenuPlace = 3;
    static constexpr TKeyedText MenuCaption = ubrmultiled::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::LedBar;
    static constexpr TKeyedTexts Texts = ubrmultiled::Texts;
    static constexpr const char* SectionKey = "BRMultiLED";
    static constexpr int ClassKind = 17;
    static constexpr int DefaultWidth = 200;
    static constexpr int DefaultHeight = 40;
    static constexpr int DescriptionHeight = 200;
    static constexpr TColor DefaultLedColor = 0x11BCEE;
    static constexpr int MinBits = 2;
    static constexpr int MaxBits = 32;

    explicit TBRMultiLED(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // The number a value shows: rounded (halves to even, not-a-number 0,
    // saturating at the 64-bit ends), negative as 0, then its low 32 bits.
    static std::uint32_t ShownNumber(double value);

    void SetValue(double value) override; // any thread
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void HandleValueMessage(std::int32_t arg) override;
    void SetFrameColor(TColor& color) override;

    // Grows or shrinks the element by one text height as the caption row
    // comes or goes.
    void AdjustLabelRow();

    void GetBits(int& value);
    void SetBits(int& value);
    void GetLedColor(TColor& value);
    void SetLedColor(TColor& value);
    void GetLedOffColor(TColor& value);
    void SetLedOffColor(TColor& value);
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<bool> ShowValueField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    QLabel* CaptionLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    TLEDBar* LedRow = nullptr;
    TBRElement* LastClone = nullptr;

private:
    bool CaptionRow() const { return FShowDenom || FShowSource || FShowValue; }
    void FontChanged();

    bool FShowDenom = false;
    bool FShowSource = false;
    bool FShowValue = false;
    uDrawHelpers::TBRFont FFont;
    // A message on its way shows whatever value is latest when it arrives,
    // so the values after it post none.
    TMessageGate FMessage;
};
