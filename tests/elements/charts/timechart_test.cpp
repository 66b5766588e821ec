/*
 * Exercises the time chart without waiting for its timer: Ticks calls SampleTick with a time the
 * test counts itself, which puts rows into a buffer, and UpdateDisplay moves these rows into the
 * curves, pages the time window and trims old points. Run joins the two at a refresh every two
 * seconds. Per-curve and per-axis properties go through Set and Get, which place the number in the
 * static entry index first. Control commands and mouse input take other paths, through posted
 * events and the plot widget. The remaining tests check loading, saving, layout and the settings
 * pages.
 */
#include "support/element_fixture.h"
#include "support/mouse_events.h"

#include "elements/charts/uBRTimeChart.h"
#include "foundation/uNotifys.h"
#include "framework/core/uSheet.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <type_traits>

namespace {

using uMouseEvents::Drag;

// A plain left click where the mouse stands still.
void Click(QWidget* w, QPoint at)
{
    Drag(w, Qt::LeftButton, at, at);
}

class TimeChartTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRTimeChart::BuildFLSet();
        TBRTimeChart::BuildListing();
        Chart = static_cast<TBRTimeChart*>(TBRTimeChart::ElemCreate());
    }

    // type_identity_t keeps the value out of the deduction, so T comes from the setter alone and
    // the argument converts to it. C may be a base class of the chart. The index is the curve or
    // axis number, which the numbered setters read from the static EntryIndex.
    template <typename T, class C>
    void Set(void (C::*setter)(T&), std::type_identity_t<T> value, int index = 1)
    {
        TFileLoad::EntryIndex = index;
        (Chart->*setter)(value);
    }
    template <typename T, class C>
    T Get(void (C::*getter)(T&), int index = 1)
    {
        TFileLoad::EntryIndex = index;
        T value{};
        (Chart->*getter)(value);
        return value;
    }
    QCPRange Range(int axis) const { return Chart->YAxis(axis)->range(); }
    // Sampling ticks as the timer thread would give them, one period apart.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Elapsed is in milliseconds and runs on from call to call: at the default 0.2 s a
            // tick adds 200. A test that resets the chart's clock must set it to 0 as well.
            Elapsed += static_cast<std::int64_t>(Get(&TBRTimeChart::GetDutyCycle) * 1000);
            Chart->SampleTick(Elapsed);
        }
    }
    // Runs the sampling for the given seconds with a refresh every 2 s.
    void Run(double seconds)
    {
        // Ten ticks per refresh at 0.2 s, far below what the row buffer holds. The loop goes in
        // steps of 2 s, so an odd number of seconds runs one second longer.
        const int perRefresh = static_cast<int>(2 / Get(&TBRTimeChart::GetDutyCycle));
        for (double t = 0; t < seconds - 1e-9; t += 2) {
            Ticks(perRefresh);
            Chart->UpdateDisplay();
        }
    }
    static std::string LineOf(const std::string& section, const std::string& key)
    {
        std::istringstream lines(section);
        std::string line;
        // The blank after the key keeps a longer key with the same beginning from matching.
        while (std::getline(lines, line))
            if (line.rfind(key + " ", 0) == 0)
                return line;
        return {};
    }

    TBRTimeChart* Chart = nullptr;
    std::int64_t Elapsed = 0;
};

