/*
 * Declares an element that pairs a text field with a send button, and the keyed texts its menu
 * entry and property listing use. The static part (constants, BuildListing, BuildFLSet) describes
 * the class once, while each instance holds its widgets, label switches and last send outcome.
 * Property and file entries reach the private fields through the static accessors, so that a
 * change can also refresh the labels.
 */
#pragma once
// The numeric input: the user types a number and sends it with the button
// or Enter as "F" and the text as typed, its first decimal mark turned into
// the chosen separator. Keys that cannot belong to a number are refused.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ubrnumericout {
inline constexpr TKeyedText snumotitel{"ubrnumericout.snumotitel", "Numerische Ausgabe"};
inline constexpr TKeyedText snumonatval{"ubrnumericout.snumonatval", "Nur Ganzzahlen"};
inline constexpr TKeyedText snumodescr{"ubrnumericout.snumodescr",
                                       "Gibt Zahlen auf dem angegebenen Kanal aus, als Zahl formatiert (\"F\").\r"
                                       "Beispiel: Ausgang \"#5\", Eingabe 12,3 sendet den Rahmen \"#5F12,3;\"."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brnumericout.caption", "Numerische Ausgabe"};
// Gathers the texts declared above for the class's Texts constant; a new text has to be added here
// too.
inline constexpr TKeyedText Texts[] = {snumotitel, snumonatval, snumodescr, menucaption};
} // namespace ubrnumericout

class TBRNumericOut : public TBRAnimElement {
public:
    static constexpr int CatalogueNumber = 15;
    static constexpr const char* ClassName = "TBRNumericOut";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::AnalogDigital;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrnumericout::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::NumericInput;
    static constexpr TKeyedTexts Texts = ubrnumericout::Texts;
    static constexpr const char* SectionKey = "BRNUMERICOUT";
    static constexpr int ClassKind = 14;
    static constexpr int DefaultWidth = 200;
    static constexpr int DefaultHeight = 40;
    static constexpr int FontSize = 9;
    // Limit handed to UnitField for the unit text.
    static constexpr int MaxUnitChars = 10;
    static constexpr int DescriptionHeight = 100;

    explicit TBRNumericOut(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // Whether a typed character passes the filter (intOnly refuses the
    // marks of fractions and exponents).
    static bool KeyPasses(QChar c, bool intOnly);
    // Reached by button click and by Enter; the result is left in LastSend.
    void SendClick();

    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // Carries the field's content as text, not as a number, so the user's own spelling of it is
    // kept.
    void GetEditText(std::string& value);
    void SetEditText(std::string& value);
    static const TFieldAccess<std::string> UnitField;
    static const TFieldAccess<bool> ShowNameField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<bool> ShowUnitField;
    static const TFieldAccess<bool> IntOnlyField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* UnitLabel = nullptr;
    // Set by UpdateLabels together with the unit label's text and read by PanelResize; 0 means
    // that no room is kept for a unit.
    int UnitWidth = 0;
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

protected:
    // Watches Edit: Enter sends, refused characters are swallowed, and other events go on to the
    // base class.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LabelsChanged();
    void FontChanged();

    QString FUnit;
    bool FShowName = false;
    bool FShowSource = false;
    bool FShowUnit = false;
    bool FIntOnly = false;
    // Starting font; it takes effect when the constructor calls FontChanged.
    uDrawHelpers::TBRFont FFont{"default", FontSize};
};
