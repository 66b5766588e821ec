/*
 * Turns the element's number into a fill colour: ColorIndex makes an index of the value, ColorAt
 * takes that entry of FColors, and UpdateDisplay puts it into the frame's brush. BuildListing and
 * BuildFLSet hand the same accessors to the property editor and to the file entries, so an edited
 * and a loaded property pass the same limits and notifications. The ten light colours share one
 * accessor pair that finds its colour through TFileLoad::EntryIndex. The editor rows exist once
 * for the class, so their visibility has to be brought in line with the LED whose colour count is
 * read or set.
 */
#include "elements/indicators/uBRled.h"

#include "foundation/uConvert.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QPointer>

#include <algorithm>
#include <string>

namespace {

// One listing serves every LED; BuildListing fills it and Listing hands it out.
TClassListing ClassListing;
// The light-colour rows 1..10; the colour count shows and hides them.
std::array<QPointer<TEEEintrag>, TBRled::MaxColors> ColorRows;

} // namespace

TBRled::TBRled(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRLed");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    resize(DefaultSize, DefaultSize);
    // The lamp starts in the night colour without waiting for a first value.
    Frame.BrushColor = FColors[0];
    // The label has to exist before the next two calls: FontChanged styles it, and PanelResize
    // returns early without it.
    CaptionLabel = uElementClass::NewElementLabel(this, Qt::AlignCenter);
    FontChanged();
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = true;
}

TBRElement* TBRled::ElemCreate()
{
    return CreateOnCurrentSheet<TBRled>();
}

TEEListing* TBRled::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRled::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRled::BuildListing()
{
    using E = TBRElement;
    using L = TBRled;
    namespace c = ubrcontrols;
    namespace t = ubrled;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sledtitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, L::ShowDenomField.Get,
                             L::ShowDenomField.Set);
    TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, L::ShowSourceField.Get, L::ShowSourceField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::sledcolqty), &L::GetColorQty, &L::SetColorQty);
    TEEEFarbe::Add(Tr(t::slednachtcol) + QStringLiteral(" (=0)"), &L::GetLedOff, &L::SetLedOff);
    // All ten rows are created at once and later only shown or hidden. Row 1 alone starts visible,
    // which matches the initial count of one colour.
    for (int i = 1; i <= MaxColors; ++i) {
        TEEEintrag* row =
            TEEEFarbe::Add(Tr(t::sledleuchtcol) + QStringLiteral(" (=%1)").arg(i), &L::GetLedColor, &L::SetLedColor);
        // The ten rows share GetLedColor and SetLedColor, so the index is what tells them apart.
        row->Indexed = true;
        row->Index = i;
        row->setVisible(i == 1);
        // Rows count from 1 and the array from 0: the row for colour 10 sits in slot 9.
        ColorRows.at(static_cast<std::size_t>(i - 1)) = row;
    }
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), L::FontField.Get, L::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sleddescr));
    TEEELinie::Add();
}

