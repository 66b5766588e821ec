/*
 * Converts between three measures of one position: pixels along the track, a fraction from 0 to 1,
 * and a value on the scale. Picture sizes, frame and offsets give the two stops in ComputeStops;
 * PointToFraction turns a mouse point into FFraction with them, and PlaceHandle turns FFraction
 * back into pixels. Nothing is sent while dragging: B1MouseUp alone stores and sends the value.
 * The stops must be current before either conversion runs, so a change of pictures, orientation or
 * end offsets computes them before it places the handle.
 */
#include "elements/senders/uBRBmpSlider.h"

#include "foundation/uConvert.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The slots follow TImage, whose numbers start at 1, hence the leading null.
const TBRBmpElement::TLook SliderLook{
    {nullptr, "BRBmpSliderBar", "BRBmpSliderHandle", "BRBmpSliderMarked", "BRBmpSliderHandleMarked"}, 4, 0, -1, -1};

// Whole pixels of a distance, never beyond what an int holds.
int Pixels(double distance)
{
    // A stored value far off the scale can give a huge fraction, and casting such a double to int
    // is undefined. The fraction is cut toward zero: 89.9 gives 89.
    return static_cast<int>(std::trunc(std::clamp(distance, -1e6, 1e6)));
}

} // namespace

TBRBmpSlider::TBRBmpSlider(QWidget* owner) : TBRBmpElement(owner, SliderLook, Rows())
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRBmpSlider");
    FileSet = ClassSet();
    Caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Caption->OnPress = [this](Qt::MouseButton button, QPoint at) { B1MouseDown(button, at); };
    Caption->OnMove = [this](QPoint at) { B1MouseMove(at); };
    Caption->OnRelease = [this](Qt::MouseButton, QPoint at) { B1MouseUp(at); };
    // The marked pictures stay hidden until the pointer is over the slider.
    Image(imTrackMarked)->hide();
    Image(imHandleMarked)->hide();
    FShowDenom = false;
    std::string denom = Tr(ubrbmpslider::sbmpsliname).toStdString();
    SetDenom(denom);
    UpdateLabels();
    ShowAnim = true;
    // Sized by its pictures before its edit handle takes its place.
    PanelResize(this);
    TEditComp::CreateForElement(this);
}

TBRElement* TBRBmpSlider::ElemCreate()
{
    return CreateOnCurrentSheet<TBRBmpSlider>();
}

TBRBmpElement::TRows& TBRBmpSlider::Rows()
{
    static TRows rows;
    return rows;
}

TEEListing* TBRBmpSlider::Listing()
{
    return Rows().Listing.Get();
}

TFLSet* TBRBmpSlider::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

TEEListing* TBRBmpSlider::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRBmpSlider::BuildListing()
{
    using S = TBRBmpSlider;
    namespace c = ubrcontrols;
    namespace t = ubrbmpslider;
    TRows& rows = Rows();
    const bool created = ListingHead(rows.Listing, t::sbmpslititel);
    TEEEAuswahlbox::Add(Tr(c::sbrorient), {Tr(c::sbrhorz), Tr(c::sbrvert)}, &S::GetOrientation, &S::SetOrientation);
    TEEELinie::Add();
    // Track, handle, marked track, marked handle: the order of TImage, and that of the fileImage
    // keys in BuildFLSet.
    PictureRows({t::sbmpslihintergr, t::sbmpslischieber, t::sbmpslihtgrmark, t::sbmpslimark});
    TEEEIntPaar::Add(Tr(t::sbmpsliversatzanschl), Tr(t::sbmpsliunterer), Tr(t::sbmpslioberer), &S::GetEndOffset1,
                     &S::SetEndOffset1, &S::GetEndOffset2, &S::SetEndOffset2);
    TEEEIntFeld::Add(Tr(t::sbmpsliachsversatz), &S::GetAxialOffset, &S::SetAxialOffset);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::sbmpslislidersteps), &S::GetSlideSteps, &S::SetSlideSteps);
    TEEERealPaar::Add(Tr(t::sbmpslilimits), QStringLiteral("Min"), QStringLiteral("Max"), &S::GetMinScale,
                      &S::SetMinScale, &S::GetMaxScale, &S::SetMaxScale);
    TEEEIntFeld::Add(Tr(c::sbrdecimal), &S::GetDecimal, &S::SetDecimal);
    TEEEAuswahlFeld::Add(Tr(c::sbrfixeddecim), QString(), &S::GetFixedDecimal, &S::SetFixedDecimal);
    TEEELinie::Add();
    ListingTail(DescriptionHeight, t::sbmpslidescr);
    if (created)
        TEEListing::Arrange(rows.Listing.Get());
}

