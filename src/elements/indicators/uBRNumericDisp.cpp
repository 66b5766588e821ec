/*
 * Shows a number as text, right-aligned, with an optional unit behind it and an optional name and
 * source in front. UpdateDisplay turns the stored value into text on the display tick, and also
 * directly after a reset or a change to decimals or unit. Name and source go through UpdateLabels
 * into a second label, whose text width PanelResize uses to place the number. The Numeric flag
 * links the paths: while it is false, UpdateDisplay leaves the value label alone. Each setting has
 * a field accessor or base accessor that serves both the property editor and the file set.
 */
#include "elements/indicators/uBRNumericDisp.h"

#include "foundation/uConvert.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementClass.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <algorithm>

namespace {

// Belongs to the class, not to an element: BuildListing fills it and Listing hands it out.
TClassListing ClassListing;

} // namespace

TBRNumericDisp::TBRNumericDisp(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRNumericDisp");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    Refresh = true;
    // The value and the Numeric flag are set before the closing UpdateDisplay, which would
    // otherwise return without writing the number.
    StoreValue(0.0);
    Numeric.store(true);
    resize(DefaultWidth, DefaultHeight);
    // Both labels must exist before UpdateDisplay and PanelResize at the end: the first writes to
    // ValueText unchecked, the second does nothing while either is missing.
    ValueText = MakeLabel(Qt::AlignRight | Qt::AlignVCenter);
    NameText = MakeLabel(Qt::AlignLeft | Qt::AlignVCenter);
    ValueText->setText(QStringLiteral("0"));
    TEditComp::CreateForElement(this);
    PanelResize(this);
    UpdateDisplay();
}

QLabel* TBRNumericDisp::MakeLabel(Qt::Alignment alignment)
{
    QLabel* label = uElementClass::NewElementLabel(this, alignment);
    // A starting position only; PanelResize replaces it as soon as both labels exist. The clamps
    // keep a tiny element from giving negative sizes.
    label->setGeometry(8, 8, std::max(width() - 16, 0), std::max(height() - 16, 0));
    ApplyFont(label);
    return label;
}

void TBRNumericDisp::ApplyFont(QLabel* label) const
{
    uElementClass::ApplyLabelFont(label, FFont);
}

// --- class procedures ---

TBRElement* TBRNumericDisp::ElemCreate()
{
    return CreateOnCurrentSheet<TBRNumericDisp>();
}

TEEListing* TBRNumericDisp::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRNumericDisp::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRNumericDisp::BuildListing()
{
    using E = TBRElement;
    using N = TBRNumericDisp;
    namespace c = ubrcontrols;
    namespace t = ubrnumericdisp;
    // Opens ClassListing for the Add calls below, which do not say where they add.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::snumititel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, N::ShowNameField.Get,
                             N::ShowNameField.Set);
    TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, N::ShowSourceField.Get, N::ShowSourceField.Set);
    TEEEZeichenUAuswahl::Add(Tr(c::sbrunit), Tr(c::sbrshow), N::UnitField.Get, N::UnitField.Set, N::ShowUnitField.Get,
                             N::ShowUnitField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    // Bounds and change hook sit in the accessor, so a number typed here meets the same limits as
    // one that comes through the file set.
    TEEEIntFeld::Add(Tr(t::snumidecimal), N::DecimalField.Get, N::DecimalField.Set);
    TEEEAuswahlFeld::Add(Tr(t::snumifixeddecim), QString(), N::FixedDecimalField.Get, N::FixedDecimalField.Set);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), N::FontField.Get, N::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::snumidescr));
    TEEELinie::Add();
}

