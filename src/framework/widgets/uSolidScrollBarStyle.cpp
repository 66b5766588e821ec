/*
 * Paints a scroll bar in layers: the groove, the handle, then the two arrow buttons. The
 * sub-control rectangles come from the base style, so the bar keeps the application style's
 * geometry and only its fills differ. Other controls are handed on unchanged.
 */
#include "framework/widgets/uSolidScrollBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

QColor Groove(const QPalette& palette)
{
    return palette.color(QPalette::Window).darker(104);
}

QColor Handle(const QPalette& palette, bool pressed)
{
    return palette.color(QPalette::Button).darker(pressed ? 165 : 140);
}

} // namespace

// With no base style given, QProxyStyle works on top of the application's style.
TSolidScrollBarStyle::TSolidScrollBarStyle() : QProxyStyle(nullptr)
{
}

void TSolidScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    // The cast gives null when the option is not a slider's; such a call goes to the base style.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette& palette = bar->palette;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    painter->fillRect(bar->rect, Groove(palette));
    const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    // A bar with nothing to scroll gets no handle. The handle is filled one pixel smaller on each
    // side, so the groove shows round it.
    if (handle.isValid() && bar->maximum > bar->minimum)
        painter->fillRect(handle.adjusted(1, 1, -1, -1), Handle(palette, pressed));
    // The arrow buttons: a plain face and the style's own arrow.
    const struct {
        SubControl Part;
        PrimitiveElement Arrow;
    } buttons[] = {{SC_ScrollBarSubLine, horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp},
                   {SC_ScrollBarAddLine, horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown}};
    for (const auto& button : buttons) {
        const QRect face = subControlRect(control, bar, button.Part, widget);
        // Where the base style gives no valid rectangle for a button, none is drawn.
        if (!face.isValid())
            continue;
        const bool down = (bar->activeSubControls & button.Part) && (bar->state & State_Sunken);
        painter->fillRect(face, down ? Handle(palette, true) : palette.color(QPalette::Button));
        QStyleOption arrow(*bar);
        arrow.rect = face.adjusted(3, 3, -3, -3);
        arrow.state = bar->state | (bar->maximum > bar->minimum ? State_Enabled : State_None);
        proxy()->drawPrimitive(button.Arrow, &arrow, painter, widget);
    }
}
