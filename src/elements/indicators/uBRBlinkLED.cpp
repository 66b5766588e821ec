/*
 * Answers each value above a threshold with a flash of fixed length, followed by a dark time just
 * as long. SetValue paints nothing: it posts a message when the lamp is idle and otherwise sets
 * FPending. HandleValueMessage lights the lamp and starts the timer, and TimerTick leads it
 * through dark back to idle or into one further flash. A value of 0 does not end a flash; the
 * timer or StreamStop does. The lamp's face is the frame's brush colour, which Fill changes.
 */
#include "elements/indicators/uBRBlinkLED.h"

#include "foundation/uConvert.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <algorithm>
#include <cmath>

namespace {

TClassListing ClassListing;

// Seconds to whole milliseconds for the timer, so 0.25 gives 250.
int IntervalOf(double onTime)
{
    return static_cast<int>(uConvert::RoundHalfEven(onTime * 1000));
}

} // namespace

TBRBlinkLED::TBRBlinkLED(QWidget* owner)
    : TBRElement(owner), FLedOffColor(uDrawHelpers::ScaleColor(DefaultLedColor, 0.1))
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRBlinkLed");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    resize(DefaultSize, DefaultSize);
    // Starts dark, in the off colour the initialiser list has just derived.
    Frame.BrushColor = FLedOffColor;
    CaptionLabel = uElementClass::NewElementLabel(this, Qt::AlignCenter);
    // Applies the starting font, so the label has to exist by now.
    FontChanged();
    BlinkTimer = new TElementTimer(this, [this] { TimerTick(); });
    // Repeats the layout by hand, as the resize above found no label yet.
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = false;
    Streaming = true;
}

TBRElement* TBRBlinkLED::ElemCreate()
{
    return CreateOnCurrentSheet<TBRBlinkLED>();
}

TEEListing* TBRBlinkLED::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRBlinkLED::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRBlinkLED::BuildListing()
{
    using E = TBRElement;
    using B = TBRBlinkLED;
    namespace c = ubrcontrols;
    namespace t = ubrblinkled;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sbledtitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, B::ShowDenomField.Get,
                             B::ShowDenomField.Set);
    TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, B::ShowSourceField.Get, B::ShowSourceField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(t::sblednachtcol) + QStringLiteral("  (=0)"), &B::GetLedOffColor, &B::SetLedOffColor);
    TEEEFarbe::Add(Tr(t::sbledleuchtcol) + QStringLiteral(" (=1)"), &B::GetLedColor, &B::SetLedColor);
    TEEELinie::Add();
    TEEERealFeld::Add(Tr(t::sbledeindauer), &B::GetOnTime, &B::SetOnTime);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), B::FontField.Get, B::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sbleddescr));
    TEEELinie::Add();
}

