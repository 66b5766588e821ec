/*
 * Drags the handle of a picture slider and checks the value sent on release, the handle's place,
 * the pixels drawn and the saved section. A pointer position becomes a fraction between two stops,
 * the fraction is cut to a step, and the step is scaled to the value that goes out when the left
 * button is released. The stops depend on the frame, the track and the handle size, so most
 * expected numbers follow from those. As with the other picture elements, the fixture points the
 * static TFileLoad::ProjectPath at a temporary directory for the length of a test.
 */
#include "support/mouse_events.h"
#include "support/picture_files.h"
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRBmpSlider.h"
#include "foundation/uGlobalSettings.h"

#include <QTemporaryDir>

#include <limits>

namespace {

namespace m = uMouseEvents;

class BmpSliderTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRBmpSlider::BuildFLSet();
        TBRBmpSlider::BuildListing();
        ASSERT_TRUE(Project.isValid());
        TFileLoad::ProjectPath = Project.path().toStdString() + "/";
    }
    void TearDown() override
    {
        TFileLoad::ProjectPath.clear();
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    TBRBmpSlider* NewSlider(std::string source = "")
    {
        auto* s = static_cast<TBRBmpSlider*>(TBRBmpSlider::ElemCreate());
        s->SetSource(source);
        return s;
    }
    // A left drag that ends at the label position.
    static void Drag(TBRBmpSlider* s, QPoint from, QPoint to)
    {
        m::Press(s->Caption, Qt::LeftButton, from);
        m::Move(s->Caption, Qt::LeftButton, to);
        m::Release(s->Caption, Qt::LeftButton, to);
    }
    int HandleCentre(const TBRBmpSlider* s) const
    {
        // The half sizes are those of the built-in handle, 30 by 71, so this is not valid once an
        // own handle picture is loaded. Integer division gives 35 for the height, the same cut as
        // in the expected geometry.
        const QWidget* handle = s->Image(TBRBmpSlider::imHandle);
        return s->Vertical() ? handle->y() + 71 / 2 : handle->x() + 30 / 2;
    }

    QTemporaryDir Project;
};

TEST_F(BmpSliderTest, NewSliderHasTheClassDefaults)
{
    TBRBmpSlider* s = NewSlider();
    EXPECT_EQ(s->Kind, 21);
    EXPECT_EQ(s->TypeName, "BRBmpSlider");
    EXPECT_EQ(s->size(), QSize(72, 231));
    EXPECT_EQ(s->Denom, "Schieberegler");
    EXPECT_EQ(s->Caption->text(), "");
    // A stop is where the handle's centre may go with the handle still on the track: 6 + 71 / 2 =
    // 41 at the top and 41 + 219 - 71 = 189 at the bottom. A vertical scale starts at the bottom,
    // so its low end is HighStop.
    EXPECT_EQ(s->LowStop(), 41);
    EXPECT_EQ(s->HighStop(), 189);
    EXPECT_EQ(s->Image(TBRBmpSlider::imTrack)->geometry(), QRect(6, 6, 60, 219));
    // Centred across the track, at the low end of the scale.
    EXPECT_EQ(s->Image(TBRBmpSlider::imHandle)->geometry(), QRect(6 + 30 - 15, 189 - 35, 30, 71));
    EXPECT_EQ(s->Caption->geometry(), QRect(6, 6, 60, 219));
    // Neither a size nor a value is among the keys; the size follows from the track picture and a
    // loaded slider starts at fraction 0.
    std::vector<std::string> keys{"BRBmpSlider", "disabled",   "denom",       "source",     "showDenom",
                                  "showSource",  "position",   "orientation", "fileImage1", "fileImage2",
                                  "fileImage3",  "fileImage4", "endOffset1",  "endOffset2", "axialOffset",
                                  "slideSteps",  "minScale",   "maxScale",    "decimal",    "fixedDecimal",
                                  "font",        "frameColor", "framewidth",  "showAnim"};
    EXPECT_EQ(KeysOf(SaveSection(s)), keys);
}

