/*
 * Shows a number as a needle on a scale and lets the user send one by dragging a knob. Incoming
 * values pass through UpdateDisplay and ValueToFraction to the needle; a mouse release snaps the
 * knob, and SendPosition turns its fraction into a value, stores it in Output and sends it. Layout
 * takes two steps in fixed order: ArrangeTexts settles texts and heights, then PanelResize places
 * everything from them. Changes that should leave the scale its size call RememberGraphSize first
 * and end in KeepGraphSize.
 */
#include "elements/indicators/uBRAnalogDisp.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "foundation/uConvert.h"
#include "foundation/uFileLoad.h"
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
#include <limits>

namespace {

// One listing serves the whole class, so its rows are kept file-wide too. ShowModeRows needs these
// five again after BuildListing; a QPointer turns null when its row is destroyed.
TClassListing ClassListing;
QPointer<TEEEintrag> NameRow;
QPointer<TEEEintrag> OutNameRow;
QPointer<TEEEintrag> InputRow;
QPointer<TEEEintrag> OutputRow;
QPointer<TEEEintrag> SliderRow;

// The position of a name is the mode number that Render tests: 0 in, 1 out, 2 inOut. The choice
// row in BuildListing follows the same order, so the two lists have to change together.
const std::vector<std::string>& ModeNames()
{
    static const std::vector<std::string> names{"in", "out", "inOut"};
    return names;
}

// The position is the number used by GetOrientation and SetOrientation: 0 horizontal, 1 vertical.
const std::vector<std::string>& OrientationNames()
{
    static const std::vector<std::string> names{"horz", "vert"};
    return names;
}

int Nearest(double x)
{
    return static_cast<int>(uConvert::RoundHalfEven(x));
}

// Pen widths of the marks as drawn: a huge stored thickness would mean a
// huge number of lines.
int PenWidth(double thickness)
{
    // Qt draws a pen of width 0 one pixel wide, so a thickness of 0 still leaves a thin mark.
    return std::clamp(Nearest(thickness), 0, 100);
}

// Single-pixel drawing on the image; lines leave out their end point and
// whatever falls outside is clipped.
class TPixels {
public:
    // Holds a reference, so the image has to outlive this object, and no painter may be active on
    // it meanwhile.
    explicit TPixels(QImage& image) : FImage(image) {}
    void Set(int x, int y, TColor c)
    {
        if (FImage.rect().contains(x, y))
            FImage.setPixel(x, y, uDrawHelpers::ToQColor(c).rgb());
    }
    TColor Get(int x, int y) const
    {
        if (!FImage.rect().contains(x, y))
            return 0;
        return uDrawHelpers::FromQColor(QColor::fromRgb(FImage.pixel(x, y)));
    }
    void VLine(int x, int y1, int y2, TColor c)
    {
        for (int y = y1; y < y2; ++y)
            Set(x, y, c);
    }
    void HLine(int x1, int x2, int y, TColor c)
    {
        for (int x = x1; x < x2; ++x)
            Set(x, y, c);
    }

private:
    QImage& FImage;
};

} // namespace

// --- the scale control ---

TAnalogDisp::TAnalogDisp(TBRAnalogDisp* element) : QWidget(element), FElement(element)
{
}

// Takes the place on the scale, 0 for its start and 1 for its end. Values beyond the limits rest
// at the nearer end. NaN, which ValueToFraction yields for 0 / 0, needs its own test because
// clamping would let it through.
void TAnalogDisp::SetNeedle(double fraction)
{
    if (fraction == FNeedle)
        return;
    FNeedle = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    update();
}

// Moves the drawn knob only; a value goes out through SendPosition alone. The limits are those of
// SetNeedle.
void TAnalogDisp::SetKnob(double fraction)
{
    if (fraction == FKnob)
        return;
    FKnob = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    update();
}

