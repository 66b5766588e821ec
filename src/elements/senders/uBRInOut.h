#pragma once
// The in/out forwarder: computes its input formula whenever a channel it
// reads is updated and sends the result at once on its output channel, in
// the port thread that delivered the frame. A lone input channel also passes
// its texts on. Without an output the input is only computed.
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QLabel>

#include <atomic>

namespace ubrinout {
inline constexpr TKeyedText siotitel{"ubrinout.siotitel", "Eingabe/Ausgabe"};
inline constexpr TKeyedText siodenom{"ubrinout.siodenom", "E/A-Kanal"};
inline constexpr TKeyedText sioonrun{"ubrinout.sioonrun", "Beim Ausführen"};
inline constexpr TKeyedText siohide{"ubrinout.siohide", "ausblenden"};
inline constexpr TKeyedText siodescr{
    "ubrinout.siodescr",
    "Berechnet die Eingangsformel, sobald ein Kanal der Formel empfangen wird, und sendet das Ergebnis sofort "
    "auf dem Ausgangskanal.\r"
    "Beispiel: Eingang \"#3+1\", Ausgang \"#8\": \"#3F1;\" sendet \"#8F2;\".\r"
    "Ein einzelner Eingangskanal gibt auch Texte weiter. Ohne Ausgang wird nur berechnet."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brinout.caption", "E/A-Kanal"};
inline constexpr TKeyedText Texts[] = {siotitel, siodenom, sioonrun, siohide, siodescr, menucaption};
} // namespace ubrinout

class TBRInOut : public TBRElement {
public:
    static constexpr int CatalogueNumber = 13;
    static constexpr const char* ClassName = "TBRInOut";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Extended;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrinout::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::InOut;
    static constexpr TKeyedTexts Texts = ubrinout::Texts;
    static constexpr const char* SectionKey = "BRINOUT";
    static constexpr int DefaultWidth = 120;
    static constexpr int DefaultHeight = 60;
    static constexpr int RowHeight = 20;
    static constexpr int DescriptionHeight = 160;

    explicit TBRInOut(QWidget* owner);
    ~TBRInOut() override;

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void SetValue(double value) override;       // port thread, receive lock held
    void SetText(const QString& text) override; // port thread, receive lock held
    void ResetValue() override {}
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void ShowCompileState() override;

    void GetOutSource(std::string& value);
    void SetOutSource(std::string& value);
    void GetShowDenom(bool& value);
    void SetShowDenom(bool& value);
    void GetShowAnim(bool& value) { value = FShowAnim.load(); }
    void SetShowAnim(bool& value) { FShowAnim.store(value); }
    static const TFieldAccess<bool> HideInRunField;

    // Animations asked for so far and the kind of the last; any thread.
    int AnimsPosted() const { return FAnimsPosted.load(); }
    int LastAnimKind() const { return FLastAnimKind.load(); }

    TBRElement* Output = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* InLabel = nullptr;
    QLabel* OutLabel = nullptr;
    QLabel* Arrow = nullptr;
    TBRElement* LastClone = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TSendSpec SpecFor(bool animate);

    bool FShowDenom = true;
    std::atomic<bool> FShowAnim{false}; // the port thread reads it
    // Kept by the GUI thread from the show and hide events (which also
    // arrive when the sheet is switched), read by the port thread.
    std::atomic<bool> FShown{false};
    std::atomic<int> FAnimsPosted{0};
    std::atomic<int> FLastAnimKind{0};
};