TEST_F(TimeChartTest, NewChartDefaultsAndSection)
{
    EXPECT_EQ(Chart->Kind, 3);
    EXPECT_EQ(Chart->TypeName, "BRTimeChart");
    EXPECT_EQ(Chart->Direction, fdNumberIn);
    EXPECT_FALSE(Chart->Calculated);
    EXPECT_TRUE(Chart->Refresh && Chart->Streaming);
    EXPECT_EQ(Chart->size(), QSize(300, 200));
    EXPECT_EQ(Chart->Frame.BrushColor, 0xF0F0F0u);
    EXPECT_EQ(Chart->Plot->geometry(), QRect(6, 6, 288, 188));
    EXPECT_EQ(Chart->TimeAxis()->range(), QCPRange(0, 20));
    EXPECT_EQ(Range(1), QCPRange(0, 10));
    // The chart is curve 1 itself, so the inputs start at 2. Calculated is off for them and for
    // the chart because the sampling ticks evaluate their formulas, while the control input acts
    // on its own frames.
    for (int i = 2; i <= 10; ++i) {
        const TBRElement* input = Chart->CurveInputs[static_cast<std::size_t>(i)];
        EXPECT_EQ(input->TypeName, QString("BRTimeChrtCH%1").arg(i));
        EXPECT_TRUE(input->Attached && !input->Calculated && !input->Refresh);
        EXPECT_EQ(input->size(), QSize(0, 0));
    }
    EXPECT_EQ(Chart->ControlInput->TypeName, "BRTimeChCntrlCH");
    EXPECT_EQ(Chart->ControlInput->Direction, fdTextIn);
    EXPECT_TRUE(Chart->ControlInput->Calculated);

    const std::string section = SaveSection(Chart);
    std::vector<std::string> expected{
        "BRTIMECHART",    "disabled",     "denom",           "curveQty",       "source1",        "curve1Color",
        "curve1Strength", "unit",         "position",        "size",           "showName",       "showUnit",
        "dutycycle",      "useTimeDate",  "controlSource",   "font",           "bckGndColor",    "curveBackColor",
        "frameColor",     "framewidth",   "xAxisTitle",      "showXAchsLabel", "scaleTMin",      "scaleTMax",
        "spacingX",       "axisXDecimal", "axisXFixDecimal", "xAxisColor",     "xAxisLabelFont", "xAxisTitleFont",
        "axisQty"};
    for (const char* suffix : {"Titel", "ShowLabel", "Left", "YMin", "YMax", "YSpacing", "Decimal", "FixDecimal",
                               "color", "ScaleFont", "TitelFont"})
        expected.push_back(std::string("axis1") + suffix);
    // The curve's axis comes after axisQty and the axis keys, because loading checks its number
    // against the count already read.
    expected.push_back("curve1axis");
    EXPECT_EQ(KeysOf(section), expected);
    EXPECT_EQ(LineOf(section, "curveQty"), "curveQty 1");
    EXPECT_EQ(LineOf(section, "dutycycle"), "dutycycle 0,2");
    EXPECT_EQ(LineOf(section, "curve1Color"), "curve1Color $001C46F0");
    EXPECT_EQ(LineOf(section, "axis1YMax"), "axis1YMax 10");
    EXPECT_EQ(LineOf(section, "curve1axis"), "curve1axis 1");
}

TEST_F(TimeChartTest, LoadingActivatesTheCountedKeysOnly)
{
    // curve2axis 5 exceeds axisQty 3 and falls back to 1, curve3axis 3 is kept. source7 stays in
    // its input but is not saved while the count is 3.
    auto* loaded = static_cast<TBRTimeChart*>(LoadSection(
        "BRTIMECHART\ncurveQty 3\nsource3 \"#3\"\nsource7 \"#7\"\naxisQty 3\ncurve2axis 5\ncurve3axis 3\n"));
    ASSERT_NE(loaded, nullptr);
    // Set and Get work on Chart, so it is pointed at the loaded one.
    Chart = loaded;
    EXPECT_EQ(loaded->CurveQty(), 3);
    EXPECT_EQ(loaded->CurveInputs[7]->Source, "#7");
    EXPECT_EQ(Get(&TBRTimeChart::GetCurveAxis, 2), 1) << "an axis beyond axisQty is stored as 1";
    EXPECT_EQ(Get(&TBRTimeChart::GetCurveAxis, 3), 3);
    const auto keys = KeysOf(SaveSection(loaded));
    EXPECT_NE(std::find(keys.begin(), keys.end(), "source3"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "source7"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "axis3TitelFont"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "axis4Titel"), keys.end());
    // Fewer axes: the curves of a removed axis go to axis 1.
    Set(&TBRTimeChart::SetAxisQty, 2);
    EXPECT_EQ(Get(&TBRTimeChart::GetCurveAxis, 3), 1);
    EXPECT_EQ(loaded->Curve(3)->valueAxis(), loaded->YAxis(1));
}

