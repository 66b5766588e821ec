/*
 * Drives a TBRAnalogDisp through its setters and through mouse events sent to its Graph, then
 * checks label texts, sizes, rendered pixels and the frames that reach the test device. Tests that
 * send set the output formula first, then call PrepareRun and Connect, and only then drag the
 * knob. A release is turned into a fraction of the scale, snapped to a slide step and sent through
 * the Output element, whose outcome ends up in LastSend. The decimal separator is global state
 * shared with other tests, so it is put back after each one.
 */
#include "support/udp_peer_fixture.h"

#include "elements/indicators/uBRAnalogDisp.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uGlobalSettings.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

class AnalogDispTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRAnalogDisp::BuildFLSet();
        TBRAnalogDisp::BuildListing();
        Gauge = static_cast<TBRAnalogDisp*>(TBRAnalogDisp::ElemCreate());
    }
    void TearDown() override
    {
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    void Mouse(QEvent::Type type, QPoint at)
    {
        // A release reports no button as still held, as Qt does for a real one. sendEvent delivers
        // before it returns, so a test can check the result on the next line.
        QMouseEvent event(type, QPointF(at), Gauge->Graph->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Gauge->Graph, &event);
    }
    void Drag(QPoint press, QPoint release)
    {
        // Press and release points are separate so that a test can show that the release point
        // decides the value.
        Mouse(QEvent::MouseButtonPress, press);
        Mouse(QEvent::MouseMove, release);
        Mouse(QEvent::MouseButtonRelease, release);
    }
    // The setters take a non-const reference, which a literal cannot bind to; the by-value
    // parameter supplies the variable. Whatever a setter writes back is lost here, so limits have
    // to be checked with a getter.
    void Set(void (TBRAnalogDisp::*setter)(int&), int value) { (Gauge->*setter)(value); }
    void Set(void (TBRAnalogDisp::*setter)(double&), double value) { (Gauge->*setter)(value); }
    // T is deduced from the field and from the value, and both must agree; text therefore has to
    // be passed as std::string, not as a literal.
    template <typename T>
    void Set(const TFieldAccess<T>& field, T value)
    {
        field.Set(Gauge, value);
    }
    // The texts of the visible scale numbers, left to right (or bottom up).
    std::vector<std::string> ShownNumbers() const
    {
        // isVisibleTo asks whether a label would show if the gauge itself were shown, so the
        // result does not depend on the gauge being on screen.
        std::vector<std::string> texts;
        for (const QLabel* label : Gauge->ScaleLabels)
            if (label->isVisibleTo(Gauge))
                texts.push_back(label->text().toStdString());
        return texts;
    }

    TBRAnalogDisp* Gauge = nullptr;
};

TEST_F(AnalogDispTest, NewGaugeSectionAndListing)
{
    EXPECT_EQ(Gauge->Kind, 1);
    EXPECT_EQ(Gauge->TypeName, "BRAnalogDisp");
    EXPECT_EQ(Gauge->size(), QSize(200, 40));
    EXPECT_EQ(Gauge->Frame.BrushColor, 0xF0F0F0u);
    EXPECT_EQ(Gauge->Graph->geometry(), QRect(6, 6, 188, 28));
    EXPECT_EQ(Gauge->Output->TypeName, "BRAnalogOut");
    EXPECT_TRUE(Gauge->Output->Attached);
    const auto keys = KeysOf(SaveSection(Gauge));
    EXPECT_EQ(keys.size(), 35u) << "the header and 34 keys";
    EXPECT_EQ(keys[12], "mode");
    EXPECT_EQ(keys[34], "showAnim");
    EXPECT_EQ(TBRAnalogDisp::Listing()->Entries.size(), 37u);
    // Spacing is limited to 0..1000 and the decimals below to at most 20, so a value out of range
    // ends at the nearest limit instead of being refused.
    Set(&TBRAnalogDisp::SetSpacing, -3);
    int spacing = 0;
    Gauge->GetSpacing(spacing);
    EXPECT_EQ(spacing, 0);
    Set(&TBRAnalogDisp::SetSpacing, 1000000000);
    Gauge->GetSpacing(spacing);
    EXPECT_EQ(spacing, 1000);
    Set(TBRAnalogDisp::DecimalField, 25);
    int decimal = 0;
    TBRAnalogDisp::DecimalField.Get(Gauge, decimal);
    EXPECT_EQ(decimal, 20);
}

