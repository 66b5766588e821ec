/*
 * Declares a button whose look depends on three flags and the hover state of its base class, and
 * whose messages depend on the base's mode. The static members describe the class as a whole: its
 * menu entry, its texts, its file section and its shared editor rows. The mouse handlers change
 * FPressed, the base reports picture and hover changes through the two protected overrides, and
 * all of these end in ShowImage.
 */
#pragma once
// The bitmap button: a push button drawn from three pictures (released,
// pressed, under the pointer). It sends what the push button sends, in the
// same four modes; its size follows the released picture.
#include "elements/senders/uBmpElement.h"

namespace ubrbmpbutton {
// Also the name a new button starts with: the constructor passes the translated text to SetDenom.
inline constexpr TKeyedText sbmpbutname{"ubrbmpbutton.sbmpbutname", "Taster"};
inline constexpr TKeyedText sbmpbuttitel{"ubrbmpbutton.sbmpbuttitel", "Bitmap-Taster"};
inline constexpr TKeyedText sbmpbutstandard{"ubrbmpbutton.sbmpbutstandard", "Standard (F1)"};
inline constexpr TKeyedText sbmpbutonoff{"ubrbmpbutton.sbmpbutonoff", "Ein-Aus-Signal (F1+F0)"};
inline constexpr TKeyedText sbmpbutfreitext{"ubrbmpbutton.sbmpbutfreitext", "Freitext Zeichen (S)"};
inline constexpr TKeyedText sbmpbutfreizahl{"ubrbmpbutton.sbmpbutfreizahl", "Freitext Zahl (F)"};
inline constexpr TKeyedText sbmpbutausgabetext{"ubrbmpbutton.sbmpbutausgabetext", "Ausgabetext (S):"};
inline constexpr TKeyedText sbmpbutausgabewert{"ubrbmpbutton.sbmpbutausgabewert", "Ausgabewert (F):"};
inline constexpr TKeyedText sbmpbutunpressed{"ubrbmpbutton.sbmpbutunpressed", "Taster ungedrückt"};
inline constexpr TKeyedText sbmpbutpressed{"ubrbmpbutton.sbmpbutpressed", "Taster gedrückt"};
inline constexpr TKeyedText sbmpbutmarked{"ubrbmpbutton.sbmpbutmarked", "Taster markiert"};
inline constexpr TKeyedText sbmpbutdescr{
    "ubrbmpbutton.sbmpbutdescr",
    "Bitmap-Instrumente erhalten ihre Form durch die zugewiesenen Bilddateien; ihre Größe richtet sich nach dem "
    "Bild.\r\n"
    "Der Taster sendet beim Drücken den Wert 1 als Zahl. Im Modus \"Ein-Aus-Signal\" sendet er beim Drücken 1 und "
    "beim Loslassen 0.\r\n"
    "Bsp.: Ausgang \"#5\" sendet beim Drücken \"#5F1;\""};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brbmpbutton.caption", "Taster"};
// The texts of this namespace gathered for the class's Texts member; a text added above has to be
// entered here as well to be part of it.
inline constexpr TKeyedText Texts[] = {sbmpbutname,      sbmpbuttitel,    sbmpbutstandard,    sbmpbutonoff,
                                       sbmpbutfreitext,  sbmpbutfreizahl, sbmpbutausgabetext, sbmpbutausgabewert,
                                       sbmpbutunpressed, sbmpbutpressed,  sbmpbutmarked,      sbmpbutdescr,
                                       menucaption};
} // namespace ubrbmpbutton

class TBRBmpButton : public TBRBmpElement {
public:
    static constexpr int CatalogueNumber = 20;
    static constexpr const char* ClassName = "TBRBmpButton";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Bitmap;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrbmpbutton::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::BitmapButton;
    static constexpr TKeyedTexts Texts = ubrbmpbutton::Texts;
    // BuildFLSet creates the section under this key and ClassSet looks it up by the same one.
    static constexpr const char* SectionKey = "BRBMPBUTTON";
    static constexpr int ClassKind = 19;
    static constexpr int DescriptionHeight = 200;
    // The values are picture numbers passed to Image and FileName; they start at 1 and match the
    // slots of the look table in the source file.
    enum TImage : int { imUp = 1, imDown = 2, imOver = 3 };

    explicit TBRBmpButton(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();
    TEEListing* GetEditorListing() override;

    // Handlers of the caption label: a click (a left release over it after
    // a left press), and the press and release of any button.
    void B1MouseClick();
    // The button is ignored, so a right press also shows the pressed picture and sends the press
    // payload.
    void B1MouseDown(Qt::MouseButton button);
    void B1MouseUp(Qt::MouseButton button);
    // Exactly one picture visible: pressed, under the pointer, or released.
    void ShowImage();

    bool Pressed() const { return FPressed; }
    bool DownUsable() const { return FDownUsable; }
    bool OverUsable() const { return FOverUsable; }

protected:
    // Has to run after a file name changes, since both usable flags are derived from the names.
    void UpdateImageFlags() override;
    void HoverChanged() override;

private:
    // Static, so that it can be called before the base class is constructed.
    static TRows& Rows();
    void SendIfAny(const std::string& payload);

    bool FPressed = false;
    // True while the pressed picture may be shown; it starts true because the built-in pictures
    // belong together.
    bool FDownUsable = true;
    bool FOverUsable = true;
};
