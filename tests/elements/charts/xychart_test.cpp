/*
 * Checks the XY chart from its settings to its pixels: saved sections, clamping, axis marks, the
 * points that frames make, zoom, sheet order and the property pages. The fixture creates one
 * chart; Set and Get choose a curve or axis through the global EntryIndex, and Wire assigns the
 * channels and prepares the run. A frame on the X channel makes a row of x and the current Y
 * values, the row waits in a buffer, and UpdateDisplay moves it into the curves, which Points then
 * reads. Several tests run the time chart beside it, as both share TBRChart.
 */
#include "support/element_fixture.h"
#include "support/mouse_events.h"

#include "elements/charts/uBRTimeChart.h"
#include "elements/charts/uBRXYChart.h"
#include "foundation/uNotifys.h"
#include "framework/core/uSheet.h"
#include "framework/propedit/uEETitleEntries.h"
#include "support/test_catalogue.h"

#include <QApplication>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using TPoints = std::vector<std::pair<double, double>>;

class XYChartTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRXYChart::BuildFLSet();
        TBRXYChart::BuildListing();
        Chart = static_cast<TBRXYChart*>(TBRXYChart::ElemCreate());
    }

    // The type identity keeps value out of the deduction, so T comes from the setter alone and a
    // literal converts to it. C is deduced as well because a pointer to an inherited setter has
    // the base class's type. The setter gets a reference to the local copy, so whatever it writes
    // there does not reach the caller; read a clamped value with Get.
    template <typename T, class C>
    void Set(void (C::*setter)(T&), std::type_identity_t<T> value, int index = 1)
    {
        TFileLoad::EntryIndex = index;
        (Chart->*setter)(value);
    }
    template <typename T, class C>
    T Get(void (C::*getter)(T&), int index = 1)
    {
        // Must precede the call: the accessor has no index parameter and reads the curve or axis
        // from this global. It stays set afterwards, so code that calls an accessor directly sets
        // it again.
        TFileLoad::EntryIndex = index;
        T value{};
        (Chart->*getter)(value);
        return value;
    }
    TPoints Points(int curve) const
    {
        TPoints points;
        const TXYCurve* c = Chart->Curve(curve);
        for (std::size_t i = 0; i < c->Count(); ++i)
            points.emplace_back(c->X(i), c->Y(i));
        return points;
    }
    QCPRange Range(int axis) const { return Chart->YAxis(axis)->range(); }
    // A frame from no port without the display tick: its rows stay buffered.
    void Receive(const std::string& frame) { Terminal.ReceiveFrame(frame, nullptr, true); }
    // Formula "#1" for x and "#2", "#3", ... for the curves.
    void Wire(int curves)
    {
        // Curve i listens to channel i + 1, so Wire(3) uses #2, #3 and #4 for Y. From six curves
        // on, a curve would share #7 with the control channel. PrepareRun comes last so that it
        // sees the new formulas.
        Set(&TBRXYChart::SetCurveQty, curves);
        Set(&TBRXYChart::SetSource, std::string("#1"));
        for (int i = 1; i <= curves; ++i)
            Set(&TBRXYChart::SetCurveSource, "#" + std::to_string(i + 1), i);
        Set(&TBRXYChart::SetControlSource, std::string("#7"));
        PrepareRun();
    }
    std::vector<double> Marks(int axis) { return MarksOf(Chart->YAxis(axis)); }
    static std::vector<double> MarksOf(QCPAxis* a)
    {
        QVector<double> ticks;
        QVector<QString> labels;
        // Asks the ticker directly for the marks of the axis's current range, so no replot is
        // needed first.
        a->ticker()->generate(a->range(), QLocale::c(), u'g', 6, ticks, nullptr, &labels);
        return {ticks.begin(), ticks.end()};
    }

    TBRXYChart* Chart = nullptr;
};

