#pragma once
// A style for scroll bars that paints them in solid fills; the sheets'
// scroll box gives it to its bars. A gradient-filled bar (as the Fusion
// style paints one) is split by Qt's raster engine over its thread pool once
// it spans a hundred rows or so, and waking those threads costs more than
// everything else a refresh tick paints; the scroll box's bars are repainted
// with every element under them. Everything but the bar's groove, handle and
// arrow buttons comes from the application's style.
#include <QProxyStyle>

class TSolidScrollBarStyle : public QProxyStyle {
public:
    TSolidScrollBarStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
