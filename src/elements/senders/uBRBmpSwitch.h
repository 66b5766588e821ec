/*
 * Holds the texts of the bitmap switch and the class that uses them. The static part of the class
 * describes the switch to the catalogue, the menu, the property editor and the saved sections,
 * while each instance keeps just its position and two highlight flags. Clicks, hovering and
 * changed picture files all end in ShowImage, which turns that state into visible pictures.
 */
#pragma once
// The bitmap switch: two positions drawn from pictures. Every click flips
// the position and sends it (0 or 1), on its own or behind a fixed text or
// number. The position lives only in the running program.
#include "elements/senders/uBmpElement.h"

namespace ubrbmpswitch {
inline constexpr TKeyedText sbmpswiname{"ubrbmpswitch.sbmpswiname", "Schalter"};
inline constexpr TKeyedText sbmpswititel{"ubrbmpswitch.sbmpswititel", "Bitmap-Schalter"};
inline constexpr TKeyedText sbmpswistandard{"ubrbmpswitch.sbmpswistandard", "Standard (F)"};
inline constexpr TKeyedText sbmpswifreitext{"ubrbmpswitch.sbmpswifreitext", "Freitext Zeichen (S)"};
inline constexpr TKeyedText sbmpswifreizahl{"ubrbmpswitch.sbmpswifreizahl", "Freitext Zahl (F)"};
inline constexpr TKeyedText sbmpswiausgabetext{"ubrbmpswitch.sbmpswiausgabetext", "Ausgabetext (S):"};
inline constexpr TKeyedText sbmpswiausgabewert{"ubrbmpswitch.sbmpswiausgabewert", "Ausgabewert (F):"};
inline constexpr TKeyedText sbmpswiswitchpos0{"ubrbmpswitch.sbmpswiswitchpos0", "Schaltstellung 0"};
inline constexpr TKeyedText sbmpswiswitchpos1{"ubrbmpswitch.sbmpswiswitchpos1", "Schaltstellung 1"};
inline constexpr TKeyedText sbmpswiswitchpos0marked{"ubrbmpswitch.sbmpswiswitchpos0marked", "Stellung 0 markiert"};
inline constexpr TKeyedText sbmpswiswitchpos1marked{"ubrbmpswitch.sbmpswiswitchpos1marked", "Stellung 1 markiert"};
inline constexpr TKeyedText sbmpswidescr{
    "ubrbmpswitch.sbmpswidescr",
    "Bitmap-Instrumente erhalten ihre Form durch die zugewiesenen Bilddateien; ihre Größe richtet sich nach dem "
    "Bild.\r\n"
    "Ein Druck wechselt die Schaltstellung und sendet 0 oder 1 als Zahl. In den Modi Freitext Zeichen und Freitext "
    "Zahl kann dem Wert der Schaltstellung ein beliebiger Text vorangestellt werden."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brbmpswitch.caption", "Schalter"};
// A text added above has to be listed here as well, because the class passes on this array and not
// the single constants.
inline constexpr TKeyedText Texts[] = {sbmpswiname,
                                       sbmpswititel,
                                       sbmpswistandard,
                                       sbmpswifreitext,
                                       sbmpswifreizahl,
                                       sbmpswiausgabetext,
                                       sbmpswiausgabewert,
                                       sbmpswiswitchpos0,
                                       sbmpswiswitchpos1,
                                       sbmpswiswitchpos0marked,
                                       sbmpswiswitchpos1marked,
                                       sbmpswidescr,
                                       menucaption};
} // namespace ubrbmpswitch

class TBRBmpSwitch : public TBRBmpElement {
public:
    static constexpr int CatalogueNumber = 21;
    static constexpr const char* ClassName = "TBRBmpSwitch";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Bitmap;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrbmpswitch::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::BitmapSwitch;
    static constexpr TKeyedTexts Texts = ubrbmpswitch::Texts;
    // BuildFLSet creates the section under this key and ClassSet looks it up by the same key, so
    // both have to go on using this constant.
    static constexpr const char* SectionKey = "BRBmpSwitch";
    static constexpr int ClassKind = 20;
    static constexpr int DescriptionHeight = 180;
    // The captions in BuildListing and the words in BuildFLSet are listed in this order; a new or
    // moved mode has to be changed in all three places.
    enum TMode : int { smStandard = 0, smFreeText = 1, smFreeNumber = 2 };
    // Pictures: position 0, position 1, and each marked.
    enum TImage : int { imPos0 = 1, imPos1 = 2, imMarked0 = 3, imMarked1 = 4 };

    explicit TBRBmpSwitch(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    // The listing belongs to the class and is shared by its instances; it is not a listing per
    // switch.
    static TEEListing* Listing();
    static TFLSet* ClassSet();
    TEEListing* GetEditorListing() override;

    // A left click: the position flips, then it is sent.
    void B1MouseClick();
    // Has to run after a change of the position, the hover state or the usable flags, since the
    // pictures do not follow these fields by themselves.
    void ShowImage();
    // 0 or 1.
    int Position() const { return FAtPosition0 ? 0 : 1; }
    // False means that hovering at position 0 shows no highlight; the plain picture stays visible
    // either way.
    bool Marked0Usable() const { return FMarked0Usable; }
    bool Marked1Usable() const { return FMarked1Usable; }

protected:
    // Recomputes both usable flags from the current file names and redraws, so the flags are out
    // of date until it has run after a change of files.
    void UpdateImageFlags() override;
    void HoverChanged() override;

private:
    static TRows& Rows();

    // A new switch starts at position 0, so its first click sends 1.
    bool FAtPosition0 = true;
    bool FMarked0Usable = true;
    bool FMarked1Usable = true;
};