TEST_F(AnalogDispTest, ScaleNumbersAreComputedNotSummed)
{
    struct Row {
        double min;
        double max;
        int spacing;
        int index;
        const char* text;
    };
    // Each number comes from its index: for 0..7 in 70 parts, index 69 gives 7 * 69 / 70 = 6.9.
    // Adding 0.1 three times to -0.3 would leave a tiny remainder instead of 0. The last rows
    // cover a falling scale (100 - 25 = 75), equal ends, and a spacing of 0, which must give the
    // scale start.
    const Row rows[] = {
        {-0.3, 0.3, 6, 3, "0"},
        {0, 7, 70, 70, "7"},
        {0, 7, 70, 69, "6.9"},
        {-0.7, 0.7, 6, 3, "0"},
        {1e12, 1e12 + 1, 10, 1, "1000000000000.1"},
        {100, 0, 4, 1, "75"},
        {5, 5, 4, 2, "5"},
        {0, 100, 0, 0, "0"},
    };
    // With 20 decimals allowed, rounding to few digits cannot hide an error in the value, and the
    // texts must still come out without trailing digits.
    Set(TBRAnalogDisp::DecimalField, 20);
    for (const Row& row : rows) {
        Set(&TBRAnalogDisp::SetSpacing, row.spacing);
        Set(&TBRAnalogDisp::SetMinScale, row.min);
        Set(&TBRAnalogDisp::SetMaxScale, row.max);
        EXPECT_EQ(Gauge->NumberText(Gauge->ScaleValue(row.index)).toStdString(), row.text)
            << row.min << ".." << row.max << " / " << row.spacing << " #" << row.index;
    }
}

TEST_F(AnalogDispTest, ScaleNumbersThatFitAndTheEndAlwaysShown)
{
    Set(TBRAnalogDisp::ScaleLabelingField, true);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"0", "25", "50", "75", "100"}));
    // 20 parts make 21 numbers, 0, 5 and so on up to 100, too many for the width. Numbers are left
    // out in between, but the scale end stays.
    Set(&TBRAnalogDisp::SetSpacing, 20);
    const std::vector<std::string> shown = ShownNumbers();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_LT(shown.size(), 21u) << "some are skipped";
    EXPECT_EQ(shown.back(), "100");
    // Starts far to the left so that the first label passes even if it begins at a negative x.
    int lastRight = -100;
    for (const QLabel* label : Gauge->ScaleLabels)
        if (label->isVisibleTo(Gauge)) {
            EXPECT_GT(label->x(), lastRight) << "no overlap";
            lastRight = label->x() + label->width();
        }
    Set(&TBRAnalogDisp::SetSpacing, 0);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"0"}));
}

