/*
 * Drives a two-state face widget from outside: it reads the drawn colours from an offscreen image
 * and delivers mouse events straight to the control. The drawing tests size a control, render it
 * through Face and compare single pixels, mostly by handing a table of expected colours to
 * ExpectPixels. The other tests look at the state number, at how often a paint event arrives and
 * at how many clicks are signalled. Each test builds its own control, so nothing carries over
 * between them.
 */
#include "framework/widgets/uSwitch.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Takes a colour with blue in the high byte and red in the low one, the reverse of QRgb: 0xB09C82
// gives red 0x82, green 0x9C and blue 0xB0.
QRgb Rgb(std::uint32_t bbggrr)
{
    return qRgb(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

QRgb Grey(int v)
{
    return qRgb(v, v, v);
}

// grab renders the widget into a pixmap without it having to be shown, so the drawing tests need
// no window on screen.
QImage Face(TSwitch& control)
{
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct PixelCase {
    int x, y;
    QRgb expected;
};

void ExpectPixels(const QImage& face, const std::vector<PixelCase>& cases)
{
    // The masks drop the alpha byte, so just red, green and blue are compared. EXPECT_EQ does not
    // leave the loop, so one run reports every wrong pixel of a table.
    for (const auto& c : cases) {
        EXPECT_EQ(face.pixel(c.x, c.y) & 0xFFFFFF, c.expected & 0xFFFFFF)
            << std::hex << "at x=" << std::dec << c.x << " y=" << c.y;
    }
}

class CountingSwitch : public TSwitch {
public:
    int Paints = 0;

protected:
    // Counts and then forwards, so the real face is still drawn and each paint event adds exactly
    // one.
    void paintEvent(QPaintEvent* event) override
    {
        ++Paints;
        TSwitch::paintEvent(event);
    }
};

// sendEvent delivers before it returns, so a caller can check the effect on its next line. The
// event goes to w whatever the position is, which lets a test release outside the widget, as
// happens while a widget holds the mouse. Qt's held buttons describe the state after the event,
// hence none on release.
void Send(QWidget& w, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

TEST(Switch, StartsReleasedAndChangesOnlyThroughSetPressed)
{
    TSwitch control;
    // State 2 means released and 1 means pressed; Pressed() is the same fact as a bool.
    EXPECT_EQ(control.State(), 2);
    EXPECT_FALSE(control.Pressed());
    control.SetPressed(true);
    EXPECT_EQ(control.State(), 1);
    EXPECT_TRUE(control.Pressed());
    control.SetPressed(false);
    EXPECT_EQ(control.State(), 2);
}

TEST(Switch, ReleasedFaceRowsAndEdges)
{
    TSwitch control;
    control.resize(80, 60);
    const QImage face = Face(control);
    // h1 = round(0.4 * 58) = 23, h2 = 35.
    const std::vector<std::pair<int, int>> rows = {{1, 245}, {2, 244}, {12, 233}, {23, 221},
                                                    {24, 220}, {30, 218}, {40, 213}, {58, 205}};
    // Of 60 rows, 58 lie between the edges. The upper 23 run from 245 to 221 and the lower 35 from
    // 220 to 205. Row 12 is halfway down the upper part: 245 - 24 * 11 / 22 = 233.
    std::vector<PixelCase> cases;
    for (const auto& [y, v] : rows) {
        cases.push_back({0, y, Rgb(0xFFFFFF)});
        cases.push_back({2, y, Grey(v)});
        // Column 78 still carries the gradient, so the released face has no inner edge on the
        // right, unlike the pressed one.
        cases.push_back({78, y, Grey(v)});
        cases.push_back({79, y, Rgb(0xA0A0A0)});
    }
    // Top edge white up to the grey right edge, bottom edge grey throughout.
    cases.push_back({0, 0, Rgb(0xFFFFFF)});
    cases.push_back({78, 0, Rgb(0xFFFFFF)});
    cases.push_back({79, 0, Rgb(0xA0A0A0)});
    cases.push_back({0, 59, Rgb(0xA0A0A0)});
    cases.push_back({40, 59, Rgb(0xA0A0A0)});
    cases.push_back({79, 59, Rgb(0xA0A0A0)});
    ExpectPixels(face, cases);
}

TEST(Switch, PressedFaceEdges)
{
    TSwitch control;
    control.resize(80, 60);
    control.SetPressed(true);
    const QImage face = Face(control);
    std::vector<PixelCase> cases;
    for (int y : {1, 2, 12, 23, 24, 30, 40, 58}) {
        cases.push_back({0, y, Rgb(0xB09C82)});
        cases.push_back({79, y, Rgb(0xF5EDE2)});
        cases.push_back({78, y, Rgb(0xEBDBC7)});
        // The pressed face is one flat colour between its inner edges, not a gradient: row 1 is
        // the dark inner edge, row 58 the light one.
        const std::uint32_t inner = y == 1 ? 0xB8A78F : y == 58 ? 0xEBDBC7 : 0xFAB387;
        cases.push_back({2, y, Rgb(inner)});
    }
    cases.push_back({78, 0, Rgb(0xB09C82)});
    cases.push_back({1, 57, Rgb(0xB8A78F)});
    // Where the inner edges meet at the lower left, the light bottom one covers the dark left one,
    // which still shows at row 57.
    cases.push_back({1, 58, Rgb(0xEBDBC7)});
    cases.push_back({0, 59, Rgb(0xF5EDE2)});
    cases.push_back({79, 0, Rgb(0xF5EDE2)});
    ExpectPixels(face, cases);
}

// With too little height the minimum part heights do not fit; the gradient
// never paints over the bottom edge.
TEST(Switch, LowSwitchKeepsBottomEdge)
{
    struct Case {
        int height;
        std::vector<std::pair<int, QRgb>> column;
    };
    // Height 4 leaves rows 1 and 2, both taken by the upper part (245, 221). Height 3 leaves row 1
    // alone, and row 2 must stay edge grey. Height 6 fits two rows for each part.
    const std::vector<Case> cases = {
        {4, {{1, Grey(245)}, {2, Grey(221)}, {3, Rgb(0xA0A0A0)}}},
        {3, {{1, Grey(245)}, {2, Rgb(0xA0A0A0)}}},
        {6, {{1, Grey(245)}, {2, Grey(221)}, {3, Grey(220)}, {4, Grey(205)}, {5, Rgb(0xA0A0A0)}}},
    };
    for (const auto& c : cases) {
        TSwitch control;
        control.resize(10, c.height);
        const QImage face = Face(control);
        for (const auto& [y, rgb] : c.column)
            EXPECT_EQ(face.pixel(5, y) & 0xFFFFFF, rgb & 0xFFFFFF) << "height " << c.height << " row " << y;
    }
}

TEST(Switch, CaptionIsCentredOverTheFace)
{
    TSwitch control;
    control.resize(80, 60);
    control.SetCaption(QStringLiteral("Ein"));
    const QImage face = Face(control);
    const QFontMetrics metrics(control.font());
    // Centres by the control's own font, so the limits below follow whatever font is installed. An
    // advance of 21 gives left = 29, and the text then covers columns 29 to 49.
    const int left = (80 - metrics.horizontalAdvance(QStringLiteral("Ein"))) / 2;
    const int top = (60 - metrics.height()) / 2;
    bool inked = false;
    for (int y = 0; y < 60; ++y) {
        for (int x = 1; x < 79; ++x) {
            // The released gradient is never darker than 205, so anything below that is ink. Rows
            // 0 and 59 and the outer columns are left out because the grey edge would count as ink
            // too.
            const bool background = qRed(face.pixel(x, y)) >= 205 || y == 0 || y == 59;
            if (background)
                continue;
            inked = true;
            EXPECT_GE(x, left - 1);
            EXPECT_LE(x, 80 - left);
            EXPECT_GE(y, top);
            EXPECT_LT(y, top + metrics.height());
        }
    }
    // Without this, a face with no caption at all would pass, as the limits are checked just for
    // inked pixels.
    EXPECT_TRUE(inked);
}

TEST(Switch, SetPressedRepaintsAtOnceAndOnlyOnChange)
{
    CountingSwitch control;
    control.resize(40, 20);
    control.show();
    // Paint events reach a window only once it is exposed, so this waits for up to 100 short
    // rounds. The processEvents after the loop lets outstanding paints finish before the baseline
    // count is taken.
    for (int i = 0; i < 100 && !(control.windowHandle() && control.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    const int before = control.Paints;

    control.SetPressed(false);
    EXPECT_EQ(control.Paints, before);
    control.SetPressed(true);
    // No events are processed between the call and this check, so a repaint that was merely
    // scheduled would not be counted yet.
    EXPECT_EQ(control.Paints, before + 1);
    control.SetPressed(true);
    EXPECT_EQ(control.Paints, before + 1);
    control.SetPressed(false);
    EXPECT_EQ(control.Paints, before + 2);
}

TEST(Switch, ClicksReachTheOwnerAndLeaveTheStateAlone)
{
    TSwitch control;
    control.resize(40, 20);
    int clicks = 0;
    QObject::connect(&control, &TSwitch::clicked, [&] { ++clicks; });

    Send(control, QEvent::MouseButtonPress, {5, 5});
    Send(control, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(control.Pressed());

    // A quick second click arrives as a double-click event; it still counts.
    Send(control, QEvent::MouseButtonPress, {5, 5});
    Send(control, QEvent::MouseButtonRelease, {5, 5});
    Send(control, QEvent::MouseButtonDblClick, {5, 5});
    Send(control, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 3);

    // Released beside the switch: no click.
    Send(control, QEvent::MouseButtonPress, {5, 5});
    // x = 60 lies outside the 40 pixel wide control.
    Send(control, QEvent::MouseButtonRelease, {60, 5});
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(control.State(), 2);
}
