/*
 * Keeps a colour and repaints when it is set. A paint fills an off-screen picture, adds two nested
 * one-pixel outlines and copies the result to the widget in one call.
 */
#include "framework/widgets/uFramePanel.h"

#include "foundation/uDrawHelpers.h"

#include <QPainter>

TFramePanel::TFramePanel(QWidget* parent) : QWidget(parent) {}

void TFramePanel::SetColor(TColor color)
{
    FColor = color;
    update();
}

void TFramePanel::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // The buffer is reallocated only after a size change; the fill below covers it whole, so
    // nothing of the previous paint remains.
    if (Buffer.size() != size()) {
        Buffer = QImage(size(), QImage::Format_RGB32);
    }
    {
        QPainter p(&Buffer);
        p.fillRect(0, 0, w, h, uDrawHelpers::ToQColor(FColor));
        p.setPen(uDrawHelpers::ToQColor(FrameColor));
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(uDrawHelpers::ToQColor(InnerLineColor));
        uDrawHelpers::LineTo(p, 1, 1, 1, h - 2);
        uDrawHelpers::LineTo(p, 1, h - 2, w - 2, h - 2);
        uDrawHelpers::LineTo(p, w - 2, h - 2, w - 2, 1);
        uDrawHelpers::LineTo(p, w - 2, 1, 1, 1);
    }
    QPainter(this).drawImage(0, 0, Buffer);
}
