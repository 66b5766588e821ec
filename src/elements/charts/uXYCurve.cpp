/*
 * Keeps the points in two parallel vectors and maps them all to pixels at the start of each draw.
 * DrawLine and the marker stamp then work from that one pixel list, the markers coming last so
 * that they lie on the line. Changing the points does not repaint; the owner has to ask for a
 * replot.
 */
#include "elements/charts/uXYCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing of
// it lies inside. Works in doubles, so far-away points stay exact enough.
bool Clip(QPointF& a, QPointF& b, const QRectF& r)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    // For each side p tells the direction and q the distance to it: negative p enters, positive p
    // leaves. From (-10, 5) to (10, 5) with the left side at 0, t is -10 / -20 = 0.5, so the line
    // starts at (0, 5).
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// Closer than a pixel: the line between them shows nothing new. (Cheaper
// than rounding both, which the hot loop would pay for every point.)
bool SamePixel(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1 && std::abs(a.y() - b.y()) < 1;
}

bool Finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

TXYCurve::TXYCurve(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis)
{
}

void TXYCurve::AddPoint(double x, double y)
{
    FX.push_back(x);
    FY.push_back(y);
}

void TXYCurve::Clear()
{
    FX.clear();
    FY.clear();
}

// Both vectors lose the same number of points, since X, Y and draw pair them by index. A count
// beyond the end empties the curve.
void TXYCurve::TrimFront(std::size_t count)
{
    count = std::min(count, FX.size());
    FX.erase(FX.begin(), FX.begin() + static_cast<std::ptrdiff_t>(count));
    FY.erase(FY.begin(), FY.begin() + static_cast<std::ptrdiff_t>(count));
}

void TXYCurve::SetLook(const QColor& color, int width)
{
    FColor = color;
    setPen(QPen(color, width));
    setBrush(Qt::NoBrush);
}

double TXYCurve::selectTest(const QPointF&, bool, QVariant*) const
{
    // A negative distance tells QCustomPlot that the curve was not hit.
    return -1;
}

// The view never follows the data, so the ranges are not asked for.
QCPRange TXYCurve::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    foundRange = false;
    return {};
}

QCPRange TXYCurve::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = false;
    return {};
}

void TXYCurve::draw(QCPPainter* painter)
{
    QCPAxis* key = keyAxis();
    QCPAxis* value = valueAxis();
    if (!key || !value || FX.empty())
        return;
    FPixels.resize(FX.size());
    for (std::size_t i = 0; i < FX.size(); ++i)
        FPixels[i] = QPointF(key->coordToPixel(FX[i]), value->coordToPixel(FY[i]));
    const QRectF view = clipRect();
    // The line is cut a little outside the view, so that its cut ends stay out of sight.
    if (FLineVisible)
        DrawLine(painter,
                 view.adjusted(-pen().widthF() - 2, -pen().widthF() - 2, pen().widthF() + 2, pen().widthF() + 2));
    FMarkers.Draw(painter, view, FPixels, 1, MarkerSize, FColor);
}

void TXYCurve::DrawLine(QCPPainter* painter, const QRectF& view)
{
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    FRun.clear();
    const auto flush = [this, painter] {
        if (FRun.size() >= 2)
            painter->drawPolyline(FRun.data(), static_cast<int>(FRun.size()));
        FRun.clear();
    };
    for (std::size_t i = 1; i < FPixels.size(); ++i) {
        QPointF a = FPixels[i - 1];
        QPointF b = FPixels[i];
        // A point that is not finite breaks the line and leaves a gap.
        if (!Finite(a) || !Finite(b) || !Clip(a, b, view)) {
            flush();
            continue;
        }
        // The last segment was cut where it left the view, so this one starts a new run.
        if (FRun.empty() || !SamePixel(a, FRun.back())) {
            flush();
            FRun.push_back(a);
        }
        // The comparison is with the last point kept, so slow drift still adds a point once it
        // reaches a pixel.
        if (!SamePixel(b, FRun.back()))
            FRun.push_back(b);
    }
    flush();
}

void TXYCurve::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->setPen(pen());
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}
