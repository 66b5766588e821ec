/*
 * Draws a bar of segments that shows a number and, in an output mode, lets the user drag the level
 * and send it. An incoming value is turned into a fraction of the scale by ValueToFraction and
 * reaches the bar through SetFraction, whose repaint runs Render. In the other direction the mouse
 * handlers snap the pointer to a fraction, and a release hands it to SendValue, which stores the
 * value and sends it through Output. Layout depends on order: label texts are measured, then
 * PanelResize places the bar, then the labels are placed beside it. The editor listing and the
 * file set bind largely the same accessors to rows and to stored names.
 */
#include "elements/indicators/uBRBargraph.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// One listing serves the whole class, so the two rows below are shared by its elements too.
// ShowModeRows has to adapt them to the element at hand.
TClassListing ClassListing;
// QPointer turns null by itself when the row is deleted, so no dangling row is left behind with an
// old listing.
QPointer<TEEEintrag> InputRow;
QPointer<TEEEintrag> OutputRow;

const std::vector<std::string>& ModeNames()
{
    // The position in the list is the mode's number: in is 0, out is 1, inOut is 2. Reordering
    // would change the meaning of stored elements.
    static const std::vector<std::string> names{"in", "out", "inOut"};
    return names;
}

const std::vector<std::string>& OrientationNames()
{
    // Index 1 has to stay the vertical one, since SetOrientation tests for 1.
    static const std::vector<std::string> names{"horz", "vert"};
    return names;
}

// The bar's image in the element's colour values, with the canvas rules of
// the drawing: a rectangle fills up to but not including its right and
// bottom edges, a line leaves out its end point, and whatever falls outside
// the image is clipped. Coordinates are (across, along) the bar, so one
// drawing serves both orientations.
class TBarCanvas {
public:
    // Keeps a reference to the image and its size as of now, so the image must outlive the canvas
    // and keep its dimensions.
    TBarCanvas(QImage& image, bool vertical, TColor back)
        : FImage(image), FVertical(vertical), FBack(back), FWidth(image.width()), FHeight(image.height())
    {
    }

    // Outside the image the background colour is returned, so glow at the very edge mixes as if
    // the background went on.
    TColor Get(int a, int b) const
    {
        const int x = FVertical ? a : b;
        const int y = FVertical ? b : a;
        if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
            return FBack;
        const QRgb p = Row(y)[x];
        return static_cast<TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
    }
    void Set(int a, int b, TColor c)
    {
        const int x = FVertical ? a : b;
        const int y = FVertical ? b : a;
        if (x >= 0 && y >= 0 && x < FWidth && y < FHeight)
            Row(y)[x] = Rgb(c);
    }
    // A line across the bar at `b`, from a1 up to but not including a2.
    void Across(int a1, int a2, int b, TColor c) { Fill(a1, b, a2, b + 1, c); }
    // A line along the bar at `a`, from b1 up to but not including b2.
    void Along(int a, int b1, int b2, TColor c) { Fill(a, b1, a + 1, b2, c); }
    void Fill(int a1, int b1, int a2, int b2, TColor c)
    {
        // In a horizontal bar `across` is y and `along` is x; a vertical bar swaps them. Across 3
        // to 7 thus fills rows 3 to 6 of a horizontal bar.
        int x1 = FVertical ? a1 : b1;
        int x2 = FVertical ? a2 : b2;
        int y1 = FVertical ? b1 : a1;
        int y2 = FVertical ? b2 : a2;
        x1 = std::max(x1, 0);
        y1 = std::max(y1, 0);
        x2 = std::min(x2, FWidth);
        y2 = std::min(y2, FHeight);
        const QRgb rgb = Rgb(c);
        // The inner maximum turns a reversed or fully clipped range into an empty one; std::fill
        // needs an end that does not lie before its start.
        for (int y = y1; y < y2; ++y)
            std::fill(Row(y) + x1, Row(y) + std::max(x1, x2), rgb);
    }

private:
    // Red sits in the lowest byte of a TColor: 0x0080FF gives red 255, green 128 and blue 0, an
    // orange.
    static QRgb Rgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    // The cast needs an image with 32 bits per pixel, which Render creates as Format_RGB32.
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(FImage.scanLine(y)); }

    QImage& FImage;
    bool FVertical;
    TColor FBack;
    int FWidth;
    int FHeight;
};

using uDrawHelpers::MixColors;

