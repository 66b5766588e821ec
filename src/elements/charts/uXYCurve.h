#pragma once
// A curve of (x, y) points in the order they arrived: x is not sorted, and
// the line joins the points in that order, so QCustomPlot's graph (sorted by
// key) does not fit. Drawing maps each point through its axes' current
// ranges, leaves out points that fall on the pixel of the one before, clips
// the line to the view in floating point (a point far outside neither
// overflows pixel integers nor cuts a visible segment) and draws one 5 x 5
// marker per pixel.
#include "elements/charts/uMarkerStamp.h"

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

class TXYCurve : public QCPAbstractPlottable {
public:
    static constexpr int MarkerSize = 5;

    TXYCurve(QCPAxis* keyAxis, QCPAxis* valueAxis);

    void AddPoint(double x, double y);
    void Clear();
    // Drops the oldest points at once.
    void TrimFront(std::size_t count);
    std::size_t Count() const { return FX.size(); }
    double X(std::size_t i) const { return FX[i]; }
    double Y(std::size_t i) const { return FY[i]; }

    // Line and markers in the colour, the line in the width.
    void SetLook(const QColor& color, int width);
    void SetLineVisible(bool visible) { FLineVisible = visible; }
    bool LineVisible() const { return FLineVisible; }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    void DrawLine(QCPPainter* painter, const QRectF& view);

    std::vector<double> FX;
    std::vector<double> FY;
    QColor FColor;
    bool FLineVisible = true;
    // Scratch space kept between draws.
    std::vector<QPointF> FPixels;
    std::vector<QPointF> FRun;
    TMarkerStamp FMarkers;
};
