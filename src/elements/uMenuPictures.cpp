/*
 * Paints the menu pictures from vector drawings, so that they can be rendered afresh for each size
 * and screen scale. Icon hands out one icon per picture, each with a TPictureEngine behind it;
 * when Qt needs pixels, the engine calls Render, which calls Paint, which scales a painter and
 * runs the function that Drawings holds for that picture. The drawing functions therefore work in
 * a small grid of Size by Size units with y growing downwards, not in pixels. A helper leaves its
 * pen and brush set, so a drawing has to set its own before its next shape.
 */
#include "elements/uMenuPictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace uMenuPictures {
namespace {

const QColor Ink(0x3C, 0x46, 0x50);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Blue(0x2E, 0x6D, 0xB4);
const QColor LightBlue(0xC4, 0xDB, 0xF2);
const QColor Green(0x2E, 0x9B, 0x47);
const QColor LightGreen(0x7C, 0xE0, 0x8E);
const QColor Red(0xD8, 0x33, 0x33);
const QColor LightRed(0xFF, 0xA0, 0xA0);
const QColor Yellow(0xF4, 0xC8, 0x5A);
const QColor Grey(0x8C, 0x96, 0xA0);
const QColor LightGrey(0xDC, 0xE1, 0xE6);
const QColor Screen(0x2B, 0x31, 0x38);

// The width is in grid units and grows with the picture: 1.0 is two pixels wide when the picture
// is drawn at twice Size. Round caps add half the width beyond each end of a line.
QPen Line(const QColor& colour, qreal width = 1.0)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The edge is centred on the outline, so half its width lies outside r. A box 15 wide that starts
// at 0.5 thus covers 0 to 16 with its edge.
void Box(QPainter& p, const QRectF& r, const QColor& fill, const QColor& edge, qreal radius = 1.5)
{
    p.setPen(Line(edge));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

void Lamp(QPainter& p, QPointF centre, qreal radius, const QColor& lit, const QColor& glow)
{
    // The bright spot lies a third of the radius up and left of the centre. Beyond 1.3 radii the
    // gradient keeps the lit colour, so the lower right rim is plain.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    g.setColorAt(0, glow);
    g.setColorAt(1, lit);
    p.setPen(Line(Ink, 0.8));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// A row of three seven-segment-like digits as bars.
void Digits(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Line(colour, 1.2));
    const qreal w = r.width() / 3;
    for (int i = 0; i < 3; ++i) {
        // Each digit gets a third of the width less a gap of 2: in the numeric display a third is
        // about 3.87, so the first digit runs from 3.0 to about 4.87.
        const qreal x = r.left() + i * w + 0.8;
        const qreal x2 = x + w - 2.0;
        p.drawLine(QPointF(x, r.top()), QPointF(x2, r.top()));
        p.drawLine(QPointF(x2, r.top()), QPointF(x2, r.bottom()));
        p.drawLine(QPointF(x, r.bottom()), QPointF(x2, r.bottom()));
        if (i != 1)
            p.drawLine(QPointF(x, r.center().y()), QPointF(x2, r.center().y()));
    }
}

void Axes(QPainter& p)
{
    p.setPen(Line(Ink));
    p.drawLine(QPointF(2, 1.5), QPointF(2, 14));
    p.drawLine(QPointF(2, 14), QPointF(14.5, 14));
}

void DrawGauge(QPainter& p)
{
    p.setPen(Line(Ink));
    p.setBrush(Paper);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // is the upper half of a circle of radius 7 around (8, 10), where the needle starts.
    p.drawPie(QRectF(1, 3, 14, 14), 0, 180 * 16);
    p.setPen(Line(Grey, 0.8));
    for (int i = 0; i <= 4; ++i) {
        // Five marks 45 degrees apart, from the left over the top to the right: i 0 gives (2, 10),
        // i 2 gives (8, 4). The sine is subtracted because y grows downwards.
        const double a = std::numbers::pi * i / 4;
        p.drawLine(QPointF(8 - 6 * std::cos(a), 10 - 6 * std::sin(a)),
                   QPointF(8 - 4.8 * std::cos(a), 10 - 4.8 * std::sin(a)));
    }
    p.setPen(Line(Red, 1.4));
    p.drawLine(QPointF(8, 10), QPointF(11.5, 5.2));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(8, 10), 1.3, 1.3);
}

void DrawNumericDisplay(QPainter& p)
{
    Box(p, QRectF(0.5, 3.5, 15, 9), Screen, Ink);
    Digits(p, QRectF(2.2, 5.5, 11.6, 5), LightGreen);
}

void DrawTimeChart(QPainter& p)
{
    Axes(p);
    QPainterPath curve(QPointF(3, 10));
    curve.cubicTo(QPointF(5, 2), QPointF(7, 2), QPointF(8.5, 8));
    curve.cubicTo(QPointF(10, 13), QPointF(12, 12), QPointF(14.5, 4));
    p.setPen(Line(Blue, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

void DrawXYChart(QPainter& p)
{
    Axes(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    for (const QPointF& c : {QPointF(5, 11), QPointF(7, 8), QPointF(9.5, 9.5), QPointF(10.5, 5.5), QPointF(13, 4)})
        p.drawEllipse(c, 1.1, 1.1);
}

void DrawRemoteLabel(QPainter& p)
{
    Box(p, QRectF(0.5, 3.5, 15, 9), Paper, Ink);
    p.setPen(Line(Ink, 1.3));
    p.drawLine(QPointF(3, 6.5), QPointF(13, 6.5));
    p.drawLine(QPointF(3, 9.5), QPointF(9.5, 9.5));
}

void DrawTextSender(QPainter& p)
{
    Box(p, QRectF(0.5, 4.5, 10, 7), Paper, Ink);
    p.setPen(Line(Ink, 1.2));
    p.drawLine(QPointF(2.5, 8), QPointF(7, 8));
    p.setPen(Line(Green, 1.4));
    p.drawLine(QPointF(9.5, 8), QPointF(15, 8));
    p.drawLine(QPointF(12.5, 5.5), QPointF(15, 8));
    p.drawLine(QPointF(12.5, 10.5), QPointF(15, 8));
}

void DrawPushButton(QPainter& p)
{
    QLinearGradient g(0, 3, 0, 13);
    g.setColorAt(0, Paper);
    g.setColorAt(1, LightGrey);
    p.setPen(Line(Ink));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2.5, 2.5);
    p.setPen(Line(Grey, 1.0));
    p.drawLine(QPointF(3, 11.3), QPointF(13, 11.3));
}

void DrawLed(QPainter& p)
{
    Lamp(p, QPointF(8, 8), 5.5, Red, LightRed);
}

void DrawBlinkingLed(QPainter& p)
{
    Lamp(p, QPointF(8, 8), 3.8, Yellow, Paper);
    p.setPen(Line(Yellow.darker(120), 1.2));
    for (int i = 0; i < 8; ++i) {
        // Eight rays in steps of 45 degrees. They start at 5.3, clear of the lamp's radius of 3.8,
        // and with the round caps reach 15.8 at most.
        const double a = std::numbers::pi * i / 4;
        p.drawLine(QPointF(8 + 5.3 * std::cos(a), 8 + 5.3 * std::sin(a)),
                   QPointF(8 + 7.2 * std::cos(a), 8 + 7.2 * std::sin(a)));
    }
}

void DrawFileRecorder(QPainter& p)
{
    QPolygonF sheet({QPointF(2.5, 0.5), QPointF(10, 0.5), QPointF(13.5, 4), QPointF(13.5, 15.5), QPointF(2.5, 15.5)});
    p.setPen(Line(Ink));
    p.setBrush(Paper);
    p.drawPolygon(sheet);
    p.setPen(Line(Grey, 0.9));
    for (qreal y : {5.0, 7.5, 10.0})
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(QPointF(11.5, 12.8), 2.6, 2.6);
}

void DrawPicture(QPainter& p)
{
    Box(p, QRectF(0.5, 2.5, 15, 11), LightBlue, Ink, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawPolygon(
        QPolygonF({QPointF(1, 13), QPointF(6, 6.5), QPointF(9.5, 10.5), QPointF(11.5, 8.5), QPointF(15, 13)}));
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
}

void DrawSwitchBar(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        const qreal x = 0.5 + i * 5.2;
        const bool on = i != 1;
        Box(p, QRectF(x, 2.5, 4.4, 11), on ? LightGreen : LightGrey, Ink, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // The knob is at the top of a bar that is on, and 5 lower in the middle one, which is off.
        p.drawRect(QRectF(x + 1, on ? 3.5 : 8.5, 2.4, 4));
    }
}

void DrawInOut(QPainter& p)
{
    p.setPen(Line(Green, 1.5));
    p.drawLine(QPointF(1, 5), QPointF(14, 5));
    p.drawLine(QPointF(11, 2.5), QPointF(14, 5));
    p.drawLine(QPointF(11, 7.5), QPointF(14, 5));
    p.setPen(Line(Blue, 1.5));
    p.drawLine(QPointF(15, 11), QPointF(2, 11));
    p.drawLine(QPointF(5, 8.5), QPointF(2, 11));
    p.drawLine(QPointF(5, 13.5), QPointF(2, 11));
}

void DrawBarGraph(QPainter& p)
{
    Box(p, QRectF(4.5, 0.5, 7, 15), LightGrey, Ink, 1);
    p.setPen(Qt::NoPen);
    // Counts from the top down: red at y 6, yellow at 8, green at 10, 12 and 14. The box above 6
    // stays empty, so the bar looks partly filled.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i < 1 ? Red : (i < 2 ? Yellow : Green));
        if (i >= 3)
            p.setBrush(Green);
        p.drawRect(QRectF(6, 6 + i * 2, 4, 1.4));
    }
}

void DrawNumericInput(QPainter& p)
{
    Box(p, QRectF(0.5, 3.5, 11, 9), Paper, Ink);
    Digits(p, QRectF(1.8, 5.5, 8.4, 5), Ink);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF({QPointF(12.5, 7), QPointF(15.5, 7), QPointF(14, 4.2)}));
    p.drawPolygon(QPolygonF({QPointF(12.5, 9), QPointF(15.5, 9), QPointF(14, 11.8)}));
}

void DrawClockedOutput(QPainter& p)
{
    p.setPen(Line(Ink));
    p.setBrush(Paper);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    p.setPen(Line(Ink, 1.3));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    p.setPen(Line(Grey, 0.8));
    // Every third of twelve hours gets a mark: 0, 3, 6 and 9 give 0, 90, 180 and 270 degrees.
    for (int i = 0; i < 12; i += 3) {
        const double a = std::numbers::pi * i / 6;
        p.drawLine(QPointF(8 + 5.2 * std::cos(a), 8 + 5.2 * std::sin(a)),
                   QPointF(8 + 6.2 * std::cos(a), 8 + 6.2 * std::sin(a)));
    }
}

void DrawBeeper(QPainter& p)
{
    p.setPen(Line(Ink));
    p.setBrush(Grey);
    p.drawPolygon(
        QPolygonF({QPointF(1, 6), QPointF(4, 6), QPointF(8, 2.5), QPointF(8, 13.5), QPointF(4, 10), QPointF(1, 10)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(Line(Blue, 1.2));
    // Sixteenths of a degree again: from 60 degrees below three o'clock over a span of 120, so
    // both waves bulge to the right, away from the horn.
    p.drawArc(QRectF(6, 5, 6, 6), -60 * 16, 120 * 16);
    p.drawArc(QRectF(5, 2.5, 10, 11), -60 * 16, 120 * 16);
}

void DrawLedBar(QPainter& p)
{
    const QColor lit[] = {Green, Green, Yellow, Red};
    for (int i = 0; i < 4; ++i)
        Lamp(p, QPointF(2.2 + i * 3.9, 8), 1.7, i < 3 ? lit[i] : LightGrey, Paper);
}

void DrawLookUpTable(QPainter& p)
{
    Box(p, QRectF(0.5, 1.5, 15, 13), Paper, Ink, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(LightBlue);
    p.drawRect(QRectF(1, 2, 14, 3));
    p.setPen(Line(Ink, 0.8));
    p.drawLine(QPointF(8, 2), QPointF(8, 14.5));
    for (qreal y : {5.0, 8.2, 11.4})
        p.drawLine(QPointF(1, y), QPointF(15, y));
}

void DrawBitmapButton(QPainter& p)
{
    // The button must be painted first, as the small picture goes on top of its face.
    DrawPushButton(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawPolygon(QPolygonF({QPointF(4, 10.5), QPointF(7, 6), QPointF(9, 9), QPointF(10.5, 7.5), QPointF(12, 10.5)}));
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(10.5, 5.5), 1.1, 1.1);
}

void DrawBitmapSwitch(QPainter& p)
{
    p.setPen(Line(Ink));
    p.setBrush(LightGreen);
    p.drawRoundedRect(QRectF(0.5, 4, 15, 8), 4, 4);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(11.5, 8), 3, 3);
}

void DrawBitmapSlider(QPainter& p)
{
    p.setPen(Line(Grey, 2));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.setPen(Line(Blue, 2));
    p.drawLine(QPointF(1.5, 8), QPointF(9, 8));
    Box(p, QRectF(7, 3.5, 4, 9), Paper, Ink, 1);
}

using TDraw = void (*)(QPainter&);
// Paint uses the value of a TMenuPicture as the index, so the order here must be that of the
// enumerators. The compiler does not notice a swap or a missing last entry; the latter would leave
// a null pointer for Paint to call.
constexpr std::array<TDraw, MenuPictureCount> Drawings{
    DrawGauge,         DrawNumericDisplay, DrawTimeChart, DrawXYChart,     DrawRemoteLabel,
    DrawTextSender,    DrawPushButton,     DrawLed,       DrawBlinkingLed, DrawFileRecorder,
    DrawPicture,       DrawSwitchBar,      DrawInOut,     DrawBarGraph,    DrawNumericInput,
    DrawClockedOutput, DrawBeeper,         DrawLedBar,    DrawLookUpTable, DrawBitmapButton,
    DrawBitmapSwitch,  DrawBitmapSlider};

// Paints the vector picture at whatever size and scale the icon is asked
// for; a disabled item gets a pale grey copy.
class TPictureEngine : public QIconEngine {
public:
    explicit TPictureEngine(TMenuPicture picture) : FPicture(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        // The rectangle is in logical units, so the picture is rendered at side times the device's
        // scale and then marked with it: side 16 at 1.5 gives 24 pixels. In a longer rectangle the
        // picture stays square at the top-left corner.
        QImage image = Render(static_cast<int>(std::lround(side * dpr)), mode);
        image.setDevicePixelRatio(dpr);
        painter->drawImage(QRectF(rect.topLeft(), QSizeF(side, side)), image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // The size comes in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap pixmap = QPixmap::fromImage(Render(std::min(size.width(), size.height()), mode));
        // This only labels the pixels and does not resize them: a size of 32 with a scale of 2
        // stays 32 pixels and shows as 16 units.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    // The new engine belongs to the caller.
    QIconEngine* clone() const override { return new TPictureEngine(FPicture); }
    QString key() const override { return QStringLiteral("brenlo-menu-picture"); }

private:
    QImage Render(int pixels, QIcon::Mode mode) const
    {
        QImage image = Paint(FPicture, pixels);
        if (mode == QIcon::Disabled) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // The pixels store colours already multiplied by alpha, so that is undone
                    // first; otherwise half-covered edges would count as darker. Opaque Blue (46,
                    // 109, 180) has a grey of 98, becomes (98 + 255) / 2 = 176 and gets alpha 127.
                    // A fully transparent pixel stays transparent.
                    const QRgb colour = qUnpremultiply(line[x]);
                    const int grey = (qGray(colour) + 255) / 2;
                    const int alpha = qAlpha(colour) / 2;
                    line[x] = qPremultiply(qRgba(grey, grey, grey, alpha));
                }
            }
        }
        return image;
    }

    TMenuPicture FPicture;
};

} // namespace

QImage Paint(TMenuPicture picture, int pixels)
{
    // At least one pixel, since a size of 0 or less would make a null image that no painter can
    // draw on.
    QImage image(std::max(pixels, 1), std::max(pixels, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(image.width() / static_cast<qreal>(Size), image.height() / static_cast<qreal>(Size));
    // at() throws std::out_of_range for a value beyond the table instead of calling a stray
    // pointer.
    Drawings.at(static_cast<std::size_t>(picture))(p);
    return image;
}

QIcon Icon(TMenuPicture picture)
{
    // Made on the first call, in the GUI thread, and kept for the run.
    static const std::array<QIcon, MenuPictureCount> icons = [] {
        std::array<QIcon, MenuPictureCount> made;
        // Each QIcon takes ownership of its engine, so nothing here deletes it.
        for (int i = 0; i < MenuPictureCount; ++i)
            made.at(static_cast<std::size_t>(i)) = QIcon(new TPictureEngine(static_cast<TMenuPicture>(i)));
        return made;
    }();
    return icons.at(static_cast<std::size_t>(picture));
}

} // namespace uMenuPictures
