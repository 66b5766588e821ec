/*
 * Draws a number as a row of lamps, one per bit, with an optional text row above, and describes
 * the element's settings to the property editor and the file set. SetValue stores a number and
 * posts a message; HandleValueMessage then hands the number to the lamp row and the value label.
 * Bit width and lamp colours live in TLEDBar alone, and the element's accessors read and write
 * them there. Changes of text or font end in PanelResize, which shares the area between caption
 * row and lamps. The position it gives the lamps is also state: AdjustLabelRow reads it to learn
 * whether a caption row was laid out.
 */
#include "elements/indicators/uBRMultiLED.h"

#include "foundation/uConvert.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QPainter>

#include <algorithm>

namespace {

// The entries hold member pointers, not an element, so the listing belongs to the class and is not
// tied to one instance.
TClassListing ClassListing;

} // namespace

// --- the LED row ---

TLEDBar::TLEDBar(QWidget* parent) : QWidget(parent)
{
    // Qt delivers mouse events over the lamps to the element itself, as if the row were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Works from the right edge leftwards, one pixel column at a time, so bit 0 ends up rightmost.
// `bits` divides the width and must not be 0; SetBits keeps it within 2 to 32.
QImage TLEDBar::Render(int width, int height, int bits, std::uint32_t value, TColor ledColor, TColor offColor,
                       TColor frameColor)
{
    // A QImage without area is null and cannot be painted, so a row squeezed to nothing still gets
    // one pixel.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(uDrawHelpers::ToQColor(frameColor));
    const QRgb lit = uDrawHelpers::ToQColor(ledColor).rgb();
    const QRgb dark = uDrawHelpers::ToQColor(offColor).rgb();
    const QRgb frame = uDrawHelpers::ToQColor(frameColor).rgb();
    const auto column = [&image, width, height](int x, QRgb colour) {
        if (x < 0 || x >= width)
            return; // left of the row: clipped
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, colour);
    };
    // Width 200 with 8 bits: 7 gaps of 2 leave a = 186, so q = 23 and r = 2. The two rightmost
    // LEDs get 24 columns, the other six 23, and 48 + 138 + 14 fill the 200 exactly. If the gaps
    // alone are wider than the row, a is negative, neither q nor r is above 0, and no LED is
    // drawn.
    const int a = width - 2 * (bits - 1);
    const int q = a / bits;
    int r = a % bits;
    int x = width - 1;
    std::uint64_t mask = 1;
    for (int i = 0; i < bits; ++i) {
        const QRgb colour = (value & mask) != 0 ? lit : dark;
        mask <<= 1;
        for (int k = 0; k < q; ++k)
            column(x--, colour);
        if (r > 0) {
            column(x--, colour);
            --r;
        }
        // No gap follows the leftmost LED, matching the bits - 1 gaps subtracted above.
        if (i != bits - 1) {
            column(x--, frame);
            column(x--, frame);
        }
    }
    // The right end's mark: a 4 x 4 square in the frame colour in the
    // bottom-right corner (a line's end point is not drawn).
    for (int k = 1; k <= 4; ++k)
        for (int y = height - 4; y < height; ++y)
            if (width - k >= 0 && y >= 0)
                image.setPixel(width - k, y, frame);
    return image;
}

void TLEDBar::SetValue(std::uint32_t value)
{
    FValue = value;
    // Only schedules a paint, so several values arriving before the next paint event cost one
    // drawing.
    update();
}

void TLEDBar::paintEvent(QPaintEvent*)
{
    // Rendered anew from the current fields at each paint; nothing is kept up to date in between.
    FImage = Render(width(), height(), Bits, FValue, LedColor, OffColor, FrameColor);
    QPainter(this).drawImage(0, 0, FImage);
}

// --- the element ---

TBRMultiLED::TBRMultiLED(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRMultiLed");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    // The same grey as TLEDBar's initial FrameColor, so the gaps match the frame before
    // SetFrameColor is first called.
    Frame.BrushColor = 0xC0C0C0;
    CaptionLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    ValueLabel = uElementClass::NewElementLabel(this, Qt::AlignRight | Qt::AlignVCenter);
    // Created after both labels: PanelResize tests LedRow alone and then uses the labels
    // unchecked.
    LedRow = new TLEDBar(this);
    LedRow->LedColor = DefaultLedColor;
    LedRow->OffColor = uDrawHelpers::ScaleColor(DefaultLedColor, 0.4);
    LedRow->Bits = 8;
    // Provisional; FontChanged below runs PanelResize, which places the row by the actual frame
    // width.
    LedRow->setGeometry(6, 6, width() - 12, height() - 12);
    LedRow->show();
    FontChanged();
    TEditComp::CreateForElement(this);
    Refresh = false;
}