void TBRBlinkLED::BuildFLSet()
{
    using E = TBRElement;
    using B = TBRBlinkLED;
    TFLSet::Create(SectionKey, &B::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEBool::Create("showDenom", B::ShowDenomField.Get, B::ShowDenomField.Set);
    TFLEBool::Create("showSource", B::ShowSourceField.Get, B::ShowSourceField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    // Has to stay ahead of ledColor. SetLedColor paints the lamp in the off colour, while
    // SetLedOffColor does not repaint; in the opposite order a loaded lamp would keep showing the
    // former off colour.
    TFLEColor::Create("ledOffColor", &B::GetLedOffColor, &B::SetLedOffColor);
    TFLEColor::Create("ledColor", &B::GetLedColor, &B::SetLedColor);
    TFLEReal::Create("onTime", &B::GetOnTime, &B::SetOnTime);
    TFLEFont::Create("font", B::FontField.Get, B::FontField.Set);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

// --- the flash cycle ---

void TBRBlinkLED::SetValue(double value)
{
    TBRElement::SetValue(value);
    // Values at or below Threshold, and a not-a-number, are stored but trigger nothing.
    if (!TElementContext::TerminalConnected() || !(GetValue() > Threshold))
        return;
    // The result of the post is not used: several values arriving before the message is handled
    // share one flash. During a flash or its dark time, any number of values leaves one flash
    // pending.
    if (FState.load() == bzIdle)
        PostValueMessage(this, 0, FMessage);
    else
        FPending.store(true);
}

void TBRBlinkLED::HandleValueMessage(std::int32_t)
{
    // Comes before the return below, so that the gate does not hold back later messages for one
    // that has already arrived.
    FMessage.Handled(0);
    // A message posted just before a disconnect must not light the lamp or
    // start the timer after the run ended.
    if (!TElementContext::TerminalConnected())
        return;
    Fill(FLedColor);
    FState.store(bzEin);
    if (!BlinkTimer->Running()) // a running timer keeps its phase
        BlinkTimer->Start(IntervalOf(FOnTime), Qt::PreciseTimer);
}

// With 0.5 s and values at 0 and 200 ms, the lamp is lit to 500, dark to 1000, lit again to 1500,
// dark to 2000 and then idle. More values at 200 ms would change nothing.
void TBRBlinkLED::TimerTick()
{
    if (FState.load() == bzEin) {
        Fill(FLedOffColor);
        FState.store(bzAus);
    } else if (FPending.exchange(false)) {
        // The exchange has read and cleared the flag in one step, so a value arriving from now on
        // counts for the next flash and is not lost.
        Fill(FLedColor);
        FState.store(bzEin);
    } else {
        // The timer repeats by itself and has to be stopped once no flash is waiting.
        BlinkTimer->Stop();
        FState.store(bzIdle);
    }
}

void TBRBlinkLED::StreamStart()
{
    // Clears what the last run left: a message still counted as under way would block the first
    // flash, and a state other than idle would send values to FPending with no timer running to
    // fetch them.
    FMessage.Reset();
    FState.store(bzIdle);
    FPending.store(false);
}

void TBRBlinkLED::StreamStop()
{
    BlinkTimer->Stop();
    // Ends a flash midway. FState keeps its last value until StreamStart sets it back to idle.
    Fill(FLedOffColor);
}

void TBRBlinkLED::Fill(TColor color)
{
    Frame.BrushColor = color;
    update();
}

// --- other overrides ---

void TBRBlinkLED::UpdateLabels()
{
    CaptionLabel->setText(uElementClass::NameAndFormula(Denom, Source, FShowDenom, FShowSource));
}

void TBRBlinkLED::SourceChanged()
{
    UpdateLabels();
}

void TBRBlinkLED::PanelResize(QObject*)
{
    if (!CaptionLabel)
        return; // the base constructor's first resize
    const int f = FrameWidth;
    // Keeps the caption inside the frame: a width of 40 with a frame of 4 leaves 32. An element
    // narrower than its two frame edges gives 0, not a negative size.
    CaptionLabel->setGeometry(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
}

void TBRBlinkLED::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRBlinkLED::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- accessors ---

void TBRBlinkLED::GetLedOffColor(TColor& value)
{
    value = FLedOffColor;
}

void TBRBlinkLED::SetLedOffColor(TColor& value)
{
    // No repaint: the lamp shows it after the next flash or disconnect.
    FLedOffColor = value;
    // Feeds the current value in again. While connected and above Threshold this starts a flash or
    // leaves one pending, and the end of that flash paints the new off colour.
    SetValue(GetValue());
    NotifyChanged(this);
}

void TBRBlinkLED::GetLedColor(TColor& value)
{
    value = FLedColor;
}

void TBRBlinkLED::SetLedColor(TColor& value)
{
    // In the editor a new light colour replaces an off colour chosen by hand, so the light colour
    // has to be set first.
    FLedColor = value;
    // Loading and copying keep the saved night colour (it comes first in
    // the section); the editor derives it from the light colour.
    if (!TFileLoad::Loading && !TFileLoad::Copying)
        FLedOffColor = uDrawHelpers::ScaleColor(FLedColor, 0.1);
    // Shows the off colour at once; the new light colour is first seen at the next flash.
    Fill(FLedOffColor);
    NotifyChanged(this);
}

void TBRBlinkLED::GetOnTime(double& value)
{
    value = FOnTime;
}

void TBRBlinkLED::SetOnTime(double& value)
{
    // A not-a-number would pass through clamp unchanged, so it becomes the shortest time. The
    // caller gets the limited value back.
    value = std::isnan(value) ? MinOnTime : std::clamp(value, MinOnTime, MaxOnTime);
    if (std::abs(value - FOnTime) <= Threshold)
        return;
    FOnTime = value;
    // A running phase starts anew with the new length; an idle lamp picks it up with its next
    // flash.
    if (BlinkTimer->Running())
        BlinkTimer->Start(IntervalOf(FOnTime), Qt::PreciseTimer);
}

using B = TBRBlinkLED;
// Both flags decide what the caption says, so they name CaptionChanged as the method to call on a
// change.
const TFieldAccess<bool> B::ShowDenomField = uFieldAccess::Bool(&B::FShowDenom, &B::CaptionChanged);
const TFieldAccess<bool> B::ShowSourceField = uFieldAccess::Bool(&B::FShowSource, &B::CaptionChanged);
const TFieldAccess<uDrawHelpers::TBRFont> B::FontField = uFieldAccess::Font(&B::FFont, &B::FontChanged);

void TBRBlinkLED::CaptionChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

void TBRBlinkLED::FontChanged()
{
    // The label keeps a font of its own, so a change to FFont has to be passed on to it here.
    uElementClass::ApplyLabelFont(CaptionLabel, FFont);
    NotifyChanged(this);
}