TEST_F(TimeChartTest, AccessorsClampAndRangesKeepTheirWidth)
{
    struct IntRow {
        void (TBRTimeChart::*set)(int&);
        void (TBRTimeChart::*get)(int&);
        int asked;
        int kept;
    };
    // The rows run in order and leave their last values behind: the axis count stays at 6, so axis
    // 2 is in use below.
    const IntRow ints[] = {
        {&TBRTimeChart::SetCurveQty, &TBRTimeChart::GetCurveQty, 15, 10},
        {&TBRTimeChart::SetCurveQty, &TBRTimeChart::GetCurveQty, 0, 1},
        {&TBRTimeChart::SetAxisQty, &TBRTimeChart::GetAxisQty, 9, 6},
        {&TBRTimeChart::SetCurveStrength, &TBRTimeChart::GetCurveStrength, 99, 50},
        {&TBRTimeChart::SetCurveStrength, &TBRTimeChart::GetCurveStrength, 0, 1},
        {&TBRTimeChart::SetDecimals, &TBRTimeChart::GetDecimals, 25, 20},
        {&TBRTimeChart::SetSpacingX, &TBRTimeChart::GetSpacingX, 0, 1},
    };
    for (const IntRow& r : ints) {
        Set(r.set, r.asked);
        EXPECT_EQ(Get(r.get), r.kept) << r.asked;
    }
    for (const auto& [asked, kept] : std::vector<std::pair<double, double>>{{0.001, 0.01}, {100, 60}, {0.5, 0.5}}) {
        Set(&TBRTimeChart::SetDutyCycle, asked);
        EXPECT_EQ(Get(&TBRTimeChart::GetDutyCycle), kept);
    }
    // The unit is cut to ten characters.
    Set(&TBRTimeChart::SetUnit, std::string("Kilowattstunden"));
    EXPECT_EQ(Get(&TBRTimeChart::GetUnit), "Kilowattst");

    // An end that passes the other one pushes it along and keeps the old width: the window 0..20
    // with a minimum of 30 becomes 30..50. Axis 2 goes from 0..10 to 15..25 and then, with a
    // maximum of -5, to -15..-5.
    Set(&TBRTimeChart::SetScaleTMin, 30.0);
    EXPECT_EQ(Chart->WindowMin(), 30);
    EXPECT_EQ(Chart->WindowMax(), 50);
    EXPECT_EQ(Chart->TimeAxis()->range(), QCPRange(30, 50));
    Set(&TBRTimeChart::SetAxisYMin, 15.0, 2);
    EXPECT_EQ(Range(2), QCPRange(15, 25));
    Set(&TBRTimeChart::SetAxisYMax, -5.0, 2);
    EXPECT_EQ(Range(2), QCPRange(-15, -5));
    EXPECT_EQ(Chart->YTicker(2)->Source.DefaultExtentMin, -15);
    // Spacing of an axis beyond axisQty changes nothing.
    Set(&TBRTimeChart::SetAxisQty, 2);
    Set(&TBRTimeChart::SetAxisYSpacing, 9, 4);
    EXPECT_EQ(Chart->YTicker(4)->Source.IntervalCount, 5);
    Set(&TBRTimeChart::SetAxisYSpacing, 9, 2);
    EXPECT_EQ(Chart->YTicker(2)->Source.IntervalCount, 9);
}

