/*
 * Declares the label element with the fixed class data, the static builders for its editor listing
 * and file set, and the overrides that react to new text, reset and resizing. The constants give
 * the class its catalogue entry, menu place and section key, while the instance itself adds little
 * more than a label and a font.
 */
#pragma once
// The remote text label: shows, centred and word-wrapped inside its frame,
// the text that arrives in text frames for its source channel ("#5SEins;"
// shows Eins). It shows texts only and sends nothing.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QLabel>

namespace ubrremotelabel {
inline constexpr TKeyedText srlbltitel{"ubrremotelabel.srlbltitel", "Fernanzeige"};
// Shown by a new element and again after ResetValue.
inline constexpr TKeyedText srlblempty{"ubrremotelabel.srlblempty", "leer"};
inline constexpr TKeyedText srlbldescr{"ubrremotelabel.srlbldescr",
                                       "Zeigt eine Zeichenkette (\"S\"), die auf dem im Eingang festgelegten Kanal "
                                       "empfangen wird.\r"
                                       "Beispiel: Eingang \"#5\", der Befehl \"#5SEins;\" zeigt \"Eins\"."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brremotelabel.caption", "Fernanzeige"};
// The class hands out its texts through this array, so a text added above must be listed here too.
inline constexpr TKeyedText Texts[] = {srlbltitel, srlblempty, srlbldescr, menucaption};
} // namespace ubrremotelabel

class TBRRemoteLabel : public TBRElement {
public:
    static constexpr int CatalogueNumber = 5;
    static constexpr const char* ClassName = "TBRRemoteLabel";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::TextInstruments;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrremotelabel::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::RemoteLabel;
    static constexpr TKeyedTexts Texts = ubrremotelabel::Texts;
    // Used both to create the set and to find it again, so the two cannot drift apart.
    static constexpr const char* SectionKey = "BRREMOTELABEL";
    static constexpr int ClassKind = 5;
    static constexpr int DefaultWidth = 200;
    static constexpr int DefaultHeight = 50;
    // The initial size in FFont; changing it affects elements whose font is not set otherwise.
    static constexpr int TextFontSize = 12;
    static constexpr int DescriptionHeight = 100;

    explicit TBRRemoteLabel(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void UpdateDisplay() override;
    void ResetValue() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    // Null until the constructor body makes it; PanelResize tests for this because it can run
    // earlier.
    QLabel* Label = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void FontChanged();

    // To be changed through FontField, since a direct assignment would not reach the label.
    uDrawHelpers::TBRFont FFont{"default", TextFontSize};
};
