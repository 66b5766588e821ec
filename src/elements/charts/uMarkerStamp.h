#pragma once
// Square point markers in one colour, drawn in one call: one square per
// point, centred on the point's nearest pixel, for the first point of each
// cell of the area only; the later points of a cell would be covered nearly
// whole by it. Points up to a pixel outside the area are marked on its edge
// (where the axes put their upper ends); points further out get none.
#include <QColor>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

class QPainter;

class TMarkerStamp {
public:
    // `cell` pixels square cells; `size` pixels square markers.
    void Draw(QPainter* painter, const QRectF& area, std::span<const QPointF> points, int cell, int size,
              const QColor& color);

private:
    // Scratch space kept between draws.
    std::vector<std::uint8_t> FMarked;
    std::vector<QRect> FSquares;
};