TEST_F(TimeChartTest, TitleAndLayout)
{
    std::string name = "Temp";
    Chart->SetDenom(name);
    struct Row {
        bool name;
        bool unitShown;
        const char* unit;
        bool visible;
        QString text;
    };
    // Name and unit show independently; without the name the text keeps the blank before "in". An
    // empty unit adds no text, yet the label stays visible as long as showing the unit is on.
    const Row rows[] = {
        {true, true, "°C", true, "Temp in °C"},
        {false, true, "V", true, " in V"},
        {false, true, "", true, ""},
        {false, false, "V", false, ""},
    };
    for (const Row& r : rows) {
        Set(&TBRTimeChart::SetUnit, std::string(r.unit));
        Set(&TBRTimeChart::SetShowName, r.name);
        Set(&TBRTimeChart::SetShowUnit, r.unitShown);
        EXPECT_EQ(!Chart->TitleLabel->isHidden(), r.visible) << r.unit;
        // The label height depends on the font, so the geometry is worked out from it. A height of
        // 15 puts the plot at y = 26 with 200 - 12 - 15 - 6 = 167 pixels of height.
        const int h = Chart->LabelHeight();
        if (r.visible) {
            EXPECT_EQ(Chart->TitleLabel->text(), r.text);
            EXPECT_GT(h, 0);
            EXPECT_EQ(Chart->Plot->geometry(), QRect(6, h + 11, 288, 200 - 12 - h - 6)) << r.unit;
            EXPECT_EQ(Chart->TitleLabel->geometry(), QRect(12, 9, 282, h));
        } else {
            EXPECT_EQ(h, 0);
            EXPECT_EQ(Chart->Plot->geometry(), QRect(6, 6, 288, 188));
        }
    }
}

TEST_F(TimeChartTest, CompileStateCountsTheCurvesInUse)
{
    Set(&TBRTimeChart::SetCurveQty, 3);
    struct Row {
        const char* c1;
        const char* c2;
        const char* c3;
        const char* c4;
        TColor pen;
    };
    // With a count of 3 the fourth source has no say: its broken formula leaves the first row
    // good, and its valid one leaves the last row without a used formula. A blank curve is passed
    // over, and one broken formula in use decides the state.
    const Row rows[] = {
        {"#1", "#2", "#3", "#4+", 0x85C47D},
        {"#1", "", "#3", "", 0x85C47D},
        {"#1", "#2+", "#3", "", 0x2222BD},
        {"", "", "", "#4", 0xC0C0C0},
    };
    for (const Row& r : rows) {
        const char* sources[] = {r.c1, r.c2, r.c3, r.c4};
        for (int i = 1; i <= 4; ++i)
            Set(&TBRTimeChart::SetCurveSource, std::string(sources[i - 1]), i);
        Set(&TBRTimeChart::SetControlSource, std::string("#9+")); // takes no part
        PrepareRun();
        Chart->ShowCompileState();
        EXPECT_EQ(Chart->Frame.PenColor, r.pen) << r.c1 << " " << r.c2 << " " << r.c3 << " " << r.c4;
    }
    bool disabled = true;
    Chart->SetDisabled(disabled);
    Chart->ShowCompileState();
    EXPECT_EQ(Chart->Frame.PenColor, 0xC0C0C0u);
}

TEST_F(TimeChartTest, SamplingAddsPointsAtTheSamplingRate)
{
    Set(&TBRTimeChart::SetCurveQty, 2);
    Set(&TBRTimeChart::SetCurveSource, std::string("#1*2"), 1);
    Set(&TBRTimeChart::SetCurveSource, std::string("#2"), 2);
    PrepareRun();
    Terminal.ReceiveFrame("#1F3;", nullptr, false);
    EXPECT_EQ(Chart->SampleTimer().Interval(), 200);
    Ticks(5); // one second, whatever arrives meanwhile (here nothing)
    Chart->UpdateDisplay();
    // Five ticks of 200 ms give five points, the last with the key 1.0 in seconds, and 3 * 2 gives
    // the value 6. Curve 2 gets its points as well, though channel 2 has had no frame.
    ASSERT_EQ(Chart->Curve(1)->dataCount(), 5);
    ASSERT_EQ(Chart->Curve(2)->dataCount(), 5);
    EXPECT_EQ(Chart->Curve(1)->data()->at(0)->value, 6);
    EXPECT_EQ(Chart->Curve(1)->data()->at(4)->key, 1.0);
    EXPECT_NEAR(Chart->SampleClock(), 1.0, 1e-9);
    // A formula that does not compile keeps its last value.
    Set(&TBRTimeChart::SetCurveSource, std::string("#1+"), 1);
    PrepareRun();
    Ticks(1);
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->data()->at(5)->value, 6);
    // A new curve count empties the row buffer.
    Ticks(3);
    Set(&TBRTimeChart::SetCurveQty, 3);
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->dataCount(), 6);
}