void TBRBmpSlider::BuildFLSet()
{
    using S = TBRBmpSlider;
    SectionHead(SectionKey, &S::ElemCreate);
    TFLEEnum& orientation = TFLEEnum::Create("orientation", &S::GetOrientation, &S::SetOrientation);
    // The position of a name is its number: 0 is horizontal and 1 vertical, as GetOrientation
    // reports them.
    orientation.Names = {"horz", "vert"};
    PictureKeys({"fileImage1", "fileImage2", "fileImage3", "fileImage4"});
    TFLEInteger::Create("endOffset1", &S::GetEndOffset1, &S::SetEndOffset1);
    TFLEInteger::Create("endOffset2", &S::GetEndOffset2, &S::SetEndOffset2);
    TFLEInteger::Create("axialOffset", &S::GetAxialOffset, &S::SetAxialOffset);
    TFLEInteger::Create("slideSteps", &S::GetSlideSteps, &S::SetSlideSteps);
    TFLEReal::Create("minScale", &S::GetMinScale, &S::SetMinScale);
    TFLEReal::Create("maxScale", &S::GetMaxScale, &S::SetMaxScale);
    TFLEInteger::Create("decimal", &S::GetDecimal, &S::SetDecimal);
    TFLEBool::Create("fixedDecimal", &S::GetFixedDecimal, &S::SetFixedDecimal);
    SectionTail();
}

// --- geometry ---

void TBRBmpSlider::ComputeStops()
{
    // Wide enough for any stored offsets; a stop beyond the element would
    // put the handle where it cannot be seen or reached.
    const std::int64_t fw = FrameWidth;
    const QSize track = Image(imTrack)->PictureSize();
    const QSize handle = Image(imHandle)->PictureSize();
    std::int64_t low = 0;
    std::int64_t high = 0;
    // A stop is where the handle's centre may go. With a frame of 2, a track 200 high, a handle 20
    // high and no offsets, low is 2 + 10 = 12 and high is 12 + 200 - 20 = 192. Y grows downward,
    // so low is the upper end: it takes the upper offset, and a positive offset moves a stop up.
    if (FVertical) {
        low = fw + handle.height() / 2 - std::int64_t{FEndOffset2};
        high = fw + handle.height() / 2 + track.height() - handle.height() - std::int64_t{FEndOffset1};
    } else {
        // Here the low stop is the left end and takes the lower offset; positive offsets move
        // either stop to the right.
        low = fw + handle.width() / 2 + std::int64_t{FEndOffset1};
        high = fw + handle.width() / 2 + track.width() - handle.width() + std::int64_t{FEndOffset2};
    }
    const std::int64_t extent = FVertical ? height() : width();
    FLowStop = static_cast<int>(std::clamp<std::int64_t>(low, 0, extent));
    FHighStop = static_cast<int>(std::clamp<std::int64_t>(high, 0, extent));
    // Equal stops would make the travel 0, and PointToFraction divides by it.
    if (FLowStop == FHighStop)
        ++FHighStop;
}

double TBRBmpSlider::ValueToFraction(double v) const
{
    // On a scale from 0 to 100 the value 25 gives 0.25. The result isn't limited to 0 to 1.
    const double f = (v - FMinScale) / (FMaxScale - FMinScale);
    // An empty scale range puts the handle at the low end.
    return std::isfinite(f) ? f : 0.0;
}

double TBRBmpSlider::FractionToValue(double f) const
{
    // The inverse of ValueToFraction: 0.35 on a scale from 50 to 150 gives 85.
    return f * (FMaxScale - FMinScale) + FMinScale;
}