// The soft rings around one segment (a1, b1)-(a2, b2) of colour c; the end
// rings need a gap to lie in.
void SegmentGlow(TBarCanvas& cv, int a1, int b1, int a2, int b2, TColor c, int gap)
{
    // The segment covers a1 up to a2 - 1, so a1 - 1 and a2 are the first lines outside it. With a1
    // = 4 and a2 = 30 the inner ring lies at 3 and 30, the outer one at 2 and 31. The colour
    // underneath is read once, on the a1 side, and serves both sides.
    TColor pen = MixColors(c, cv.Get(a1 - 1, b1), 0.5);
    cv.Along(a1 - 1, b1, b2, pen);
    cv.Along(a2, b1, b2, pen);
    pen = MixColors(c, cv.Get(a1 - 2, b1), 0.2);
    cv.Along(a1 - 2, b1, b2, pen);
    cv.Along(a2 + 1, b1, b2, pen);
    if (gap > 0) {
        // The underlying colour is read from the image, not taken from the background. With a gap
        // of 1 the ring of the previous segment already lies on this line, and the two glows
        // blend.
        cv.Across(a1, a2, b1 - 1, MixColors(c, cv.Get(a1, b1 - 1), 0.5));
        cv.Across(a1, a2, b2, MixColors(c, cv.Get(a1, b2), 0.5));
        TColor m = MixColors(c, cv.Get(a1 - 1, b1 - 1), 0.2);
        cv.Set(a1 - 1, b1 - 1, m);
        cv.Set(a2, b1 - 1, m);
        m = MixColors(c, cv.Get(a1 - 1, b2), 0.2);
        cv.Set(a1 - 1, b2, m);
        cv.Set(a2, b2, m);
    }
    if (gap > 2) {
        cv.Across(a1, a2, b1 - 2, MixColors(c, cv.Get(a1, b1 - 2), 0.2));
        cv.Across(a1, a2, b2 + 1, MixColors(c, cv.Get(a1, b2 + 1), 0.2));
    }
}

// Lights the two lines before a run's first segment whatever the gap is, since this side faces the
// margin or the other run. It has to come before the segments are drawn, and it mixes with what
// the previous run left there.
void RunStartGlow(TBarCanvas& cv, int a1, int b, int a2, TColor c)
{
    cv.Across(a1, a2, b - 1, MixColors(c, cv.Get(a1, b - 1), 0.5));
    cv.Across(a1, a2, b - 2, MixColors(c, cv.Get(a1, b - 2), 0.2));
    const TColor m = MixColors(c, cv.Get(a1 - 1, b - 1), 0.2);
    cv.Set(a1 - 1, b - 1, m);
    cv.Set(a2, b - 1, m);
}

// Unlike the other glows it takes finished colours mixed with the background and overwrites what
// is there, including an end ring that the last segment drew on line b.
void RunEndGlow(TBarCanvas& cv, int a1, int a2, int b, TColor mix1, TColor mix2)
{
    cv.Across(a1, a2, b, mix1);
    cv.Across(a1, a2, b + 1, mix2);
    cv.Set(a1 - 1, b, mix2);
    cv.Set(a2, b, mix2);
}

} // namespace

// --- the bar control ---

TBargraph::TBargraph(TBRBargraph* element) : QWidget(element), FElement(element)
{
}

int TBargraph::LitCount(double fraction, int steps)
{
    return static_cast<int>(uConvert::RoundHalfEven(fraction * steps));
}

void TBargraph::SetFraction(double fraction)
{
    if (fraction == FFraction)
        return;
    // Not-a-number has to be caught first, because std::clamp would pass it on and the later
    // conversion to a segment count would be undefined. An infinite value, as equal scale ends can
    // give, ends up at 0 or 1.
    FFraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    update();
}

