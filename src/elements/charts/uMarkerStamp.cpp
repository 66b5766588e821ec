#include "elements/charts/uMarkerStamp.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void TMarkerStamp::Draw(QPainter* painter, const QRectF& area, std::span<const QPointF> points, int cell, int size,
                        const QColor& color)
{
    const QRect pixels = area.toAlignedRect();
    if (pixels.isEmpty())
        return;
    cell = std::max(1, cell);
    const int columns = (pixels.width() + cell - 1) / cell;
    const int rows = (pixels.height() + cell - 1) / cell;
    FMarked.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    const int half = size / 2;
    FSquares.clear();
    // The axes map their upper ends one pixel beyond the area (the right
    // end to its right edge plus one, the top to its top minus one): a point
    // that far out is on the edge.
    const QRectF reach = area.adjusted(-1, -1, 1, 1);
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !reach.contains(p))
            continue;
        // Inside the area, so small: truncation after the half rounds.
        const int x = std::clamp(static_cast<int>(std::floor(p.x() + 0.5)), pixels.left(), pixels.right());
        const int y = std::clamp(static_cast<int>(std::floor(p.y() + 0.5)), pixels.top(), pixels.bottom());
        std::uint8_t& marked =
            FMarked[static_cast<std::size_t>((y - pixels.top()) / cell) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>((x - pixels.left()) / cell)];
        if (marked)
            continue;
        marked = 1;
        FSquares.emplace_back(x - half, y - half, size, size);
    }
    // One call for all: the paint engine's per-call work is paid once.
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRects(FSquares.data(), static_cast<int>(FSquares.size()));
}
