#pragma once
// Colours are kept as $00BBGGRR values and converted only when painting.
#include "foundation/uTypes.h"

#include <QColor>

namespace uPaintColor {
inline QColor ToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
} // namespace uPaintColor