TEST_F(XYChartTest, NewChartDefaultsAndSection)
{
    EXPECT_EQ(Chart->Kind, 4);
    EXPECT_EQ(Chart->TypeName, "BRXYChart");
    EXPECT_EQ(Chart->Direction, fdNumberIn);
    EXPECT_TRUE(Chart->Calculated && Chart->Refresh);
    EXPECT_FALSE(Chart->Streaming);
    EXPECT_EQ(Chart->size(), QSize(300, 200));
    EXPECT_EQ(Chart->Frame.BrushColor, 0xF0F0F0u);
    EXPECT_EQ(Chart->XAxis()->range(), QCPRange(0, 20));
    EXPECT_EQ(Range(1), QCPRange(0, 10));
    // CurveInputs counts from 1 like the curves. The ten inputs exist from the start, whatever the
    // curve count, and have no size of their own on the sheet.
    for (int i = 1; i <= 10; ++i) {
        const TBRElement* input = Chart->CurveInputs[static_cast<std::size_t>(i)];
        EXPECT_EQ(input->TypeName, QString("BRXYChrtCH%1").arg(i));
        EXPECT_TRUE(input->Attached && input->Calculated && !input->Refresh);
        EXPECT_EQ(input->size(), QSize(0, 0));
    }
    EXPECT_EQ(Chart->ControlInput->TypeName, "BRXYChControlCH");
    EXPECT_EQ(Chart->ControlInput->Direction, fdTextIn);
    EXPECT_TRUE(Chart->ControlInput->Calculated);

    const std::string section = SaveSection(Chart);
    // The order of the keys counts too. A new chart uses one curve and one Y axis, so only the
    // keys of curve 1 and axis 1 are written; higher counts add their own.
    std::vector<std::string> expected{
        "BRXYCHART",    "disabled",        "denom",          "sourceX",     "curveQty",       "sourceY1",
        "curve1Color",  "curve1Strength",  "unit",           "position",    "size",           "showName",
        "showUnit",     "controlSource",   "font",           "bckGndColor", "curveBackColor", "frameColor",
        "framewidth",   "xAxisTitle",      "showXAchsLabel", "scaleXMin",   "scaleXMax",      "spacingX",
        "axisXDecimal", "axisXFixDecimal", "lineVisible",    "xAxisColor",  "xAxisLabelFont", "xAxisTitleFont",
        "axisQty"};
    for (const char* suffix : {"Titel", "ShowLabel", "Left", "YMin", "YMax", "YSpacing", "Decimal", "FixDecimal",
                               "color", "ScaleFont", "TitelFont"})
        expected.push_back(std::string("axis1") + suffix);
    expected.push_back("curve1axis");
    EXPECT_EQ(KeysOf(section), expected);

    // Three curves with their own widths come back; a clone copies them all.
    Set(&TBRXYChart::SetCurveQty, 3);
    Set(&TBRXYChart::SetCurveStrength, 4, 2);
    Set(&TBRXYChart::SetCurveStrength, 7, 3);
    Set(&TBRXYChart::SetCurveSource, std::string("#3"), 3);
    Set(&TBRXYChart::SetScaleXMax, 50.0);
    const std::string three = SaveSection(Chart);
    // Saving the loaded chart must give the same text again, which covers every saved key at once.
    // The clone is held to the same text.
    auto* loaded = static_cast<TBRXYChart*>(LoadSection(three));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SaveSection(loaded), three);
    Chart->Clone();
    EXPECT_EQ(SaveSection(Chart->LastClone), three);
    // Get works on Chart, so the fixture now points to the loaded chart.
    Chart = loaded;
    EXPECT_EQ(Get(&TBRXYChart::GetCurveStrength, 3), 7);
    EXPECT_EQ(loaded->CurveInputs[3]->Source, "#3");
}

TEST_F(XYChartTest, AccessorsClampAndRangesKeepTheirWidth)
{
    // A limit that passes the opposite one moves the whole range and keeps its width. From 0..20,
    // a minimum of 30 gives 30..50; a maximum of 10 then gives -10..10. The Y axis does the same
    // with its width of 10: 12..22, then -5..5.
    Set(&TBRXYChart::SetScaleXMin, 30.0);
    EXPECT_EQ(Chart->XAxis()->range(), QCPRange(30, 50));
    Set(&TBRXYChart::SetScaleXMax, 10.0);
    EXPECT_EQ(Chart->XAxis()->range(), QCPRange(-10, 10));
    // The ticker holds its own copy of the unzoomed range, which has to move along with the axis.
    EXPECT_EQ(Chart->XTicker()->Source.DefaultExtentMin, -10);
    Set(&TBRXYChart::SetAxisYMin, 12.0);
    EXPECT_EQ(Range(1), QCPRange(12, 22));
    Set(&TBRXYChart::SetAxisYMax, 5.0);
    EXPECT_EQ(Range(1), QCPRange(-5, 5));

    struct IntRow {
        void (TBRChart::*set)(int&);
        void (TBRChart::*get)(int&);
        int index;
        int asked;
        int kept;
    };
    // Each row asks for a value at or beyond a limit and names the one that is kept. A spacing of
    // 0 becomes 1 on the X axis but stays 0 on a Y axis, where it means no marks; the check after
    // the loop relies on that row.
    const IntRow ints[] = {
        {&TBRChart::SetSpacingX, &TBRChart::GetSpacingX, 1, 0, 1},
        {&TBRChart::SetCurveStrength, &TBRChart::GetCurveStrength, 1, 0, 1},
        {&TBRChart::SetCurveStrength, &TBRChart::GetCurveStrength, 1, 80, 50},
        {&TBRChart::SetDecimals, &TBRChart::GetDecimals, 0, -1, 0},
        {&TBRChart::SetDecimals, &TBRChart::GetDecimals, 2, 25, 20},
        {&TBRChart::SetAxisYSpacing, &TBRChart::GetAxisYSpacing, 1, 0, 0},
        {&TBRChart::SetCurveQty, &TBRChart::GetCurveQty, 1, 12, 10},
    };
    for (const IntRow& r : ints) {
        Set(r.set, r.asked, r.index);
        EXPECT_EQ(Get(r.get, r.index), r.kept) << r.asked;
    }
    EXPECT_TRUE(Marks(1).empty()) << "no intervals: no marks";
    Set(&TBRXYChart::SetUnit, std::string("Millimeter pro Sekunde"));
    // Only the first ten characters of the unit are kept.
    EXPECT_EQ(Get(&TBRXYChart::GetUnit), "Millimeter");
}

