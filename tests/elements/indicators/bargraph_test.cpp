/*
 * Checks a TBRBargraph from both sides: values that arrive as simulated frames and fill the bar,
 * and mouse drags that are snapped to a step and sent as frames. Rendered pixel columns show how
 * segments, gaps and glow share the height. For sending, the output formula must be set before
 * PrepareRun, and the device receives frames only after Connect. The mode decides which direction
 * works and which formula colours the frame. The decimal separator is global, so it is reset after
 * each test.
 */
#include "support/udp_peer_fixture.h"

#include "elements/indicators/uBRBargraph.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uGlobalSettings.h"

#include <QApplication>
#include <QMouseEvent>

#include <limits>

namespace {

class BargraphTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRBargraph::BuildFLSet();
        TBRBargraph::BuildListing();
        Bar = static_cast<TBRBargraph*>(TBRBargraph::ElemCreate());
    }
    void TearDown() override
    {
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(at), Bar->Graph->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(Bar->Graph, &event);
    }
    // Press, drag and release at one point.
    void Drag(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseMove, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    void SetMode(int mode) { Bar->SetMode(mode); }

    TBRBargraph* Bar = nullptr;
};

TEST(BargraphLit, HalvesGoToTheEvenNeighbour)
{
    // 0.25 of 10 segments is 2.5 and gives 2, while 0.35 is 3.5 and gives 4; plain rounding up at
    // one half would light 3 for the first. 0.96 is 9.6 and simply rounds to 10.
    const std::pair<double, int> rows[] = {{0.25, 2}, {0.35, 4}, {0.96, 10}, {0.5, 5}, {0, 0}, {1, 10}};
    for (const auto& [fraction, lit] : rows)
        EXPECT_EQ(TBargraph::LitCount(fraction, 10), lit) << fraction;
}

TEST_F(BargraphTest, NewBarSectionAndListing)
{
    EXPECT_EQ(Bar->Kind, 13);
    EXPECT_EQ(Bar->TypeName, "BRBarGraph");
    EXPECT_EQ(Bar->size(), QSize(50, 100));
    EXPECT_EQ(Bar->Frame.BrushColor, 0xA6A6A6u);
    EXPECT_EQ(Bar->Graph->geometry(), QRect(6, 6, 38, 88));
    EXPECT_EQ(Bar->Graph->Fraction(), 0.5);
    EXPECT_EQ(Bar->Output->TypeName, "BRBarGraphOut");
    EXPECT_EQ(Bar->Output->Direction, fdOut);
    EXPECT_TRUE(Bar->Output->Attached);
    // The comparison covers the order as well as the names, so a key that is moved, added or
    // dropped in the saved section fails here.
    EXPECT_EQ(
        KeysOf(SaveSection(Bar)),
        (std::vector<std::string>{
            "BRBarGraph",  "disabled",         "denom",      "inSource",      "outSource",  "unit",       "showName",
            "showSource",  "showUnit",         "mode",       "orientation",   "showMarks",  "position",   "size",
            "minScale",    "maxScale",         "stepQty",    "stepClearance", "clearance",  "effectA",    "effectB",
            "bckGndColor", "scaleBckGndColor", "lightColor", "darkColor",     "frameColor", "framewidth", "showAnim"}));
    EXPECT_EQ(TBRBargraph::Listing()->Entries.size(), 35u);
    // The setter writes the limited value back through its reference argument: 0 becomes 1 and
    // 1000000000 becomes 1000. That is why a variable is passed and then checked.
    int steps = 0;
    Bar->SetStepQty(steps);
    EXPECT_EQ(steps, 1);
    steps = 1000000000;
    Bar->SetStepQty(steps);
    EXPECT_EQ(steps, 1000);
}