TEST_F(AnalogDispTest, TextsGrowTheElementAndTheScaleKeepsItsSize)
{
    const QSize scale = Gauge->Graph->size();
    const int h = uDrawHelpers::TextHeightOf(Gauge->InCaption->font());
    Set(TBRAnalogDisp::ShowNumericField, true);
    EXPECT_EQ(Gauge->height(), 40 + h + 5);
    EXPECT_EQ(Gauge->Graph->size(), scale);
    Set(TBRAnalogDisp::ShowNumericField, false);
    EXPECT_EQ(Gauge->size(), QSize(200, 40));
    Set(TBRAnalogDisp::ScaleLabelingField, true);
    EXPECT_EQ(Gauge->height(), 40 + Gauge->ScaleLabelHeight);
    EXPECT_EQ(Gauge->Graph->size(), scale);
    Set(TBRAnalogDisp::ScaleLabelingField, false);
    // Turning swaps width and height, 200 x 40 to 40 x 200, and the scale turns with it from 188 x
    // 28 to 28 x 188.
    Set(&TBRAnalogDisp::SetOrientation, 1);
    EXPECT_EQ(Gauge->size(), QSize(40, 200));
    EXPECT_EQ(Gauge->Graph->size(), QSize(28, 188));
    Set(&TBRAnalogDisp::SetOrientation, 0);
    EXPECT_EQ(Gauge->Graph->size(), scale);

    // Captions: name, unit, formula and the numbers.
    std::string text = "Temp";
    Gauge->SetDenom(text);
    text = "#5";
    Gauge->SetSource(text);
    Set(TBRAnalogDisp::UnitField, std::string("°C"));
    Set(TBRAnalogDisp::ShowNameField, true);
    Set(TBRAnalogDisp::ShowUnitField, true);
    EXPECT_EQ(Gauge->InCaption->text(), "Temp in °C");
    Set(TBRAnalogDisp::ShowSourceField, true);
    EXPECT_EQ(Gauge->InCaption->text(), "Temp in °C=#5");
    // Once the number is shown, the unit moves from the caption to the number: the caption ends in
    // "=" and the unit follows the value, as in 250°C.
    Set(TBRAnalogDisp::ShowNumericField, true);
    EXPECT_EQ(Gauge->InCaption->text(), "Temp=#5=");
    // 250 lies beyond the scale end of 100: the needle stops at fraction 1.0, while the number is
    // not limited.
    Gauge->SetValue(250);
    Gauge->UpdateDisplay();
    EXPECT_EQ(Gauge->InNumber->text(), "250°C") << "the true number beyond the scale";
    EXPECT_EQ(Gauge->Graph->Needle(), 1.0);

    // A loaded orientation does not resize: the saved size wins.
    auto* loaded = static_cast<TBRAnalogDisp*>(LoadSection("BRANALOGDISP\norientation vert\nsize x=60 y=150\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->size(), QSize(60, 150));
}

TEST_F(AnalogDispTest, NeedleIsFivePixelsWithASeeThroughCentre)
{
    // The scale is 6 pixels smaller on each side, so 120 x 40 leaves a Graph of 108 x 28 and the
    // row y = 14 runs through its middle. PanelResize is called directly to lay it out at once.
    Gauge->resize(120, 40);
    Gauge->PanelResize(Gauge);
    Gauge->SetValue(50);
    Gauge->UpdateDisplay();
    const QImage image = Gauge->Graph->Render();
    const int y = 14;
    // Colours hold red in the lowest byte, so 0x0000FF is a red needle.
    const QRgb needle = uDrawHelpers::ToQColor(0x0000FF).rgb();
    for (int x : {51, 52, 54, 55})
        EXPECT_EQ(image.pixel(x, y), needle) << x;
    EXPECT_EQ(image.pixel(53, y), uDrawHelpers::ToQColor(uDrawHelpers::MixColors(0x0000FF, 0, 0.4)).rgb())
        << "the centre over the black mark, rounded half to even (54 with half up)";
    EXPECT_NE(image.pixel(50, y), needle);
    EXPECT_NE(image.pixel(56, y), needle);

    // Absurd pen widths from a file draw as at most 100 pixels: the paint
    // returns at once.
    Set(&TBRAnalogDisp::SetThickness, 1e9);
    Set(&TBRAnalogDisp::SetSubThickness, 1e9);
    Set(&TBRAnalogDisp::SetSubspacing, 1000000);
    EXPECT_EQ(Gauge->Graph->Render().size(), QSize(108, 28));
    double stored = 0;
    Gauge->GetThickness(stored);
    EXPECT_EQ(stored, 1e9) << "stored unchanged";
}

TEST_F(AnalogDispTest, KnobReleaseSendsTheSnappedValue)
{
    std::string out = "#7";
    Gauge->SetOutSource(out);
    Set(&TBRAnalogDisp::SetMode, TBRAnalogDisp::mdOut);
    Set(TBRAnalogDisp::ShowNumericField, true);
    PrepareRun();
    ASSERT_TRUE(Gauge->Output->Compiled);
    ASSERT_TRUE(Connect());
    TGlobalSettings::SetDecimalSeparator(dsKomma);
    // The release points below are worked out from these two ends, 141 pixels apart; if the layout
    // changes, this fails before the rows give puzzling values.
    ASSERT_EQ(Gauge->Graph->MarkStart, 23);
    ASSERT_EQ(Gauge->Graph->MarkEnd, 164);
    const int y = Gauge->Graph->height() / 2;
    struct Row {
        const char* name;
        QPoint release;
        std::vector<std::string> frames;
        double knob;
    };
    // Release at x = 75: (75 - 23) / 141 = 0.369, which is 7.4 of 20 steps, so step 7 and the
    // value 35 are sent.
    const Row rows[] = {
        {"37 % of the scale", QPoint(75, y), {"#7F35;"}, 0.35},
        {"beyond the end", QPoint(400, y), {"#7F100;"}, 1.0},
        {"beside the scale: nothing, the last value again", QPoint(75, -5), {}, 1.0},
    };
    // The rows build on each other: the last one sends nothing and expects the knob back at the
    // 1.0 left by the row before it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drag(QPoint(100, y), row.release);
        EXPECT_EQ(FramesAtDevice(), row.frames);
        EXPECT_DOUBLE_EQ(Gauge->Graph->Knob(), row.knob);
    }
    EXPECT_EQ(Gauge->OutNumber->text(), "100");
    double max = 1;
    Gauge->SetMaxScale(max);
    Set(&TBRAnalogDisp::SetSlideSpacing, 3);
    // 141 / 3 = 47 pixels from the start is exactly the first of three steps, so 1/3 is sent, with
    // 15 digits and the comma set above.
    Drag(QPoint(100, y), QPoint(23 + 141 / 3, y));
    EXPECT_EQ(FramesAtDevice(), (std::vector<std::string>{"#7F0,333333333333333;"}));
    Set(&TBRAnalogDisp::SetSlideSpacing, 0);
    Drag(QPoint(100, y), QPoint(120, y));
    EXPECT_EQ(FramesAtDevice(), (std::vector<std::string>{"#7F0;"})) << "no steps: the scale start";

    Set(&TBRAnalogDisp::SetMode, TBRAnalogDisp::mdIn);
    Drag(QPoint(100, y), QPoint(120, y));
    EXPECT_TRUE(FramesAtDevice().empty()) << "mode in ignores the mouse";
}

TEST_F(AnalogDispTest, OutcomesCompileStateAndTheOutputThroughLoadAndClone)
{
    std::string out = "#7";
    Gauge->SetOutSource(out);
    Set(&TBRAnalogDisp::SetMode, TBRAnalogDisp::mdInOut);
    auto* unbound = static_cast<TBRAnalogDisp*>(TBRAnalogDisp::ElemCreate());
    int mode = TBRAnalogDisp::mdOut;
    unbound->SetMode(mode);
    PrepareRun();
    const int y = Gauge->Graph->height() / 2;
    // There is no connection yet, so the send is not accepted, but the value has already been
    // stored in the output element.
    Drag(QPoint(100, y), QPoint(100, y));
    EXPECT_EQ(Gauge->LastSend.Kind, skNotAccepted);
    EXPECT_DOUBLE_EQ(Gauge->Output->GetValue(), 55.0)
        << "kept in the output element (77 of 141 pixels: 11 of 20 steps)";
    Gauge->ShowCompileState();
    EXPECT_EQ(Gauge->Frame.PenColor, 0x85C47Du) << "input neutral, output bound";
    unbound->ShowCompileState();
    EXPECT_EQ(unbound->Frame.PenColor, 0xC0C0C0u);
    ASSERT_TRUE(Connect());
    TBRAnalogDisp* keep = Gauge;
    // Drag works on whatever Gauge points to, so the pointer is switched to reach the second
    // gauge. It has no output formula and stays unbound even with a connection.
    Gauge = unbound;
    Drag(QPoint(100, y), QPoint(100, y));
    EXPECT_EQ(unbound->LastSend.Kind, skUnbound);
    Gauge = keep;

    std::string name = "Soll";
    Gauge->SetOutDenom(name);
    // The output's formula and name travel inside the gauge's own section, and loading hands them
    // to the new gauge's Output; Clone has to carry the formula over as well.
    const std::string saved = SaveSection(Gauge);
    auto* loaded = static_cast<TBRAnalogDisp*>(LoadSection(saved));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Output->Source, "#7");
    EXPECT_EQ(loaded->Output->Denom, "Soll");
    loaded->Clone();
    EXPECT_EQ(static_cast<TBRAnalogDisp*>(loaded->LastClone)->Output->Source, "#7");
    Gauge->ResetValue();
    EXPECT_EQ(Gauge->GetValue(), 0.0);
}

} // namespace