// Both charts label a Y axis alike: the marks start at the range's low end.
TEST_F(XYChartTest, YMarksFollowTheRangeInBothCharts)
{
    TBRTimeChart::BuildFLSet();
    auto* timeChart = static_cast<TBRChart*>(TBRTimeChart::ElemCreate());
    struct Row {
        double lo, hi;
        std::vector<double> marks;
    };
    // Five intervals are the default, so a range of 10 steps by 2 and one of 25 by 5. The rows
    // from 15 and from -5 show that the marks count from the low end and not from multiples of the
    // step: 15, 17, 19 and not 16, 18.
    const Row rows[] = {
        {0, 10, {0, 2, 4, 6, 8, 10}},
        {0, 25, {0, 5, 10, 15, 20, 25}},
        {15, 25, {15, 17, 19, 21, 23, 25}},
        {-5, 5, {-5, -3, -1, 1, 3, 5}},
    };
    for (TBRChart* chart : {static_cast<TBRChart*>(Chart), timeChart}) {
        for (const Row& r : rows) {
            TFileLoad::EntryIndex = 1;
            // With the upper end far away, the new lower end cannot pass it and shift the range;
            // the final upper end then replaces the far one.
            double hi = 1e9; // the order of the two setters does not matter
            chart->SetAxisYMax(hi);
            double lo = r.lo;
            chart->SetAxisYMin(lo);
            hi = r.hi;
            chart->SetAxisYMax(hi);
            EXPECT_EQ(MarksOf(chart->YAxis(1)), r.marks)
                << chart->TypeName.toStdString() << " " << r.lo << ".." << r.hi;
        }
    }
}

// In edit mode the sheet shows each element through its handle; a loaded
// chart shows its saved ranges and marks once its plot has replotted, as the
// chart that was saved did.
TEST_F(XYChartTest, ALoadedChartShowsItsSavedAxesInEditMode)
{
    TBRTimeChart::BuildFLSet();
    Host->show();
    TEditPanel::SetEditMode(true);
    for (TBRChart* chart : {static_cast<TBRChart*>(Chart), static_cast<TBRChart*>(TBRTimeChart::ElemCreate())}) {
        SCOPED_TRACE(chart->TypeName.toStdString());
        TFileLoad::EntryIndex = 1;
        double hi = 25;
        chart->SetAxisYMax(hi);
        double lo = 15;
        chart->SetAxisYMin(lo);
        // Lets the queued replot run, so that the reference image already shows 15..25.
        QCoreApplication::processEvents();
        const QImage saved = chart->grab().toImage();
        auto* loaded = LoadSection(SaveSection(chart));
        ASSERT_NE(loaded, nullptr);
        // Both charts are compared at the same place, and the first one is hidden so that it
        // cannot show through in the second image.
        loaded->move(chart->pos());
        ASSERT_TRUE(loaded->EditHandle);
        chart->hide();
        // Grabs the sheet and not the chart, since in edit mode it is the handle that draws the
        // element there. The early grab makes the handle paint the old plot once; the second grab
        // fails if the later replot does not reach the handle.
        QWidget* sheet = loaded->parentWidget();
        (void)sheet->grab(loaded->geometry()); // painted before the plot's replot ran
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->grab(loaded->geometry()).toImage(), saved);
        chart->show();
        delete loaded;
    }
    TEditPanel::SetEditMode(false);
}