TEST_F(BargraphTest, SegmentRowsAndGlowRings)
{
    TBargraph* g = Bar->Graph;
    // With the glow off, rows can be counted by comparing exact colours.
    g->EffectA = false;
    // Control height 88: 10 segments of 6 with gaps of 2; 90: the top two 7.
    for (const auto& [height, first] : std::vector<std::pair<int, std::string>>{{88, "DDDDDDxx"}, {90, "DDDDDDDxx"}}) {
        // 5 pixels stay free at each end. Height 88 leaves 78 = 10 * 6 + 9 * 2. Height 90 leaves
        // 80, and the 2 spare pixels go to the top two segments, so the lit lower five keep 6 rows
        // each.
        g->resize(38, height);
        const QImage image = g->Render();
        const QRgb dark = uDrawHelpers::ToQColor(g->DarkColor).rgb();
        const QRgb light = uDrawHelpers::ToQColor(g->LightColor).rgb();
        std::string column;
        for (int y = 5; y < 5 + static_cast<int>(first.size()); ++y)
            column += image.pixel(19, y) == dark ? 'D' : 'x';
        EXPECT_EQ(column, first) << height;
        int lit = 0;
        for (int y = 0; y < height; ++y)
            lit += image.pixel(19, y) == light ? 1 : 0;
        EXPECT_EQ(lit, 5 * 6) << "the lower five of ten lit, 6 rows each";
        EXPECT_EQ(g->RunStart, 5);
        EXPECT_EQ(g->RunEnd, height - 5);
    }
    // The column just left of a lit segment glows; the rings at a segment's
    // ends need a gap.
    g->resize(38, 88);
    g->EffectA = true;
    // Red is the lowest byte, so 0x0080FF is 255, 128, 0. Halfway to the grey 112 that is 183.5,
    // 120 and 56, and the half is dropped, giving 183.
    const QRgb ring = uDrawHelpers::ToQColor(uDrawHelpers::MixColors(0x0080FF, 0x707070, 0.5)).rgb();
    EXPECT_EQ(QColor::fromRgb(ring), QColor(183, 120, 56));
    EXPECT_EQ(g->Render().pixel(4, 80), ring);
    const int lastLit = 87 - 5 - 1; // the bottom row of the lowest segment
    for (const auto& [gap, rings] : std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {3, 2}}) {
        g->StepClearance = gap;
        const QImage image = g->Render();
        const QRgb back = uDrawHelpers::ToQColor(g->BackColor).rgb();
        int found = 0;
        // Below the last segment: the run end's two rows come from the run
        // end glow; between segments look at the row above the lowest one.
        const int segment = (88 - 10 - gap * 9) / 10;
        const int top = lastLit - segment + 1;
        for (int y = top - 2; y < top; ++y)
            found += image.pixel(19, y) != back && image.pixel(19, y) != uDrawHelpers::ToQColor(0x0080FF).rgb() ? 1 : 0;
        EXPECT_EQ(found, std::min(rings, gap)) << "gap " << gap;
    }
}

TEST_F(BargraphTest, ValuesFillTheBarAndAnOutputDropsThem)
{
    std::string source = "#3";
    Bar->SetSource(source);
    PrepareRun();
    // The scale is 0..100, so 50 fills half, while -10 and 250 stop at the empty and the full bar.
    for (const auto& [value, fraction] : std::vector<std::pair<double, double>>{{50, 0.5}, {-10, 0}, {250, 1}}) {
        Simulate("#3F" + std::to_string(static_cast<int>(value)) + ";");
        EXPECT_EQ(Bar->Graph->Fraction(), fraction) << value;
    }
    // As an output the bar ignores arriving values: 20 would give 0.2, but the 1.0 left by the
    // last row stays.
    SetMode(TBRBargraph::mdOut);
    Simulate("#3F20;");
    EXPECT_EQ(Bar->Graph->Fraction(), 1.0);
    Bar->ResetValue();
    EXPECT_EQ(Bar->GetValue(), 0.0);
    // Equal ends: plain arithmetic, the bar shows empty, nothing faults.
    double same = 5;
    Bar->SetMinScale(same);
    Bar->SetMaxScale(same);
    // With equal ends the span is 0 and there is no usable quotient; SetFraction must still end at
    // an empty bar.
    Bar->Graph->SetFraction(Bar->ValueToFraction(5));
    EXPECT_EQ(Bar->Graph->Fraction(), 0.0);
    // Going back, the fraction is multiplied by a span of 0, which leaves the scale start, 5.
    EXPECT_EQ(Bar->FractionToValue(0.7), 5.0);
}

TEST_F(BargraphTest, DraggingSendsOnReleaseInsideOnly)
{
    std::string out = "#9";
    Bar->SetOutSource(out);
    PrepareRun();
    ASSERT_TRUE(Bar->Output->Compiled);
    ASSERT_TRUE(Connect());
    // RunEnd is read right after a Render so that it belongs to the current size, and the row for
    // the middle is worked out from it.
    Bar->Graph->Render(); // the run's ends
    const int runEnd = Bar->Graph->RunEnd;
    struct Row {
        const char* name;
        QPoint release;
        std::vector<std::string> frames;
        double fraction;
    };
    // Above or below the run counts as full or empty, but leaving at the side cancels. For the
    // middle, 40 of 78 pixels are 0.513, or 5.1 of 10 steps, so step 5 and the value 50 are sent.
    const Row rows[] = {
        {"top end: full", QPoint(19, 1), {"#9F100;"}, 1.0},
        {"bottom end: empty", QPoint(19, 200), {"#9F0;"}, 0.0},
        {"the middle, snapped to a step", QPoint(19, runEnd - 40), {"#9F50;"}, 0.5},
        {"off the side: nothing, the value again", QPoint(-3, 20), {}, 0.5},
    };
    // Order matters: the last row sends nothing and expects the 0.5 that the row before it left.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drag(row.release);
        EXPECT_EQ(FramesAtDevice(), row.frames);
        EXPECT_DOUBLE_EQ(Bar->Graph->Fraction(), row.fraction);
    }
    EXPECT_EQ(Bar->GetValue(), 50.0) << "the last value sent is the element's value";

    SetMode(TBRBargraph::mdIn);
    Drag(QPoint(19, 1));
    EXPECT_TRUE(FramesAtDevice().empty()) << "mode in ignores the mouse";
}