void TBRNumericDisp::BuildFLSet()
{
    using E = TBRElement;
    using N = TBRNumericDisp;
    // Has to precede the entries, which join the set without naming it, and must use the key that
    // ClassSet searches for.
    TFLSet::Create(SectionKey, &N::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEString::Create("unit", N::UnitField.Get, N::UnitField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEBool::Create("showName", N::ShowNameField.Get, N::ShowNameField.Set);
    TFLEBool::Create("showSource", N::ShowSourceField.Get, N::ShowSourceField.Set);
    TFLEBool::Create("showUnit", N::ShowUnitField.Get, N::ShowUnitField.Set);
    TFLEInteger::Create("decimal", N::DecimalField.Get, N::DecimalField.Set);
    TFLEBool::Create("fixedDecimal", N::FixedDecimalField.Get, N::FixedDecimalField.Set);
    TFLEFont::Create("font", N::FontField.Get, N::FontField.Set);
    // Keep this spelling: the LED bar uses "backGndColor" for the same pair of accessors, and the
    // two keys are not interchangeable.
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

// Takes every setting as an argument and reads no field, so the result does not depend on an
// element's state. The unit follows without a blank: 5 with unit V gives "5V", so a wanted space
// has to be part of the unit.
QString TBRNumericDisp::NumberText(double value, int decimal, bool fixedDecimal, const QString& unit, bool showUnit)
{
    QString text =
        QString::fromStdString(uConvert::FixDecimals(uConvert::RealToGeneralText(value), decimal, fixedDecimal));
    if (showUnit)
        text += unit;
    return text;
}

// --- overrides ---

void TBRNumericDisp::UpdateDisplay()
{
    // Cleared before the value is read: a value stored meanwhile marks the
    // element again and is shown on the next tick.
    Changed.store(false);
    // After a text the label keeps what it shows. The mark is already cleared by then, so the
    // skipped element does not stay marked.
    if (!Numeric.load())
        return;
    ValueText->setText(NumberText(GetValue(), FDecimal, FFixedDecimal, FUnit, FShowUnit));
}

void TBRNumericDisp::ResetValue()
{
    // Zero, not the reset value; stored as a number so that it shows even
    // after a text.
    SetValue(0.0);
    // Shows the zero at once instead of waiting for the next tick.
    UpdateDisplay();
}

void TBRNumericDisp::UpdateLabels()
{
    QString caption;
    // An empty name or source is left out together with its equals sign. Name U and source x give
    // "U=x=", so a value of 5 reads as "U=x=5"; with the source empty it reads "U=5".
    if (FShowName && !Denom.isEmpty())
        caption += Denom + QLatin1Char('=');
    if (FShowSource && !Source.isEmpty())
        caption += Source + QLatin1Char('=');
    NameText->setText(caption);
    // A longer or shorter caption moves the left edge of the number.
    PanelResize(this);
}

void TBRNumericDisp::SourceChanged()
{
    UpdateLabels();
}

void TBRNumericDisp::PanelResize(QObject*)
{
    if (!ValueText || !NameText)
        return; // the base constructor's first resize
    const int f = FrameWidth;
    // Measured with the label's own font, so text and font must both be set before this runs.
    const int n = uDrawHelpers::TextWidthOf(NameText->text(), NameText->font());
    const int h = std::max(height() - 2 * f, 0);
    NameText->setGeometry(f + 3, f, n, h);
    // The right edge works out as width - f - 3, mirroring the 3 pixels left of the name. With
    // width 100, f = 2 and n = 30 the label starts at 29, is 66 wide and ends at 95. A caption
    // wider than the element leaves the number a width of 0.
    ValueText->setGeometry(f + n - 3, f, std::max(width() - 2 * f - n, 0), h);
}

void TBRNumericDisp::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRNumericDisp::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- fields ---

using N = TBRNumericDisp;
// The hook follows what a setting affects: number text goes to ValueLookChanged, caption parts to
// CaptionChanged. Decimals have their own hook because they also bring the number back after a
// text.
const TFieldAccess<int> N::DecimalField = uFieldAccess::Int(&N::FDecimal, 0, MaxDecimal, &N::DecimalChanged);
const TFieldAccess<bool> N::FixedDecimalField = uFieldAccess::Bool(&N::FFixedDecimal, &N::ValueLookChanged);
const TFieldAccess<std::string> N::UnitField = uFieldAccess::Text(&N::FUnit, MaxUnitChars, &N::ValueLookChanged);
const TFieldAccess<bool> N::ShowNameField = uFieldAccess::Bool(&N::FShowName, &N::CaptionChanged);
const TFieldAccess<bool> N::ShowSourceField = uFieldAccess::Bool(&N::FShowSource, &N::CaptionChanged);
const TFieldAccess<bool> N::ShowUnitField = uFieldAccess::Bool(&N::FShowUnit, &N::ValueLookChanged);
const TFieldAccess<uDrawHelpers::TBRFont> N::FontField = uFieldAccess::Font(&N::FFont, &N::FontChanged);

void TBRNumericDisp::DecimalChanged()
{
    // Stored again as a number, so that a text shown before gives way.
    SetValue(GetValue());
    ValueLookChanged();
}

void TBRNumericDisp::ValueLookChanged()
{
    UpdateDisplay();
    NotifyChanged(this);
}

void TBRNumericDisp::CaptionChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

void TBRNumericDisp::FontChanged()
{
    // Both fonts are applied before the layout, because PanelResize measures the caption with the
    // font its label has at that moment.
    ApplyFont(ValueText);
    ApplyFont(NameText);
    PanelResize(this);
    NotifyChanged(this);
}
