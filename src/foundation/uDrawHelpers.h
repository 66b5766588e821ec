#pragma once
// Drawing and colour routines of the owner-drawn elements and widgets:
// colour conversion, the program's font value, text measuring, mixing and
// dimming colours, smooth picture scaling and a few byte-stream helpers.
#include "foundation/uTypes.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string>
#include <string_view>

class QPainter;

namespace uDrawHelpers {

// ---- colours ---------------------------------------------------------------

// The "default colour" value: a font or control colour left to the platform.
// Resolved to plain RGB it is black.
inline constexpr TColor clDefault = 0x20000000;
// System colours carry this in the top byte and a palette index below.
inline constexpr TColor SysColorBase = static_cast<TColor>(0x80000000u);

// Plain $00BBGGRR: system colours become their current palette value, every
// other colour keeps its low three bytes.
TColor ColorToRGB(TColor c);
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

// Per channel c1 * ratio + c2 * (1 - ratio), fraction cut off; ratio clamped
// to 0 .. 1, both colours resolved to plain RGB first.
TColor MixColors(TColor c1, TColor c2, double ratio);
// Each channel times factor, fraction cut off, top byte dropped; system
// colours are not resolved. A factor outside 0 .. 1 saturates each channel
// at 0 or 255.
TColor ScaleColor(TColor c, double factor);

// Accumulates weighted colours of one target pixel.
struct TRealRGB {
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;

    void AddWeighted(TColor colour, double weight);
    // Rounds each sum half to even, keeps its low 8 bits, packs them and
    // starts the next pixel at zero.
    TColor TakeColor();
};

// Scales source into target at the target's current size by area averaging:
// rows into a dw x sh image, then its columns into the target, each pass
// rounding to whole channel values. An empty source or target leaves the
// target unchanged. The result is opaque.
void SmoothResize(const QImage& source, QImage& target);

// Draws a one-pixel line in the painter's pen colour from (x1, y1) up to but
// not including (x2, y2), as the classic LineTo does; a line whose ends are
// equal draws nothing. The painter must not be scaled.
void LineTo(QPainter& painter, int x1, int y1, int x2, int y2);

// ---- fonts -------------------------------------------------------------------

// The program's one font value: what a section file saves, the property
// editor edits and an element keeps beside its Qt fonts.
struct TBRFont {
    std::string Name = "default"; // UTF-8; "default" or empty: the platform's font
    int Size = 0;                 // points; 0 or less: the platform's size
    TColor Color = clDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TBRFont&) const = default;
};

// The largest point size an element's font takes: far beyond any panel's
// text, while a damaged file's size of a billion points would make every
// glyph a picture larger than the memory of a small board.
inline constexpr int MaxFontSize = 500;

QFont ToQFont(const TBRFont& font);
// Name, point size and style of a Qt font, with the given colour.
TBRFont FromQFont(const QFont& font, TColor color = clDefault);

// Copies name, size (at most MaxFontSize), style and colour.
void CopyFont(TBRFont& target, const TBRFont& source);

// Prepares measuring (start-up, GUI thread): texts are then measured for an
// off-screen image, independent of any screen.
void InitMeasureBitmap();
int TextWidthOf(const QString& text, const QFont& font);
int TextWidthOf(const QString& text, const TBRFont& font);
// Height of "Qg": covers capitals and descenders.
int TextHeightOf(const QFont& font);
int TextHeightOf(const TBRFont& font);

// ---- byte streams ---------------------------------------------------------------

// The stream becomes exactly the text's bytes.
void StringToStream(QByteArray& stream, std::string_view text);
// The first 256 bytes of the stream at most.
std::string StreamToString(const QByteArray& stream);

} // namespace uDrawHelpers