// settings x release point -> the payload sent.
TEST_F(BmpSliderTest, ReleasesSendTheSteppedValue)
{
    TBRBmpSlider* s = NewSlider("#5");
    PrepareRun();
    ASSERT_TRUE(Connect());
    struct Row {
        bool vertical;
        QPoint at;
        int steps;
        double min;
        double max;
        int decimal;
        bool fixed;
        TDecimalSeparator separator;
        int offset1;
        int offset2;
        const char* frame;
    };
    // The vertical stops are 189 for the low end of the scale and 41 for the high end, 148 apart.
    // At 60 the fraction is 129 / 148, times 20 steps 17.4, cut to 17, which gives 85. At 170 it
    // is 2.57 steps, cut to 2, which gives 10. Points past a stop count as the stop. Horizontally
    // the stops are 21 and 51, so 30 is 9 / 30 of the way and gives 30.
    const Row rows[] = {
        {true, {30, 60}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F85;"},
        {true, {30, 170}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F10;"},
        {true, {30, 115}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F50;"},
        {true, {30, 150}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F25;"},
        {true, {30, 0}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F100;"},
        {true, {30, 230}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F0;"},
        {true, {30, 70}, 4, 0, 100, 20, false, dsSystem, 0, 0, "#5F75;"},
        {true, {30, 60}, 20, 100, 0, 20, false, dsSystem, 0, 0, "#5F15;"},
        {true, {30, 115}, 20, 0, 100, 2, true, dsKomma, 0, 0, "#5F50,00;"},
        {true, {30, 100}, 20, 0, 1, 0, false, dsSystem, 0, 0, "#5F0;"},
        {true, {30, 41}, 10, 0, 1, 0, false, dsSystem, 0, 0, "#5F1;"},
        {true, {30, 115}, 20, 0, 100, 20, false, dsSystem, 10, 0, "#5F45;"},
        {true, {30, 115}, 0, 0, 100, 20, false, dsSystem, 0, 0, "#5F0;"}, // steps 0 kept as 1
        {false, {80, 30}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F100;"},
        {false, {30, 30}, 20, 0, 100, 20, false, dsSystem, 0, 0, "#5F30;"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.vertical ? "vert " : "horz ") << r.at.x() << "," << r.at.y()
                                          << " steps " << r.steps << " " << r.min << ".." << r.max);
        // The slider is shared, so each row writes all of its settings and does not depend on what
        // the row before left.
        int orientation = r.vertical ? 1 : 0;
        s->SetOrientation(orientation);
        int steps = r.steps;
        s->SetSlideSteps(steps);
        double min = r.min;
        s->SetMinScale(min);
        double max = r.max;
        s->SetMaxScale(max);
        // Decimals are cut, not rounded: at 100 the stepped value is 12 / 20 = 0.6, and with
        // decimal 0 that row expects 0.
        int decimal = r.decimal;
        s->SetDecimal(decimal);
        bool fixed = r.fixed;
        s->SetFixedDecimal(fixed);
        int o1 = r.offset1;
        s->SetEndOffset1(o1);
        int o2 = r.offset2;
        s->SetEndOffset2(o2);
        TGlobalSettings::SetDecimalSeparator(r.separator);
        Drag(s, {30, 100}, r.at);
        EXPECT_FALSE(s->Dragging());
        EXPECT_EQ(FramesAtDevice(), std::vector<std::string>{r.frame});
    }
}

TEST_F(BmpSliderTest, SidewaysRightButtonAndDragging)
{
    TBRBmpSlider* s = NewSlider("#5");
    PrepareRun();
    ASSERT_TRUE(Connect());
    Drag(s, {30, 115}, {30, 115});
    // An ASSERT, because the steps below take 50 as the last sent value and 115, the middle
    // between 41 and 189, as its place.
    ASSERT_EQ(FramesAtDevice(), std::vector<std::string>{"#5F50;"});
    EXPECT_EQ(HandleCentre(s), 115);

    // Nothing goes out while dragging; beside the element the handle goes
    // back to the last sent place, and a release there sends it again.
    m::Press(s->Caption, Qt::LeftButton, {30, 60});
    EXPECT_TRUE(s->Dragging());
    m::Move(s->Caption, Qt::LeftButton, {30, 170});
    // The handle stands on the step, not under the pointer: 170 is cut to 2 of 20 steps, a tenth
    // of the way up from 189, so the centre is 189 - 14 = 175 and not 170.
    EXPECT_EQ(HandleCentre(s), 189 - 148 / 10);
    // An x of -5 lies beside the element although y is still on the track; x = 100 in the release
    // below is beside it on the other side.
    m::Move(s->Caption, Qt::LeftButton, {-5, 170});
    EXPECT_EQ(HandleCentre(s), 115);
    m::Release(s->Caption, Qt::LeftButton, {100, 170});
    EXPECT_EQ(FramesAtDevice(), std::vector<std::string>{"#5F50;"});

    // A right press moves the handle without a drag or a frame; the next left
    // release sends from where it then stands.
    m::Press(s->Caption, Qt::RightButton, {30, 60});
    EXPECT_FALSE(s->Dragging());
    m::Release(s->Caption, Qt::RightButton, {30, 60});
    // A move with no button held must not shift the handle, so the fraction stays at the 17 / 20
    // set by the right press.
    m::Move(s->Caption, Qt::NoButton, {30, 170});
    EXPECT_EQ(s->Fraction(), 0.85);
    Drag(s, {30, 60}, {30, 60});
    EXPECT_EQ(FramesAtDevice(), std::vector<std::string>{"#5F85;"});

    // An empty scale range: the handle goes to the low end, not anywhere.
    double fifty = 50;
    s->SetMinScale(fifty);
    s->SetMaxScale(fifty);
    // A point beside the element makes the slider work the fraction out again from the last value,
    // which would divide by zero for the range 50 to 50.
    s->PointToFraction({-5, 0});
    EXPECT_EQ(s->Fraction(), 0);
    // With the range 0 to 50 set below, the largest double gives a fraction of about 3.6e306. It
    // stays finite but is far too big for a pixel position held in an int.
    s->StoreValue(std::numeric_limits<double>::max());
    double zero = 0;
    s->SetMinScale(zero);
    s->PointToFraction({-5, 0});
    s->PlaceHandle(); // far beyond the track, and no overflow
    EXPECT_GT(s->Fraction(), 1);
}

// A slider made or loaded on a sheet already shown draws its built-in track
// and handle, and the handle's pixels move with the value.
TEST_F(BmpSliderTest, ANewOrLoadedSliderShowsTrackAndHandle)
{
    // Qt keeps a child created under a visible parent hidden until the child itself is shown, so
    // the host has to be visible before the sliders are made.
    Host->show();
    TBRBmpSlider* made = NewSlider();
    auto* loaded = static_cast<TBRBmpSlider*>(LoadSection(SaveSection(made)));
    ASSERT_NE(loaded, nullptr);
    const QRgb background = uDrawHelpers::ToQColor(TBRBmpElement::DefaultBackground).rgb();
    // The share of the rectangle's pixels that are not the plain background.
    const auto drawn = [background](const QImage& image, const QRect& r) {
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += image.pixel(x, y) != background;
        return static_cast<double>(count) / (r.width() * r.height());
    };
    for (TBRBmpSlider* s : {made, loaded}) {
        SCOPED_TRACE(s == made ? "made" : "loaded");
        // Takes any highlight off first, so that the two grabs differ by the handle alone.
        m::Hover(s->Caption, false);
        const QRect low = s->Image(TBRBmpSlider::imHandle)->geometry();
        const QImage before = s->grab().toImage();
        EXPECT_GT(drawn(before, s->Image(TBRBmpSlider::imTrack)->geometry()), 0.5);
        EXPECT_GT(drawn(before, low), 0.5);
        Drag(s, {36, 20}, {36, 20});
        const QRect high = s->Image(TBRBmpSlider::imHandle)->geometry();
        // The handle's old and new places must not overlap, or a change in one would also show in
        // the other. Here they are rows 154 to 224 and 6 to 76.
        ASSERT_LT(high.bottom(), low.top());
        const QImage after = s->grab().toImage();
        EXPECT_NE(after.copy(low), before.copy(low)) << "the handle left its place";
        EXPECT_NE(after.copy(high), before.copy(high)) << "and shows at its new one";
    }
}

// Offsets at the ends of what a file may hold: the stops stay on the
// element, computed without overflow.
TEST_F(BmpSliderTest, ExtremeEndOffsetsKeepTheStopsOnTheElement)
{
    for (const char* orientation : {"vert", "horz"}) {
        // The smallest int has no positive counterpart, so even changing its sign would overflow.
        auto* s = static_cast<TBRBmpSlider*>(LoadSection(std::string("BRBmpSlider\norientation ") + orientation +
                                                         "\nendOffset1 -2147483648\nendOffset2 2147483647\n"));
        ASSERT_NE(s, nullptr);
        const int extent = s->Vertical() ? s->height() : s->width();
        for (const int stop : {s->LowStop(), s->HighStop()}) {
            EXPECT_GE(stop, 0) << orientation;
            EXPECT_LE(stop, extent + 1) << orientation;
        }
        // Whatever order or distance the stops end up with, a drag must still give a fraction from
        // 0 to 1.
        Drag(s, {20, 20}, {20, 20});
        EXPECT_GE(s->Fraction(), 0.0);
        EXPECT_LE(s->Fraction(), 1.0);
    }
}

TEST_F(BmpSliderTest, PicturesStopsAndHover)
{
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "track.png", 200, 40));
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "knob.png", 20, 30));
    TBRBmpSlider* s = NewSlider();
    m::Hover(s->Caption, true);
    EXPECT_FALSE(s->Image(TBRBmpSlider::imTrackMarked)->isHidden());
    EXPECT_FALSE(s->Image(TBRBmpSlider::imHandleMarked)->isHidden());
    m::Hover(s->Caption, false);
    EXPECT_TRUE(s->Image(TBRBmpSlider::imTrackMarked)->isHidden());

    int horizontal = 0;
    s->SetOrientation(horizontal);
    // For the slider, entry 1 is the track and entry 2 the handle.
    TFileLoad::EntryIndex = 1;
    std::string track = "track.png";
    s->SetFileImage(track);
    TFileLoad::EntryIndex = 2;
    std::string knob = "knob.png";
    s->SetFileImage(knob);
    EXPECT_EQ(s->size(), QSize(212, 52));
    // The stops now follow from the own handle's width of 20: half of it is 10, and the centre can
    // travel 200 - 20 = 180 along the track.
    EXPECT_EQ(s->LowStop(), 6 + 10);
    EXPECT_EQ(s->HighStop(), 6 + 10 + 200 - 20);
    int axial = 3;
    s->SetAxialOffset(axial);
    // Across the track the handle is centred, 6 + 20 - 15 = 11, and the axial offset of 3 moves it
    // to 14. Along the track it stands at the low end, which is on the left when horizontal.
    EXPECT_EQ(s->Image(TBRBmpSlider::imHandle)->geometry(), QRect(6, 6 + 20 - 15 + 3, 20, 30));
    // An own track without own marked pictures: no highlight.
    m::Hover(s->Caption, true);
    EXPECT_TRUE(s->Image(TBRBmpSlider::imTrackMarked)->isHidden());
    EXPECT_TRUE(s->Image(TBRBmpSlider::imHandleMarked)->isHidden());

    // The handle's place and the value are not saved.
    Drag(s, {100, 20}, {100, 20});
    // Saved after a drag, so a stored handle place would show up as a fraction other than 0 in the
    // loaded slider.
    const std::string section = SaveSection(s);
    auto* loaded = static_cast<TBRBmpSlider*>(LoadSection(section));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Fraction(), 0);
    EXPECT_EQ(SaveSection(loaded), section);
    EXPECT_EQ(loaded->size(), QSize(212, 52));
}

} // namespace