void TBRBmpSlider::PointToFraction(QPoint at)
{
    const double travel = FHighStop - FLowStop;
    // Only leaving the element across the track counts as outside. A point past either end of the
    // track is held at that end by the clamp below.
    const bool outside = FVertical ? at.x() < 0 || at.x() > width() : at.y() < 0 || at.y() > height();
    if (outside) {
        // Back to the last sent place, as it stands.
        FFraction = ValueToFraction(GetValue());
        return;
    }
    // A vertical slider grows upward while y grows downward, so the distance is measured from the
    // high stop. With stops 12 and 192, y = 100 gives 92 / 180, about 0.511.
    double f = FVertical ? (FHighStop - at.y()) / travel : (at.x() - FLowStop) / travel;
    f = std::clamp(f, 0.0, 1.0);
    // Snaps down to a whole step: with 20 steps 0.511 becomes 10.22, then 10, and so 0.5. The last
    // step is reached only at the very end of the track.
    FFraction = std::trunc(f * FSlideSteps) / FSlideSteps;
}

void TBRBmpSlider::PlaceHandle()
{
    // With stops 12 and 192 a fraction of 0.5 is 90 pixels. The vertical handle's centre lies at
    // 192 - 90 = 102, and a handle 20 high gets its top at 92.
    const int along = Pixels(FFraction * (FHighStop - FLowStop));
    const QSize handle = Image(imHandle)->PictureSize();
    // Both handles move together, so the marked one is already in place when hovering shows it.
    // Only the coordinate along the track changes here; the other one comes from LayOut.
    for (const TImage i : {imHandle, imHandleMarked}) {
        TBmpImage* image = Image(i);
        if (FVertical)
            image->move(image->x(), FHighStop - along - handle.height() / 2);
        else
            image->move(FLowStop + along - handle.width() / 2, image->y());
    }
}

void TBRBmpSlider::LayOut()
{
    const int fw = FrameWidth;
    const QSize track = Image(imTrack)->PictureSize();
    const QSize handle = Image(imHandle)->PictureSize();
    for (const TImage i : {imTrack, imTrackMarked})
        Image(i)->setGeometry(QRect(QPoint(fw, fw), Image(i)->PictureSize()));
    // The stops depend on the picture sizes and must be ready before PlaceHandle at the end.
    ComputeStops();
    for (const TImage i : {imHandle, imHandleMarked}) {
        TBmpImage* image = Image(i);
        image->resize(image->PictureSize());
        // Centres the handle across the track, then shifts it: a frame of 2, a track 40 wide and a
        // handle 30 wide give 2 + 20 - 15 = 7, plus the axial offset.
        if (FVertical)
            image->move(fw + track.width() / 2 - handle.width() / 2 + FAxialOffset, image->y());
        else
            image->move(image->x(), fw + track.height() / 2 - handle.height() / 2 + FAxialOffset);
    }
    PlaceHandle();
}

// --- mouse ---

void TBRBmpSlider::B1MouseDown(Qt::MouseButton button, QPoint at)
{
    // The handle jumps to the point for any button, but only the left one starts a drag, and
    // without a drag the release sends nothing.
    FDragging = button == Qt::LeftButton;
    PointToFraction(at);
    PlaceHandle();
}

void TBRBmpSlider::B1MouseMove(QPoint at)
{
    if (!FDragging)
        return;
    PointToFraction(at);
    PlaceHandle();
}

void TBRBmpSlider::B1MouseUp(QPoint at)
{
    // The flag, not the released button, decides whether there is a value to send.
    if (!FDragging)
        return;
    FDragging = false;
    // This comes before StoreValue because a release outside the element reads the stored value
    // back; in that case the previous value is sent again.
    PointToFraction(at);
    PlaceHandle();
    const double v = FractionToValue(FFraction);
    StoreValue(v);
    // Padding gives a whole number the program's separator: the sent number
    // carries the user's in every case.
    Send("F" + uConvert::ToUserSeparator(uConvert::FixDecimals(uConvert::RealToText(v), FDecimal, FFixedDecimal)));
}

// --- pictures ---

void TBRBmpSlider::HoverChanged()
{
    ShowMarked();
}