TEST_F(TimeChartTest, AFullBufferLosesRowsAndSaysSo)
{
    TNotifys::Reset();
    Set(&TBRTimeChart::SetDutyCycle, 0.01);
    // 150 ticks 10 ms apart without a refresh: 99 rows wait in the buffer, the other 51 are lost
    // and raise the notice.
    Ticks(150);
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->dataCount(), 99);
    // The notices are static and would carry over into the next test.
    TNotifys::Reset();
}

TEST_F(TimeChartTest, TheWindowPagesAsTimePassesAndWaitsWhileZoomed)
{
    // The window pages when a row lies past its end: 20.0 s is still inside, 22 s moves it to
    // 20..40 and 42 s to 40..60.
    Run(20);
    EXPECT_EQ(Chart->WindowMin(), 0) << "exactly 20 s is still inside";
    Run(2);
    EXPECT_EQ(Chart->WindowMin(), 20);
    EXPECT_EQ(Chart->TimeAxis()->range(), QCPRange(20, 40));
    Run(20);
    EXPECT_EQ(Chart->WindowMin(), 40);
    const std::size_t before = static_cast<std::size_t>(Chart->Curve(1)->dataCount());
    Chart->UpdateDisplay(); // no rows: neither paging nor trimming
    EXPECT_EQ(static_cast<std::size_t>(Chart->Curve(1)->dataCount()), before);

    // Zoomed: the view stays, the pages are collected.
    Chart->ResetValue();
    Elapsed = 0;
    Run(10);
    // One wheel notch with Ctrl held zooms; without Ctrl the wheel does nothing.
    QWheelEvent wheel(QPointF(100, 80), Chart->Plot->mapToGlobal(QPointF(100, 80)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Chart->Plot, &wheel);
    ASSERT_TRUE(Chart->Plot->Zoomed());
    const QCPRange zoomed = Chart->TimeAxis()->range();
    Run(56); // 66 s
    EXPECT_EQ(Chart->TimeAxis()->range(), zoomed);
    EXPECT_EQ(Chart->WindowMin(), 0);
    // By 66 s three pages of 20 s have come due. They are held back as a shift of 60 and applied
    // with the first rows after the zoom ends.
    EXPECT_EQ(Chart->PendingShift(), 60);
    Click(Chart->Plot, QPoint(100, 80));
    EXPECT_FALSE(Chart->Plot->Zoomed());
    EXPECT_EQ(Chart->TimeAxis()->range(), QCPRange(0, 20)) << "the click shows the window, rows page it";
    Run(2);
    EXPECT_EQ(Chart->TimeAxis()->range(), QCPRange(60, 80));
}

TEST_F(TimeChartTest, TheOldestPointsGoInBlocks)
{
    QVector<QCPGraphData> points;
    // Two points below the limit, with keys from -200 s upward at 1 ms spacing, so the sampled
    // rows that follow keep the curve sorted.
    for (int i = 0; i < TBRTimeChart::PointLimit - 2; ++i)
        points.push_back({static_cast<double>(i) / 1000 - 200, 0.0}); // before the samples
    Chart->Curve(1)->data()->set(points, true);
    Ticks(2);
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->dataCount(), TBRTimeChart::PointLimit) << "exactly at the limit: untouched";
    Ticks(1);
    Chart->UpdateDisplay();
    // One point over the limit removes 5000 at once: 95001 stay, and the first key moves from -200
    // to -200 + 5000 / 1000 = -195.
    EXPECT_EQ(Chart->Curve(1)->dataCount(), 95001);
    EXPECT_DOUBLE_EQ(Chart->Curve(1)->data()->at(0)->key, -195.0);
}

