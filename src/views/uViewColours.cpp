/*
 * Keeps both colours in the widget's own palette, the fill under Window and the outline under
 * WindowText, so the getters read back what the setters stored. A null widget is ignored when
 * setting and reads as 0, the same as black.
 */
#include "views/uViewColours.h"

#include "foundation/uDrawHelpers.h"

#include <QWidget>

namespace uViewColours {

void SetFillColor(QWidget* widget, TColor colour)
{
    if (!widget)
        return;
    // Without this, a plain child widget leaves its Window colour unpainted.
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, uDrawHelpers::ToQColor(colour));
    widget->setPalette(p);
}

TColor FillColor(const QWidget* widget)
{
    return widget ? uDrawHelpers::FromQColor(widget->palette().color(QPalette::Window)) : 0;
}

void SetPenColor(QWidget* widget, TColor colour)
{
    if (!widget)
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, uDrawHelpers::ToQColor(colour));
    widget->setPalette(p);
}

TColor PenColor(const QWidget* widget)
{
    return widget ? uDrawHelpers::FromQColor(widget->palette().color(QPalette::WindowText)) : 0;
}

} // namespace uViewColours