void TBRBmpSlider::ShowMarked()
{
    // The marked pictures are shown in addition to the plain ones, which aren't hidden here.
    Image(imTrackMarked)->setVisible(FHovered && FTrackMarkedUsable);
    Image(imHandleMarked)->setVisible(FHovered && FHandleMarkedUsable);
}

void TBRBmpSlider::UpdateImageFlags()
{
    // The own track decides for both marked pictures. With an own track and no own marked handle,
    // the built-in marked handle is not used; without an own track both remain usable.
    const bool ownTrack = !FileName(imTrack).isEmpty();
    FTrackMarkedUsable = !(ownTrack && FileName(imTrackMarked).isEmpty());
    FHandleMarkedUsable = !(ownTrack && FileName(imHandleMarked).isEmpty());
    ShowMarked();
}

void TBRBmpSlider::ImageLoaded(int)
{
    // Every picture gives its control its size; the stops and the handle's
    // place follow the track and the handle.
    PanelResize(this);
}

// --- accessors ---

void TBRBmpSlider::GetOrientation(int& value)
{
    value = FVertical ? 1 : 0;
}

void TBRBmpSlider::SetOrientation(int& value)
{
    // Any number other than 0 means vertical.
    FVertical = value != 0;
    ComputeStops();
    PlaceHandle();
    UpdateLabels();
    // The axis across the track has changed too, and PlaceHandle leaves that coordinate alone, so
    // the whole layout is renewed.
    PanelResize(this);
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
    TPropertyEditor::RefreshValues();
}

void TBRBmpSlider::GetMinScale(double& value)
{
    value = FMinScale;
}

void TBRBmpSlider::SetMinScale(double& value)
{
    // FFraction stays, so the handle keeps its place while its value changes: 0.5 is 50 on a scale
    // from 0 to 100 but 75 on one from 50 to 100.
    FMinScale = value;
    PlaceHandle();
    NotifyChanged(this);
}

void TBRBmpSlider::GetMaxScale(double& value)
{
    value = FMaxScale;
}

void TBRBmpSlider::SetMaxScale(double& value)
{
    FMaxScale = value;
    PlaceHandle();
    NotifyChanged(this);
}

void TBRBmpSlider::GetDecimal(int& value)
{
    value = FDecimal;
}

void TBRBmpSlider::SetDecimal(int& value)
{
    // Limits the number of decimals to 0 to 20 and writes the result back to the caller.
    uConvert::LimitInt(value, 0, 20);
    FDecimal = value;
    NotifyChanged(this);
}

void TBRBmpSlider::GetFixedDecimal(bool& value)
{
    value = FFixedDecimal;
}

void TBRBmpSlider::SetFixedDecimal(bool& value)
{
    FFixedDecimal = value;
    NotifyChanged(this);
}

void TBRBmpSlider::GetSlideSteps(int& value)
{
    value = FSlideSteps;
}

void TBRBmpSlider::SetSlideSteps(int& value)
{
    // No steps would divide by zero.
    value = std::max(value, 1);
    // The current fraction isn't snapped to the new steps here; that happens at the next mouse
    // action.
    FSlideSteps = value;
    PlaceHandle();
    NotifyChanged(this);
}

void TBRBmpSlider::GetEndOffset1(int& value)
{
    value = FEndOffset1;
}

void TBRBmpSlider::SetEndOffset1(int& value)
{
    FEndOffset1 = value;
    // The handle keeps its fraction but is placed between the moved stops, so they have to be
    // computed first.
    ComputeStops();
    PlaceHandle();
    NotifyChanged(this);
}

void TBRBmpSlider::GetEndOffset2(int& value)
{
    value = FEndOffset2;
}

void TBRBmpSlider::SetEndOffset2(int& value)
{
    FEndOffset2 = value;
    ComputeStops();
    PlaceHandle();
    NotifyChanged(this);
}

void TBRBmpSlider::GetAxialOffset(int& value)
{
    value = FAxialOffset;
}

void TBRBmpSlider::SetAxialOffset(int& value)
{
    FAxialOffset = value;
    // The axial offset acts across the track, which PlaceHandle doesn't touch, so a full layout is
    // needed.
    PanelResize(this);
    NotifyChanged(this);
}