// Paints back to front: marks, needle, knob, so in the inOut mode the knob covers the needle where
// they meet. The size is held at 1 or more because an image without pixels could not be painted
// on.
QImage TAnalogDisp::Render() const
{
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(uDrawHelpers::ToQColor(ScaleBackColor));
    // Along the scale: x when horizontal, y (growing upwards) when vertical.
    const int start = Vertical ? MarkStart : w / 8;
    const int end = Vertical ? MarkEnd : (7 * w) / 8;
    // An eighth stays free at each end: a width of 200 gives a start of 25, an end of 175 and a
    // span of 150. PanelResize sets the marks of the vertical scale by the same rule.
    const int span = end - start;
    const int across = Vertical ? w : h;
    {
        // The painter has its own block so that it has finished before TPixels reads and writes
        // the same image.
        QPainter p(&image);
        QPen pen(uDrawHelpers::ToQColor(ScaleColor));
        pen.setCapStyle(Qt::SquareCap);
        const auto mark = [&](int at, int inset, double thickness) {
            pen.setWidth(PenWidth(thickness));
            p.setPen(pen);
            if (Vertical)
                p.drawLine(inset, at, across - inset, at);
            else
                p.drawLine(at, inset, at, across - inset);
        };
        // Multiplying before dividing spreads the integer remainder over the marks instead of
        // adding it up. With a span of 150, 5 intervals and 2 parts, the main marks lie 30 apart
        // and a fine mark 15 behind each. A Spacing of 0 skips the loop and so the division; a
        // Subspacing of 0 or 1 gives no fine marks.
        for (int i = 0; i < Spacing; ++i) {
            const int at = (i * span) / Spacing + start;
            mark(at, 4, Thickness);
            for (int k = 1; k < Subspacing; ++k)
                mark(((k * span) / Spacing) / Subspacing + at, 6, SubThickness);
        }
        // Drawn apart from the loop, which stops one interval short, so the end of the scale is
        // marked even without intervals.
        mark(end, 4, Thickness);
    }
    TPixels px(image);
    // A line across the scale at `at`, from a1 up to but not including a2.
    const auto line = [&](int at, int a1, int a2, TColor c) {
        if (Vertical)
            px.HLine(a1, a2, at, c);
        else
            px.VLine(at, a1, a2, c);
    };
    const auto pixel = [&](int at, int a, TColor c) { Vertical ? px.Set(a, at, c) : px.Set(at, a, c); };
    // Pixels grow downwards, so a vertical scale counts back from its end. With 25 to 175 and a
    // fraction of 0.2, the place is 55 when horizontal and 145 when vertical.
    const auto position = [&](double fraction) {
        return Vertical ? end - Nearest(span * fraction) : start + Nearest(span * fraction);
    };
    if (Mode != 1) {
        const int n = position(FNeedle);
        // The needle grows with the main marks so that it stays wider than the mark it stands on:
        // thickness 2 gives two lines on each side of the centre, five in all.
        const int hw = (PenWidth(Thickness) + 2) / 2;
        for (int k = 1; k <= hw; ++k) {
            line(n - k, 0, across, NeedleColor);
            line(n + k, 0, across, NeedleColor);
        }
        line(n, 0, 4, NeedleColor);
        line(n, across - 3, across + 1, NeedleColor);
        // The colour below is read before the centre line is painted. Blending it in lets a mark
        // under the needle show through; the loop above starts at 1 to leave the centre untouched
        // for this.
        const TColor under = Vertical ? px.Get(across / 2, n) : px.Get(n, across / 2);
        line(n, 4, across - 3, uDrawHelpers::MixColors(NeedleColor, under, 0.4));
    }
    if (Mode != 0) {
        // The knob is nine lines wide, light on one side and dark on the other, with a groove
        // along the middle. Its greys are fixed and do not follow the element's colours.
        const int k = position(FKnob);
        line(k - 4, 1, across - 1, 0xC3C3C3);
        line(k - 3, 1, across - 1, 0xB4B4B4);
        for (int d = -2; d <= 2; ++d)
            line(k + d, 1, across - 1, 0xA4A4A4);
        line(k + 3, 1, across - 1, 0x8C8C8C);
        line(k + 4, 1, across - 1, 0x818181);
        line(k, 4, across - 4, 0x606060);
        pixel(k, 3, 0x8C8C8C);
        pixel(k, across - 4, 0x8C8C8C);
    }
    return image;
}

void TAnalogDisp::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, Render());
}

// Turns a mouse position into the nearest slider step. With marks at 25 and 175, x = 70 gives 45 /
// 150 = 0.3; with 4 steps that is 1.2, rounded to 1, so the result is 0.25. Positions past either
// end give that end.
double TAnalogDisp::Snapped(QPoint p) const
{
    const int length = MarkEnd - MarkStart;
    double f = 0.0;
    if (length != 0) // a scale of no length maps every point to its start
        f = Vertical ? (MarkEnd - p.y()) / static_cast<double>(length)
                     : (p.x() - MarkStart) / static_cast<double>(length);
    f = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    if (SliderSteps == 0)
        return 0.0; // no steps: the scale start
    return static_cast<double>(uConvert::RoundHalfEven(f * SliderSteps)) / SliderSteps;
}

// Only the direction across the scale counts. A drag that runs past the start or end of the scale
// is still inside, and Snapped holds it at the limit.
bool TAnalogDisp::Outside(QPoint p) const
{
    return Vertical ? (p.x() < 0 || p.x() > width()) : (p.y() < 0 || p.y() > height());
}

// Goes back to the value kept in Output, which SendPosition writes before each send. The knob thus
// shows what was sent and not where the abandoned drag had been.
void TAnalogDisp::KnobToLastSent()
{
    SetKnob(FElement->ValueToFraction(FElement->Output->GetValue()));
}

void TAnalogDisp::mousePressEvent(QMouseEvent* event)
{
    if (Mode == 0)
        return;
    // A press with another button ends a running drag, and its release then sends nothing.
    Dragging = event->button() == Qt::LeftButton;
    if (!Dragging)
        return;
    // The knob jumps to the pointer at once, wherever it was pressed. Nothing is sent before the
    // release, so the user can still move away to cancel.
    SetKnob(Snapped(event->position().toPoint()));
    FElement->ShowKnobNumber();
}

void TAnalogDisp::mouseMoveEvent(QMouseEvent* event)
{
    if (Mode == 0 || !Dragging)
        return;
    const QPoint p = event->position().toPoint();
    // Leaving sideways only shows the old value again. Dragging stays set, so coming back picks up
    // the pointer.
    if (Outside(p))
        KnobToLastSent();
    else
        SetKnob(Snapped(p));
    FElement->ShowKnobNumber();
}

void TAnalogDisp::mouseReleaseEvent(QMouseEvent* event)
{
    if (Mode == 0 || !Dragging)
        return;
    Dragging = false;
    const QPoint p = event->position().toPoint();
    if (Outside(p)) {
        KnobToLastSent();
    } else {
        SetKnob(Snapped(p));
        // Sends the stored knob place and not the raw mouse position, so the value matches the
        // step on which the knob is drawn.
        FElement->SendPosition(FKnob);
    }
    FElement->ShowKnobNumber();
}

// --- the element ---

TBRAnalogDisp::TBRAnalogDisp(QWidget* owner) : TBRAnimElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRAnalogDisp");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    Frame.BrushColor = 0xF0F0F0;
    // The outgoing side has its own element with a name, source and value, apart from those of the
    // incoming side.
    Output = uElementClass::NewOutputElement(this, QStringLiteral("BRAnalogOut"));
    // The scale and the four labels have to exist before the first scale label is added below,
    // because PanelResize uses them as soon as that list is not empty.
    Graph = new TAnalogDisp(this);
    Graph->show();
    for (QLabel** label : {&InCaption, &OutCaption}) {
        *label = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
        (*label)->hide();
    }
    for (QLabel** label : {&InNumber, &OutNumber}) {
        *label = uElementClass::NewElementLabel(this, Qt::AlignRight | Qt::AlignVCenter);
        (*label)->setText(QStringLiteral("0"));
        (*label)->hide();
    }
    // This first scale label stays for the life of the element. RebuildScaleLabels never removes
    // it, and other methods take the font and height of the scale numbers from it.
    QLabel* first = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    first->hide();
    ScaleLabels.push_back(first);
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = true;
    // Makes the labels for the default intervals, then measures the texts, then places them; each
    // step needs the result of the one before.
    RebuildScaleLabels();
    ArrangeTexts();
    PanelResize(this);
}

