#pragma once
// Colours of the views' plain widgets, as $00BBGGRR: the fill (a panel's
// colour, a shape's brush) and the outline (a shape's pen).
#include "foundation/uTypes.h"

class QWidget;

namespace uViewColours {

// The widget fills its background with the colour.
void SetFillColor(QWidget* widget, TColor colour);
TColor FillColor(const QWidget* widget);
// The outline of a framed shape.
void SetPenColor(QWidget* widget, TColor colour);
TColor PenColor(const QWidget* widget);

} // namespace uViewColours
