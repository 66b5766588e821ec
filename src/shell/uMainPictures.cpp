/*
 * Paints the small pictures on the main window's buttons in code, so no image files are loaded
 * here, and finds the right one for a button by name. A table ties each picture name to a draw
 * function and a size class. On first use every entry is painted on a transparent canvas,
 * flattened to an opaque image with a key colour where nothing was drawn, and registered with
 * uBuiltInImages. A second table leads from button names to picture names, so several buttons can
 * share one picture. Both public functions trigger the registration themselves, so callers need no
 * set-up call.
 */
#include "shell/uMainPictures.h"

#include "foundation/uDrawHelpers.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <map>
#include <numbers>

namespace uMainPictures {
namespace {

// The draw functions use fixed coordinates for these canvas sizes: icon pictures centre on 13.5,
// ribbon pictures on 12. Changing a size here does not scale the drawings, it only crops them or
// adds an empty margin.
constexpr int IconSize = 27;
constexpr int RibbonSize = 24;

// One small palette for all pictures.
const QColor Ink(0x3C, 0x46, 0x50);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Blue(0x2E, 0x6D, 0xB4);
const QColor LightBlue(0xC4, 0xDB, 0xF2);
const QColor Green(0x2E, 0x9B, 0x47);
const QColor LightGreen(0xA8, 0xE0, 0xB4);
const QColor Red(0xCC, 0x33, 0x33);
const QColor DarkRed(0x99, 0x22, 0x22);
const QColor Yellow(0xF4, 0xC8, 0x5A);
const QColor DarkYellow(0xD4, 0x9E, 0x30);
const QColor Grey(0x7C, 0x86, 0x90);
const QColor LightGrey(0xDC, 0xE1, 0xE6);
const QColor Screen(0x2B, 0x31, 0x38);

// The colour the buttons mostly show behind a picture: soft edges are mixed
// with it, so they look clean on the plain button.
const QColor Face(0xE8, 0xE8, 0xE8);

// Round caps reach half the pen width past each end of a stroke, which matters where a line must
// stop short of another shape.
QPen Line(const QColor& colour, qreal width = 1.0)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The next shapes are filled with fill and outlined in ink (or in pen).
void Use(QPainter& p, const QColor& fill, const QColor& pen = Ink)
{
    p.setPen(Line(pen));
    p.setBrush(fill);
}

// A stroke without fill.
void Stroke(QPainter& p, const QColor& colour, qreal width)
{
    p.setPen(Line(colour, width));
    p.setBrush(Qt::NoBrush);
}

// Each entry is x1, y1, x2, y2. The pen stays set and the brush stays off afterwards, so a filled
// shape that follows needs its own call of Use.
void Lines(QPainter& p, const QColor& colour, qreal width, std::initializer_list<QLineF> lines)
{
    Stroke(p, colour, width);
    for (const QLineF& line : lines)
        p.drawLine(line);
}

// A line from "from" to "to" with a filled head at "to".
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    // The two points must differ, because a line of length zero has no unit vector. For Send, from
    // (5, 10.5) to (19, 10.5), d is (1, 0) and n is (0, 1). The head then has its tip at x 19 and
    // its base corners at (14.5, 14) and (14.5, 7).
    const QLineF unit = QLineF(from, to).unitVector();
    const QPointF d = unit.p2() - unit.p1();
    const QPointF n(-d.y(), d.x());
    const QPointF base = to - d * 4.5;
    Stroke(p, colour, 2);
    // The shaft ends 2 units before the tip, otherwise its round cap would stick out past the
    // point of the head.
    p.drawLine(from, to - d * 2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{to, base + n * 3.5, base - n * 3.5});
}

// A point on the circle of radius r around centre, at degrees counted
// counter-clockwise from three o'clock.
QPointF OnCircle(QPointF centre, qreal r, qreal degrees)
{
    // The sine is negated because y grows downwards in the painter: 90 degrees on a circle of
    // radius 9 around (12, 12) gives (12, 3), the top.
    const qreal a = degrees * std::numbers::pi / 180;
    return centre + QPointF(std::cos(a), -std::sin(a)) * r;
}

// A sheet of paper with its top right corner folded.
void Page(QPainter& p, const QRectF& r, qreal fold)
{
    Use(p, Paper);
    // For New the sheet spans 6.5 to 20.5 across, so a fold of 5 cuts the corner from (15.5, 3.5)
    // to (20.5, 8.5). The polyline below adds the two edges of the flap, meeting at (15.5, 8.5).
    p.drawPolygon(QPolygonF{r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
                            r.bottomRight(), r.bottomLeft()});
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)});
}