TEST_F(BargraphTest, SendOutcomesAndTheCommaSeparator)
{
    std::string out = "#9";
    Bar->SetOutSource(out);
    auto* unbound = static_cast<TBRBargraph*>(TBRBargraph::ElemCreate());
    PrepareRun();
    // Dragging before Connect makes the send fail, yet the element keeps the new value.
    Drag(QPoint(19, 1));
    EXPECT_EQ(Bar->LastSend.Kind, skNotAccepted) << "not connected";
    EXPECT_EQ(Bar->GetValue(), 100.0) << "stored in every case";
    ASSERT_TRUE(Connect());
    // Drag acts on Bar, so the pointer is switched to the second bar, which has no output formula.
    // Its outcome is unbound rather than not accepted, although there is now a connection.
    Bar = unbound;
    Drag(QPoint(19, 1));
    EXPECT_EQ(unbound->LastSend.Kind, skUnbound);
    EXPECT_EQ(unbound->GetValue(), 100.0);
    EXPECT_TRUE(FramesAtDevice().empty());
}

TEST_F(BargraphTest, ValuesSentWithTheCommaSeparator)
{
    std::string out = "#9";
    Bar->SetOutSource(out);
    double max = 1;
    Bar->SetMaxScale(max);
    int steps = 3;
    Bar->SetStepQty(steps);
    PrepareRun();
    ASSERT_TRUE(Connect());
    TGlobalSettings::SetDecimalSeparator(dsKomma);
    // The run ends at 88 - 5 = 83 and is 78 pixels long, so 26 pixels up is exactly one of three
    // steps: 1/3 on a scale of 0..1.
    Drag(QPoint(19, 88 - 5 - 78 / 3));
    EXPECT_EQ(FramesAtDevice(), (std::vector<std::string>{"#9F0,333333333333333;"}));
}

TEST_F(BargraphTest, CompileStateFollowsTheMode)
{
    struct Row {
        int mode;
        std::string in;
        std::string out;
        TColor pen;
    };
    // Mode 0 looks at the input formula only, mode 1 at the output only, mode 2 at both. Grey
    // means nothing is bound, green that a formula compiled, red that one failed. In mode 2 one
    // bound side is enough for green, but a failing side wins over a good one. "#9+1" fails as an
    // output, since a calculated result is no place to send to.
    const Row rows[] = {
        {0, "", "#9", 0xC0C0C0},   {0, "#3", "", 0x85C47D},     {0, "#3+", "", 0x2222BD}, {1, "#3", "", 0xC0C0C0},
        {1, "", "#9", 0x85C47D},   {1, "", "#9+1", 0x2222BD},   {2, "", "", 0xC0C0C0},    {2, "#3", "", 0x85C47D},
        {2, "#3", "#9", 0x85C47D}, {2, "#3", "#9+1", 0x2222BD},
    };
    for (const Row& row : rows) {
        SetMode(row.mode);
        // The setters need variables they can refer to and the rows are const, hence the copies.
        std::string in = row.in;
        std::string out = row.out;
        Bar->SetSource(in);
        Bar->SetOutSource(out);
        // The same bar serves each row, so the formulas have to be compiled again before the state
        // is shown.
        PrepareRun();
        Bar->ShowCompileState();
        EXPECT_EQ(Bar->Frame.PenColor, row.pen) << row.mode << " '" << row.in << "' '" << row.out << "'";
    }
}

TEST_F(BargraphTest, LayoutFlagsAndOrientation)
{
    bool on = true;
    // Marks and name enlarge the element instead of shrinking the bar: Graph keeps its 38 pixels,
    // and switching the marks off returns the width to exactly 50.
    Bar->SetShowMarks(on);
    EXPECT_EQ(Bar->width(), 50 + Bar->MarkWidth);
    EXPECT_EQ(Bar->Graph->width(), 38);
    on = false;
    Bar->SetShowMarks(on);
    EXPECT_EQ(Bar->width(), 50);
    // 0 lays the bar flat; a new one stands upright, so 50 x 100 becomes 100 x 50 and Graph turns
    // from 38 x 88 to 88 x 38.
    int orientation = 0;
    Bar->SetOrientation(orientation);
    EXPECT_EQ(Bar->size(), QSize(100, 50));
    EXPECT_EQ(Bar->Graph->size(), QSize(88, 38));
    std::string name = "Pegel";
    Bar->SetDenom(name);
    on = true;
    Bar->SetShowName(on);
    EXPECT_EQ(Bar->height(), 50 + Bar->NameHeight);
    EXPECT_EQ(Bar->NameLabel->text(), "Pegel");

    // The output's formula survives a load and a copy and has no section.
    std::string out = "#9";
    Bar->SetOutSource(out);
    const std::string saved = SaveSection(Bar);
    // 28 lines are the header and 27 keys of the bar alone, so the output element adds no section
    // of its own.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 28);
    auto* loaded = static_cast<TBRBargraph*>(LoadSection(saved));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Output->Source, "#9");
    EXPECT_EQ(loaded->size(), Bar->size());
    loaded->Clone();
    EXPECT_EQ(static_cast<TBRBargraph*>(loaded->LastClone)->Output->Source, "#9");
}

} // namespace
