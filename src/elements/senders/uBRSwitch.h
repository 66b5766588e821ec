/*
 * Declares the switch bar together with its German texts, its catalogue constants and the
 * accessors that the property editor and the project file have in common. A click reaches
 * ButtonClick, which updates the pressed states and sends according to FMode. The quantity, the
 * direction and the label flags shape the layout made by PanelResize. Code outside can follow the
 * state through Switch, SwitchQty, LastPressed and LastSend.
 */
#pragma once
// The switch bar: up to ten switches in a row or a column that send on a
// click: the index of the one pressed (xor), the index and its new state
// (switch bar), or the sum of the pressed switches' bit values (DIP).
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"
#include "framework/widgets/uSwitch.h"

#include <QLabel>

#include <array>

namespace ubrswitch {
inline constexpr TKeyedText sswititel{"ubrswitch.sswititel", "Schalterleiste"};
inline constexpr TKeyedText sswixor{"ubrswitch.sswixor", "XOR - Radioleiste"};
inline constexpr TKeyedText sswiswibar{"ubrswitch.sswiswibar", "Schalterleiste"};
inline constexpr TKeyedText sswidip{"ubrswitch.sswidip", "DIP-Schalter"};
inline constexpr TKeyedText sswiquanty{"ubrswitch.sswiquanty", "Schaltflächen"};
inline constexpr TKeyedText sswibeschr{"ubrswitch.sswibeschr", "Beschriftung"};
inline constexpr TKeyedText sswidescr{
    "ubrswitch.sswidescr",
    "Leiste aus bis zu 10 Schaltern, die beim Klicken auf dem Ausgangskanal senden.\r"
    "XOR - Radioleiste: immer genau ein Schalter ist gedrückt; gesendet wird seine Nummer (ab 0).\r"
    "Beispiel: Ausgang \"#5\", Schalter 2 sendet \"#5F2;\".\r"
    "Schalterleiste: jeder Schalter schaltet für sich; gesendet wird seine Nummer und sein Zustand.\r"
    "Beispiel: Schalter 2 aus sendet \"#5F20;\", ein \"#5F21;\".\r"
    "DIP-Schalter: gesendet wird die Summe der Bitwerte aller gedrückten Schalter.\r"
    "Beispiel: Schalter 0 und 2 gedrückt senden \"#5F5;\"."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brswitch.caption", "Schaltleiste"};
// Handed out by the class as its Texts member; a new text has to be added here as well.
inline constexpr TKeyedText Texts[] = {sswititel,  sswixor,    sswiswibar, sswidip,
                                       sswiquanty, sswibeschr, sswidescr,  menucaption};
} // namespace ubrswitch

class TBRSwitch : public TBRAnimElement {
public:
    static constexpr int CatalogueNumber = 12;
    static constexpr const char* ClassName = "TBRSwitch";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Switches;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrswitch::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::SwitchBar;
    static constexpr TKeyedTexts Texts = ubrswitch::Texts;
    // BuildFLSet creates the file set under this key and ClassSet finds it by the same key.
    static constexpr const char* SectionKey = "BRSWITCH";
    static constexpr int ClassKind = 7;
    static constexpr int DefaultWidth = 120;
    static constexpr int DefaultHeight = 50;
    // Fixes the size of the switch array, the number of caption rows and file entries, and the
    // upper limit of the quantity.
    static constexpr int MaxSwitches = 10;
    static constexpr int DescriptionHeight = 450;

    // The values are positions in the editor's choice box and in the list of file words, so all
    // three must keep the same order.
    enum TMode : int { mdXor, mdSwitchbar, mdDipSwitch };

    explicit TBRSwitch(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // A click on switch `index`: its new state, then the send.
    void ButtonClick(int index);

    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // Also refits the caption rows and file entries to this element.
    void GetSwitchQty(int& value);
    void SetSwitchQty(int& value);
    // Works on the switch named by TFileLoad::EntryIndex, which has to be set before the call; the
    // same holds for SetCaption.
    void GetCaption(std::string& value);
    void SetCaption(std::string& value);
    void GetOrientation(int& value);
    // Takes 1 for vertical and 0 for horizontal. A real change resizes the element so that the
    // switches keep their size.
    void SetIsVert(int& value);
    void GetFont(uDrawHelpers::TBRFont& value);
    void SetFont(uDrawHelpers::TBRFont& value);
    static const TFieldAccess<int> ModeField;
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<bool> ShowSourceField;

    // Valid for 0 to MaxSwitches - 1, hidden switches included; at() throws for anything else.
    TSwitch* Switch(int index) const { return FSwitches.at(static_cast<std::size_t>(index)); }
    int SwitchQty() const { return FSwitchQty; }
    int LastPressed() const { return FLastPressed; }

    QLabel* Caption = nullptr;
    // The height the label takes up at present, 0 without one. PanelResize compares it with the
    // height wanted and changes the element only by the difference.
    int LabelHeight = 0;
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

private:
    void UpdateCaptionRows();
    void CaptionChanged();

    // Created as children of the element, so Qt deletes them along with it.
    std::array<TSwitch*, MaxSwitches> FSwitches{};
    int FSwitchQty = 2;
    // Kept up to date by clicks in xor mode only; the other two modes leave it alone.
    int FLastPressed = 0;
    bool FIsVert = false;
    int FMode = mdXor;
    bool FShowDenom = false;
    bool FShowSource = false;
};
