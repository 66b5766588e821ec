/*
 * Declares an animated panel element together with the keyed German texts it uses. Its work is
 * concentrated in Tick, which computes, sends and shows one period's value and leaves the result
 * of the send in LastSend. The static constants and functions describe the class as a whole, while
 * the Get and Set pairs expose one element's properties. Child widgets, the formula element and
 * the timer are held as plain pointers that are null until they are assigned.
 */
#pragma once
// The clocked output: while the panel is connected it sends the result of
// its own formula on its output channel at a fixed interval. The formula is
// computed when the clock ticks, not when channels change, so a constant, a
// counter built with "ans" or the time of day can be sent cyclically.
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uElementTimer.h"
#include "framework/core/uSendSteps.h"

#include <QLabel>

namespace ubrclock {
inline constexpr TKeyedText sclktitel{"ubrclock.sclktitel", "Getaktete Ausgabe"};
inline constexpr TKeyedText sclkdenom{"ubrclock.sclkdenom", "Taktausgabe"};
inline constexpr TKeyedText sclkvalue{"ubrclock.sclkvalue", "Wert"};
inline constexpr TKeyedText sclkcycle{"ubrclock.sclkcycle", "Takt in Sekunden"};
inline constexpr TKeyedText sclkoutvalue{"ubrclock.sclkoutvalue", "Ausgabewert"};
inline constexpr TKeyedText sclkdecimal{"ubrclock.sclkdecimal", "Nachkommastellen"};
inline constexpr TKeyedText sclkfixeddecim{"ubrclock.sclkfixeddecim", "Feste Kommastellen"};
inline constexpr TKeyedText sclkonrun{"ubrclock.sclkonrun", "Beim Ausführen"};
inline constexpr TKeyedText sclkhide{"ubrclock.sclkhide", "ausblenden"};
// Adjacent literals join into one string, in which the \r characters are the only line breaks. The
// literal ending in "mit der " stops in mid-sentence, so its trailing blank has to stay.
inline constexpr TKeyedText sclkdescr{
    "ubrclock.sclkdescr",
    "Sendet zyklisch im eingestellten Takt auf dem Ausgangskanal.\r"
    "Der Wert ist eine Konstante oder eine Formel; er wird im Moment des Sendens berechnet, zum Beispiel mit der "
    "Funktion time().\r"
    "Beispiel: Wert \"ans()+1\", Ausgang \"#5\" sendet \"#5F1;\", \"#5F2;\", \"#5F3;\" ..."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brclock.caption", "Getaktete Ausgabe"};
// Holds each text constant of this namespace once. A constant added above must be entered here
// too, or it is missing from the class's Texts.
inline constexpr TKeyedText Texts[] = {sclktitel,      sclkdenom, sclkvalue, sclkcycle, sclkoutvalue, sclkdecimal,
                                       sclkfixeddecim, sclkonrun, sclkhide,  sclkdescr, menucaption};
} // namespace ubrclock

class TBRClock : public TBRAnimElement {
public:
    static constexpr int CatalogueNumber = 16;
    static constexpr const char* ClassName = "TBRClock";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Extended;
    static constexpr int MenuPlace = 3;
    static constexpr TKeyedText MenuCaption = ubrclock::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::ClockedOutput;
    static constexpr TKeyedTexts Texts = ubrclock::Texts;
    static constexpr const char* SectionKey = "BRCLOCK";
    static constexpr int DefaultWidth = 120;
    static constexpr int DefaultHeight = 60;
    static constexpr int RowHeight = 20;
    static constexpr int DescriptionHeight = 180;
    // Both limits are in seconds, as the row text "Takt in Sekunden" says: 0.1 means ten ticks a
    // second, and 30 * 86400 gives the upper 2592000.
    static constexpr double MinInterval = 0.1;
    static constexpr double MaxInterval = 2592000; // thirty days
    static constexpr int MaxDecimals = 20;

    explicit TBRClock(QWidget* owner);
    ~TBRClock() override;

    // Static and returning the base type, so its address is an ordinary function pointer that can
    // be used before an element exists.
    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // The empty body replaces the inherited handling, so a reset leaves this element as it is.
    void ResetValue() override {}
    void StreamStart() override;
    void StreamStop() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void ShowCompileState() override;
    // One period's work: compute, send, show.
    void Tick();

    // The value line's text: the general format with the program's
    // separator, its fraction cut or padded to the decimals.
    static QString ValueText(double value, int decimals, bool fixed);

    // Setters take a non-const reference like the getters, which gives both the same signature. A
    // caller therefore needs a variable; a literal does not bind.
    void GetInSource(std::string& value);
    void SetInSource(std::string& value);
    void GetInterval(double& value);
    void SetInterval(double& value);
    void GetShowDenom(bool& value);
    void SetShowDenom(bool& value);
    void GetShowInSource(bool& value);
    void SetShowInSource(bool& value);
    void GetShowOutSource(bool& value);
    void SetShowOutSource(bool& value);
    void GetShowValue(bool& value);
    void SetShowValue(bool& value);
    void GetDecimals(int& value);
    void SetDecimals(int& value);
    void GetFixedDecimal(bool& value);
    void SetFixedDecimal(bool& value);
    // HideInRun is inherited, and this pair only reads and stores it, with no redraw or change
    // notice.
    void GetHideInRun(bool& value) { value = HideInRun; }
    void SetHideInRun(bool& value) { HideInRun = value; }

    // What the last tick did.
    TSendOutcome LastSend;

    TBRElement* Formula = nullptr;
    QLabel* Picture = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* InLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QLabel* OutLabel = nullptr;
    TElementTimer* Timer = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void ArrangeLines();
    void UpdateHeight();
    void ShowValue();
    void ShowDecimalRows();

    // Three of the four lines start out visible, and 3 * RowHeight = 60 matches DefaultHeight.
    // Change these defaults and the default height together.
    bool FShowDenom = true;
    bool FShowInSource = true;
    bool FShowOutSource = true;
    bool FShowValue = false;
    // In seconds; the initial value has to lie between MinInterval and MaxInterval.
    double FInterval = 1.0;
    int FDecimals = MaxDecimals;
    bool FFixedDecimal = false;
};