QImage TBargraph::Render()
{
    const int w = width();
    const int h = height();
    // At least one pixel each way, because a QImage without area is null and cannot be filled or
    // drawn on.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(uDrawHelpers::ToQColor(BackColor));
    TBarCanvas cv(image, Vertical, BackColor);
    const int steps = std::max(StepQty, 1);
    // Across the bar: the segments' extent; along it: the run.
    const int a1 = Vertical ? ClearanceX : ClearanceY;
    // Large clearances can bring a2 down to a1 or below; the test before the fill then skips the
    // segments.
    const int a2 = Vertical ? w - ClearanceX : h - ClearanceY;
    // Has to come before the pixel sums below, which read RunStart and RunEnd.
    UpdateRun();
    const int lit = std::clamp(LitCount(FFraction, steps), 0, steps);
    // What remains of the run after the gaps is shared out in whole pixels, and the first `rem`
    // segments get one more. A run of 100 with 8 steps and a gap of 2 leaves 86: six segments of
    // 11 and two of 10. If the gaps need more than the run, len and rem are not positive and
    // nothing is filled.
    const int avail = (RunEnd - RunStart) - StepClearance * (steps - 1);
    const int len = avail / steps;
    int rem = avail % steps;
    int pos = RunStart;
    // Captures pos and rem by reference, so the second call goes on where the first stopped and
    // the spare pixels are counted over both runs.
    const auto run = [&](int count, TColor colour, bool effect) {
        const TColor mix1 = MixColors(colour, BackColor, 0.5);
        const TColor mix2 = MixColors(colour, BackColor, 0.2);
        if (effect && count > 0)
            RunStartGlow(cv, a1, pos, a2, colour);
        for (int i = 0; i < count; ++i) {
            int size = len;
            if (rem > 0) {
                size = len + 1;
                --rem;
            }
            if (size > 0 && a2 > a1) { // a segment of no length draws nothing
                cv.Fill(a1, pos, a2, pos + size, colour);
                if (effect)
                    SegmentGlow(cv, a1, pos, a2, pos + size, colour, StepClearance);
            }
            // Also advances past the last segment's gap, so the next run starts with the right
            // distance. The end glow below has to take that gap off again.
            pos += size + StepClearance;
        }
        if (effect && count > 0)
            RunEndGlow(cv, a1, a2, pos - StepClearance, mix1, mix2);
    };
    // A vertical bar fills from the bottom: the unlit run lies on top. A
    // horizontal one fills from the left.
    if (Vertical) {
        // Coordinates grow downwards, so the first run drawn is the upper one. With 20 steps and a
        // fraction of 0.25 it has 15 dark segments, followed by 5 lit ones.
        run(steps - lit, DarkColor, EffectB);
        run(lit, LightColor, EffectA);
    } else {
        run(lit, LightColor, EffectA);
        run(steps - lit, DarkColor, EffectB);
    }
    return image;
}

// Called for drawing and for pointer positions alike, so a press right after a resize does not
// depend on a repaint having happened. Clearances larger than half the size make the run negative.
void TBargraph::UpdateRun()
{
    RunStart = Vertical ? ClearanceY : ClearanceX;
    RunEnd = Vertical ? height() - ClearanceY : width() - ClearanceX;
}

void TBargraph::paintEvent(QPaintEvent*)
{
    // The picture is finished off screen and copied in one go, so no half-drawn state is visible.
    FBuffer = Render();
    QPainter(this).drawImage(0, 0, FBuffer);
}

// Tests the direction across the bar and ignores the one along it. The pointer may therefore
// overshoot the ends, which PointerFraction clamps, and the user can reach empty and full without
// aiming.
bool TBargraph::Outside(QPoint p) const
{
    return Vertical ? (p.x() < 0 || p.x() > width()) : (p.y() < 0 || p.y() > height());
}

double TBargraph::PointerFraction(QPoint p)
{
    UpdateRun();
    const int length = RunEnd - RunStart;
    // A bar without a segment run maps every point to empty.
    double f = 0.0;
    // A vertical bar is measured from its lower end, since y grows downwards. The cast avoids an
    // integer division, which would cut the fraction to a whole number.
    if (length != 0)
        f = Vertical ? (RunEnd - p.y()) / static_cast<double>(length)
                     : (p.x() - RunStart) / static_cast<double>(length);
    f = std::clamp(f, 0.0, 1.0);
    const int steps = std::max(StepQty, 1);
    // Rounds as LitCount does, so the picture and the sent value agree. With a run from 4 to 204,
    // 20 steps and x = 73, 69/200 = 0.345 gives 6.9, then 7, then 0.35.
    return static_cast<double>(uConvert::RoundHalfEven(f * steps)) / steps;
}

// Drops the dragged level and goes back to the number the element holds.
void TBargraph::ShowElementValue()
{
    SetFraction(FElement->ValueToFraction(FElement->GetValue()));
}

void TBargraph::mousePressEvent(QMouseEvent* event)
{
    if (Mode == 0)
        return;
    // Pressing another button during a drag clears the flag, so the release that follows sends
    // nothing.
    Dragging = event->button() == Qt::LeftButton;
    if (Dragging)
        SetFraction(PointerFraction(event->position().toPoint()));
}

