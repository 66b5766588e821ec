#pragma once
// The push button: sends one frame on its output channel when clicked, or
// one on press and one on release ("F1" / "F0"), through the common sending
// steps. It has no input; its formula is the output channel reference.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QPushButton>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// The button's own texts.
namespace ubrbutton {
inline constexpr TKeyedText sbuttitel{"ubrbutton.sbuttitel", "Taster"};
inline constexpr TKeyedText sbutstandard{"ubrbutton.sbutstandard", "Standard (F1)"};
inline constexpr TKeyedText sbutonoff{"ubrbutton.sbutonoff", "Ein-Aus-Signal (F1+F0)"};
inline constexpr TKeyedText sbutfreitext{"ubrbutton.sbutfreitext", "Freitext Zeichen (S)"};
inline constexpr TKeyedText sbutfreizahl{"ubrbutton.sbutfreizahl", "Freitext Zahl (F)"};
inline constexpr TKeyedText sbutausgabetext{"ubrbutton.sbutausgabetext", "Ausgabetext (S):"};
inline constexpr TKeyedText sbutausgabewert{"ubrbutton.sbutausgabewert", "Ausgabewert (F):"};
inline constexpr TKeyedText sbutdescr{"ubrbutton.sbutdescr",
                                      "Sendet beim Klicken einen Rahmen auf dem Ausgangskanal.\r"
                                      "Standard: \"F1\"; Ein-Aus-Signal: \"F1\" beim Drücken, \"F0\" beim Loslassen;\r"
                                      "Freitext: \"S\" und der Text; Freie Zahl: \"F\" und der Wert.\r"
                                      "Beispiel: Ausgang \"#5\" sendet \"#5F1;\"."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brbutton.caption", "Taster"};
inline constexpr TKeyedText Texts[] = {sbuttitel,       sbutstandard,    sbutonoff, sbutfreitext, sbutfreizahl,
                                       sbutausgabetext, sbutausgabewert, sbutdescr, menucaption};

// The mode words in the language in force.
inline QStringList Modes()
{
    return {Tr(sbutstandard), Tr(sbutonoff), Tr(sbutfreitext), Tr(sbutfreizahl)};
}
} // namespace ubrbutton

class TBRButton : public TBRAnimElement {
public:
    // The modes are the common sender payload modes.
    enum TMode : int {
        bmStandard = uSendSteps::pmStandard,
        bmDoubleNotify = uSendSteps::pmOnOff,
        bmFreeText = uSendSteps::pmFreeText,
        bmFreeNumber = uSendSteps::pmFreeNumber
    };

    static constexpr int ClassKind = 8;
    // The class's entry in the element catalogue and its add-element menu item.
    static constexpr int CatalogueNumber = 7;
    static constexpr const char* ClassName = "TBRButton";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Switches;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrbutton::menucaption;
    static constexpr TKeyedTexts Texts = ubrbutton::Texts;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::PushButton;
    static constexpr const char* SectionKey = "BRBUTTON";
    static constexpr int DefaultWidth = 100;
    static constexpr int DefaultHeight = 50;
    static constexpr TColor DefaultBackground = 0x707070;
    static constexpr int DescriptionHeight = 140;

    explicit TBRButton(QWidget* owner);

    // A new button on the current sheet (the class factory).
    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // The common sending steps with this payload; the outcome is kept in
    // LastSend.
    void Send(std::string_view payload);

    // Handlers of B1: its click (a left release over it, or the keyboard),
    // and the press and release of any mouse button.
    void B1MouseClick();
    void B1MouseDown(Qt::MouseButton button);
    void B1MouseUp(Qt::MouseButton button);

    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // Field accessors shared by the listing and the section set.
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<std::string> FreeTextField;
    static const TFieldAccess<double> FreeNumberField;
    // Both switch the payload entries and rows to the mode.
    void GetMode(int& value);
    void SetMode(int& value);

    // Only the payload of the mode is saved and edited: "freeText" in mode
    // freeText, "freeNumber" in mode freeNumber, neither otherwise.
    void UpdateModeEntries();

    QPushButton* B1 = nullptr;
    // What the last send did (kind of the animation, the frame queued).
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SendIfAny(const std::string& payload);
    // After-change actions of the fields.
    void FontChanged();
    void CaptionChanged();

    bool FShowSource = false;
    bool FShowDenom = true;
    int FMode = bmStandard;
    QString FFreeText;
    double FFreeNumber = 0.0;
    uDrawHelpers::TBRFont FFont;
};