void Floppy(QPainter& p, const QRectF& r)
{
    // All parts are fractions of the rectangle, so one drawing serves both disk sizes: a width of
    // 18 cuts the corner by 3, a width of 15 by 2.5.
    const qreal cut = r.width() / 6;
    Use(p, Blue);
    p.drawPolygon(QPolygonF{r.topLeft(), QPointF(r.right() - cut, r.top()), QPointF(r.right(), r.top() + cut),
                            r.bottomRight(), r.bottomLeft()});
    const qreal w = r.width();
    Use(p, LightGrey);
    p.drawRect(QRectF(r.left() + w * 0.25, r.top(), w * 0.5, r.height() * 0.33));
    Use(p, Paper);
    p.drawRect(QRectF(r.left() + w * 0.17, r.top() + r.height() * 0.5, w * 0.66, r.height() * 0.5));
}

// A plug on the left and a socket on the right; gap 0 puts them together.
void Plugs(QPainter& p, qreal gap, const QColor& colour)
{
    // Half the gap moves each body outwards. Gap 0 puts the bodies at 5.5 and 13.5, gap 6 at 2.5
    // and 16.5. Above 7 the bodies would pass the outer cable ends at 2 and 22.
    const qreal left = 5.5 - gap / 2;
    const qreal right = 13.5 + gap / 2;
    Lines(p, Ink, 2, {{2, 12, left, 12}, {right + 5, 12, 22, 12}});
    // The pins are drawn before the bodies. With gap 0 they run to x 14, and the right body, which
    // starts at 13.5, covers their ends so that they look plugged in.
    Lines(p, Ink, 1.5, {{left + 5, 9.5, left + 8.5, 9.5}, {left + 5, 14.5, left + 8.5, 14.5}});
    Use(p, colour);
    p.drawRoundedRect(QRectF(left, 6.5, 5, 11), 1.5, 1.5);
    p.drawRoundedRect(QRectF(right, 6.5, 5, 11), 1.5, 1.5);
}

// A window with a title bar; a monitor with its stand.
void Window(QPainter& p)
{
    Use(p, Paper);
    // Edges lie on half units so that a pen one unit wide fills exactly one pixel row or column.
    // On whole units antialiasing would spread the line over two paler ones.
    p.drawRect(QRectF(1.5, 2.5, 21, 19));
    Use(p, Blue);
    p.drawRect(QRectF(1.5, 2.5, 21, 4));
}

void Monitor(QPainter& p)
{
    // The stand comes first so that the screen's outline covers the top of its post.
    Lines(p, Ink, 2, {{12, 18, 12, 21}, {7, 21.5, 17, 21.5}});
    Use(p, LightBlue);
    p.drawRoundedRect(QRectF(1.5, 2.5, 21, 15), 1.5, 1.5);
}

// ------------------------------------------------------------ icon buttons

void New(QPainter& p)
{
    Page(p, QRectF(6.5, 3.5, 14, 20), 5);
}

void Open(QPainter& p)
{
    Use(p, DarkYellow);
    p.drawPolygon(QPolygonF{{3.5, 6.5}, {10.5, 6.5}, {12.5, 8.5}, {21.5, 8.5}, {21.5, 21.5}, {3.5, 21.5}});
    Use(p, Yellow);
    p.drawPolygon(QPolygonF{{7.5, 12.5}, {25.5, 12.5}, {21.5, 21.5}, {3.5, 21.5}});
}