void TBRled::BuildFLSet()
{
    using E = TBRElement;
    using L = TBRled;
    TFLSet::Create(SectionKey, &L::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", L::ShowDenomField.Get, L::ShowDenomField.Set);
    TFLEBool::Create("showSource", L::ShowSourceField.Get, L::ShowSourceField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEInteger::Create("colorQty", &L::GetColorQty, &L::SetColorQty);
    TFLEColor::Create("ledOff", &L::GetLedOff, &L::SetLedOff);
    for (int i = 1; i <= MaxColors; ++i) {
        // The keys run from ledColor1 to ledColor10. UpdateColorRows passes the same "ledColor"
        // stem to ShowCounted, so the two spellings must stay equal.
        auto& entry = TFLEColor::Create("ledColor" + std::to_string(i), &L::GetLedColor, &L::SetLedColor);
        entry.Tag = i;
        entry.Indexed = true;
        // Entry 1 alone starts active, in step with the editor rows above and the initial
        // FColorQty of 1.
        entry.Active = i == 1;
    }
    TFLEFont::Create("font", L::FontField.Get, L::FontField.Set);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

int TBRled::ColorIndex(double value, int colorQty)
{
    // With three light colours, 0 gives 0, 1.2 gives 2 and 7.5 gives 3.
    return uElementClass::RoundedUpIndex(value, colorQty);
}

void TBRled::UpdateDisplay()
{
    // Cleared before the value is read, so a change flagged after this point stays flagged for the
    // next update.
    Changed.store(false);
    // FColorQty never exceeds MaxColors, which keeps the index inside FColors; ColorAt would throw
    // beyond its end.
    Frame.BrushColor = ColorAt(ColorIndex(GetValue(), FColorQty));
    update();
}

void TBRled::UpdateLabels()
{
    CaptionLabel->setText(uElementClass::NameAndFormula(Denom, Source, FShowDenom, FShowSource));
}

void TBRled::SourceChanged()
{
    UpdateLabels();
}

void TBRled::PanelResize(QObject*)
{
    if (!CaptionLabel)
        return; // the base constructor's first resize
    const int f = FrameWidth;
    // The caption fills the area inside the frame: a 50 pixel element with a frame of 2 gives a
    // label at (2, 2) that is 46 wide. A frame of 30 would give -10, which becomes 0.
    CaptionLabel->setGeometry(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
}

void TBRled::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRled::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- accessors ---

void TBRled::UpdateColorRows()
{
    // ShowCounted takes plain pointers. A slot is null before the listing is built and after its
    // row has been destroyed, because QPointer clears itself.
    TEEEintrag* rows[MaxColors];
    for (int i = 0; i < MaxColors; ++i)
        rows[i] = ColorRows.at(static_cast<std::size_t>(i));
    uElementClass::ShowCounted(FileSet, "ledColor", rows, MaxColors, FColorQty, ClassListing.Get());
}

void TBRled::GetColorQty(int& value)
{
    value = FColorQty;
    // Reading the count also sets the rows: they are shared by all LEDs and may still show the
    // count of another one.
    UpdateColorRows();
}

void TBRled::SetColorQty(int& value)
{
    // The limit is written back into the caller's variable, so 12 comes back as 10 and 0 as 1.
    uConvert::LimitInt(value, 1, MaxColors);
    // An unchanged count ends here, without touching the rows or reporting a change.
    if (value == FColorQty)
        return;
    // Colours above a reduced count stay in FColors and appear again when the count is raised.
    FColorQty = value;
    UpdateColorRows();
    NotifyChanged(this);
}

void TBRled::StoreColor(int index, TColor color)
{
    // Index 0 is the night colour and 1 to MaxColors are the light colours; at() throws for
    // anything else. The colour is stored first because UpdateDisplay reads it back.
    FColors.at(static_cast<std::size_t>(index)) = color;
    // The value again marks the element for the next tick; the lamp also
    // takes the colour at once, so a loaded LED shows its colours in edit
    // mode, where no tick runs.
    SetValue(GetValue());
    UpdateDisplay();
    NotifyChanged(this);
}

void TBRled::GetLedOff(TColor& value)
{
    value = FColors[0];
}

void TBRled::SetLedOff(TColor& value)
{
    StoreColor(0, value);
}

void TBRled::GetLedColor(TColor& value)
{
    // The clamp keeps the index off slot 0, so an entry index of 0 reads light colour 1 and never
    // the night colour; 14 reads colour 10.
    value = FColors.at(static_cast<std::size_t>(std::clamp(TFileLoad::EntryIndex, 1, MaxColors)));
}

void TBRled::SetLedColor(TColor& value)
{
    StoreColor(std::clamp(TFileLoad::EntryIndex, 1, MaxColors), value);
}

using L = TBRled;
// Each of these pairs a member with the method that has to follow its change, so the listing and
// the file set need no setters of their own.
const TFieldAccess<bool> L::ShowDenomField = uFieldAccess::Bool(&L::FShowDenom, &L::CaptionChanged);
const TFieldAccess<bool> L::ShowSourceField = uFieldAccess::Bool(&L::FShowSource, &L::CaptionChanged);
const TFieldAccess<uDrawHelpers::TBRFont> L::FontField = uFieldAccess::Font(&L::FFont, &L::FontChanged);

void TBRled::CaptionChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

void TBRled::FontChanged()
{
    // The constructor calls this too, which gives the new label the initial FFont.
    uElementClass::ApplyLabelFont(CaptionLabel, FFont);
    NotifyChanged(this);
}