TEST_F(TimeChartTest, ControlCommandsActBetweenRefreshes)
{
    Set(&TBRTimeChart::SetControlSource, std::string("#7"));
    PrepareRun();
    struct Row {
        const char* text;
        bool cleared;
        bool restarted;
    };
    // The command is recognised by its beginning and in either case, so "Clear me" and "RESETX"
    // work; a leading blank or another word does nothing.
    const Row rows[] = {
        {"clear", true, false},   {"Clear me", true, false}, {"Reset", true, true},  {"RESETX", true, true},
        {" reset", false, false}, {"", false, false},        {"Stop", false, false},
    };
    for (const Row& r : rows) {
        Chart->ResetValue();
        Elapsed = 0;
        Run(30);
        // Two rows are left waiting in the buffer when the command arrives.
        Ticks(2);
        Simulate(std::string("#7S") + r.text + ";");
        EXPECT_GT(Chart->Curve(1)->dataCount(), 0) << "nothing happens before the message runs";
        // Receiving the frame just posts the command; running the posted events carries it out in
        // the thread of the test.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(Chart->Curve(1)->dataCount() == 0 || (r.cleared && !r.restarted), r.cleared) << r.text;
        // A reset sets the clock back to 0 and the window to 0..20. Without one the clock stays at
        // 30 s or later and the window at 20..40.
        EXPECT_EQ(Chart->SampleClock() == 0, r.restarted) << r.text;
        EXPECT_EQ(Chart->WindowMin(), r.restarted ? 0 : 20) << r.text;
    }
}

TEST_F(TimeChartTest, ZoomAndPanMoveEveryYAxisByTheSameFraction)
{
    Host->show();
    Set(&TBRTimeChart::SetAxisQty, 2);
    Set(&TBRTimeChart::SetAxisYMax, 100.0, 2);
    QCustomPlot* plot = Chart->Plot;
    const QRect area = plot->axisRect()->rect();
    // Left drag over the lower half.
    const QPoint from(area.left() + 2, area.center().y());
    const QPoint to(area.right() - 2, area.bottom());
    Drag(plot, Qt::LeftButton, from, to);
    EXPECT_TRUE(Chart->Plot->Zoomed());
    EXPECT_NEAR(Range(1).lower, 0, 0.2);
    EXPECT_NEAR(Range(1).upper, 5, 0.2);
    EXPECT_NEAR(Range(2).upper / Range(1).upper, 10, 1e-9);
    // A value on axis 1 and ten times it on axis 2 share a pixel row.
    EXPECT_NEAR(Chart->YAxis(1)->coordToPixel(2.5), Chart->YAxis(2)->coordToPixel(25), 1e-6);
    // A range change keeps the zoomed fraction.
    Set(&TBRTimeChart::SetAxisYMax, 200.0, 2);
    EXPECT_NEAR(Range(2).upper, 100, 5);
    Click(plot, area.center());
    EXPECT_FALSE(Chart->Plot->Zoomed());
    EXPECT_EQ(Range(1), QCPRange(0, 10));
    EXPECT_EQ(Range(2), QCPRange(0, 200));

    // A plain wheel does nothing; a right drag pans, with Ctrl only in time.
    QWheelEvent plain(QPointF(area.center()), plot->mapToGlobal(QPointF(area.center())), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &plain);
    EXPECT_FALSE(Chart->Plot->Zoomed());
    for (const bool ctrl : {true, false}) {
        Click(plot, area.center());
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        // Dragging to the right brings earlier times into view, so the lower end falls below 0.
        // The 30 pixels downwards move the Y axes unless Ctrl is held.
        Drag(plot, Qt::RightButton, area.center(), area.center() + QPoint(40, 30), mods);
        EXPECT_TRUE(Chart->Plot->Zoomed());
        EXPECT_LT(Chart->TimeAxis()->range().lower, 0) << ctrl;
        EXPECT_EQ(Range(1) == QCPRange(0, 10), ctrl);
    }
}

