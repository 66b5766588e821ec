#pragma once
// The beeper: sounds a tone on the console speaker while the panel runs:
// continuously while its value is above 0, interrupted at a fixed rhythm
// (pulsed), or as one pulse of fixed length per value above 0 (impuls).
// The sound manager owns the one speaker: the most recently started beeper
// is heard, and the one below it again when it stops.
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uElementTimer.h"

#include <QLabel>

#include <atomic>
#include <vector>

namespace ubrbeep {
inline constexpr TKeyedText sbeeptitel{"ubrbeep.sbeeptitel", "Signalton"};
inline constexpr TKeyedText sbeepdenom{"ubrbeep.sbeepdenom", "Tongeber"};
inline constexpr TKeyedText sbeepdauerton{"ubrbeep.sbeepdauerton", "Dauerton"};
inline constexpr TKeyedText sbeepintervton{"ubrbeep.sbeepintervton", "Intervallton"};
inline constexpr TKeyedText sbeepimpulston{"ubrbeep.sbeepimpulston", "Einzelimpuls"};
inline constexpr TKeyedText sbeepeindauer{"ubrbeep.sbeepeindauer", "Signaldauer (Sek)"};
inline constexpr TKeyedText sbeepfreq{"ubrbeep.sbeepfreq", "Tonfrequenz (Hz)"};
inline constexpr TKeyedText sbeeponrun{"ubrbeep.sbeeponrun", "Beim Ausführen"};
inline constexpr TKeyedText sbeephide{"ubrbeep.sbeephide", "ausblenden"};
inline constexpr TKeyedText sbeepanim{"ubrbeep.sbeepanim", "Tonausgabe"};
inline constexpr TKeyedText sbeepdescr{
    "ubrbeep.sbeepdescr",
    "Tongeber mit einstellbarer Frequenz.\r"
    "Dauerton: ein Eingangswert größer 0 startet den Ton, ein Wert von 0 oder kleiner beendet ihn.\r"
    "Intervallton: ebenso, mit unterbrochenem Ton.\r"
    "Einzelimpuls: jeder eingehende Wert größer 0 löst einen Impuls der eingestellten Dauer aus; weitere Werte "
    "während eines Tons werden bis auf einen verworfen."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brbeep.caption", "Tongeber"};
inline constexpr TKeyedText Texts[] = {sbeeptitel,     sbeepdenom,    sbeepdauerton, sbeepintervton,
                                       sbeepimpulston, sbeepeindauer, sbeepfreq,     sbeeponrun,
                                       sbeephide,      sbeepanim,     sbeepdescr,    menucaption};
} // namespace ubrbeep

class TBRBeep;

// The stack of sounding beepers (at most 20); its top is heard. GUI thread.
class TSoundManager {
public:
    static constexpr int MaxItems = 20;

    // The one manager, made by the first beeper and kept for the run.
    static TSoundManager& Instance();
    ~TSoundManager();

    void StartSound(TBRBeep* beeper);
    void StopSound(TBRBeep* beeper);
    // Every entry of a beeper that goes away, as StopSound would remove them.
    void Forget(TBRBeep* beeper);

    void Push(TBRBeep* beeper);
    // The highest entry of the beeper, or -1.
    int IndexOf(const TBRBeep* beeper) const;
    void Delete(int index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TBRBeep* At(int index) const { return FItems.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TBRBeep*> FItems;
};

class TBRBeep : public TBRElement {
public:
    static constexpr int CatalogueNumber = 17;
    static constexpr const char* ClassName = "TBRBeep";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Optical;
    static constexpr int MenuPlace = 5;
    static constexpr TKeyedText MenuCaption = ubrbeep::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::Beeper;
    static constexpr TKeyedTexts Texts = ubrbeep::Texts;
    static constexpr const char* SectionKey = "BRBEEP";
    static constexpr int ClassKind = 16;
    static constexpr int DefaultWidth = 120;
    static constexpr int DefaultHeight = 40;
    static constexpr int RowHeight = 20;
    static constexpr int DescriptionHeight = 240;
    static constexpr TColor IdleColor = 0xC0C0C0;
    static constexpr TColor SoundingColor = 0xFFFFFF;
    static constexpr int MinFrequency = 120;
    static constexpr int MaxFrequency = 15000;

    enum TBeepModus : int { bmCont, bmPulsed, bmImpuls };
    enum TSignalZustand : int { szIdle, szEin, szAus };

    explicit TBRBeep(QWidget* owner);
    ~TBRBeep() override;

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
    void TimerTick();

    void GetShowDenom(bool& value);
    void SetShowDenom(bool& value);
    void GetMode(int& value);
    void SetMode(int& value);
    void GetOnTime(double& value);
    void SetOnTime(double& value);
    void GetFrequency(int& value);
    void SetFrequency(int& value);
    static const TFieldAccess<bool> HideInRunField;
    static const TFieldAccess<bool> ShowAnimField;

    int Frequency() const { return FFrequency; }
    TSignalZustand State() const { return FState.load(); }
    bool Pending() const { return FPending.load(); }

    QLabel* Speaker = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* FormulaLabel = nullptr;
    TElementTimer* Timer = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void Start();
    void Silence();
    void PaintFrame(TColor color);
    void UpdateOnTimeEntry();

    std::atomic<TBeepModus> FMode{bmCont};
    double FOnTime = 0.5;
    int FFrequency = 500;
    bool FShowDenom = true;
    bool FShowAnim = true;
    std::atomic<TSignalZustand> FState{szIdle};
    std::atomic<bool> FPending{false};
    // Repeats of a message still on its way are not posted: handled right
    // after it, they would change nothing, except in impuls mode, where a
    // held-back on-value sets pending as its message would have.
    TMessageGate FMessage;
};
