/*
 * Checks the drawing helpers by running them on tiny images and fixed values and comparing the
 * results with numbers worked out by hand. The resize tests build sources of a few pixels and read
 * the scaled target back, the colour tests work on packed integers, and the line test counts
 * painted pixels. Font values go through QFont and back, while text measuring is checked mostly by
 * comparison, because exact widths depend on the installed fonts. The tests share no state of
 * their own, and tables of cases carry much of the expected behaviour.
 */
#include "foundation/uDrawHelpers.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <string>
#include <vector>

namespace {

using namespace uDrawHelpers;

// A row or column of grey values as an image, one pixel thick.
QImage GreyLine(const std::vector<int>& values, bool vertical)
{
    // The value goes into red and green and its complement into blue, so 40 gives (40, 40, 215).
    // RedsOf reads back only the red channel.
    const int n = static_cast<int>(values.size());
    QImage image(vertical ? 1 : n, vertical ? n : 1, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i)
        image.setPixel(vertical ? 0 : i, vertical ? i : 0, qRgb(values[i], values[i], 255 - values[i]));
    return image;
}

std::vector<int> RedsOf(const QImage& image)
{
    // Row by row order gives the values of a one-pixel-thick image in the order GreyLine took
    // them, whichever way it lies.
    std::vector<int> reds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reds.push_back(qRed(image.pixel(x, y)));
    return reds;
}

struct TLineCase {
    std::vector<int> Source;
    int TargetLength;
    std::vector<int> Expected;
};

TEST(SmoothResize, LinesAverageByOverlap)
{
    // Each target pixel covers source length / target length source pixels. For three to two that
    // is 1.5, so the first is (0 * 1 + 90 * 0.5) / 1.5 = 30 and the second (90 * 0.5 + 180 * 1) /
    // 1.5 = 150.
    const std::vector<TLineCase> cases = {
        { { 0, 255, 0, 255 }, 2, { 128, 128 } }, // 127.5 rounds to even
        { { 0, 90, 180 }, 2, { 30, 150 } },      // 2/3 + 1/3, then 1/3 + 2/3
        { { 10, 200 }, 4, { 10, 10, 200, 200 } },
        { { 7 }, 3, { 7, 7, 7 } },
        { { 1, 2, 3, 4, 5, 6, 7 }, 1, { 4 } },
        { { 3, 3, 3 }, 7, { 3, 3, 3, 3, 3, 3, 3 } }, // drift of a third still ends on the last pixel
    };
    for (const auto& c : cases) {
        // The same numbers must come out both ways, since the rows and the columns are scaled in
        // separate passes.
        for (bool vertical : { false, true }) {
            const QImage source = GreyLine(c.Source, vertical);
            QImage target(vertical ? 1 : c.TargetLength, vertical ? c.TargetLength : 1, QImage::Format_RGB32);
            SmoothResize(source, target);
            EXPECT_EQ(RedsOf(target), c.Expected) << c.Source.size() << " -> " << c.TargetLength
                                                  << (vertical ? " vertical" : " horizontal");
        }
    }
}

TEST(SmoothResize, RoundsAfterEachPass)
{
    // Rows first: (0 + 1) / 2 = 0.5 rounds to 0, the second row stays 1;
    // then the column (0 + 1) / 2 = 0.5 rounds to 0. One pass would give 1.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(1, 1, 1));
    source.setPixel(0, 1, qRgb(1, 1, 1));
    source.setPixel(1, 1, qRgb(1, 1, 1));
    QImage target(1, 1, QImage::Format_RGB32);
    SmoothResize(source, target);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(SmoothResize, EmptySourceOrTargetLeavesTargetUnchanged)
{
    const QRgb marker = qRgb(1, 2, 3);
    QImage filled(4, 4, QImage::Format_RGB32);
    filled.fill(qRgb(200, 100, 50));
    // A QImage with a zero width or height is null, so there is nothing to average and the marker
    // colour must survive.
    for (QSize sourceSize : { QSize(0, 4), QSize(4, 0), QSize(0, 0) }) {
        QImage target(3, 3, QImage::Format_RGB32);
        target.fill(marker);
        SmoothResize(QImage(sourceSize, QImage::Format_RGB32), target);
        EXPECT_EQ(target.pixel(2, 2), marker) << sourceSize.width() << "x" << sourceSize.height();
    }
    for (QSize targetSize : { QSize(0, 3), QSize(3, 0) }) {
        QImage target(targetSize, QImage::Format_RGB32);
        SmoothResize(filled, target);
        EXPECT_TRUE(target.isNull());
    }
}

TEST(SmoothResize, ResultIsOpaqueAndKeepsChannels)
{
    // Both pixels have the same colour but opposite alpha. The result must keep 10, 20, 30
    // unweighted by alpha and come out with alpha 255, though the target started transparent.
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(10, 20, 30, 0));
    source.setPixel(1, 0, qRgba(10, 20, 30, 255));
    QImage target(1, 1, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    SmoothResize(source, target);
    EXPECT_EQ(target.pixel(0, 0), qRgba(10, 20, 30, 255));

    QImage indexed(2, 2, QImage::Format_Indexed8); // converted to take any colour
    // With a single palette entry the target could not hold the new colour unless its format
    // changed. Pixel (1, 1) also shows that the one source row fills both target rows.
    indexed.setColorCount(1);
    SmoothResize(GreyLine({ 40, 40 }, false), indexed);
    EXPECT_EQ(qRed(indexed.pixel(1, 1)), 40);
}

TEST(Colours, ConvertBetweenColorValueAndQColor)
{
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RGB notation:
    // 0x123456 is red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    EXPECT_EQ(ToQColor(clDefault), QColor(0, 0, 0));
    // The expected colour is read from the palette at run time, because it differs between
    // desktops and themes.
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    EXPECT_EQ(ToQColor(SysColorBase | 15), face);
    EXPECT_EQ(ColorToRGB(SysColorBase | 15), FromQColor(face));
    EXPECT_EQ(ColorToRGB(SysColorBase | 200), 0); // no such system colour
}

TEST(Colours, MixColors)
{
    struct TCase {
        TColor C1, C2;
        double Ratio;
        TColor Expected;
    };
    // Ratio is the share of C1, limited to 0 through 1, and each channel is cut rather than
    // rounded.
    const std::vector<TCase> cases = {
        { 0x0000FF, 0xFF0000, 1.0, 0x0000FF },
        { 0x0000FF, 0xFF0000, 0.0, 0xFF0000 },
        { 0x0000FF, 0xFF0000, 1.5, 0x0000FF },
        { 0x0000FF, 0xFF0000, -2.0, 0xFF0000 },
        { 0x0000FF, 0xFF0000, 0.5, 0x7F007F },   // 127.5 cut to 127
        { 0x64C80A, 0x000000, 0.4, 0x285004 },  // 100, 200, 10 to 40, 80, 4
        { 0x55FFFFFF, 0x000000, 1.0, 0xFFFFFF }, // an unknown top byte is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixColors(c.C1, c.C2, c.Ratio), c.Expected) << std::hex << c.C1 << " " << c.C2 << " " << c.Ratio;

    // A system colour must be resolved to its real RGB value before mixing; at a ratio of 1.0 it
    // then comes out unchanged.
    const TColor face = ColorToRGB(SysColorBase | 15);
    EXPECT_EQ(MixColors(SysColorBase | 15, 0, 1.0), face);
}

TEST(Colours, ScaleColor)
{
    // Channels are cut after scaling: 255 * 0.4 = 102, 128 * 0.4 = 51.2 gives 51, and 64 * 0.4 =
    // 25.6 gives 25.
    EXPECT_EQ(ScaleColor(0xFF8040, 0.4), (102 << 16) | (51 << 8) | 25);
    EXPECT_EQ(ScaleColor(0x00FF00, 0.1), 0x001900);
    EXPECT_EQ(ScaleColor(0x20FF8040, 0.4), ScaleColor(0xFF8040, 0.4));
    EXPECT_EQ(ScaleColor(0x808080, 0.0), 0);
    // 128 * 3 = 384 is held at 255 in each channel.
    EXPECT_EQ(ScaleColor(0x808080, 3.0), 0xFFFFFF); // saturates, no carry into the next byte
    EXPECT_EQ(ScaleColor(0x808080, -1.0), 0);
}

TEST(Colours, TakeColorRoundsHalfToEvenAndRestarts)
{
    // Fractions add up across calls and are rounded only in TakeColor, which also clears the sums.
    // Green 1.5 therefore becomes 2, and a second call at once gives 0.
    TRealRGB sum;
    sum.AddWeighted(0x010101, 0.5);  // 0.5 each
    sum.AddWeighted(0x030201, 0.5);  // red 1, green 1.5, blue 2
    EXPECT_EQ(sum.TakeColor(), (2 << 16) | (2 << 8) | 1);
    EXPECT_EQ(sum.TakeColor(), 0);
    sum.AddWeighted(0x0000FF, 0.5);  // 127.5
    sum.AddWeighted(0x000005, 0.5);  // + 2.5 = 130
    EXPECT_EQ(sum.TakeColor(), 130);
    sum.AddWeighted(0x000005, 0.5);  // 2.5
    EXPECT_EQ(sum.TakeColor(), 2);
}

TEST(LineTo, LeavesOutTheEndPixel)
{
    struct TCase {
        QPoint From, To;
        std::vector<QPoint> Lit;
    };
    // The start pixel is painted and the end pixel is not, so a line that starts where it ends
    // paints nothing. The shallow case steps once in x per pixel and rounds y: from (6, 0), y is
    // 1/3 at x = 5 and stays 0, then 2/3 at x = 4 and becomes 1.
    const std::vector<TCase> cases = {
        { { 2, 5 }, { 6, 5 }, { { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 } } },
        { { 6, 5 }, { 2, 5 }, { { 6, 5 }, { 5, 5 }, { 4, 5 }, { 3, 5 } } },
        { { 1, 1 }, { 1, 4 }, { { 1, 1 }, { 1, 2 }, { 1, 3 } } },
        { { 1, 4 }, { 1, 1 }, { { 1, 4 }, { 1, 3 }, { 1, 2 } } },
        { { 0, 0 }, { 3, 3 }, { { 0, 0 }, { 1, 1 }, { 2, 2 } } },
        { { 6, 0 }, { 0, 2 }, { { 6, 0 }, { 5, 0 }, { 4, 1 }, { 3, 1 }, { 2, 1 }, { 1, 2 } } },
        { { 3, 3 }, { 3, 3 }, {} },
    };
    for (const auto& c : cases) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            // Smoothing and a pen three wide are set on purpose: the line must still be one pixel
            // thick and pure red.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(QColor(255, 0, 0), 3));
            LineTo(painter, c.From.x(), c.From.y(), c.To.x(), c.To.y());
        }
        // Counting every pixel that is not white catches stray ones, which the position check
        // below would miss.
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++lit;
        EXPECT_EQ(lit, static_cast<int>(c.Lit.size())) << c.From.x() << "," << c.From.y() << " -> " << c.To.x() << "," << c.To.y();
        for (QPoint p : c.Lit)
            EXPECT_EQ(image.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    }
}

TEST(Fonts, ValueRoundTripsThroughQFont)
{
    TBRFont font;
    font.Name = "DejaVu Sans";
    font.Size = 13;
    font.Color = 0x00ECFFFF;
    font.Bold = true;
    font.Underline = true;
    const QFont q = ToQFont(font);
    EXPECT_EQ(q.family(), "DejaVu Sans");
    EXPECT_EQ(q.pointSize(), 13);
    EXPECT_TRUE(q.bold());
    EXPECT_FALSE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.strikeOut());
    // QFont holds no colour, so it is handed back in separately for the round trip to be equal.
    EXPECT_EQ(FromQFont(q, 0x00ECFFFF), font);

    // A size of 0 stands for the application's default point size.
    const TBRFont defaults;
    EXPECT_EQ(defaults.Name, "default");
    EXPECT_EQ(defaults.Size, 0);
    EXPECT_EQ(defaults.Color, clDefault);
    EXPECT_EQ(ToQFont(defaults).pointSize(), QFont().pointSize());
}

TEST(Fonts, PixelSizedFontKeepsItsHeightThroughTheValue)
{
    QFont q(QStringLiteral("DejaVu Sans Mono"));
    // A font set in pixels reports a point size of -1, so the value needs a converted one. Whole
    // points cost up to a pixel: at 96 dots per inch 17 pixels are 12.75 points, hence the
    // tolerance.
    q.setPixelSize(17);
    const TBRFont value = FromQFont(q);
    EXPECT_GT(value.Size, 0);
    const int shown = QFontInfo(ToQFont(value)).pixelSize();
    EXPECT_NEAR(shown, 17, 1);
}

TEST(Fonts, CopyFontCopiesNameSizeStyleAndColour)
{
    TBRFont source;
    source.Name = "Lucida Console";
    source.Size = 11;
    source.Color = 0x474747;
    source.Italic = true;
    source.StrikeOut = true;
    TBRFont target;
    // Bold is set only in the target, so equality also proves that the copy clears styles the
    // source lacks.
    target.Bold = true;
    CopyFont(target, source);
    EXPECT_EQ(target, source);
}

TEST(Fonts, MeasuringFollowsTextAndSize)
{
    InitMeasureBitmap();
    TBRFont small;
    small.Name = "DejaVu Sans";
    small.Size = 8;
    TBRFont large = small;
    large.Size = 20;
    EXPECT_GT(TextHeightOf(small), 0);
    EXPECT_GT(TextHeightOf(large), TextHeightOf(small));
    EXPECT_GT(TextWidthOf("Schnittstelle", small), TextWidthOf("Schnitt", small));
    EXPECT_GT(TextWidthOf("Schnitt", large), TextWidthOf("Schnitt", small));
    EXPECT_EQ(TextWidthOf("", small), 0);
    EXPECT_EQ(TextWidthOf("Qg", ToQFont(small)), TextWidthOf("Qg", small));
}

TEST(Streams, TextIntoAndOutOfAByteStream)
{
    QByteArray stream("old content that is longer");
    // The explicit length keeps the zero byte and the x after it, and the size check shows that
    // the longer old content is gone.
    StringToStream(stream, std::string_view("#5F1;\0x", 7));
    EXPECT_EQ(stream.size(), 7);
    EXPECT_EQ(StreamToString(stream), std::string("#5F1;\0x", 7));

    std::string long300;
    for (int i = 0; i < 300; ++i)
        long300 += static_cast<char>('a' + i % 26);
    StringToStream(stream, long300);
    // Of the 300 characters only the first 256 come back.
    EXPECT_EQ(StreamToString(stream), long300.substr(0, 256));
    EXPECT_EQ(StreamToString(QByteArray()), "");
}

} // namespace