void Save(QPainter& p)
{
    Floppy(p, QRectF(4.5, 4.5, 18, 18));
}

void SaveAs(QPainter& p)
{
    Floppy(p, QRectF(2.5, 8.5, 15, 15));
    // The pencil is drawn upright around its own origin and then turned 45 degrees clockwise. Its
    // tip at (0, 7) lands near (14.6, 15.4), on the disk. The changed transform stays on the
    // painter, so anything added below would be moved and turned too.
    p.translate(19.5, 10.5);
    p.rotate(45);
    Use(p, Yellow);
    p.drawRect(QRectF(-2, -7, 4, 10));
    Use(p, Red);
    p.drawRect(QRectF(-2, -9.5, 4, 2.5));
    Use(p, Paper);
    p.drawPolygon(QPolygonF{{-2, 3}, {2, 3}, {0, 7}});
}

void Extras(QPainter& p)
{
    constexpr int Teeth = 8;
    const QPointF centre(13.5, 13.5);
    QPolygonF gear;
    // Each tooth takes four of the 32 points, 11.25 degrees apart: two on the outer radius, two on
    // the inner. The half step back puts the first two at -5.6 and 5.6 degrees, which centres a
    // tooth on three o'clock.
    for (int i = 0; i < Teeth * 4; ++i) {
        const qreal radius = (i % 4 < 2) ? 10.5 : 8;
        gear << OnCircle(centre, radius, (i - 0.5) * 360.0 / (Teeth * 4));
    }
    Use(p, Grey);
    p.drawPolygon(gear);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 3.5, 3.5);
    // Clear mode sets the covered pixels back to fully transparent, whatever the brush colour, so
    // Keyed treats the hole like the area outside the gear. Radius 3 leaves the ink ring at 3.5
    // standing. The mode remains set, so this step has to be the last one.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 3, 3);
}

// ----------------------------------------------------------- ribbon buttons

void Connect(QPainter& p)
{
    Plugs(p, 0, Green);
}

void Disconnect(QPainter& p)
{
    Plugs(p, 6, Red);
}

void ValueReset(QPainter& p)
{
    const QPointF centre(12, 12);
    Stroke(p, Blue, 2);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 110 and sweeps 280 degrees, ending at 30. The arrow from 10 to 50 degrees on
    // the same circle carries on from that end in the same direction.
    p.drawArc(QRectF(3, 3, 18, 18), 110 * 16, 280 * 16);
    Arrow(p, OnCircle(centre, 9, 10), OnCircle(centre, 9, 50), Blue);
    Stroke(p, Ink, 1.5);
    p.drawEllipse(centre, 2.5, 4);
}

// A window or a monitor with two arrows on a diagonal, pointing out to the
// corners (enter the view) or in to the middle (leave it).
void ViewPicture(QPainter& p, bool monitor, bool outward)
{
    // Every arrow is stored pointing outwards, and leaving a view just swaps its ends. Both arrays
    // need the same length, because the conditional in the loop below must yield one array type.
    const QLineF windowArrows[] = {{10, 15.5, 4.5, 20}, {14, 12, 19.5, 8}};
    const QLineF monitorArrows[] = {{10, 11, 4.5, 5.5}, {14, 9, 19.5, 14.5}};
    monitor ? Monitor(p) : Window(p);
    for (const QLineF& a : monitor ? monitorArrows : windowArrows)
        outward ? Arrow(p, a.p1(), a.p2(), Blue) : Arrow(p, a.p2(), a.p1(), Blue);
}

void FullWindow(QPainter& p)
{
    ViewPicture(p, false, true);
}

void LeaveFullWindow(QPainter& p)
{
    ViewPicture(p, false, false);
}