TBRElement* TBRMultiLED::ElemCreate()
{
    return CreateOnCurrentSheet<TBRMultiLED>();
}

TEEListing* TBRMultiLED::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRMultiLED::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRMultiLED::BuildListing()
{
    using E = TBRElement;
    using M = TBRMultiLED;
    namespace c = ubrcontrols;
    namespace t = ubrmultiled;
    // The Add calls name no listing, so this has to come first to direct them to ClassListing.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::smledtitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, M::ShowDenomField.Get,
                             M::ShowDenomField.Set);
    TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, M::ShowSourceField.Get, M::ShowSourceField.Set);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::smlednumval), Tr(c::sbrshow), M::ShowValueField.Get, M::ShowValueField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::smledanzahl), &M::GetBits, &M::SetBits);
    TEEEFarbe::Add(Tr(t::smlednachtcol), &M::GetLedOffColor, &M::SetLedOffColor);
    TEEEFarbe::Add(Tr(t::smledleuchtcol), &M::GetLedColor, &M::SetLedColor);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), M::FontField.Get, M::FontField.Set);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::smleddescr));
    TEEELinie::Add();
}

void TBRMultiLED::BuildFLSet()
{
    using E = TBRElement;
    using M = TBRMultiLED;
    // ClassSet looks the set up by the same SectionKey. The entries below name no set and depend
    // on this call coming first.
    TFLSet::Create(SectionKey, &M::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    // The three show flags can resize the element through AdjustLabelRow. They stand before "size"
    // so that, applied in this order, the stored height has the last word.
    TFLEBool::Create("showDenom", M::ShowDenomField.Get, M::ShowDenomField.Set);
    TFLEBool::Create("showSource", M::ShowSourceField.Get, M::ShowSourceField.Set);
    TFLEBool::Create("showValue", M::ShowValueField.Get, M::ShowValueField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEInteger::Create("bits", &M::GetBits, &M::SetBits);
    // Stands before "ledOffColor" because SetLedColor also overwrites the off colour; applied the
    // other way round, a stored off colour would be lost.
    TFLEColor::Create("ledColor", &M::GetLedColor, &M::SetLedColor);
    TFLEColor::Create("ledOffColor", &M::GetLedOffColor, &M::SetLedOffColor);
    TFLEFont::Create("font", M::FontField.Get, M::FontField.Set);
    TFLEColor::Create("backGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
}

// For example 2.5 gives 2, 3.5 gives 4 and -7 gives 0, while 4294967301 (2^32 + 5) keeps its low
// 32 bits and gives 5.
std::uint32_t TBRMultiLED::ShownNumber(double value)
{
    const std::int64_t n = std::max<std::int64_t>(uConvert::RoundHalfEven(value), 0);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(n) & 0xFFFFFFFFu);
}

void TBRMultiLED::SetValue(double value)
{
    // Stored before posting, so that the message finds the new value. No widget is touched here,
    // as the caller may be outside the GUI thread.
    TBRElement::SetValue(value);
    PostValueMessage(this, 0, FMessage);
}

void TBRMultiLED::HandleValueMessage(std::int32_t)
{
    // Opened before the value is read: a value stored after the read posts
    // a message of its own.
    FMessage.Handled(0);
    const std::uint32_t n = ShownNumber(GetValue());
    // The row gets all 32 bits but draws the lowest `Bits` of them: with 8 LEDs, 300 lights the
    // pattern of 44 while the label reads 300.
    LedRow->SetValue(n);
    ValueLabel->setText(FShowValue ? QString::number(n) : QString());
}

void TBRMultiLED::UpdateLabels()
{
    // With name P, source x and all three flags on, the caption is "P=x=" and the number follows
    // in its own label.
    QString caption = FShowDenom ? Denom : QString();
    if (FShowSource)
        caption += QLatin1Char('=') + Source;
    if (FShowValue && (FShowDenom || FShowSource))
        caption += QLatin1Char('=');
    CaptionLabel->setText(caption);
    ValueLabel->setText(FShowValue ? QString::number(uConvert::RoundHalfEven(GetValue())) : QString());
    // The caption's width decides where the value label starts, so a new text needs a new layout.
    PanelResize(this);
}

void TBRMultiLED::SourceChanged()
{
    UpdateLabels();
}

void TBRMultiLED::PanelResize(QObject*)
{
    if (!LedRow)
        return; // the base constructor's first resize
    const int fw = FrameWidth;
    const int h = CaptionLabel->height();
    // At 200 x 40 with a frame of 4 and a text height of 16, the lamps start at y = 20 and are 16
    // high; without a caption row they start at 4 and are 32 high.
    const int top = CaptionRow() ? fw + h : fw;
    LedRow->setGeometry(fw, top, std::max(width() - 2 * fw, 0), std::max(height() - top - fw, 0));
    const int w = uDrawHelpers::TextWidthOf(CaptionLabel->text(), CaptionLabel->font());
    CaptionLabel->setGeometry(fw, fw, w, h);
    // Starts right behind the caption and ends 3 pixels short of the frame's inner edge; the clamp
    // covers elements narrower than the caption.
    ValueLabel->setGeometry(fw + w, fw, std::max(width() - w - 2 * fw - 3, 0), h);
}

void TBRMultiLED::AdjustLabelRow()
{
    const int h = CaptionLabel->height();
    // The flags are already new while the row's position still shows the old layout: y equal to
    // the frame width means there was no caption row. With a text height of 16, the first flag
    // switched on takes 40 to 56, a second changes nothing, and the last one switched off returns
    // to 40. The test must precede UpdateLabels, which moves the row.
    if (CaptionRow() && LedRow->y() == FrameWidth)
        resize(width(), height() + h);
    else if (!CaptionRow() && LedRow->y() > FrameWidth)
        resize(width(), height() - h);
    TPropertyEditor::RefreshValues();
    UpdateLabels();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

void TBRMultiLED::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRMultiLED::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRMultiLED::SetFrameColor(TColor& color)
{
    TBRElement::SetFrameColor(color);
    // The lamp row paints its gaps and corner square itself, so it needs its own copy of the
    // colour. Listeners are notified even if the colour is unchanged.
    if (LedRow->FrameColor != color) {
        LedRow->FrameColor = color;
        LedRow->update();
    }
    NotifyChanged(this);
}

// --- accessors ---

void TBRMultiLED::GetBits(int& value)
{
    value = LedRow->Bits;
}

void TBRMultiLED::SetBits(int& value)
{
    // Clamps the caller's variable in place: 40 becomes 32, the width of the row's value, and 1
    // becomes 2.
    uConvert::LimitInt(value, MinBits, MaxBits);
    if (value == LedRow->Bits)
        return;
    LedRow->Bits = value;
    LedRow->update();
    NotifyChanged(this);
}

void TBRMultiLED::GetLedColor(TColor& value)
{
    value = LedRow->LedColor;
}

void TBRMultiLED::SetLedColor(TColor& value)
{
    // No repaint: the off colour follows, and the editor shows it.
    LedRow->LedColor = value;
    // Replaces an off colour picked by hand, so a custom one has to be set after the LED colour.
    LedRow->OffColor = uDrawHelpers::ScaleColor(value, 0.4);
    TPropertyEditor::RefreshValues();
    NotifyChanged(this);
}

void TBRMultiLED::GetLedOffColor(TColor& value)
{
    value = LedRow->OffColor;
}

void TBRMultiLED::SetLedOffColor(TColor& value)
{
    LedRow->OffColor = value;
    SetValue(GetValue()); // the posted value repaints the row
    NotifyChanged(this);
}

using M = TBRMultiLED;
// All three flags share one hook, since any of them can bring or remove the caption row.
const TFieldAccess<bool> M::ShowDenomField = uFieldAccess::Bool(&M::FShowDenom, &M::AdjustLabelRow);
const TFieldAccess<bool> M::ShowSourceField = uFieldAccess::Bool(&M::FShowSource, &M::AdjustLabelRow);
const TFieldAccess<bool> M::ShowValueField = uFieldAccess::Bool(&M::FShowValue, &M::AdjustLabelRow);
const TFieldAccess<uDrawHelpers::TBRFont> M::FontField = uFieldAccess::Font(&M::FFont, &M::FontChanged);

void TBRMultiLED::FontChanged()
{
    uElementClass::ApplyLabelFont(CaptionLabel, FFont);
    uElementClass::ApplyLabelFont(ValueLabel, FFont);
    // The label heights must be set before PanelResize, which takes the caption row's height from
    // them. The element keeps its size, so with a caption row a taller font takes its extra pixels
    // from the lamps.
    const int h = uDrawHelpers::TextHeightOf(CaptionLabel->font());
    CaptionLabel->resize(CaptionLabel->width(), h);
    ValueLabel->resize(ValueLabel->width(), h);
    PanelResize(this);
    NotifyChanged(this);
}