TEST_F(TimeChartTest, MarkLabelsFollowDecimalsAndZoom)
{
    EXPECT_EQ(Chart->FormatMark(1, 2.5, 1), "2.5");
    // The set number of decimals holds at zoom 1; a zoom of 10 adds one. Fixed decimals keep the
    // closing zero.
    Set(&TBRTimeChart::SetDecimals, 0, 1);
    EXPECT_EQ(Chart->FormatMark(1, 2.5, 1), "2");
    EXPECT_EQ(Chart->FormatMark(1, 2.45, 10), "2.4");
    Set(&TBRTimeChart::SetFixedDecimals, true, 1);
    EXPECT_EQ(Chart->FormatMark(1, 3, 10), "3.0");
    EXPECT_EQ(Chart->FormatMark(2, 3, 1), "") << "an axis beyond axisQty has no labels";
    EXPECT_EQ(Chart->FormatMark(0, 4, 1), "4");
}

TEST(DateTimeMarks, PatternsInQtTerms)
{
    // In the source pattern nn is minutes and mm is the month, except after hours, where mm is
    // minutes too. Qt writes MM for the month. Quoted letters stay quoted, since Qt would read
    // them as codes; dots and colons need no quotes.
    const std::pair<const char*, const char*> rows[] = {
        {"s\".\"zzz", "s.zzz"},
        {"nn\".\"ss", "mm.ss"},
        {"hh\":\"nn", "hh:mm"},
        {"dd\".\" hh\":\"00", "dd. hh:00"},
        {"dd\".\"mm\".\"", "dd.MM."},
        {"mm\".\"yyyy", "MM.yyyy"},
        {"yyyy", "yyyy"},
        {"hh\":\"mm", "hh:mm"},
        {"\"Tag\" d", "'Tag' d"},
    };
    for (const auto& [pattern, qt] : rows)
        EXPECT_EQ(TDateTimeMarkTicker::QtFormat(pattern), qt) << pattern;
    // The argument is in seconds and picks the largest unit that fits: 7200 is over an hour, 400
    // days over a year.
    EXPECT_EQ(TDateTimeMarkTicker::StepOf(0.5), TDateTimeMarkTicker::dtsMillisecond);
    EXPECT_EQ(TDateTimeMarkTicker::StepOf(30), TDateTimeMarkTicker::dtsSecond);
    EXPECT_EQ(TDateTimeMarkTicker::StepOf(7200), TDateTimeMarkTicker::dtsHour);
    EXPECT_EQ(TDateTimeMarkTicker::StepOf(400 * 86400.0), TDateTimeMarkTicker::dtsYear);
}

TEST_F(TimeChartTest, TimeOfDayRestartsTheWindowAtEachConnect)
{
    Set(&TBRTimeChart::SetUseTimeDate, true);
    const double start = Chart->StartTime();
    // The axis counts seconds since the epoch here; the 5 s allow for a slow machine.
    EXPECT_NEAR(start, QDateTime::currentMSecsSinceEpoch() / 1000.0, 5);
    EXPECT_EQ(Chart->TimeAxis()->range(), QCPRange(start, start + 20));
    Chart->StreamStart();
    EXPECT_GE(Chart->StartTime(), start);
    Chart->StreamStop();
    EXPECT_FALSE(Chart->SampleTimer().Active());
}

TEST_F(TimeChartTest, DeletingTheChartTakesItsSubElementsAlong)
{
    TSheet* sheet = Chart->Sheet();
    // Eleven go: the chart, nine curve inputs and the control input.
    const std::size_t others = sheet->Elements.size() - 11;
    Set(&TBRTimeChart::SetControlSource, std::string("#7"));
    delete Chart;
    Chart = nullptr;
    EXPECT_EQ(sheet->Elements.size(), others);
    PrepareRun();
    Simulate("#7Sclear;"); // reaches nothing
    QCoreApplication::sendPostedEvents();
}