TBRElement* TBRAnalogDisp::ElemCreate()
{
    return CreateOnCurrentSheet<TBRAnalogDisp>();
}

TEEListing* TBRAnalogDisp::Listing()
{
    return ClassListing.Get();
}

// Finds the set that BuildFLSet registers under the same key, so the registration has to come
// before the first element is made.
TFLSet* TBRAnalogDisp::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

// Describes the rows of the property editor in the order they appear. The rows get accessors
// instead of an element, which is why one listing can serve all elements of the class. The rows
// that depend on the mode are remembered for ShowModeRows.
void TBRAnalogDisp::BuildListing()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using G = TBRAnalogDisp;
    namespace c = ubrcontrols;
    namespace t = ubranalogdisp;
    // The Add calls below name no listing, so this has to come first.
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sanatitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    NameRow = TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, G::ShowNameField.Get,
                                       G::ShowNameField.Set);
    OutNameRow = TEEEZeichenUAuswahl::Add(Tr(c::sbrnameout), Tr(c::sbrshow), &G::GetOutDenom, &G::SetOutDenom,
                                          G::ShowOutNameField.Get, G::ShowOutNameField.Set);
    InputRow = TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, G::ShowSourceField.Get, G::ShowSourceField.Set);
    OutputRow = TEEEAusgangUAuswahl::Add(&G::GetOutSource, &G::SetOutSource, G::ShowOutSourceField.Get,
                                         G::ShowOutSourceField.Set);
    TEEEZeichenUAuswahl::Add(Tr(c::sbrunit), Tr(c::sbrshow), G::UnitField.Get, G::UnitField.Set, G::ShowUnitField.Get,
                             G::ShowUnitField.Set);
    TEEELinie::Add();
    TEEEAuswahlbox::Add(Tr(c::sbrmodus), {Tr(c::sbrin), Tr(c::sbrout), Tr(c::sbrinout)}, &G::GetMode, &G::SetMode);
    TEEEAuswahlbox::Add(Tr(c::sbrorient), {Tr(c::sbrhorz), Tr(c::sbrvert)}, &G::GetOrientation, &G::SetOrientation);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sananumval), Tr(c::sbrshow), G::ShowNumericField.Get, G::ShowNumericField.Set);
    TEEEAuswahlFeld::Add(Tr(t::sanashowmarks), Tr(c::sbrshow), G::ScaleLabelingField.Get, G::ScaleLabelingField.Set);
    TEEEIntFeld::Add(Tr(t::sanadecimal), G::DecimalField.Get, G::DecimalField.Set);
    TEEEAuswahlFeld::Add(Tr(t::sanafixeddecim), QString(), G::FixedDecimalField.Get, G::FixedDecimalField.Set);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEERealPaar::Add(Tr(t::sanalimits), Tr(t::sanamin), Tr(t::sanamax), &G::GetMinScale, &G::SetMinScale,
                      &G::GetMaxScale, &G::SetMaxScale);
    TEEELinie::Add();
    TEEEIntDoppel::Add(Tr(t::sanaspacing), Tr(t::sanasubspacing), &G::GetSpacing, &G::SetSpacing, &G::GetSubspacing,
                       &G::SetSubspacing);
    TEEERealDoppel::Add(Tr(t::sanastaerke), Tr(t::sanafein), &G::GetThickness, &G::SetThickness, &G::GetSubThickness,
                        &G::SetSubThickness);
    TEEELinie::Add();
    SliderRow = TEEEIntFeld::Add(Tr(t::sanaslidersteps), &G::GetSlideSpacing, &G::SetSlideSpacing);
    TEEEAuswahlFeld::Add(Tr(c::sbranimation), Tr(c::sbrshow), &A::GetShowAnim, &A::SetShowAnim);
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), G::FontField.Get, G::FontField.Set);
    TEEEFarbe::Add(Tr(t::sanazeigercol), &G::GetNeedleColor, &G::SetNeedleColor);
    TEEEFarbe::Add(Tr(t::sanaskalencol), &G::GetScaleColor, &G::SetScaleColor);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(t::sanascalebackcol), &G::GetScaleBackColor, &G::SetScaleBackColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::sanadescr));
    TEEELinie::Add();
}