// Points at the ends of the axis ranges get their markers: the axes put
// their upper ends one pixel beyond the plot area.
TEST_F(XYChartTest, MarkersAtThePlotsTopAndRightEdge)
{
    TBRTimeChart::BuildFLSet();
    auto* timeChart = static_cast<TBRTimeChart*>(TBRTimeChart::ElemCreate());
    Host->show();
    // Without the line, the curve's colour in the XY image can only come from a marker.
    Set(&TBRXYChart::SetLineVisible, false);
    Wire(1);
    // Each Y frame comes before its X frame, because the X frame makes the point: 10 then 10 gives
    // (10, 10), 0 then 20 gives (20, 0). These lie on the upper ends of the default ranges 0..20
    // and 0..10.
    for (const char* frame : {"#2F10;", "#1F10;", "#2F0;", "#1F20;"})
        Simulate(frame);
    Chart->UpdateDisplay();
    const QCPRange window = timeChart->Plot->xAxis->range();
    // The time chart's points go straight into the curve, at keys taken from its visible window,
    // so the test needs no sampling.
    for (const double key : {window.lower + window.size() / 2, window.upper})
        timeChart->Curve(1)->addData(key, timeChart->YAxis(1)->range().upper);
    timeChart->Curve(1)->addData(window.upper, timeChart->YAxis(1)->range().lower);
    struct Row {
        TBRChart* chart;
        QCPAbstractPlottable* curve;
        std::vector<std::pair<double, double>> points;
    };
    const Row rows[] = {
        {Chart, Chart->Curve(1), {{10, 10}, {20, 0}}},
        {timeChart,
         timeChart->Curve(1),
         {{window.lower + window.size() / 2, 10}, {window.upper, 10}, {window.upper, 0}}},
    };
    for (const Row& r : rows) {
        r.chart->Plot->replot();
        const QImage image = r.chart->Plot->grab().toImage();
        const QRect area = r.chart->Plot->axisRect()->rect();
        const QRgb colour = r.curve->pen().color().rgb();
        for (const auto& [x, y] : r.points) {
            // The marker's pixels lie inside the area: two pixels in from an
            // edge the point lies on (the axis line covers the outermost).
            const int px = std::clamp(static_cast<int>(std::lround(r.chart->Plot->xAxis->coordToPixel(x))), area.left(),
                                      area.right());
            const int py = std::clamp(static_cast<int>(std::lround(r.chart->YAxis(1)->coordToPixel(y))), area.top(),
                                      area.bottom());
            const QPoint inner(std::clamp(px, area.left() + 2, area.right() - 2),
                               std::clamp(py, area.top() + 2, area.bottom() - 2));
            EXPECT_EQ(image.pixel(inner), colour) << r.chart->TypeName.toStdString() << " (" << x << ", " << y << ")";
        }
    }
}