void FullScreen(QPainter& p)
{
    ViewPicture(p, true, true);
}

void LeaveFullScreen(QPainter& p)
{
    ViewPicture(p, true, false);
}

void Close(QPainter& p)
{
    Use(p, Red, DarkRed);
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 3, 3);
    Lines(p, Paper, 2.5, {{8, 8, 16, 16}, {16, 8, 8, 16}});
}

void Delete(QPainter& p)
{
    Lines(p, Red, 3, {{6, 6, 18, 18}, {18, 6, 6, 18}});
}

void Send(QPainter& p)
{
    Arrow(p, {5, 10.5}, {19, 10.5}, Blue);
}

void GroupAnalogDigital(QPainter& p)
{
    Use(p, Paper);
    // Half a turn from three o'clock gives the upper half of the disc, with its flat edge at y 12,
    // where the needle has its pivot.
    p.drawChord(QRectF(2.5, 2.5, 19, 19), 0, 180 * 16);
    Stroke(p, Red, 1.5);
    p.drawLine(QPointF(12, 12), QPointF(17, 6.5));
    // The hub follows the needle so that it hides the needle's start.
    Use(p, Ink);
    p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
    Use(p, Screen);
    p.drawRect(QRectF(5.5, 15.5, 13, 6));
    Stroke(p, LightGreen, 1);
    p.drawLine(QPointF(8, 18.5), QPointF(11, 18.5));
    p.drawLine(QPointF(13, 18.5), QPointF(16, 18.5));
}

void GroupCharts(QPainter& p)
{
    Stroke(p, Blue, 1.5);
    p.drawPolyline(QPolygonF{{5, 16}, {9, 10}, {13, 13}, {17, 5}, {21, 9}});
    Stroke(p, Ink, 1.5);
    p.drawPolyline(QPolygonF{{3, 2.5}, {3, 20.5}, {22, 20.5}});
}

void GroupText(QPainter& p)
{
    Use(p, Paper);
    p.drawRect(QRectF(1.5, 3.5, 21, 17));
    Stroke(p, Ink, 2);
    p.drawPolyline(QPolygonF{{4.5, 16.5}, {7.5, 7.5}, {10.5, 16.5}});
    // The crossbar's ends are worked out to meet the legs: at y 13 the left leg is at about x 5.7
    // and the right one at 9.3.
    p.drawLine(QPointF(5.7, 13), QPointF(9.3, 13));
    Lines(p, Blue, 1.5, {{13.5, 8, 19.5, 8}, {13.5, 12, 19.5, 12}, {13.5, 16, 17.5, 16}});
}

void GroupSwitches(QPainter& p)
{
    Use(p, Green);
    // A corner radius of half the height turns the ends into half circles. The right one is
    // centred at (17, 12), the same point as the knob.
    p.drawRoundedRect(QRectF(1.5, 6.5, 21, 11), 5.5, 5.5);
    Use(p, Paper);
    p.drawEllipse(QPointF(17, 12), 4, 4);
}

void GroupOptical(QPainter& p)
{
    Use(p, Red, DarkRed);
    p.drawEllipse(QPointF(8, 12), 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(6.3, 10.3), 1.5, 1.5);
    Stroke(p, Ink, 1.5);
    // Both arcs share the centre (9, 12), with radii 9 and 12.5, and cover 40 degrees to each side
    // of three o'clock.
    p.drawArc(QRectF(0, 3, 18, 18), -40 * 16, 80 * 16);
    p.drawArc(QRectF(-3.5, -0.5, 25, 25), -40 * 16, 80 * 16);
}

void GroupExtended(QPainter& p)
{
    Use(p, Paper);
    p.drawRect(QRectF(1.5, 3.5, 21, 17));
    Use(p, Blue);
    p.drawRect(QRectF(1.5, 3.5, 21, 4));
    Lines(p, Grey, 1, {{8.5, 8, 8.5, 20}, {15.5, 8, 15.5, 20}, {2, 11.5, 22, 11.5}, {2, 15.5, 22, 15.5}});
}