// Every row's own labels, joined: the captions of a page.
std::vector<std::string> Captions(const TEEListing* listing)
{
    std::vector<std::string> captions;
    for (const TEEEintrag* row : listing->Entries) {
        QStringList texts;
        // Direct children only, so labels inside nested controls stay out. A row without labels
        // gives an empty caption.
        for (const QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            texts << label->text();
        captions.push_back(texts.join(u'|').toStdString());
    }
    return captions;
}

TEST_F(TimeChartTest, ListingPagesAndTheirCaptions)
{
    TEEListing* listing = TBRTimeChart::Listing();
    std::vector<std::string> main{"Zeitdiagramm", "", "Name", "", "Anzahl Kurven"};
    // These follow five entries, so curve i is at index i + 4; the visibility checks below count
    // on it.
    for (int i = 1; i <= 10; ++i)
        main.push_back("Eingang Kurve " + std::to_string(i) + "|=");
    for (const char* c : {"",
                          "Einheit",
                          "",
                          "Position|x =|y =",
                          "Abmaße|Breite|Höhe",
                          "",
                          "Abtastperiode/Sek",
                          "",
                          "Zeitskala X|Min|Max",
                          "Werteskala Y|Min|Max",
                          "",
                          "Skalenteilung|Zeit X|Wert Y",
                          "",
                          "Uhrzeit und Datum",
                          "",
                          "Achseneinstellungen",
                          "",
                          "Steuerkanal",
                          "",
                          "Schriftart",
                          "Kurvenhintergrund",
                          "Hintergrundfarbe",
                          "Rahmenfarbe",
                          "Rahmenbreite",
                          "",
                          "",
                          ""})
        main.push_back(c);
    EXPECT_EQ(Captions(listing), main);
    ASSERT_EQ(listing->SubListings.size(), 5u);
    const std::vector<std::vector<std::string>> pages{
        {"Einstellungen Kurve ", "", "Eingang|=", "Kurvenfabe", "Linienstärke", "", "Y-Achse", ""},
        {"Achseneinstellungen", "", "Einstellungen Zeitachse", "", "Anzahl Y-Achsen", "Einstellungen Y-Achse  1",
         "Einstellungen Y-Achse  2", "Einstellungen Y-Achse  3", "Einstellungen Y-Achse  4", "Einstellungen Y-Achse  5",
         "Einstellungen Y-Achse  6", ""},
        {"Einstellungen Zeitachse", "", "Achsentitel", "", "Zeitskala X|Min|Max", "Skalenteilung", "",
         "Nachkommastellen", "Feste Kommastellen", "", "Achsfarbe", "Skalenbeschriftung", "Titelschriftart", ""},
        {"Einstellungen Y-Achse  ", "", "Achsentitel", "", "Anordnung", "Werteskala Y|Min|Max", "Skalenteilung", "",
         "Nachkommastellen", "Feste Kommastellen", "", "Achsfarbe", "Skalenbeschriftung", "Titelschriftart", ""},
        {"Steuerkanal", "", "Eingang|=", "", ""},
    };
    for (std::size_t p = 0; p < pages.size(); ++p)
        EXPECT_EQ(Captions(listing->SubListings[p]), pages[p]) << "page " << p;
    // The rows follow the counts.
    TEEListing::ShowListing(listing, Chart);
    EXPECT_FALSE(listing->Entries[5]->isHidden());
    EXPECT_TRUE(listing->Entries[6]->isHidden());
    Set(&TBRTimeChart::SetCurveQty, 3);
    EXPECT_FALSE(listing->Entries[7]->isHidden());
    EXPECT_TRUE(listing->Entries[8]->isHidden());
    TEEListing* axes = listing->SubListings[1];
    // Entry 5 is axis 1, which leaves axis 2 at 6 and axis 3 at 7.
    EXPECT_TRUE(axes->Entries[6]->isHidden());
    Set(&TBRTimeChart::SetAxisQty, 2);
    EXPECT_FALSE(axes->Entries[6]->isHidden());
    EXPECT_TRUE(axes->Entries[7]->isHidden());
    // A second build (the language switch) fills the same rows and pages.
    const std::vector<TEEEintrag*> rows = listing->Entries;
    const std::vector<TEESubListing*> subs = listing->SubListings;
    TBRTimeChart::BuildListing();
    EXPECT_EQ(listing->Entries, rows);
    EXPECT_EQ(listing->SubListings, subs);
    EXPECT_EQ(Captions(listing->SubListings[1]), pages[1]);
}

} // namespace