TEST_F(XYChartTest, CurveAxesStayInRange)
{

    Set(&TBRXYChart::SetCurveQty, 3);
    Set(&TBRXYChart::SetAxisQty, 3);
    Set(&TBRXYChart::SetCurveAxis, 2, 2);
    Set(&TBRXYChart::SetCurveAxis, 3, 3);
    EXPECT_EQ(Chart->Curve(3)->valueAxis(), Chart->YAxis(3));
    // Fewer axes pull curves 2 and 3 back to axis 1, in the stored setting as well as in the plot;
    // otherwise they would hang on an axis that is no longer in use.
    Set(&TBRXYChart::SetAxisQty, 1);
    for (int c = 2; c <= 3; ++c) {
        EXPECT_EQ(Get(&TBRXYChart::GetCurveAxis, c), 1);
        EXPECT_EQ(Chart->Curve(c)->valueAxis(), Chart->YAxis(1));
    }
    // A number below 1 or above the axis count falls back to axis 1 and not to the nearest valid
    // one. The section below proves the same for a value that comes from a file.
    for (const int asked : {0, -1, 7}) {
        Set(&TBRXYChart::SetCurveAxis, asked, 2);
        EXPECT_EQ(Get(&TBRXYChart::GetCurveAxis, 2), 1) << asked;
        EXPECT_EQ(Chart->Curve(2)->valueAxis(), Chart->YAxis(1)) << asked;
    }
    auto* loaded = static_cast<TBRXYChart*>(LoadSection("BRXYCHART\ncurveQty 2\ncurve2axis 0\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Curve(2)->valueAxis(), loaded->YAxis(1));
}

TEST_F(XYChartTest, LinesAndColoursReachEveryCurve)
{
    Set(&TBRXYChart::SetLineVisible, false);
    // Only one curve is in use here, yet the setting must reach the other nine too, so that a
    // curve added later looks the same.
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(Chart->Curve(i)->LineVisible()) << i;
    EXPECT_FALSE(Get(&TBRXYChart::GetLineVisible));
    // TColor keeps red in its lowest byte, so 0x0000FF is pure red for Qt.
    Set(&TBRXYChart::SetCurveColor, TColor{0x0000FF}, 2);
    EXPECT_EQ(Chart->Curve(2)->pen().color(), QColor(255, 0, 0));
}

TEST_F(XYChartTest, CompileStateCountsTheCurvesInUse)
{
    Set(&TBRXYChart::SetCurveQty, 3);
    struct Row {
        const char* x;
        const char* y1;
        const char* y3;
        const char* y4;
        TColor pen;
    };
    // With three curves in use, X together with correct or blank Y formulas gives the first pen. A
    // missing X beside a used Y, or a broken formula in a used curve, gives the second. The last
    // row has a formula only in the unused curve 4, which counts as no formula at all and gives
    // the third.
    const Row rows[] = {
        {"#1", "#2", "#3", "#4+", 0x85C47D}, // curve 4 is beyond the count
        {"#1", "", "", "", 0x85C47D},        {"", "#2", "", "", 0x2222BD},
        {"#1", "#2", "#3+", "", 0x2222BD},   {"", "", "", "#4", 0xC0C0C0},
    };
    for (const Row& r : rows) {
        // Each row writes its four sources, blanks included, so that nothing from the row before
        // stays behind.
        Set(&TBRXYChart::SetSource, std::string(r.x));
        Set(&TBRXYChart::SetCurveSource, std::string(r.y1), 1);
        Set(&TBRXYChart::SetCurveSource, std::string(r.y3), 3);
        Set(&TBRXYChart::SetCurveSource, std::string(r.y4), 4);
        PrepareRun();
        Chart->ShowCompileState();
        EXPECT_EQ(Chart->Frame.PenColor, r.pen) << r.x << " " << r.y1 << " " << r.y3 << " " << r.y4;
    }
}

TEST_F(XYChartTest, WhichFramesMakePoints)
{
    struct Row {
        const char* name;
        int curves;
        bool blankY;
        std::vector<std::string> frames;
        std::vector<TPoints> points; // per curve
    };
    // An X frame makes the point; a Y frame only stores its value for the next one. In "X then Y",
    // 5 comes before any Y and gives (5, 0), the 1 adds nothing, and 6 then gives (6, 1). Text or
    // a marked frame on X makes no point, a blank Y formula counts as 0, and one X frame serves
    // all the curves in use.
    const Row rows[] = {
        {"Y then X", 1, false, {"#2F1;", "#1F5;"}, {{{5, 1}}}},
        {"X then Y", 1, false, {"#1F5;", "#2F1;", "#1F6;"}, {{{5, 0}, {6, 1}}}},
        {"Y only", 1, false, {"#2F1;", "#2F2;"}, {{}}},
        {"text on X", 1, false, {"#1Shallo;"}, {{}}},
        {"marked X", 1, false, {"/#1F5;"}, {{}}},
        {"blank Y", 1, true, {"#2F1;", "#1F5;"}, {{{5, 0}}}},
        {"three curves", 3, false, {"#2F1;", "#3F2;", "#4F3;", "#1F5;"}, {{{5, 1}}, {{5, 2}}, {{5, 3}}}},
    };
    for (const Row& r : rows) {
        // The inputs keep their last Y value. Without this reset, the 1 from the first row would
        // turn the second row's (5, 0) into (5, 1). Entries without an input are skipped.
        for (TBRElement* input : Chart->CurveInputs)
            if (input)
                input->ResetValue();
        Chart->ResetValue();
        Wire(r.curves);
        if (r.blankY) {
            Set(&TBRXYChart::SetCurveSource, std::string(), 1);
            // The changed formula needs a new preparation, as Wire has already prepared the run
            // with "#2".
            PrepareRun();
        }
        Terminal.ClearValues();
        for (const std::string& frame : r.frames)
            Simulate(frame);
        Chart->UpdateDisplay();
        for (int c = 1; c <= r.curves; ++c)
            EXPECT_EQ(Points(c), r.points[static_cast<std::size_t>(c - 1)]) << r.name << " curve " << c;
    }
}

TEST_F(XYChartTest, AFullBufferLosesRowsAndSaysSo)
{
    Wire(2);
    TNotifys::Reset();
    // Nothing refreshes in this loop, so the rows pile up: 999 fit and the last is lost. A row
    // carries one value per curve, which is why both curves end with the same count.
    for (int i = 0; i < 1000; ++i)
        Receive("#1F" + std::to_string(i) + ";");
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->Count(), 999u);
    EXPECT_EQ(Chart->Curve(2)->Count(), 999u);
    TNotifys::Reset();
    // A new curve count drops the buffered rows and keeps the points.
    Receive("#1F1;");
    Set(&TBRXYChart::SetCurveQty, 1);
    Chart->UpdateDisplay();
    // Still 999 and not 1000, as the waiting row is gone. Curve 2 is only hidden; its points stay.
    EXPECT_EQ(Chart->Curve(1)->Count(), 999u);
    EXPECT_FALSE(Chart->Curve(2)->visible());
    EXPECT_EQ(Chart->Curve(2)->Count(), 999u);
}

TEST_F(XYChartTest, TheOldestPointsGoInBlocks)
{
    Wire(1);
    // Fills the curve to its limit directly, which is faster than sending a frame per point. X
    // equals the point's position, so the first X that is left tells how many were dropped.
    for (int i = 0; i < TBRChart::PointLimit; ++i)
        Chart->Curve(1)->AddPoint(i, 0);
    Simulate("#1F1;");
    Chart->UpdateDisplay();
    // One point over the limit costs a block of 5000: 100000 + 1 - 5000 = 95001. Dropping blocks
    // avoids moving the whole curve for each new point.
    EXPECT_EQ(Chart->Curve(1)->Count(), 95001u);
    EXPECT_EQ(Chart->Curve(1)->X(0), 5000);
}

TEST_F(XYChartTest, ControlCommandsActBetweenRefreshes)
{
    Wire(1);
    struct Row {
        const char* text;
        std::size_t after; // points once the command ran and one more row came
    };
    // When the command runs, three points are shown and two are buffered. "clear" drops the shown
    // ones and keeps the buffered: 2 + 1 = 3. A reset drops both, which leaves the new row. Case
    // and text after the word do not matter, but a leading blank does: " reset" does nothing, so 3
    // + 2 + 1 = 6.
    const Row rows[] = {{"clear", 3}, {"RESET", 1}, {"Reset now", 1}, {" reset", 6}, {"", 6}};
    for (const Row& r : rows) {
        Chart->ClearCurves();
        for (int i = 0; i < 3; ++i)
            Simulate("#1F" + std::to_string(i) + ";");
        Chart->UpdateDisplay();
        Receive("#1F3;");
        Receive("#1F4;"); // buffered
        Receive(std::string("#7S") + r.text + ";");
        EXPECT_EQ(Chart->Curve(1)->Count(), 3u) << "nothing happens before the message runs";
        // The control frame only posts its command; it runs here, as it would in the GUI thread's
        // event loop.
        QCoreApplication::sendPostedEvents();
        Receive("#1F5;");
        Chart->UpdateDisplay();
        EXPECT_EQ(Chart->Curve(1)->Count(), r.after) << r.text;
    }
}

// Moving the chart to the front or back takes its inputs along right after
// it, so the chart still takes x before its inputs take the same frame; the
// order survives a save and a load.
TEST_F(XYChartTest, ZOrderMovesTheChartWithItsInputs)
{
    NewProbe();
    Set(&TBRXYChart::SetSource, std::string("#1"));
    // X and Y hang on the same channel, so the points reveal who takes a frame first. With the
    // chart first, 5 meets the initial Y of 0 and 6 meets 5 * 2 = 10. With the inputs first, the
    // points would be (5, 10) and (6, 12).
    Set(&TBRXYChart::SetCurveSource, std::string("#1*2"), 1);
    for (const bool toFront : {true, false}) {
        SCOPED_TRACE(toFront ? "to front" : "to back");
        // Worked out before the move, since it is derived from the order that Reorder changes.
        const std::vector<TBRElement*> expected = ZOrdered(Chart, toFront);
        TEditPanel::Reorder(Chart, toFront);
        EXPECT_EQ(TSheet::CurrentSheet()->Elements, expected);
        Chart->ResetValue();
        PrepareRun();
        Terminal.ClearValues();
        Simulate("#1F5;");
        Simulate("#1F6;");
        Chart->UpdateDisplay();
        EXPECT_EQ(Points(1), (TPoints{{5, 0}, {6, 10}}));
        const std::vector<std::string> order = ElementOrder();
        SaveAndReload();
        EXPECT_EQ(ElementOrder(), order);
        // The reload creates new elements, so Chart has to be looked up again. The second pass
        // runs on the loaded chart and thereby also proves that its formulas were saved.
        Chart = FirstOfType<TBRXYChart>();
        ASSERT_NE(Chart, nullptr);
    }
}

TEST_F(XYChartTest, ResetOfValuesEmptiesTheCurvesAndRestoresTheView)
{
    Wire(1);
    Simulate("#1F5;");
    Chart->UpdateDisplay();
    // Stands in for a zoomed view; the reset has to bring back the configured 0..20.
    Chart->XAxis()->setRange(3, 4);
    Chart->ResetValue();
    EXPECT_EQ(Chart->Curve(1)->Count(), 0u);
    EXPECT_EQ(Chart->XAxis()->range(), QCPRange(0, 20));
    // Connecting and disconnecting leave the points.
    Simulate("#1F6;");
    Chart->StreamStart();
    Chart->StreamStop();
    Chart->UpdateDisplay();
    EXPECT_EQ(Points(1), (TPoints{{6, 0}}));
}

TEST_F(XYChartTest, ZoomRestoresTheSettingsAndRefinesTheLabels)
{
    Host->show();
    Set(&TBRXYChart::SetDecimals, 0, 0);
    Set(&TBRXYChart::SetAxisYMax, 100.0);
    QCustomPlot* plot = Chart->Plot;
    const QRect area = plot->axisRect()->rect();
    const QPoint from(area.left() + area.width() / 2, area.top() + 2);
    // The drag covers a tenth of the width, so the range of 20 shrinks to about 2; the tolerance
    // allows for whole pixels.
    const QPoint to(from.x() + area.width() / 10, area.bottom() - 2);
    uMouseEvents::Drag(plot, Qt::LeftButton, from, to);
    ASSERT_TRUE(Chart->Plot->Zoomed());
    EXPECT_NEAR(Chart->XAxis()->range().size(), 2, 0.3);
    // The ticker works out its zoom when it makes the marks, so LastZoom is current only after a
    // replot.
    plot->replot();
    EXPECT_GE(Chart->XTicker()->LastZoom, 10);
    // The axis is set to no decimals, and the tenfold zoom adds one. 10.25 lies exactly between
    // two results and is rounded to the even digit, 10.2.
    EXPECT_EQ(Chart->FormatMark(0, 10.25, Chart->XTicker()->LastZoom), "10.2");
    // A drag that ends where it began is a click, which takes the zoom back to the configured
    // ranges.
    uMouseEvents::Drag(plot, Qt::LeftButton, area.center(), area.center());
    EXPECT_FALSE(Chart->Plot->Zoomed());
    EXPECT_EQ(Chart->XAxis()->range(), QCPRange(0, 20));
    EXPECT_EQ(Range(1), QCPRange(0, 100));
}

// A plot whose sheet is not shown does no replot work; it replots once when
// it shows again.
TEST(ChartPlot, AHiddenPlotReplotsWhenShown)
{
    QWidget sheet;
    auto* plot = new TChartPlot(&sheet);
    sheet.show();
    // Gets the first replot out of the way before the counting starts.
    QApplication::processEvents();
    int replots = 0;
    QObject::connect(plot, &QCustomPlot::afterReplot, [&replots] { ++replots; });
    sheet.hide();
    // Two requests while hidden must end in one replot, so the plot has to remember that it is due
    // and not how often it was asked.
    plot->QueueReplot();
    plot->QueueReplot();
    QApplication::processEvents();
    EXPECT_EQ(replots, 0);
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(replots, 1);
    sheet.hide();
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(replots, 1) << "nothing changed while hidden";
    plot->QueueReplot();
    QApplication::processEvents();
    EXPECT_EQ(replots, 2);
}

TEST_F(XYChartTest, DeletingTheChartTakesItsSubElementsAlong)
{
    TSheet* sheet = Chart->Sheet();
    // Twelve are the chart itself, its ten curve inputs and the control input. The count is taken
    // before the deletion, which removes them from this list.
    const std::size_t others = sheet->Elements.size() - 12;
    delete Chart;
    Chart = nullptr;
    EXPECT_EQ(sheet->Elements.size(), others);
}

// Every row's own labels, joined: the captions of a page.
std::vector<std::string> Captions(const TEEListing* listing)
{
    std::vector<std::string> captions;
    for (const TEEEintrag* row : listing->Entries) {
        // Takes only the labels that sit directly in the row, so text inside nested widgets stays
        // out. A row without labels gives an empty caption, which keeps the positions in step with
        // Entries.
        QStringList texts;
        for (const QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            texts << label->text();
        captions.push_back(texts.join(u'|').toStdString());
    }
    return captions;
}

std::vector<int> DescriptionHeights(const TEEListing* listing)
{
    std::vector<int> heights;
    // Only description rows count, so a page with one such row gives a single height.
    for (const TEEEintrag* row : listing->Entries)
        if (dynamic_cast<const TEEEBeschreibung*>(row))
            heights.push_back(row->height());
    return heights;
}

TEST_F(XYChartTest, ListingPagesAndTheirCaptions)
{
    TEEListing* listing = TBRXYChart::Listing();
    std::vector<std::string> main{"XY-Diagramm", "", "Name", "", "Eingang X|=", "", "Anzahl Kurven"};
    // The Y rows are listed for all ten curves because the captions include hidden rows.
    for (int i = 1; i <= 10; ++i)
        main.push_back("Eingang Y" + std::to_string(i) + "|=");
    for (const char* c : {"",
                          "Einheit",
                          "",
                          "Position|x =|y =",
                          "Abmaße|Breite|Höhe",
                          "",
                          "X-Achse|Min|Max",
                          "Y-Achse|Min|Max",
                          "",
                          "Skalenteilung|X|Y",
                          "",
                          "Kurvenlinie",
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
    std::vector<std::string> axes{"Achseneinstellungen", "", "Einstellungen X-Achse", "", "Anzahl Y-Achsen"};
    for (int i = 1; i <= 6; ++i)
        axes.push_back("Einstellungen Y-Achse " + std::to_string(i));
    axes.push_back("");
    const std::vector<std::vector<std::string>> pages{
        {"Einstellungen Kurve ", "", "Eingang|=", "Kurvenfabe", "Linienstärke", "", "Y-Achse", "", ""},
        axes,
        {"Einstellungen X-Achse", "", "Achsentitel", "", "X-Achse|Min|Max", "Skalenteilung", "", "Nachkommastellen",
         "Feste Kommastellen", "", "Achsfarbe", "Skalenbeschriftung", "Titelschriftart", ""},
        {"Einstellungen Y-Achse ", "", "Achsentitel", "", "Anordnung", "Y-Achse|Min|Max", "Skalenteilung", "",
         "Nachkommastellen", "Feste Kommastellen", "", "Achsfarbe", "Skalenbeschriftung", "Titelschriftart", ""},
        {"Steuerkanal", "", "Eingang|=", "", ""},
    };
    for (std::size_t p = 0; p < pages.size(); ++p)
        EXPECT_EQ(Captions(listing->SubListings[p]), pages[p]) << "page " << p;
    EXPECT_EQ(DescriptionHeights(listing), std::vector<int>{180});
    EXPECT_EQ(DescriptionHeights(listing->SubListings[0]), std::vector<int>{140});
    EXPECT_EQ(DescriptionHeights(listing->SubListings[4]), std::vector<int>{160});

    // The rows follow the counts.
    TEEListing::ShowListing(listing, Chart);
    // Row 7 is the input of Y1, so with one curve row 8 is hidden. Three curves show rows up to 9
    // and leave 10 hidden. The open page has to follow the setters by itself, as ShowListing is
    // not called again.
    EXPECT_FALSE(listing->Entries[7]->isHidden());
    EXPECT_TRUE(listing->Entries[8]->isHidden());
    Set(&TBRXYChart::SetCurveQty, 3);
    EXPECT_FALSE(listing->Entries[9]->isHidden());
    EXPECT_TRUE(listing->Entries[10]->isHidden());
    TEEListing* axisPage = listing->SubListings[1];
    // Row 5 belongs to Y axis 1 and row 6 to axis 2, which appears with the second axis.
    EXPECT_TRUE(axisPage->Entries[6]->isHidden());
    Set(&TBRXYChart::SetAxisQty, 2);
    EXPECT_FALSE(axisPage->Entries[6]->isHidden());

    // A language switch fills the same rows and pages.
    const std::vector<TEEEintrag*> rows = listing->Entries;
    {
        // The catalogue applies only within this block, but the rows keep the English text until
        // the next BuildListing.
        const TScopedCatalogue english({{"ubrxychart.sxychkurvenlinie", "Curve line"}});
        TBRXYChart::BuildListing();
    }
    // Compares the row pointers: a rebuild must refill the rows and not replace them. Row 28 is
    // the curve line's caption in the list above.
    EXPECT_EQ(listing->Entries, rows);
    EXPECT_EQ(Captions(listing)[28], "Curve line");
    TBRXYChart::BuildListing();
    EXPECT_EQ(Captions(listing), main);
}

} // namespace