void GroupBitmap(QPainter& p)
{
    Use(p, LightBlue);
    p.drawRect(QRectF(1.5, 3.5, 21, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawPolygon(QPolygonF{{2, 20}, {8.5, 11}, {12.5, 15.5}, {15.5, 12}, {22, 20}});
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(17, 8), 2.5, 2.5);
    // The frame is drawn again with a see-through brush, so its border lies on top of the hills
    // without painting over the picture.
    Use(p, Qt::transparent);
    p.drawRect(QRectF(1.5, 3.5, 21, 17));
}

void ChannelList(QPainter& p)
{
    for (const int y : {5, 10, 15, 20}) {
        p.fillRect(QRect(2, y - 1, 3, 3), Blue);
        Stroke(p, Ink, 1);
        // The half unit centres the line on pixel row y, the middle row of the 3 x 3 marker. Rows
        // 5 and 10 get long lines, 15 and 20 short ones.
        p.drawLine(QPointF(7.5, y + 0.5), QPointF(y < 15 ? 21.5 : 17.5, y + 0.5));
    }
}

void Background(QPainter& p)
{
    QLinearGradient fill(0, 3, 0, 21);
    fill.setColorAt(0, LightBlue);
    fill.setColorAt(1, Blue);
    // Pen and brush are set directly because Use takes a plain colour, not a gradient.
    p.setPen(Line(Ink));
    p.setBrush(fill);
    p.drawRect(QRectF(1.5, 3.5, 21, 17));
    Use(p, Paper);
    p.drawRect(QRectF(6.5, 8.5, 9, 6));
}

void ClearDisplay(QPainter& p)
{
    Use(p, Screen);
    p.drawRect(QRectF(1.5, 2.5, 19, 16));
    Lines(p, LightGreen, 1, {{4, 6.5, 16, 6.5}, {4, 9.5, 13, 9.5}, {4, 12.5, 9, 12.5}});
    Use(p, Red, DarkRed);
    p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
    Lines(p, Paper, 1.5, {{15.5, 15.5, 19.5, 19.5}, {19.5, 15.5, 15.5, 19.5}});
}

void Font(QPainter& p)
{
    Stroke(p, Ink, 2);
    p.drawPolyline(QPolygonF{{2.5, 20}, {8.5, 4}, {14.5, 20}});
    p.drawLine(QPointF(5, 14), QPointF(12, 14));
    Stroke(p, Blue, 1.5);
    p.drawEllipse(QPointF(18, 16.5), 2.5, 3.25);
    p.drawLine(QPointF(20.75, 12.5), QPointF(20.75, 20));
}

void File(QPainter& p)
{
    Page(p, QRectF(3.5, 1.5, 14, 20), 4);
    Use(p, Red, DarkRed);
    p.drawEllipse(QPointF(17, 17), 4.5, 4.5);
}

void Serial(QPainter& p)
{
    Use(p, LightGrey);
    p.drawPolygon(QPolygonF{{1.5, 6.5}, {22.5, 6.5}, {19.5, 17.5}, {4.5, 17.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // The upper row starts at x 5 and the lower one at 6.75, half the pitch of 3.5 further, so the
    // lower dots sit between the upper ones.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(5 + i * 3.5, 10), 1.2, 1.2);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(6.75 + i * 3.5, 14), 1.2, 1.2);
}

void Udp(QPainter& p)
{
    const QPointF nodes[] = {{12, 5}, {4.5, 18.5}, {19.5, 18.5}};
    Stroke(p, Ink, 1.5);
    // The connecting lines go first, so that the discs cover the corners.
    p.drawPolygon(QPolygonF{nodes[0], nodes[1], nodes[2]});
    Use(p, Blue);
    for (const QPointF& node : nodes)
        p.drawEllipse(node, 3.5, 3.5);
}

void Url(QPainter& p)
{
    const QPointF centre(12, 12);
    Use(p, LightBlue, Blue);
    p.drawEllipse(centre, 9.5, 9.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 4, 9.5);
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    // The chords end on the rim: 5 units above or below the centre a circle of radius 9.5 is about
    // 8.1 wide to each side, so x runs from about 4 to 20.
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(4, 17), QPointF(20, 17));
}

void ConnectionTest(QPainter& p)
{
    Arrow(p, {3, 7.5}, {21, 7.5}, Blue);
    Arrow(p, {21, 16.5}, {3, 16.5}, Green);
}

// -------------------------------------------------------------- registry

using TDraw = void (*)(QPainter&);

// Name is the key in the image registry, Icon selects both the canvas size and the key colour, and
// Draw gets a fresh painter each time, so it may leave any state behind.
struct TPicture {
    const char* Name;
    bool Icon; // for an icon button, else for a ribbon button
    TDraw Draw;
};

// A new picture needs a draw function and a row here, plus a row in ButtonPictures if a button is
// to show it. Names() returns the names in this order.
const TPicture Pictures[] = {
    {"New", true, New},
    {"Open", true, Open},
    {"Save", true, Save},
    {"SaveAs", true, SaveAs},
    {"Extras", true, Extras},
    {"Connect", false, Connect},
    {"Disconnect", false, Disconnect},
    {"ValueReset", false, ValueReset},
    {"FullWindow", false, FullWindow},
    {"LeaveFullWindow", false, LeaveFullWindow},
    {"FullScreen", false, FullScreen},
    {"LeaveFullScreen", false, LeaveFullScreen},
    {"Close", false, Close},
    {"Delete", false, Delete},
    {"Send", false, Send},
    {"GroupAnalogDigital", false, GroupAnalogDigital},
    {"GroupCharts", false, GroupCharts},
    {"GroupText", false, GroupText},
    {"GroupSwitches", false, GroupSwitches},
    {"GroupOptical", false, GroupOptical},
    {"GroupExtended", false, GroupExtended},
    {"GroupBitmap", false, GroupBitmap},
    {"ChannelList", false, ChannelList},
    {"Background", false, Background},
    {"ClearDisplay", false, ClearDisplay},
    {"Font", false, Font},
    {"File", false, File},
    {"Serial", false, Serial},
    {"UDP", false, Udp},
    {"URL", false, Url},
    {"ConnectionTest", false, ConnectionTest},
};

// Empty pixels become the key colour, the others are laid over the face
// colour; a drawn pixel that happens to equal the key is moved off it.
QImage Keyed(const QImage& art, TColor key)
{
    const QRgb keyRgb = uDrawHelpers::ToQColor(key).rgb();
    // This conversion undoes the premultiplied alpha. Without it the colours would already be
    // scaled by alpha, and the mix below would weight them twice.
    const QImage plain = art.convertToFormat(QImage::Format_ARGB32);
    // The result has no alpha channel, so the key colour alone marks the empty pixels.
    QImage out(plain.size(), QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Weighted mean of picture and face colour, where 127 makes the division round to the
            // nearest value. Ink's red of 60 at alpha 128 over the face's 232 gives (7680 + 29464
            // + 127) / 255 = 146.
            const auto mix = [a](int c, int face) { return (c * a + face * (255 - a) + 127) / 255; };
            QRgb c = qRgb(mix(qRed(in[x]), Face.red()), mix(qGreen(in[x]), Face.green()),
                          mix(qBlue(in[x]), Face.blue()));
            // Flipping the lowest bit of red changes the shade by one step and cannot overflow.
            // Otherwise a drawn pixel of this colour would count as empty.
            if (c == keyRgb)
                c = qRgb(qRed(c) ^ 1, qGreen(c), qBlue(c));
            line[x] = a == 0 ? keyRgb : c;
        }
    }
    return out;
}

QImage Paint(const TPicture& picture)
{
    const int size = picture.Icon ? IconSize : RibbonSize;
    QImage art(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and Keyed relies on alpha 0 wherever nothing is drawn.
    art.fill(Qt::transparent);
    {
        // The block ends the painter before Keyed reads the image.
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        picture.Draw(p);
    }
    return Keyed(art, picture.Icon ? IconKey : RibbonKey);
}

void RegisterOnce()
{
    // A local static is initialised once, even if several threads arrive together, so later calls
    // cost next to nothing. The returned value only serves to give the static something to hold.
    static const bool done = [] {
        for (const TPicture& picture : Pictures)
            uBuiltInImages::Register(QString::fromLatin1(picture.Name), Paint(picture));
        return true;
    }();
    (void)done;
}

// The left side must match the button name passed to ForButton exactly, including case. The right
// side must be a Name from Pictures, since it is looked up in the registry under that text.
const std::map<QString, QString>& ButtonPictures()
{
    static const std::map<QString, QString> map{
        {"IconButtonNeu", "New"},
        {"IconButtonOeffnen", "Open"},
        {"IconButtonSaveAs", "SaveAs"},
        {"IconButtonSave", "Save"},
        {"IconButtonExtras", "Extras"},
        {"ButtonConnect", "Connect"},
        {"ButtonConnect2", "Connect"},
        {"ButtonConnect3", "Connect"},
        {"ButtonFWConnect", "Connect"},
        {"ButtonFSConnect", "Connect"},
        {"ButtonDisconnect", "Disconnect"},
        {"ButtonDisconnect2", "Disconnect"},
        {"ButtonDisconnect3", "Disconnect"},
        {"ButtonFWDisconnect", "Disconnect"},
        {"ButtonFSDisconnect", "Disconnect"},
        {"ButtonValReset", "ValueReset"},
        {"BitBtnRecvSimu", "Send"},
        {"BitBtnSendSimu", "Send"},
        {"ButtonFullWindow", "FullWindow"},
        {"ButtonFullScreen", "FullScreen"},
        {"ButtonStopFullWindow", "LeaveFullWindow"},
        {"ButtonStopFullScreen", "LeaveFullScreen"},
        {"ButtonFSClose", "Close"},
        {"ButtonDelete", "Delete"},
        {"BitBtnEntf", "Delete"},
        {"ButtonInstAD", "GroupAnalogDigital"},
        {"ButtonInstChart", "GroupCharts"},
        {"ButtonInstText", "GroupText"},
        {"ButtonInstSwitches", "GroupSwitches"},
        {"ButtonInstOpt", "GroupOptical"},
        {"ButtonInstExt", "GroupExtended"},
        {"ButtonInstBmp", "GroupBitmap"},
        {"ButtonKanalliste", "ChannelList"},
        {"ButtonHintergrund", "Background"},
        {"ButtonClear1", "ClearDisplay"},
        {"ButtonClear", "ClearDisplay"},
        {"ButtonConsFont", "Font"},
        {"ButtonConsFile", "File"},
        {"BitBtnCom", "Serial"},
        {"BitBtnUDP", "UDP"},
        {"BitBtnURL", "URL"},
        {"ButtonTest", "ConnectionTest"},
    };
    return map;
}

} // namespace

const std::vector<QString>& Names()
{
    // Registering first means that each returned name can be looked up in the registry at once.
    RegisterOnce();
    static const std::vector<QString> names = [] {
        std::vector<QString> list;
        for (const TPicture& picture : Pictures)
            list.push_back(QString::fromLatin1(picture.Name));
        return list;
    }();
    return names;
}

// A button without an entry in the table gets a null image, so callers can test for that with
// isNull().
QImage ForButton(const QString& buttonName)
{
    RegisterOnce();
    const auto& map = ButtonPictures();
    const auto it = map.find(buttonName);
    return it == map.end() ? QImage() : uBuiltInImages::Find(it->second);
}

} // namespace uMainPictures
