#pragma once
// The plot of the chart elements: QCustomPlot with the panel's mouse use.
// A left drag zooms to the dragged rectangle and a plain left click restores
// the full view; Ctrl with the wheel zooms by 0.75 per step around the
// pointer; a right drag pans, with Ctrl only along the X axis. Every zoom or
// pan leaves the plot zoomed until the restoring click. The Y axes all move
// by the same fraction of their ranges, so curves keep their places
// relative to each other.
#include "elements/charts/uFixedIntervalChartSource.h"
#include "elements/charts/uMarkerStamp.h"

#include <qcustomplot.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The marks of an axis on a fixed number of intervals of its default
// extent, labelled by the owner; a label that would overlap the last one
// shown stays empty.
class TMarkTicker : public QCPAxisTicker {
public:
    using TLabel = std::function<QString(double value, double zoom)>;

    TMarkTicker(QCPAxis* axis, TLabel label);
    // The axis whose label overlaps are checked.
    void SetAxis(QCPAxis* axis) { FAxis = axis; }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;

    TMarkSource Source;
    // The zoom of the marks last generated.
    double LastZoom = 1.0;

private:
    void BlankOverlaps(const QVector<double>& ticks, QVector<QString>& labels) const;

    QCPAxis* FAxis;
    TLabel FLabel;
};

// The marks of a time-of-day axis: QCustomPlot's steps of whole units,
// each unit labelled with its own date/time format.
class TDateTimeMarkTicker : public QCPAxisTickerDateTime {
public:
    // Millisecond, second, minute, hour, day, week, month and year.
    enum TStep { dtsMillisecond, dtsSecond, dtsMinute, dtsHour, dtsDay, dtsWeek, dtsMonth, dtsYear, StepCount };
    // A pattern of the panel's format language ("nn" minutes, "mm" month
    // unless it follows hours, double-quoted literal text) in Qt's terms.
    static QString QtFormat(const QString& pattern);
    static TStep StepOf(double seconds);

    std::array<QString, StepCount> Formats; // in Qt's terms

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    TStep FStep = dtsSecond;
};

// A curve that draws one point marker per marker-sized cell: with thousands
// of points on a few hundred pixels most markers would cover each other.
class TChartCurve : public QCPGraph {
public:
    static constexpr int MarkerSize = 5;

    TChartCurve(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}
    // Line and markers in the colour, the line in the width; the markers are
    // filled squares without outline.
    void SetLook(const QColor& color, int width);

protected:
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override;

private:
    QColor FColor;
    mutable TMarkerStamp FMarkers;
};

class TChartPlot : public QCustomPlot {
    Q_OBJECT

public:
    static constexpr double WheelFactor = 0.75;
    static constexpr int ZoomFrameWidth = 2;

    explicit TChartPlot(QWidget* parent);

    // The axes that zoom and pan move: the X axis first, then the Y axes.
    void SetMovedAxes(QCPAxis* xAxis, std::vector<QCPAxis*> yAxes);
    bool Zoomed() const { return FZoomed; }
    // Puts back the full view (the owner's ranges) and ends the zoom.
    void Restore();
    // A replot on the next pass of the event loop while the plot is shown;
    // a hidden plot (its sheet not shown) replots when it shows again.
    void QueueReplot();

    // Sets the full view of every moved axis; called by Restore.
    std::function<void()> OnRestore;

protected:
    void updateLayout() override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Pan(QPoint to);
    void MarkZoomed();

    QCPAxis* FXAxis = nullptr;
    std::vector<QCPAxis*> FYAxes;
    bool FZoomed = false;
    bool FReplotWhenShown = false;
    bool FPanning = false;
    bool FPanXOnly = false;
    bool FLeftDown = false;
    QPoint FPressPos;
    QPoint FLastPos;
};
