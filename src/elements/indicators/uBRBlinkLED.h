#pragma once
// The blinking LED: while the ports are connected, every number above
// 0.000001 makes the lamp flash once, lit for `onTime` seconds and dark for
// as long again. A number during a flash or its pause is remembered (one
// only) and flashes directly after the pause, so a fast stream blinks
// evenly. The flashes run on the element's own timer.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uElementTimer.h"

#include <QLabel>

#include <atomic>

namespace ubrblinkled {
inline constexpr TKeyedText sbledtitel{"ubrblinkled.sbledtitel", "Blink-LED"};
inline constexpr TKeyedText sblednachtcol{"ubrblinkled.sblednachtcol", "Nachtfarbe"};
inline constexpr TKeyedText sbledleuchtcol{"ubrblinkled.sbledleuchtcol", "LeuchtFarbe"};
inline constexpr TKeyedText sbledeindauer{"ubrblinkled.sbledeindauer", "Einschaltdauer/Sek."};
inline constexpr TKeyedText sbleddescr{
    "ubrblinkled.sbleddescr",
    "Blink-LED. Löst immer dann ein Blinkvorgang mit eingestellter Leuchtdauer aus, wenn ein Wert größer 0 "
    "eingeht. Die Pausenzeit ist mindestens so lange wie die Leuchtdauer. Der erste während einem aktiven "
    "Blinkvorgang eingehende Wert wird gespeichert und löst sofort nach der Pausenzeit ein neues Blinken aus. So "
    "wird ein gleichmäßiges Blinken erreicht, wenn viele Befehle schnell hintereinander eingehen."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brblinkled.caption", "Blink-LED"};
inline constexpr TKeyedText Texts[] = {sbledtitel,    sblednachtcol, sbledleuchtcol,
                                       sbledeindauer, sbleddescr,    menucaption};
} // namespace ubrblinkled

class TBRBlinkLED : public TBRElement {
public:
    static constexpr int CatalogueNumber = 9;
    static constexpr const char* ClassName = "TBRBlinkLED";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Optical;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrblinkled::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::BlinkingLed;
    static constexpr TKeyedTexts Texts = ubrblinkled::Texts;
    static constexpr const char* SectionKey = "BRBLINKLED";
    static constexpr int ClassKind = 15;
    static constexpr int DefaultSize = 50;
    static constexpr int DescriptionHeight = 180;
    static constexpr TColor DefaultLedColor = 0x00FF00;
    static constexpr double MinOnTime = 0.1;
    static constexpr double MaxOnTime = 10000;
    static constexpr double Threshold = 0.000001;

    // Idle, lit, pause.
    enum TBlinkZustand : int { bzIdle, bzEin, bzAus };

    explicit TBRBlinkLED(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void SetValue(double value) override; // any thread
    void StreamStart() override;
    void StreamStop() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void HandleValueMessage(std::int32_t arg) override;
    // One period of the flash cycle.
    void TimerTick();

    void GetLedOffColor(TColor& value);
    void SetLedOffColor(TColor& value);
    void GetLedColor(TColor& value);
    void SetLedColor(TColor& value);
    void GetOnTime(double& value);
    void SetOnTime(double& value);
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    TBlinkZustand State() const { return FState.load(); }
    bool Pending() const { return FPending.load(); }

    QLabel* CaptionLabel = nullptr;
    TElementTimer* BlinkTimer = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void Fill(TColor color);
    void CaptionChanged();
    void FontChanged();

    TColor FLedColor = DefaultLedColor;
    TColor FLedOffColor;
    double FOnTime = 0.5;
    std::atomic<TBlinkZustand> FState{bzIdle};
    std::atomic<bool> FPending{false};
    // Lights that come while the first light is on its way post nothing more.
    TMessageGate FMessage;
    bool FShowDenom = false;
    bool FShowSource = false;
    uDrawHelpers::TBRFont FFont{"default", 0, 0x808080};
};