// Ties each key of the stored form to the accessors that the editor uses as well, so a loaded
// value passes the same limits and layout steps as a typed one. The keys and the name lists belong
// to the file format: renaming one would cut off existing files.
void TBRAnalogDisp::BuildFLSet()
{
    using E = TBRElement;
    using A = TBRAnimElement;
    using G = TBRAnalogDisp;
    TFLSet::Create(SectionKey, &G::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEString::Create("outDenom", &G::GetOutDenom, &G::SetOutDenom);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    TFLEString::Create("outSource", &G::GetOutSource, &G::SetOutSource);
    TFLEString::Create("unit", G::UnitField.Get, G::UnitField.Set);
    TFLEBool::Create("showName", G::ShowNameField.Get, G::ShowNameField.Set);
    TFLEBool::Create("showOutName", G::ShowOutNameField.Get, G::ShowOutNameField.Set);
    TFLEBool::Create("showSource", G::ShowSourceField.Get, G::ShowSourceField.Set);
    TFLEBool::Create("showOutSource", G::ShowOutSourceField.Get, G::ShowOutSourceField.Set);
    TFLEBool::Create("showUnit", G::ShowUnitField.Get, G::ShowUnitField.Set);
    TFLEEnum::Create("mode", &G::GetMode, &G::SetMode).Names = ModeNames();
    TFLEEnum::Create("orientation", &G::GetOrientation, &G::SetOrientation).Names = OrientationNames();
    TFLEBool::Create("showNumeric", G::ShowNumericField.Get, G::ShowNumericField.Set);
    TFLEBool::Create("scaleLabeling", G::ScaleLabelingField.Get, G::ScaleLabelingField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEInteger::Create("decimal", G::DecimalField.Get, G::DecimalField.Set);
    TFLEBool::Create("fixedDecimal", G::FixedDecimalField.Get, G::FixedDecimalField.Set);
    TFLEReal::Create("minScale", &G::GetMinScale, &G::SetMinScale);
    TFLEReal::Create("maxScale", &G::GetMaxScale, &G::SetMaxScale);
    TFLEInteger::Create("spacing", &G::GetSpacing, &G::SetSpacing);
    TFLEInteger::Create("subspacing", &G::GetSubspacing, &G::SetSubspacing);
    TFLEReal::Create("thickness", &G::GetThickness, &G::SetThickness);
    TFLEReal::Create("subThickness", &G::GetSubThickness, &G::SetSubThickness);
    TFLEInteger::Create("slideSpacing", &G::GetSlideSpacing, &G::SetSlideSpacing);
    TFLEFont::Create("font", G::FontField.Get, G::FontField.Set);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("scaleBckGndColor", &G::GetScaleBackColor, &G::SetScaleBackColor);
    TFLEColor::Create("needleColor", &G::GetNeedleColor, &G::SetNeedleColor);
    TFLEColor::Create("scaleColor", &G::GetScaleColor, &G::SetScaleColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEBool::Create("showAnim", &A::GetShowAnim, &A::SetShowAnim);
}

// --- values, texts, sending ---

double TBRAnalogDisp::ValueToFraction(double value) const
{
    // The result is not limited here; SetNeedle and SetKnob do that. A minimum above the maximum
    // turns the scale round: with 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal limits
    // give an infinity or NaN, which the setters turn into a place on the scale.
    return (value - FMinScale) / (FMaxScale - FMinScale);
}

// The inverse of ValueToFraction: on a scale from -50 to 150, 0.25 gives 0.
double TBRAnalogDisp::FractionToValue(double fraction) const
{
    return fraction * (FMaxScale - FMinScale) + FMinScale;
}

// The number at a main mark, 0 for the scale start and Spacing for its end. Both ends return the
// limits themselves, so no rounding can change the numbers the user entered.
double TBRAnalogDisp::ScaleValue(int index) const
{
    const int spacing = Graph->Spacing;
    if (index <= 0 || spacing <= 0)
        return FMinScale + 0.0; // + 0.0 turns -0 into 0
    if (index >= spacing)
        return FMaxScale + 0.0;
    const double span = FMaxScale - FMinScale;
    double v = FMinScale + span * index / spacing;
    // Rounded to twelve digits below the span's magnitude, so that a value
    // such as the middle of -0.3..0.3 reads 0 and not a tiny remainder.
    if (span != 0 && std::isfinite(span) && std::isfinite(v)) {
        // A span of 0.6 has the magnitude -1, so the quantum is 1e-13 and a remainder near 5e-17
        // rounds to 0.
        const double quantum = std::pow(10.0, std::floor(std::log10(std::abs(span))) - 12);
        // From 2^52 upwards a double has no fraction left, so rounding could not improve the value
        // and the multiplication might spoil it.
        if (std::abs(v) / quantum < std::ldexp(1.0, 52))
            v = std::nearbyint(v / quantum) * quantum;
    }
    return v + 0.0;
}

// Leaves the unit out, because the scale numbers use this too and show none. The fields beside the
// captions add it themselves.
QString TBRAnalogDisp::NumberText(double value) const
{
    return TBRNumericDisp::NumberText(value, FDecimal, FFixedDecimal, QString(), false);
}

// The value is stored before it is sent, since KnobToLastSent and UpdateNumbers read it back from
// Output. LastSend keeps the result of the send.
void TBRAnalogDisp::SendPosition(double fraction)
{
    const double v = FractionToValue(fraction);
    Output->StoreValue(v);
    TSendSpec spec;
    spec.Bound = Output;
    spec.Animate = ShowAnim;
    spec.AnimHost = this;
    LastSend = uSendSteps::Send(spec, uSendSteps::NumberPayload(v));
}

// Shows the value under the knob while it is dragged, before anything is sent. UpdateNumbers shows
// the stored output value instead, so the two differ until the release.
void TBRAnalogDisp::ShowKnobNumber()
{
    if (!FShowNumeric)
        return;
    QString text = NumberText(FractionToValue(Graph->Knob()));
    if (FShowUnit && !FUnit.isEmpty())
        text += FUnit;
    OutNumber->setText(text);
}

// Numbers that are switched off or do not belong to the mode keep their old text. ArrangeTexts
// calls this before it shows a field, so no outdated number appears.
void TBRAnalogDisp::UpdateNumbers()
{
    const QString unit = FShowUnit ? FUnit : QString();
    if (FShowNumeric && Mode() != mdOut)
        InNumber->setText(NumberText(GetValue()) + unit);
    if (FShowNumeric && Mode() != mdIn)
        OutNumber->setText(NumberText(Output->GetValue()) + unit);
}

void TBRAnalogDisp::UpdateCaptions()
{
    // The unit stands in the caption only while no number is shown; otherwise it follows the
    // number.
    const QString unitPart =
        FShowUnit && !FUnit.isEmpty() && !FShowNumeric ? QStringLiteral(" in ") + FUnit : QString();
    if (Mode() != mdOut) {
        // With name Temp, unit C and source t1 all shown, this gives "Temp in C=t1". With the
        // number shown as well it gives "Temp=t1=", and the number field beside it completes the
        // line.
        QString text = FShowName ? Denom : QString();
        text += unitPart;
        if (FShowSource)
            text += QLatin1Char('=') + Source;
        if (FShowNumeric && (FShowName || FShowSource))
            text += QLatin1Char('=');
        InCaption->setText(text);
    }
    if (Mode() != mdIn) {
        QString text = FShowOutName ? Output->Denom : QString();
        text += unitPart;
        if (FShowOutSource)
            text += QStringLiteral("->") + Output->Source;
        if (FShowNumeric && (FShowOutName || FShowOutSource))
            text += QLatin1Char('=');
        OutCaption->setText(text);
    }
}

void TBRAnalogDisp::UpdateDisplay()
{
    TBRElement::UpdateDisplay();
    // A value that is not numeric leaves the needle where it was.
    if (Numeric.load())
        Graph->SetNeedle(ValueToFraction(GetValue()));
    if (FShowNumeric)
        UpdateNumbers();
}

void TBRAnalogDisp::ResetValue()
{
    TBRElement::SetValue(0.0); // 0, not the reset value; the knob stays
    UpdateDisplay();
}

// Captions have the width of their text and the numbers start where they end, so a new text needs
// a new layout as well.
void TBRAnalogDisp::UpdateLabels()
{
    ArrangeTexts();
    PanelResize(this);
}

void TBRAnalogDisp::SourceChanged()
{
    ArrangeTexts();
    PanelResize(this);
}

void TBRAnalogDisp::ShowCompileState()
{
    if (Attached)
        return;
    // Grey when disabled; otherwise the colour depends on the mode and the states of both the
    // element and its Output.
    Frame.PenColor = Disabled ? 0xC0C0C0 : uElementClass::ModeCompileColor(Mode(), *this, *Output);
    update();
}

void TBRAnalogDisp::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRAnalogDisp::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

// --- layout ---

void TBRAnalogDisp::ArrangeTexts()
{
    // Texts come first because PanelResize measures them. This method decides what is visible and
    // how high it is, and leaves the positions to PanelResize.
    UpdateNumbers();
    UpdateCaptions();
    const int h = uDrawHelpers::TextHeightOf(InCaption->font());
    const int mode = Mode();
    const bool inCaption = mode != mdOut && (FShowName || FShowUnit || FShowSource || FShowNumeric);
    // In the out mode this is the only caption, so the unit alone is enough to show it. In the
    // inOut mode the unit alone already has its place in the caption above and opens no second
    // row.
    const bool outCaption = mode == mdOut     ? (FShowOutName || FShowUnit || FShowOutSource || FShowNumeric)
                            : mode == mdInOut ? (FShowOutName || FShowOutSource || FShowNumeric)
                                              : false;
    InCaption->setVisible(inCaption);
    OutCaption->setVisible(outCaption);
    // A hidden caption gets height 0. PanelResize puts the second row below the height of the
    // first, so the gap closes by itself.
    InCaption->resize(InCaption->width(), inCaption ? h : 0);
    OutCaption->resize(OutCaption->width(), outCaption ? h : 0);
    InNumber->resize(InNumber->width(), h);
    OutNumber->resize(OutNumber->width(), h);
    InNumber->setVisible(mode != mdOut && FShowNumeric);
    OutNumber->setVisible(mode != mdIn && FShowNumeric);
    CaptionHeight = InCaption->height() + OutCaption->height();
    ScaleLabelHeight = FScaleLabeling ? uDrawHelpers::TextHeightOf(ScaleLabels.front()->font()) : 0;
}

// Lays out captions, scale and scale numbers from top to bottom within the current size. It relies
// on CaptionHeight and ScaleLabelHeight, so ArrangeTexts has to run first whenever a text, font or
// switch has changed.
void TBRAnalogDisp::PanelResize(QObject*)
{
    if (ScaleLabels.empty())
        return; // the constructor is not through yet
    const int f = FrameWidth;
    const int w = width();
    const int h = height();
    const int widthOf = [](QLabel* l) { return uDrawHelpers::TextWidthOf(l->text(), l->font()); }(InCaption);
    InCaption->setGeometry(f + 5, f + 3, widthOf, InCaption->height());
    // The number takes the rest of the row up to 5 pixels before the frame, and nothing when the
    // caption leaves no room.
    InNumber->setGeometry(InCaption->x() + InCaption->width(), InCaption->y(),
                          std::max(w - (InCaption->x() + InCaption->width()) - 5 - f, 0), InNumber->height());
    OutCaption->setGeometry(InCaption->x(), InCaption->y() + InCaption->height(),
                            uDrawHelpers::TextWidthOf(OutCaption->text(), OutCaption->font()), OutCaption->height());
    OutNumber->setGeometry(OutCaption->x() + OutCaption->width(), OutCaption->y(),
                           std::max(w - (OutCaption->x() + OutCaption->width()) - 5 - f, 0), OutNumber->height());
    // Done after the numbers are placed, which start from the uncut width. At width 100 and frame
    // 1, a caption of 120 is cut to 93 and its number has width 0.
    for (QLabel* caption : {InCaption, OutCaption})
        if (caption->width() > w - 2 * f - 5)
            caption->resize(std::max(w - 2 * f - 5, 0), caption->height());
    const int top = CaptionHeight == 0 ? f : f + CaptionHeight + 5;
    if (Graph->Vertical) {
        // The height is settled first, because it decides which numbers fit, and their widest
        // decides how much width is left for the scale. The scale is therefore placed twice, the
        // first time with its old width. A height of 160 puts the marks at 20 and 140.
        const int ch = std::max(h - top - f, 0);
        Graph->setGeometry(f, top, Graph->width(), ch);
        Graph->MarkStart = ch / 8;
        Graph->MarkEnd = (7 * ch) / 8;
        PlaceScaleLabelsVert();
        const int cw = FScaleLabeling ? w - 2 * f - MaxScaleLabelWidth() - 5 : w - 2 * f;
        Graph->setGeometry(f, top, std::max(cw, 0), ch);
        ScaleColumnLeft = f + Graph->width() + 2;
        for (QLabel* label : ScaleLabels)
            label->move(ScaleColumnLeft, label->y());
    } else {
        // Here the width is known at once and the numbers take a row of fixed height below the
        // scale, so their widths do not affect its size.
        const int cw = std::max(w - 2 * f, 0);
        Graph->setGeometry(f, top, cw, Graph->height());
        Graph->MarkStart = cw / 8;
        Graph->MarkEnd = (7 * cw) / 8;
        PlaceScaleLabelsHorz();
        const int ch = std::max(h - top - f - ScaleLabelHeight, 0);
        Graph->setGeometry(f, top, cw, ch);
        ScaleRowTop = top + ch;
        for (QLabel* label : ScaleLabels)
            label->move(label->x(), ScaleRowTop);
    }
    Graph->update();
}

// Makes one label for each main mark: 5 intervals have 6 numbers. The first label stays, since
// PanelResize takes an empty list as an element still being built. The new ones are hidden until
// the next PanelResize places them.
void TBRAnalogDisp::RebuildScaleLabels()
{
    while (ScaleLabels.size() > 1) {
        delete ScaleLabels.back();
        ScaleLabels.pop_back();
    }
    ScaleLabels.front()->setFont(InCaption->font());
    const int n = std::max(Graph->Spacing, 0) + 1;
    for (int i = 1; i < n; ++i) {
        QLabel* label = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(InCaption->font());
        label->move(0, ScaleRowTop);
        label->hide();
        ScaleLabels.push_back(label);
    }
}

namespace {

// A scale number with its text, sized to it.
int Label(QLabel* label, const QString& text)
{
    label->setText(text);
    const int w = uDrawHelpers::TextWidthOf(text, label->font());
    label->resize(w, uDrawHelpers::TextHeightOf(label->font()));
    return w;
}

} // namespace

// Goes from the scale start to its end and shows each number that keeps clear of the last one
// shown. PanelResize sets the row's height position afterwards.
void TBRAnalogDisp::PlaceScaleLabelsHorz()
{
    const int n = static_cast<int>(ScaleLabels.size());
    if (n == 0)
        return;
    for (QLabel* label : ScaleLabels)
        label->setProperty("shown", false), label->hide();
    const int f = FrameWidth;
    // The labels are children of the element and not of the scale, so the frame width is added to
    // reach the marks that Render draws.
    const int x0 = f + Graph->MarkStart;
    const int span = Graph->MarkEnd - Graph->MarkStart;
    const auto show = [this](QLabel* label) {
        // Kept apart from the visibility, which is also off while labelling is switched off or the
        // element is hidden. MaxScaleLabelWidth goes by this property.
        label->setProperty("shown", true);
        label->setVisible(FScaleLabeling);
    };
    const int w0 = Label(ScaleLabels[0], NumberText(ScaleValue(0)));
    ScaleLabels[0]->move(x0 - w0 / 2, ScaleLabels[0]->y());
    show(ScaleLabels[0]);
    int lastX = x0;
    int lastW = w0;
    int lastShown = 0;
    const int spacing = std::max(Graph->Spacing, 1);
    for (int i = 1; i < n; ++i) {
        const int xi = (i * span) / spacing + x0;
        const QString text = NumberText(ScaleValue(i));
        const int wi = uDrawHelpers::TextWidthOf(text, ScaleLabels[static_cast<std::size_t>(i)]->font());
        // The distance between centres has to exceed half of both widths plus 5 pixels. Widths of
        // 20 and 30 need more than 30.
        if ((lastW + wi + 10) / 2 < xi - lastX) {
            QLabel* label = ScaleLabels[static_cast<std::size_t>(i)];
            Label(label, text);
            label->move(xi - wi / 2, label->y());
            show(label);
            lastX = xi;
            lastW = wi;
            lastShown = i;
        }
    }
    // The scale end should carry its number, so it takes the place of the last one shown. If 0, 3,
    // 6 and 9 of 0 to 10 fitted, 9 goes and 10 appears. When nothing fitted beside the start, it
    // stays alone.
    if (lastShown != 0 && lastShown != n - 1) {
        ScaleLabels[static_cast<std::size_t>(lastShown)]->setProperty("shown", false);
        ScaleLabels[static_cast<std::size_t>(lastShown)]->hide();
        QLabel* end = ScaleLabels.back();
        const int we = Label(end, NumberText(ScaleValue(n - 1)));
        end->move(((n - 1) * span) / spacing + x0 - we / 2, end->y());
        show(end);
    }
}

// Works like PlaceScaleLabelsHorz but upwards from the lower end, where the scale starts. The
// labels are equally high, so one text height is the whole test: at 14 pixels, centres have to lie
// at least 15 apart.
void TBRAnalogDisp::PlaceScaleLabelsVert()
{
    const int n = static_cast<int>(ScaleLabels.size());
    if (n == 0)
        return;
    for (QLabel* label : ScaleLabels)
        label->setProperty("shown", false), label->hide();
    // Uses the position and marks of the scale, so PanelResize sets both before it calls this.
    const int y0 = Graph->y() + Graph->MarkStart;
    const int y1 = Graph->y() + Graph->MarkEnd;
    const int span = y1 - y0;
    const int h = uDrawHelpers::TextHeightOf(ScaleLabels[0]->font());
    const auto show = [this](QLabel* label) {
        label->setProperty("shown", true);
        label->setVisible(FScaleLabeling);
    };
    Label(ScaleLabels[0], NumberText(ScaleValue(0)));
    ScaleLabels[0]->move(ScaleLabels[0]->x(), y1 - h / 2);
    show(ScaleLabels[0]);
    int lastY = y1;
    int lastShown = 0;
    const int spacing = std::max(Graph->Spacing, 1);
    for (int i = 1; i < n; ++i) {
        const int yi = y1 - (i * span) / spacing;
        if (lastY - yi > h) {
            QLabel* label = ScaleLabels[static_cast<std::size_t>(i)];
            Label(label, NumberText(ScaleValue(i)));
            label->move(label->x(), yi - h / 2);
            show(label);
            lastY = yi;
            lastShown = i;
        }
    }
    if (lastShown != 0 && lastShown != n - 1) {
        ScaleLabels[static_cast<std::size_t>(lastShown)]->setProperty("shown", false);
        ScaleLabels[static_cast<std::size_t>(lastShown)]->hide();
        QLabel* end = ScaleLabels.back();
        Label(end, NumberText(ScaleValue(n - 1)));
        end->move(end->x(), y1 - ((n - 1) * span) / spacing - h / 2);
        show(end);
    }
}

// Needs the numbers placed first, since hidden labels may still have the width of an earlier text.
// The first label always counts, because placing always shows it.
int TBRAnalogDisp::MaxScaleLabelWidth() const
{
    int widest = ScaleLabels.front()->width();
    for (const QLabel* label : ScaleLabels)
        if (label->property("shown").toBool())
            widest = std::max(widest, label->width());
    return widest;
}

// Has to run before the change, while the scale still has the size that KeepGraphSize is to bring
// back.
void TBRAnalogDisp::RememberGraphSize()
{
    RememberedWidth = Graph->width();
    RememberedHeight = Graph->height();
}

// Lets the element grow or shrink by what the scale lost or gained. A first caption 14 pixels high
// takes 14 + 5, so a scale of 100 drops to 81 and the element grows by 19. While a file loads
// nothing is corrected, because the stored size applies.
void TBRAnalogDisp::KeepGraphSize()
{
    if (TFileLoad::Loading)
        return;
    bool corrected = false;
    // A new size can change which numbers fit and so the width of their column, hence a second
    // round. The limit ends the loop even if the sizes never agree.
    for (int round = 0; round < 2; ++round) {
        if (Graph->width() == RememberedWidth && Graph->height() == RememberedHeight)
            break;
        resize(width() + RememberedWidth - Graph->width(), height() + RememberedHeight - Graph->height());
        PanelResize(this);
        corrected = true;
    }
    if (corrected) {
        NotifyChanged(this);
        TEditPanel::UpdateMarkFrames();
    }
}

// The closing part of a change that keeps the scale's size. It expects RememberGraphSize before
// the change and ArrangeTexts after it.
void TBRAnalogDisp::Relaid()
{
    PanelResize(this);
    KeepGraphSize();
    NotifyChanged(this);
}

// After-change actions of the fields.
void TBRAnalogDisp::TextsChanged()
{
    // The element keeps its size here and the scale takes what is left, so longer numbers on a
    // vertical scale make it narrower.
    ArrangeTexts();
    PanelResize(this);
    NotifyChanged(this);
}

// For switches that add or remove text around the scale: the element changes its size and the
// scale does not.
void TBRAnalogDisp::SpaceChanged()
{
    RememberGraphSize();
    ArrangeTexts();
    Relaid();
}

// As SpaceChanged, but the labels are made anew before the layout.
void TBRAnalogDisp::LabelsChanged()
{
    RememberGraphSize();
    RebuildScaleLabels();
    ArrangeTexts();
    Relaid();
}

void TBRAnalogDisp::FontChanged()
{
    // The captions get the font first, because RebuildScaleLabels copies it from InCaption and
    // ArrangeTexts takes its heights from there.
    uElementClass::ApplyLabelFont(InCaption, FFont);
    for (QLabel* label : {OutCaption, InNumber, OutNumber})
        uElementClass::ApplyLabelFont(label, FFont);
    RebuildScaleLabels();
    ArrangeTexts();
    PanelResize(this);
    PanelResize(this);
    NotifyChanged(this);
}

// --- accessors ---

void TBRAnalogDisp::ShowModeRows()
{
    const int mode = Mode();
    // The listing may not be built yet, and then there is nothing to adapt. Rows of the unused
    // direction are hidden, while the slider row is only disabled.
    if (TEEListing* listing = ClassListing.Get()) {
        for (TEEEintrag* row : {NameRow.data(), InputRow.data()})
            uElementClass::ShowRow(row, mode != mdOut);
        for (TEEEintrag* row : {OutNameRow.data(), OutputRow.data()})
            uElementClass::ShowRow(row, mode != mdIn);
        if (SliderRow)
            SliderRow->setEnabled(mode != mdIn);
        TEEListing::Arrange(listing);
    }
}

void TBRAnalogDisp::GetOutDenom(std::string& value)
{
    Output->GetDenom(value);
}

void TBRAnalogDisp::SetOutDenom(std::string& value)
{
    Output->SetDenom(value);
    UpdateLabels();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetOutSource(std::string& value)
{
    Output->GetSource(value);
}

void TBRAnalogDisp::SetOutSource(std::string& value)
{
    Output->SetSource(value);
    SourceChanged();
    NotifyChanged(this);
}

// Reading the mode also adapts the rows. The listing is shared, so this is how it follows the
// element whose values are being read.
void TBRAnalogDisp::GetMode(int& value)
{
    value = Mode();
    ShowModeRows();
}

// The limited number is written back to the caller through the reference. A new mode can add or
// remove a caption row, so the scale's size is remembered first.
void TBRAnalogDisp::SetMode(int& value)
{
    uConvert::LimitInt(value, mdIn, mdInOut);
    RememberGraphSize();
    Graph->Mode = value;
    ArrangeTexts();
    Relaid();
    ShowModeRows();
    Graph->update();
}

void TBRAnalogDisp::GetOrientation(int& value)
{
    value = Graph->Vertical ? 1 : 0;
}

void TBRAnalogDisp::SetOrientation(int& value)
{
    uConvert::LimitInt(value, 0, 1);
    // The scale area turned by a quarter.
    RememberedWidth = Graph->height();
    RememberedHeight = Graph->width();
    const bool vertical = value == 1;
    if (vertical == Graph->Vertical)
        return;
    Graph->Vertical = vertical;
    const int f = FrameWidth;
    // This is a first estimate that leaves out the 5-pixel gaps and any change in the numbers
    // shown; KeepGraphSize makes up the difference. During loading the size from the file stays.
    if (!TFileLoad::Loading) {
        if (vertical)
            resize(RememberedWidth + 2 * f + MaxScaleLabelWidth() * FScaleLabeling,
                   2 * f + CaptionHeight + RememberedHeight);
        else
            resize(RememberedWidth + 2 * f, 2 * f + CaptionHeight + RememberedHeight + ScaleLabelHeight);
    }
    ArrangeTexts();
    PanelResize(this);
    KeepGraphSize();
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
    // The turn has changed the width and height, which the editor shows in rows of their own.
    TPropertyEditor::RefreshValues();
}

void TBRAnalogDisp::GetMinScale(double& value)
{
    value = FMinScale;
}

void TBRAnalogDisp::SetMinScale(double& value)
{
    FMinScale = value;
    // Renews the scale numbers, which depend on the limits. Setting the unchanged value again then
    // brings the needle to its place on the new scale.
    PanelResize(this);
    SetValue(GetValue());
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetMaxScale(double& value)
{
    value = FMaxScale;
}

void TBRAnalogDisp::SetMaxScale(double& value)
{
    FMaxScale = value;
    PanelResize(this);
    SetValue(GetValue());
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetSpacing(int& value)
{
    value = Graph->Spacing;
}

void TBRAnalogDisp::SetSpacing(int& value)
{
    // A negative count has no numbers; a huge one would build a label for
    // every interval.
    uConvert::LimitInt(value, 0, MaxSpacing);
    // The labels are made before PanelResize, which places one for each main mark and ends by
    // repainting the scale.
    Graph->Spacing = value;
    RebuildScaleLabels();
    PanelResize(this);
    NotifyChanged(this);
}

void TBRAnalogDisp::GetSubspacing(int& value)
{
    value = Graph->Subspacing;
}

// Fine marks carry no numbers, so a repaint is enough and the layout stays.
void TBRAnalogDisp::SetSubspacing(int& value)
{
    uConvert::LimitInt(value, 0, MaxSubspacing);
    Graph->Subspacing = value;
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetThickness(double& value)
{
    value = Graph->Thickness;
}

void TBRAnalogDisp::SetThickness(double& value)
{
    // Stored as given; PenWidth limits it only for drawing. The needle's width follows it too.
    Graph->Thickness = value;
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetSubThickness(double& value)
{
    value = Graph->SubThickness;
}

void TBRAnalogDisp::SetSubThickness(double& value)
{
    Graph->SubThickness = value;
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetSlideSpacing(int& value)
{
    value = Graph->SliderSteps;
}

void TBRAnalogDisp::SetSlideSpacing(int& value)
{
    // Used at the next mouse action; the knob is not moved now. 0 is allowed and holds the knob at
    // the scale start.
    Graph->SliderSteps = value;
}

void TBRAnalogDisp::GetScaleBackColor(TColor& value)
{
    value = Graph->ScaleBackColor;
}

void TBRAnalogDisp::SetScaleBackColor(TColor& value)
{
    Graph->ScaleBackColor = value;
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetNeedleColor(TColor& value)
{
    value = Graph->NeedleColor;
}

void TBRAnalogDisp::SetNeedleColor(TColor& value)
{
    Graph->NeedleColor = value;
    Graph->update();
    NotifyChanged(this);
}

void TBRAnalogDisp::GetScaleColor(TColor& value)
{
    value = Graph->ScaleColor;
}

void TBRAnalogDisp::SetScaleColor(TColor& value)
{
    Graph->ScaleColor = value;
    Graph->update();
    NotifyChanged(this);
}

using G = TBRAnalogDisp;
// Each accessor joins a field to the action that runs after a change, and the action decides what
// gives way: with TextsChanged the scale adapts to the element, with SpaceChanged and
// LabelsChanged the element adapts to the scale. The editor rows and the file set take their Get
// and Set from here.
const TFieldAccess<std::string> G::UnitField = uFieldAccess::Text(&G::FUnit, MaxUnitChars, &G::TextsChanged);
const TFieldAccess<bool> G::ShowNameField = uFieldAccess::Bool(&G::FShowName, &G::SpaceChanged);
const TFieldAccess<bool> G::ShowOutNameField = uFieldAccess::Bool(&G::FShowOutName, &G::SpaceChanged);
const TFieldAccess<bool> G::ShowSourceField = uFieldAccess::Bool(&G::FShowSource, &G::SpaceChanged);
const TFieldAccess<bool> G::ShowOutSourceField = uFieldAccess::Bool(&G::FShowOutSource, &G::SpaceChanged);
const TFieldAccess<bool> G::ShowUnitField = uFieldAccess::Bool(&G::FShowUnit, &G::SpaceChanged);
const TFieldAccess<bool> G::ShowNumericField = uFieldAccess::Bool(&G::FShowNumeric, &G::SpaceChanged);
const TFieldAccess<bool> G::ScaleLabelingField = uFieldAccess::Bool(&G::FScaleLabeling, &G::LabelsChanged);
// More or fewer decimals change the width of the scale numbers, so this needs a layout and not
// just new texts.
const TFieldAccess<int> G::DecimalField = uFieldAccess::Int(&G::FDecimal, 0, MaxDecimal, &G::TextsChanged);
const TFieldAccess<bool> G::FixedDecimalField = uFieldAccess::Bool(&G::FFixedDecimal, &G::TextsChanged);
const TFieldAccess<uDrawHelpers::TBRFont> G::FontField = uFieldAccess::Font(&G::FFont, &G::FontChanged);