void TBargraph::mouseMoveEvent(QMouseEvent* event)
{
    if (Mode == 0 || !Dragging)
        return;
    const QPoint p = event->position().toPoint();
    // Leaving the bar sideways shows the old value but keeps Dragging set, so coming back resumes
    // the drag. Nothing is sent from here.
    if (Outside(p))
        ShowElementValue();
    else
        SetFraction(PointerFraction(p));
}

void TBargraph::mouseReleaseEvent(QMouseEvent* event)
{
    if (Mode == 0 || !Dragging)
        return;
    Dragging = false;
    const QPoint p = event->position().toPoint();
    // Letting go beside the bar cancels: the stored value is shown again and SendValue is not
    // called.
    if (Outside(p)) {
        ShowElementValue();
        return;
    }
    // Takes the release position itself, as it can differ from that of the last move; FFraction
    // then holds the snapped value to send.
    SetFraction(PointerFraction(p));
    uDebugLog::DebugLn("ShowValue:", std::to_string(FFraction));
    FElement->SendValue(FFraction);
}

// --- the element ---

TBRBargraph::TBRBargraph(QWidget* owner) : TBRAnimElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRBarGraph");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    Output = uElementClass::NewOutputElement(this, QStringLiteral("BRBarGraphOut"));
    Frame.BrushColor = 0xA6A6A6;
    resize(DefaultWidth, DefaultHeight);
    Graph = new TBargraph(this);
    Graph->Mode = mdInOut;
    Graph->BackColor = 0x707070;
    Graph->LightColor = 0x0080FF;
    Graph->DarkColor = 0xE9E9E9;
    Graph->show();
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->setGeometry(8, 8, width() - 16, height() - 16);
    NameLabel->hide();
    MinLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    // Has to stay the last of the children made: PanelResize tests this pointer alone and then
    // uses the bar and the other labels as well.
    MaxLabel = uElementClass::NewElementLabel(this, Qt::AlignRight | Qt::AlignVCenter);
    MinLabel->hide();
    MaxLabel->hide();
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = true;
    UpdateNameLabel();
}

TBRElement* TBRBargraph::ElemCreate()
{
    return CreateOnCurrentSheet<TBRBargraph>();
}

TEEListing* TBRBargraph::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRBargraph::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRBargraph::BuildListing()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using G = TBRBargraph;
    namespace c = ubrcontrols;
    namespace t = ubrbargraph;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sbartitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &G::GetShowName,
                             &G::SetShowName);
    // The two source rows are remembered so that ShowModeRows can hide the one the mode does not
    // use.
    InputRow = TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, &G::GetShowSource, &G::SetShowSource);
    OutputRow = TEEEAusgang::Add(&G::GetOutSource, &G::SetOutSource);
    TEEEZeichenUAuswahl::Add(Tr(c::sbrunit), Tr(c::sbrshow), G::UnitField.Get, G::UnitField.Set, G::ShowUnitField.Get,
                             G::ShowUnitField.Set);
    TEEELinie::Add();
    // The choices stand in the order of TMode, because the accessors exchange the mode as a
    // number.
    TEEEAuswahlbox::Add(Tr(c::sbrmodus), {Tr(c::sbrin), Tr(c::sbrout), Tr(c::sbrinout)}, &G::GetMode, &G::SetMode);
    TEEEAuswahlbox::Add(Tr(c::sbrorient), {Tr(c::sbrhorz), Tr(c::sbrvert)}, &G::GetOrientation, &G::SetOrientation);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sbarscalemarks), Tr(c::sbrshow), &G::GetShowMarks, &G::SetShowMarks);
    TEEELinie::Add();
    TEEERealPaar::Add(Tr(t::sbarscalelimits), Tr(t::sbarmin), Tr(t::sbarmax), &G::GetMinScale, &G::SetMinScale,
                      &G::GetMaxScale, &G::SetMaxScale);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::sbarsteps), &G::GetStepQty, &G::SetStepQty);
    TEEEIntFeld::Add(Tr(t::sbarstepclear), &G::GetStepClearance, &G::SetStepClearance);
    TEEEIntPaar::Add(Tr(t::sbarframeclear), Tr(t::sbarclearx), Tr(t::sbarcleary), &G::GetClearanceX, &G::SetClearanceX,
                     &G::GetClearanceY, &G::SetClearanceY);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sbarlighteffect), Tr(t::sbarlightcol), &G::GetEffectA, &G::SetEffectA);
    TEEEAuswahlFeld::Add(Tr(t::sbarlighteffect), Tr(t::sbardarkcol), &G::GetEffectB, &G::SetEffectB);
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(t::sbarlightcol), &G::GetLightColor, &G::SetLightColor);
    TEEEFarbe::Add(Tr(t::sbardarkcol), &G::GetDarkColor, &G::SetDarkColor);
    TEEEFarbe::Add(Tr(t::sbarbackgnd), &G::GetScaleBackColor, &G::SetScaleBackColor);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sbardescr));
    TEEELinie::Add();
}

