#pragma once
// The numeric display: shows the number that its formula computes from the
// received channels, with a chosen number of fraction digits (cut, never
// rounded) and an optional unit, right-aligned; an optional caption at its
// left shows the element's name and/or its formula. It shows numbers only
// and sends nothing.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QLabel>
#include <QString>

#include <string>

// The display's own texts.
namespace ubrnumericdisp {
inline constexpr TKeyedText snumititel{"ubrnumericdisp.snumititel", "Numerische Digitalanzeige"};
inline constexpr TKeyedText snumidecimal{"ubrnumericdisp.snumidecimal", "Nachkommastellen"};
inline constexpr TKeyedText snumifixeddecim{"ubrnumericdisp.snumifixeddecim", "Feste Kommastellen"};
inline constexpr TKeyedText snumidescr{"ubrnumericdisp.snumidescr",
                                       "Zeigt den Zahlenwert, den die Eingangsregel berechnet.\r"
                                       "Die Eingänge müssen Zahlenrahmen (\"F\") sein.\r"
                                       "Beispiel: Eingang \"#5+1\", der Rahmen \"#5F12,3;\" wird als 13,3 angezeigt."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brnumeric.caption", "Numerische Anzeige"};
inline constexpr TKeyedText Texts[] = {snumititel, snumidecimal, snumifixeddecim, snumidescr, menucaption};
} // namespace ubrnumericdisp

class TBRNumericDisp : public TBRElement {
public:
    static constexpr int ClassKind = 2;
    // The class's entry in the element catalogue and its add-element menu item.
    static constexpr int CatalogueNumber = 2;
    static constexpr const char* ClassName = "TBRNumericDisp";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::AnalogDigital;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrnumericdisp::menucaption;
    static constexpr TKeyedTexts Texts = ubrnumericdisp::Texts;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::NumericDisplay;
    static constexpr const char* SectionKey = "BRNUMERICDISP";
    static constexpr int DefaultWidth = 200;
    static constexpr int DefaultHeight = 50;
    static constexpr int TextFontSize = 16;
    static constexpr int MaxDecimal = 20;
    static constexpr int MaxUnitChars = 10;
    static constexpr int DescriptionHeight = 140;

    explicit TBRNumericDisp(QWidget* owner);

    // A new display on the current sheet at 0, 0 (the class factory).
    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    // The class listing and set, or null before they were built.
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // The shown text of a number: general format (15 significant digits,
    // "." as separator), the fraction cut to `decimal` digits (padded with
    // zeros when fixed), then the unit when shown.
    static QString NumberText(double value, int decimal, bool fixedDecimal, const QString& unit, bool showUnit);

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // Field accessors shared by the listing and the section set.
    static const TFieldAccess<int> DecimalField;
    static const TFieldAccess<bool> FixedDecimalField;
    static const TFieldAccess<std::string> UnitField;
    static const TFieldAccess<bool> ShowNameField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<bool> ShowUnitField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    QLabel* ValueText = nullptr;
    QLabel* NameText = nullptr;
    // The copy made by the last Clone (null when none).
    TBRElement* LastClone = nullptr;

private:
    QLabel* MakeLabel(Qt::Alignment alignment);
    void ApplyFont(QLabel* label) const;
    // After-change actions of the fields.
    void DecimalChanged();
    void ValueLookChanged();
    void CaptionChanged();
    void FontChanged();

    int FDecimal = 2;
    bool FFixedDecimal = false;
    QString FUnit;
    bool FShowName = false;
    bool FShowSource = false;
    bool FShowUnit = false;
    uDrawHelpers::TBRFont FFont{"default", TextFontSize};
};
