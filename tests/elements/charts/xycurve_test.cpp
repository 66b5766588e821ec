/*
 * Draws a TXYCurve on a small off-screen plot and judges it by the colour of single pixels. Each
 * test adds points, calls Render and only then looks up places through At, because At converts
 * with the axis rect that the drawing has laid out. The order of the AddPoint calls is part of
 * each case, since a line joins neighbours in arrival order.
 */
#include "elements/charts/uXYCurve.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 100 x 100 plot without margins: x and y 0..10, 10 pixels per unit.
class XYCurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plot = std::make_unique<QCustomPlot>();
        Plot->resize(100, 100);
        // Automatic margins would make room for the tick labels and override the zeros of the next
        // line, so a unit would no longer span 10 pixels.
        Plot->axisRect()->setAutoMargins(QCP::msNone);
        Plot->axisRect()->setMargins(QMargins(0, 0, 0, 0));
        Plot->xAxis->setRange(0, 10);
        Plot->yAxis->setRange(0, 10);
        Plot->xAxis->grid()->setVisible(false);
        Plot->yAxis->grid()->setVisible(false);
        // Antialiasing would blend edge pixels with the background, and Red accepts the exact
        // colour only.
        Plot->setNotAntialiasedElements(QCP::aeAll);
        Curve = new TXYCurve(Plot->xAxis, Plot->yAxis);
        Curve->SetLook(Qt::red, 1);
    }
    QImage Render()
    {
        Plot->replot();
        return Plot->toPixmap(100, 100).toImage();
    }
    // The pixel of a point of the plot.
    QPoint At(double x, double y) const
    {
        return {static_cast<int>(Plot->xAxis->coordToPixel(x)), static_cast<int>(Plot->yAxis->coordToPixel(y))};
    }
    static bool Red(const QImage& image, QPoint p) { return image.pixelColor(p) == QColor(Qt::red); }

    std::unique_ptr<QCustomPlot> Plot;
    TXYCurve* Curve = nullptr;
};

TEST_F(XYCurveTest, LinesJoinThePointsInArrivalOrderAndMarkersAreFiveSquares)
{
    // x not sorted: 9, 1, 5.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{9, 5}, {1, 5}, {5, 8}})
        Curve->AddPoint(x, y);
    QImage image = Render();
    EXPECT_TRUE(Red(image, At(5, 5))) << "the line from 9 to 1 passes 5";
    EXPECT_TRUE(Red(image, At(3, 6.5))) << "the line from 1 to 5,8";
    EXPECT_FALSE(Red(image, At(7, 6.5))) << "no line from 5,8 back to 9";
    for (const QPoint& c : {At(9, 5), At(1, 5), At(5, 8)}) {
        EXPECT_TRUE(Red(image, c + QPoint(2, 2)));
        EXPECT_TRUE(Red(image, c + QPoint(-2, -2)));
        EXPECT_FALSE(Red(image, c + QPoint(3, 3)));
    }
    Curve->SetLineVisible(false);
    image = Render();
    EXPECT_FALSE(Red(image, At(5, 5)));
    EXPECT_TRUE(Red(image, At(5, 8)));
    // Drops the two oldest points, x 9 and 1, so index 0 becomes the point that arrived last.
    Curve->TrimFront(2);
    EXPECT_EQ(Curve->Count(), 1u);
    EXPECT_EQ(Curve->X(0), 5);
}

TEST_F(XYCurveTest, FarPointsAreClippedNotOverflowed)
{
    Curve->AddPoint(5, 5);
    // At 10 pixels per unit this lies near pixel 1e301, which fits no int; the visible part of the
    // segment still runs along y = 5.
    Curve->AddPoint(1e300, 5);
    Curve->AddPoint(-1e12, -1e12);
    Curve->AddPoint(1e12, 1e12);
    Curve->AddPoint(5, 1e308 * 10); // not finite: breaks the line
    Curve->AddPoint(2, 2);
    const QImage image = Render();
    EXPECT_TRUE(Red(image, At(8, 5))) << "towards the far point on the right";
    EXPECT_TRUE(Red(image, At(3, 3))) << "the diagonal crosses the view";
    EXPECT_TRUE(Red(image, At(7, 7)));
    EXPECT_TRUE(Red(image, At(2, 2))) << "the marker after the gap";
    EXPECT_FALSE(Red(image, At(3.5, 8))) << "no line into the gap";
}

} // namespace