void TBRBargraph::BuildFLSet()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using G = TBRBargraph;
    // The factory is registered with the set so that an element can be made from the section key
    // alone.
    TFLSet::Create(SectionKey, &G::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("inSource", &E::GetSource, &E::SetSource);
    TFLEString::Create("outSource", &G::GetOutSource, &G::SetOutSource);
    TFLEString::Create("unit", G::UnitField.Get, G::UnitField.Set);
    TFLEBool::Create("showName", &G::GetShowName, &G::SetShowName);
    TFLEBool::Create("showSource", &G::GetShowSource, &G::SetShowSource);
    TFLEBool::Create("showUnit", G::ShowUnitField.Get, G::ShowUnitField.Set);
    TFLEEnum::Create("mode", &G::GetMode, &G::SetMode).Names = ModeNames();
    TFLEEnum::Create("orientation", &G::GetOrientation, &G::SetOrientation).Names = OrientationNames();
    TFLEBool::Create("showMarks", &G::GetShowMarks, &G::SetShowMarks);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    // The setters of showName, showSource, orientation and showMarks resize the element. They
    // stand before the size here, so when entries are applied in this order the stored size has
    // the last word.
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEReal::Create("minScale", &G::GetMinScale, &G::SetMinScale);
    TFLEReal::Create("maxScale", &G::GetMaxScale, &G::SetMaxScale);
    TFLEInteger::Create("stepQty", &G::GetStepQty, &G::SetStepQty);
    TFLEInteger::Create("stepClearance", &G::GetStepClearance, &G::SetStepClearance);
    TFLEIntXY::Create("clearance", &G::GetClearanceX, &G::SetClearanceX, &G::GetClearanceY, &G::SetClearanceY);
    TFLEBool::Create("effectA", &G::GetEffectA, &G::SetEffectA);
    TFLEBool::Create("effectB", &G::GetEffectB, &G::SetEffectB);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("scaleBckGndColor", &G::GetScaleBackColor, &G::SetScaleBackColor);
    TFLEColor::Create("lightColor", &G::GetLightColor, &G::SetLightColor);
    TFLEColor::Create("darkColor", &G::GetDarkColor, &G::SetDarkColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}

// --- values and sending ---

double TBRBargraph::ValueToFraction(double value) const
{
    // Not clamped here: on a scale from 10 to 50, 20 gives 0.25 and 60 gives 1.25, which
    // SetFraction limits to 1. The ends may be reversed; with 100 to 0 the value 25 gives 0.75.
    return (value - FMinScale) / (FMaxScale - FMinScale);
}

// The reverse mapping: 0.25 on a scale from 10 to 50 gives 10 + 0.25 * 40 = 20.
double TBRBargraph::FractionToValue(double fraction) const
{
    return FMinScale + fraction * (FMaxScale - FMinScale);
}

void TBRBargraph::SendValue(double fraction)
{
    const double v = FractionToValue(fraction);
    // Uses StoreValue and not SetValue, which drops the number in mode out. A later cancelled drag
    // can then fall back to the value sent last.
    StoreValue(v);
    TSendSpec spec;
    spec.Bound = Output;
    spec.Animate = ShowAnim;
    spec.AnimHost = this;
    LastSend = uSendSteps::Send(spec, uSendSteps::NumberPayload(v));
}

void TBRBargraph::SetValue(double value)
{
    if (FMode.load() == mdOut)
        return; // an output shows only what it sends
    TBRElement::SetValue(value);
}

void TBRBargraph::UpdateDisplay()
{
    TBRElement::UpdateDisplay();
    // While Numeric is false the bar keeps its previous level.
    if (Numeric.load())
        Graph->SetFraction(ValueToFraction(GetValue()));
}

void TBRBargraph::ResetValue()
{
    // Resets to the number 0, not to the lower scale end. From 10 to 50 that shows an empty bar,
    // from -50 to 50 a half-filled one.
    StoreValue(0.0);
    UpdateDisplay();
}

void TBRBargraph::UpdateLabels()
{
    UpdateNameLabel();
}

void TBRBargraph::SourceChanged()
{
    // The name line can contain the source, so its text has to be built again.
    UpdateNameLabel();
}

void TBRBargraph::ShowCompileState()
{
    if (Attached)
        return;
    // Disabled goes before the compile state. Otherwise the colour depends on the mode and on both
    // the element and its Output.
    Frame.PenColor = Disabled ? 0xC0C0C0 : uElementClass::ModeCompileColor(FMode.load(), *this, *Output);
    update();
}

// --- layout ---

void TBRBargraph::PanelResize(QObject*)
{
    if (!MaxLabel)
        return; // the base constructor's first resize
    const int fw = FrameWidth;
    // A NameHeight of 0 means that there is no name line. Otherwise it adds its height and 5
    // pixels: a frame of 2 and a line of 15 put the bar at 22.
    const int top = NameHeight == 0 ? fw : fw + NameHeight + 5;
    NameLabel->setGeometry(fw + 6, fw + 3, std::max(width() - 2 * fw - 6, 0), NameLabel->height());
    // A vertical bar gives up width for the scale numbers to its right, a horizontal one height
    // for those below. The lower limit of 0 keeps a very small element from producing negative
    // sizes.
    if (Graph->Vertical)
        Graph->setGeometry(fw, top, std::max(width() - 2 * fw - MarkWidthUsed(), 0), std::max(height() - top - fw, 0));
    else
        Graph->setGeometry(fw, top, std::max(width() - 2 * fw, 0), std::max(height() - top - fw - MarkHeightUsed(), 0));
    // Has to follow setGeometry, because the labels are placed by the bar's position and size.
    UpdateScaleLabels();
}

void TBRBargraph::UpdateNameLabel()
{
    if (FShowName || FShowSource) {
        QString text = FShowName ? Denom : QString();
        // With the name Tank and the source #5 the line reads "Tank =#5"; without the name it
        // starts at the equals sign.
        if (FShowSource)
            text += QStringLiteral(" =") + Source;
        NameLabel->setText(text);
        NameHeight = uDrawHelpers::TextHeightOf(NameLabel->font());
        NameLabel->resize(NameLabel->width(), NameHeight);
        NameLabel->show();
    } else {
        NameHeight = 0;
        NameLabel->hide();
    }
    // Runs before the layout to bring the measured label sizes up to date; PanelResize then calls
    // it again to place the labels at the bar's new geometry.
    UpdateScaleLabels();
    PanelResize(this);
}

void TBRBargraph::UpdateScaleLabels()
{
    const auto label = [this](QLabel* l, double value) {
        QString text = QString::fromStdString(uConvert::RealToGeneralText(value));
        if (FShowUnit)
            text += FUnit;
        l->setText(text);
        l->resize(uDrawHelpers::TextWidthOf(text, l->font()), uDrawHelpers::TextHeightOf(l->font()));
    };
    label(MinLabel, FMinScale);
    label(MaxLabel, FMaxScale);
    // Measured even while the marks are hidden, because SetShowMarks needs the size to grow or
    // shrink the element by.
    MarkWidth = std::max(MinLabel->width(), MaxLabel->width()) + 6;
    MarkHeight = uDrawHelpers::TextHeightOf(MinLabel->font());
    if (!FShowMarks) {
        MinLabel->hide();
        MaxLabel->hide();
        return;
    }
    MinLabel->show();
    const int fw = FrameWidth;
    if (Graph->Vertical) {
        const int left = fw + Graph->width() + 2;
        // The lower number reaches 4 pixels below the run's end and the upper one starts 4 pixels
        // above its top.
        MinLabel->move(left, height() - fw - Graph->ClearanceY - MaxLabel->height() + 4);
        MaxLabel->move(left, Graph->y() + Graph->ClearanceY - 4);
        // The upper number gives way when both do not fit. With a clearance of 5 and labels 15
        // high, a bar of 60 leaves 18 and shows it, a bar of 40 leaves -2 and hides it.
        MaxLabel->setVisible(Graph->height() - 2 * Graph->ClearanceY - 2 * MinLabel->height() - 2 >= 0);
    } else {
        const int top = Graph->y() + Graph->height();
        MinLabel->move(fw + Graph->ClearanceX, top);
        MaxLabel->move(width() - fw - Graph->ClearanceX - MaxLabel->width(), top);
        // The same rule sideways: at a width of 120 with clearance 4, frame 2 and labels of 40 and
        // 60, 4 pixels remain and both numbers are shown.
        MaxLabel->setVisible(width() - 2 * Graph->ClearanceX - 2 * fw - MinLabel->width() - MaxLabel->width() - 4 >= 0);
    }
}

// The common last step after a setting has changed the element's size: lay out again, report the
// change, then bring the edit frames and the property editor up to date.
void TBRBargraph::Resized()
{
    UpdateNameLabel();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
    TPropertyEditor::RefreshValues();
}

// Name and source share one line, so the height changes when the first of them is switched on or
// the last one off. `flag` refers to the member itself and must be set before Resized, which
// builds the line from it.
void TBRBargraph::NameFlagChanged(bool& flag, bool value, bool other)
{
    if (flag == value)
        return;
    flag = value;
    if (!other) // the name line comes or goes
        resize(width(), height() + (value ? 1 : -1) * uDrawHelpers::TextHeightOf(NameLabel->font()));
    Resized();
}

void TBRBargraph::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRBargraph::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- accessors ---

void TBRBargraph::GetOutSource(std::string& value)
{
    value = Output->Source.toStdString();
}

void TBRBargraph::SetOutSource(std::string& value)
{
    // The formula is kept by the Output element, while the change is reported for the bar as a
    // whole.
    Output->SetSource(value);
    SourceChanged();
    NotifyChanged(this);
}

void TBRBargraph::GetShowName(bool& value)
{
    value = FShowName;
}

void TBRBargraph::SetShowName(bool& value)
{
    NameFlagChanged(FShowName, value, FShowSource);
}

void TBRBargraph::GetShowSource(bool& value)
{
    value = FShowSource;
}

void TBRBargraph::SetShowSource(bool& value)
{
    NameFlagChanged(FShowSource, value, FShowName);
}

void TBRBargraph::GetShowMarks(bool& value)
{
    value = FShowMarks;
}

void TBRBargraph::SetShowMarks(bool& value)
{
    // Needed because the resize below is relative: setting the same value twice would otherwise
    // add the room for the numbers twice.
    if (value == FShowMarks)
        return;
    FShowMarks = value;
    // Refreshes MarkWidth and MarkHeight, which the resize below uses.
    UpdateScaleLabels();
    const int sign = value ? 1 : -1;
    if (Graph->Vertical)
        resize(width() + sign * MarkWidth, height());
    else
        resize(width(), height() + sign * MarkHeight);
    Resized();
}

void TBRBargraph::ShowModeRows()
{
    if (TEEListing* listing = ClassListing.Get()) {
        const int mode = FMode.load();
        // Mode out hides the input row and mode in hides the output row; with both directions the
        // two rows stay visible.
        uElementClass::ShowRow(InputRow.data(), mode != mdOut);
        uElementClass::ShowRow(OutputRow.data(), mode != mdIn);
        TEEListing::Arrange(listing);
    }
}

void TBRBargraph::GetMode(int& value)
{
    value = FMode.load();
    // Reading the mode also adjusts the rows, since the shared listing may last have been arranged
    // for an element with another mode.
    ShowModeRows();
}

void TBRBargraph::SetMode(int& value)
{
    uConvert::LimitInt(value, mdIn, mdInOut);
    // The mode is kept twice, in Graph for the mouse handlers and in FMode for the element. Both
    // have to change together, after the limit has been applied.
    Graph->Mode = value;
    FMode.store(value);
    ShowModeRows();
    NotifyChanged(this);
}

void TBRBargraph::GetOrientation(int& value)
{
    value = Graph->Vertical ? 1 : 0;
}

void TBRBargraph::SetOrientation(int& value)
{
    uConvert::LimitInt(value, 0, 1);
    const bool vertical = value == 1;
    // Without a change of direction the element must not be resized.
    if (vertical == Graph->Vertical)
        return;
    const int fw = FrameWidth;
    const int length = Graph->height();
    const int thickness = Graph->width();
    // The bar keeps its length along and its thickness across.
    const int barLength = Graph->Vertical ? length : thickness;
    // With a frame of 2, no name line and no marks, a horizontal bar of 200 by 30 leads to an
    // element 34 wide and 204 high.
    const int barThickness = Graph->Vertical ? thickness : length;
    // Set after the old size has been read and before the resize, because PanelResize arranges the
    // parts by this flag.
    Graph->Vertical = vertical;
    if (vertical)
        resize(2 * fw + barThickness + MarkWidthUsed(), 2 * fw + NameHeight + barLength);
    else
        resize(barLength + 2 * fw, 2 * fw + NameHeight + barThickness + MarkHeightUsed());
    Resized();
}

void TBRBargraph::GetMinScale(double& value)
{
    value = FMinScale;
}

void TBRBargraph::SetMinScale(double& value)
{
    FMinScale = value;
    // A new number can be wider or narrower, so it is measured before the bar is laid out again.
    UpdateScaleLabels();
    PanelResize(this);
    Graph->update();
    NotifyChanged(this);
}

void TBRBargraph::GetMaxScale(double& value)
{
    value = FMaxScale;
}

void TBRBargraph::SetMaxScale(double& value)
{
    // The ends are not compared with each other, so a scale may run backwards; equal ends are
    // caught in SetFraction.
    FMaxScale = value;
    UpdateScaleLabels();
    PanelResize(this);
    Graph->update();
    NotifyChanged(this);
}

// Shared by the setters that store straight into the bar: it asks for a repaint and reports the
// change.
void TBRBargraph::GraphChanged()
{
    Graph->update();
    NotifyChanged(this);
}

void TBRBargraph::GetStepQty(int& value)
{
    value = Graph->StepQty;
}

void TBRBargraph::SetStepQty(int& value)
{
    // At least one segment, since the drawing divides by the count; at most
    // 1000, so that an absurd count cannot stall the paint.
    uConvert::LimitInt(value, 1, MaxSteps);
    Graph->StepQty = value;
    GraphChanged();
}

void TBRBargraph::GetStepClearance(int& value)
{
    value = Graph->StepClearance;
}

void TBRBargraph::SetStepClearance(int& value)
{
    // A wider gap takes its pixels from the segments, as the run keeps its length. It also decides
    // which end rings SegmentGlow draws: none at 0, the outer ones from 3 on.
    Graph->StepClearance = value;
    GraphChanged();
}

void TBRBargraph::GetClearanceX(int& value)
{
    value = Graph->ClearanceX;
}

void TBRBargraph::SetClearanceX(int& value)
{
    // Its role depends on the orientation: for a horizontal bar it is the margin before and after
    // the run, for a vertical one the margin beside the segments. ClearanceY does the opposite.
    Graph->ClearanceX = value;
    GraphChanged();
}

void TBRBargraph::GetClearanceY(int& value)
{
    value = Graph->ClearanceY;
}

void TBRBargraph::SetClearanceY(int& value)
{
    Graph->ClearanceY = value;
    GraphChanged();
}

void TBRBargraph::GetEffectA(bool& value)
{
    value = Graph->EffectA;
}

void TBRBargraph::SetEffectA(bool& value)
{
    // Switches the glow of the lit run; EffectB does the same for the unlit one.
    Graph->EffectA = value;
    GraphChanged();
}

void TBRBargraph::GetEffectB(bool& value)
{
    value = Graph->EffectB;
}

void TBRBargraph::SetEffectB(bool& value)
{
    Graph->EffectB = value;
    GraphChanged();
}

void TBRBargraph::GetScaleBackColor(TColor& value)
{
    value = Graph->BackColor;
}

void TBRBargraph::SetScaleBackColor(TColor& value)
{
    // Besides filling the background, this colour is mixed into the glow at the end of a run and
    // stands in for pixels beyond the image.
    Graph->BackColor = value;
    GraphChanged();
}

void TBRBargraph::GetLightColor(TColor& value)
{
    value = Graph->LightColor;
}

void TBRBargraph::SetLightColor(TColor& value)
{
    Graph->LightColor = value;
    GraphChanged();
}

void TBRBargraph::GetDarkColor(TColor& value)
{
    value = Graph->DarkColor;
}

void TBRBargraph::SetDarkColor(TColor& value)
{
    Graph->DarkColor = value;
    GraphChanged();
}

using G = TBRBargraph;
// UpdateNameLabel is given as the follow-up because it also rebuilds the scale numbers, which end
// with the unit, and then the layout that depends on their width.
const TFieldAccess<std::string> G::UnitField = uFieldAccess::Text(&G::FUnit, MaxUnitChars, &G::UpdateNameLabel);
const TFieldAccess<bool> G::ShowUnitField = uFieldAccess::Bool(&G::FShowUnit, &G::UpdateNameLabel);
