/*
 * Converts colours between the program's blue-high packed integers and Qt's types, scales
 * pictures, draws exact one-pixel lines, and turns the program's font value into a Qt font and
 * back. Colour work goes through the small channel helpers at the top, and system colours are
 * looked up in the palette when they are resolved, so a palette change shows at the next call.
 * Picture scaling runs one line routine twice, over rows and then over columns, with a weighted
 * accumulator between pixels. Text measuring shares one atomic image pointer, which is null until
 * the start-up routine sets it; before that, Qt's default metrics are used.
 */
#include "foundation/uDrawHelpers.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace uDrawHelpers {

namespace {

// Red sits in the lowest byte, the reverse of QRgb: 0x00FF8040 has red 0x40, green 0x80 and blue
// 0xFF.
int RedOf(TColor c)
{
    return c & 0xFF;
}
int GreenOf(TColor c)
{
    return (c >> 8) & 0xFF;
}
int BlueOf(TColor c)
{
    return (c >> 16) & 0xFF;
}
// Nothing is masked here, so each channel must already be within 0..255; a larger value would
// spill into its neighbour.
TColor RGBToColor(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// System colour indices (the classic numbering) mapped to palette roles.
constexpr std::array<QPalette::ColorRole, 32> SysColorRoles = {
    QPalette::Button,          // 0 scroll bar
    QPalette::Window,          // 1 desktop background
    QPalette::Highlight,       // 2 active caption
    QPalette::Window,          // 3 inactive caption
    QPalette::Window,          // 4 menu
    QPalette::Base,            // 5 window
    QPalette::Shadow,          // 6 window frame
    QPalette::WindowText,      // 7 menu text
    QPalette::Text,            // 8 window text
    QPalette::HighlightedText, // 9 caption text
    QPalette::Window,          // 10 active border
    QPalette::Window,          // 11 inactive border
    QPalette::Dark,            // 12 application workspace
    QPalette::Highlight,       // 13 highlight
    QPalette::HighlightedText, // 14 highlighted text
    QPalette::Button,          // 15 button face
    QPalette::Dark,            // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText,      // 18 button text
    QPalette::WindowText,      // 19 inactive caption text
    QPalette::Light,           // 20 button highlight
    QPalette::Shadow,          // 21 dark 3-D shadow
    QPalette::Midlight,        // 22 3-D light
    QPalette::ToolTipText,     // 23 tool-tip text
    QPalette::ToolTipBase,     // 24 tool-tip background
    QPalette::Window,          // 25 (unused)
    QPalette::Link,            // 26 hot light
    QPalette::Highlight,       // 27 active caption gradient
    QPalette::Window,          // 28 inactive caption gradient
    QPalette::Highlight,       // 29 menu highlight
    QPalette::Window,          // 30 menu bar
    QPalette::Window,          // 31 form
};

// qRgb sets alpha to 255, which is why scaled pictures come out opaque.
QRgb ToRgb(TColor c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

TColor FromRgb(QRgb p)
{
    return RGBToColor(qRed(p), qGreen(p), qBlue(p));
}

// Scales one line of n pixels (from, every fromStep pixels) into m pixels
// (to, every toStep pixels) by area averaging.
void ResizeLine(const QRgb* from, std::ptrdiff_t fromStep, int n, QRgb* to, std::ptrdiff_t toStep, int m)
{
    if (n == 0 || m == 0)
        return;
    // Every target pixel gets a defined opaque value first, in case rounding drift finishes fewer
    // pixels than the line holds.
    for (int k = 0; k < m; ++k)
        to[k * toStep] = qRgb(0, 0, 0);
    // Edges are measured in source pixels, each target pixel covering scale of them. With n = 3
    // and m = 2 scale is 1.5: the first target takes 0.667 of pixel 1 and 0.333 of pixel 2, the
    // second 0.333 of pixel 2 and 0.667 of pixel 3.
    const double scale = static_cast<double>(n) / m;
    TRealRGB sum;
    int k = 0;
    // Extreme enlargements can let rounding drift finish one pixel more
    // than the line holds; that pixel is not written.
    auto take = [&] {
        const TColor c = sum.TakeColor();
        if (k < m)
            to[k * toStep] = ToRgb(c);
        ++k;
    };
    double lastEdge = 0.0;
    double nextEdge = scale;
    int i = 1;
    while (i <= n) {
        const TColor pixel = FromRgb(from[(i - 1) * fromStep]);
        if (nextEdge >= i) {
            sum.AddWeighted(pixel, (i - lastEdge) / scale);
            lastEdge = i;
            // Both edges coincide, give or take the drift of repeated addition. Without the
            // tolerance, an edge a hair beyond the last source pixel would leave the loop with the
            // last target pixel never taken.
            if (nextEdge - i < 0.000001) {
                take();
                nextEdge += scale;
            }
            ++i;
        } else {
            // The target pixel ends inside this source pixel, so i stays: the rest of the source
            // pixel goes to the next target, or to several when enlarging.
            sum.AddWeighted(pixel, (nextEdge - lastEdge) / scale);
            lastEdge = nextEdge;
            nextEdge += scale;
            take();
        }
    }
}

bool IsRgb32(const QImage& image)
{
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

std::ptrdiff_t PixelsPerLine(const QImage& image)
{
    return image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb));
}

// Points to a function-local static image, so once set it stays valid. The release store pairs
// with the acquire load, so a reader that sees the pointer also sees the finished image.
std::atomic<const QImage*> MeasureBitmap{nullptr};

QFontMetrics MetricsOf(const QFont& font)
{
    if (const QImage* device = MeasureBitmap.load(std::memory_order_acquire))
        return QFontMetrics(font, device);
    return QFontMetrics(font);
}

} // namespace

// ---- colours ---------------------------------------------------------------

TColor ColorToRGB(TColor c)
{
    // clDefault lacks the system bit, so it takes this path and its low bytes give black.
    if ((c & SysColorBase) == 0)
        return c & 0xFFFFFF;
    const auto index = static_cast<std::size_t>(c & 0xFF);
    // An index beyond the table, or a call before the application object exists, gives black
    // instead of reading a missing palette.
    if (index >= SysColorRoles.size() || qGuiApp == nullptr)
        return 0;
    return FromQColor(QGuiApplication::palette().color(SysColorRoles[index]));
}

QColor ToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TColor FromQColor(const QColor& c)
{
    return RGBToColor(c.red(), c.green(), c.blue());
}

TColor MixColors(TColor c1, TColor c2, double ratio)
{
    ratio = std::clamp(ratio, 0.0, 1.0);
    const TColor a = ColorToRGB(c1);
    const TColor b = ColorToRGB(c2);
    // The cast cuts the fraction: 255 and 0 at ratio 0.5 give 127.5, stored as 127.
    auto mix = [ratio](int x, int y) { return static_cast<int>(x * ratio + y * (1.0 - ratio)); };
    return RGBToColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

TColor ScaleColor(TColor c, double factor)
{
    // Clamping comes before packing, so 200 * 1.5 = 300 becomes 255 and does not run into the next
    // channel.
    auto scale = [factor](int x) { return static_cast<int>(std::clamp(x * factor, 0.0, 255.0)); };
    return RGBToColor(scale(RedOf(c)), scale(GreenOf(c)), scale(BlueOf(c)));
}

void TRealRGB::AddWeighted(TColor colour, double weight)
{
    R += weight * RedOf(colour);
    G += weight * GreenOf(colour);
    B += weight * BlueOf(colour);
}

TColor TRealRGB::TakeColor()
{
    // nearbyint rounds halves to the even neighbour in the default mode.
    auto channel = [](double x) { return static_cast<int>(static_cast<long long>(std::nearbyint(x)) & 0xFF); };
    const TColor c = RGBToColor(channel(R), channel(G), channel(B));
    // ResizeLine uses one accumulator for a whole line, so leftovers would tint the next pixel.
    R = G = B = 0.0;
    return c;
}

void SmoothResize(const QImage& source, QImage& target)
{
    const int sw = source.width();
    const int sh = source.height();
    const int dw = target.width();
    const int dh = target.height();
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0)
        return;
    const QImage src = IsRgb32(source) ? source : source.convertToFormat(QImage::Format_RGB32);
    // This changes the caller's image format, since the column pass writes whole QRgb values.
    if (!IsRgb32(target))
        target = target.convertToFormat(QImage::Format_RGB32);

    // Scaling 100 x 50 to 20 x 10 goes through a 20 x 50 image here.
    QImage rows(dw, sh, QImage::Format_RGB32);
    for (int y = 0; y < sh; ++y)
        ResizeLine(reinterpret_cast<const QRgb*>(src.constScanLine(y)), 1, sw,
                   reinterpret_cast<QRgb*>(rows.scanLine(y)), 1, dw);

    const QRgb* from = reinterpret_cast<const QRgb*>(rows.constBits());
    QRgb* to = reinterpret_cast<QRgb*>(target.bits());
    // A column is walked by stepping one scan line's worth of pixels, taken from each image's own
    // line length.
    for (int x = 0; x < dw; ++x)
        ResizeLine(from + x, PixelsPerLine(rows), sh, to + x, PixelsPerLine(target), dh);
}

void LineTo(QPainter& painter, int x1, int y1, int x2, int y2)
{
    const QColor colour = painter.pen().color();
    if (y1 == y2 && x1 != x2) {
        // Leftwards the start is included and the end is not: from x 5 to 2 the rectangle begins
        // at 3 and is 3 wide, covering 3, 4 and 5.
        painter.fillRect(x2 > x1 ? QRect(x1, y1, x2 - x1, 1) : QRect(x2 + 1, y1, x1 - x2, 1), colour);
        return;
    }
    if (x1 == x2 && y1 != y2) {
        painter.fillRect(y2 > y1 ? QRect(x1, y1, 1, y2 - y1) : QRect(x1, y2 + 1, 1, y1 - y2), colour);
        return;
    }
    // Bresenham's walk, stopping before the end point.
    QPolygon points;
    const int dx = std::abs(x2 - x1);
    // dy is kept negative so that one error term serves both axes. From (0, 0) to (4, 2) err
    // starts at 2 and the points are (0, 0), (1, 1), (2, 1) and (3, 2).
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        points << QPoint(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (points.isEmpty())
        return;
    // The caller's pen and render hints must survive; the zero-width pen is cosmetic, one pixel
    // wide.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    painter.drawPoints(points);
    painter.restore();
}

// ---- fonts -------------------------------------------------------------------

QFont ToQFont(const TBRFont& font)
{
    QFont f;
    if (!font.Name.empty() && font.Name != "default")
        f.setFamily(QString::fromStdString(font.Name));
    // A size of 0 or less is skipped because setPointSize needs a positive value; the font then
    // keeps the platform's size. Colour has no place in a QFont and is left behind.
    if (font.Size > 0)
        f.setPointSize(std::min(font.Size, MaxFontSize));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

namespace {

// A font sized in pixels has no point size of its own; it keeps the points it
// shows at on this screen, so that saving and loading it does not shrink it to
// the platform's size.
int PointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() <= 0)
        return 0;
    // At least 1, because 0 would mean the platform's size when the value is read back. A 16-pixel
    // font on a 96 dpi screen gives 12.
    return std::max(1, static_cast<int>(std::lround(QFontInfo(font).pointSizeF())));
}

} // namespace

TBRFont FromQFont(const QFont& font, TColor color)
{
    TBRFont f;
    f.Name = font.family().toStdString();
    f.Size = PointSizeOf(font);
    f.Color = color;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    return f;
}

void CopyFont(TBRFont& target, const TBRFont& source)
{
    // The font value holds exactly name, size, style and colour.
    target = source;
    // Only the upper end is limited, so 0 or less still means the platform's size.
    target.Size = std::min(target.Size, MaxFontSize);
}

void InitMeasureBitmap()
{
    // Created once; a repeated call stores the same address again.
    static const QImage bitmap(1, 1, QImage::Format_RGB32);
    MeasureBitmap.store(&bitmap, std::memory_order_release);
}

int TextWidthOf(const QString& text, const QFont& font)
{
    return MetricsOf(font).horizontalAdvance(text);
}

int TextWidthOf(const QString& text, const TBRFont& font)
{
    return TextWidthOf(text, ToQFont(font));
}

int TextHeightOf(const QFont& font)
{
    return MetricsOf(font).size(Qt::TextSingleLine, QStringLiteral("Qg")).height();
}

int TextHeightOf(const TBRFont& font)
{
    return TextHeightOf(ToQFont(font));
}

// ---- byte streams ---------------------------------------------------------------

void StringToStream(QByteArray& stream, std::string_view text)
{
    stream = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string StreamToString(const QByteArray& stream)
{
    // The limit counts bytes, not characters: a 300-byte stream gives its first 256, zero bytes
    // included.
    const auto n = std::min<qsizetype>(stream.size(), 256);
    return std::string(stream.constData(), static_cast<std::size_t>(n));
}

} // namespace uDrawHelpers
