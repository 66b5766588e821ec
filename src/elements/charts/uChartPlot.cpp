#include "elements/charts/uChartPlot.h"

#include <algorithm>
#include <cmath>
#include <utility>

// --- marks ---

TMarkTicker::TMarkTicker(QCPAxis* axis, TLabel label) : FAxis(axis), FLabel(std::move(label))
{
}

void TMarkTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                           QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    const TAxisMarks marks = uFixedIntervalChartSource::FixedIntervalMarks(Source, range.lower, range.upper);
    LastZoom = marks.Zoom;
    ticks.clear();
    // The first mark may lie below the visible range; the plot does not
    // clip marks itself.
    for (const double v : marks.Values)
        if (range.contains(v))
            ticks.push_back(v);
    if (subTicks)
        subTicks->clear();
    if (tickLabels) {
        tickLabels->clear();
        for (const double v : ticks)
            tickLabels->push_back(FLabel ? FLabel(v, marks.Zoom) : QString());
        BlankOverlaps(ticks, *tickLabels);
    }
}

void TMarkTicker::BlankOverlaps(const QVector<double>& ticks, QVector<QString>& labels) const
{
    if (!FAxis || ticks.size() < 2)
        return;
    const QFontMetrics metrics(FAxis->tickLabelFont());
    const bool horizontal = FAxis->orientation() == Qt::Horizontal;
    bool any = false;
    double lastEnd = 0;
    for (int i = 0; i < ticks.size(); ++i) {
        if (labels[i].isEmpty())
            continue;
        const double centre = FAxis->coordToPixel(ticks[i]);
        const double half = (horizontal ? metrics.horizontalAdvance(labels[i]) : metrics.height()) / 2.0;
        // Vertical axes grow upwards in value and downwards in pixels.
        const double start = horizontal ? centre - half : -centre - half;
        if (any && start < lastEnd) {
            labels[i].clear();
            continue;
        }
        any = true;
        lastEnd = start + 2 * half;
    }
}

// --- time-of-day marks ---

QString TDateTimeMarkTicker::QtFormat(const QString& pattern)
{
    QString out;
    QChar lastLetter;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"') {
            const int end = pattern.indexOf(u'"', i + 1);
            const QString literal = pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            bool letters = false;
            for (const QChar l : literal)
                letters = letters || l.isLetter();
            out += letters ? u'\'' + literal + u'\'' : literal;
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        QChar qt = c;
        if (c == u'n' || (c == u'm' && lastLetter == u'h'))
            qt = u'm';
        else if (c == u'm')
            qt = u'M';
        out += QString(run, qt);
        if (c.isLetter())
            lastLetter = c;
        i += run;
    }
    return out;
}

TDateTimeMarkTicker::TStep TDateTimeMarkTicker::StepOf(double seconds)
{
    constexpr double Day = 86400;
    if (seconds < 1)
        return dtsMillisecond;
    if (seconds < 60)
        return dtsSecond;
    if (seconds < 3600)
        return dtsMinute;
    if (seconds < Day)
        return dtsHour;
    if (seconds < 7 * Day)
        return dtsDay;
    if (seconds < 28 * Day)
        return dtsWeek;
    if (seconds < 365 * Day)
        return dtsMonth;
    return dtsYear;
}

double TDateTimeMarkTicker::getTickStep(const QCPRange& range)
{
    const double step = QCPAxisTickerDateTime::getTickStep(range);
    FStep = StepOf(step);
    return step;
}

QString TDateTimeMarkTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    const QString& format = Formats[static_cast<std::size_t>(FStep)];
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(tick * 1000))).toString(format);
}

// --- curves ---

void TChartCurve::SetLook(const QColor& color, int width)
{
    setPen(QPen(color, width));
    FColor = color;
    // The style only switches the markers on; they are drawn as squares.
    setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, MarkerSize));
}

void TChartCurve::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters, const QCPScatterStyle&) const
{
    FMarkers.Draw(painter, clipRect(),
                  std::span<const QPointF>(scatters.constData(), static_cast<std::size_t>(scatters.size())), MarkerSize,
                  MarkerSize, FColor);
}

// --- the plot ---

TChartPlot::TChartPlot(QWidget* parent) : QCustomPlot(parent)
{
    setSelectionRectMode(QCP::srmNone);
    selectionRect()->setPen(QPen(Qt::black, ZoomFrameWidth, Qt::DashLine));
    // Curves are redrawn on every refresh; antialiasing would cost more
    // than it shows on a small screen.
    setNotAntialiasedElements(QCP::aeAll);
    // QCustomPlot takes every mouse event it gets and, on top, keeps the
    // ones it leaves from its parents. The one it leaves is a wheel turn
    // without Ctrl, and that one belongs to the scroll box the sheet lies
    // in: a chart filling much of a small screen must not stop scrolling.
    setAttribute(Qt::WA_NoMousePropagation, false);
}

void TChartPlot::QueueReplot()
{
    if (isVisible()) {
        replot(rpQueuedReplot);
        FReplotWhenShown = false;
    } else {
        FReplotWhenShown = true;
    }
}

void TChartPlot::updateLayout()
{
    // The marks and their labels (overlapping ones left blank) are made in
    // the layout's first pass from where the axis rectangle lay before it;
    // when the pass moved it (a new size, a load), they are made again from
    // its new place.
    const QRect before = axisRect()->rect();
    QCustomPlot::updateLayout();
    if (axisRect()->rect() != before)
        QCustomPlot::updateLayout();
}

void TChartPlot::showEvent(QShowEvent* event)
{
    QCustomPlot::showEvent(event);
    if (FReplotWhenShown)
        QueueReplot();
}

void TChartPlot::SetMovedAxes(QCPAxis* xAxis, std::vector<QCPAxis*> yAxes)
{
    FXAxis = xAxis;
    FYAxes = std::move(yAxes);
    QList<QCPAxis*> vertical(FYAxes.begin(), FYAxes.end());
    axisRect()->setRangeZoomAxes({FXAxis}, vertical);
    axisRect()->setRangeDragAxes({FXAxis}, vertical);
}

void TChartPlot::Restore()
{
    FZoomed = false;
    if (OnRestore)
        OnRestore();
    QueueReplot();
}

void TChartPlot::MarkZoomed()
{
    FZoomed = true;
}

void TChartPlot::mousePressEvent(QMouseEvent* event)
{
    FPressPos = event->pos();
    FLastPos = event->pos();
    if (event->button() == Qt::LeftButton) {
        // The rectangle starts on the left button only.
        FLeftDown = true;
        setSelectionRectMode(QCP::srmZoom);
    } else if (event->button() == Qt::RightButton) {
        FPanning = true;
        FPanXOnly = event->modifiers().testFlag(Qt::ControlModifier);
    }
    QCustomPlot::mousePressEvent(event);
}

void TChartPlot::mouseMoveEvent(QMouseEvent* event)
{
    if (FPanning)
        Pan(event->pos());
    QCustomPlot::mouseMoveEvent(event);
}

void TChartPlot::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = (event->pos() - FPressPos).manhattanLength() <= 3;
    if (event->button() == Qt::LeftButton && FLeftDown) {
        FLeftDown = false;
        QCustomPlot::mouseReleaseEvent(event); // a drag zooms to its rectangle
        setSelectionRectMode(QCP::srmNone);
        if (click)
            Restore();
        else
            MarkZoomed();
        return;
    }
    if (event->button() == Qt::RightButton && FPanning) {
        Pan(event->pos());
        FPanning = false;
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void TChartPlot::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier) || !FXAxis) {
        event->ignore();
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double factor = std::pow(WheelFactor, steps);
    const QPointF at = event->position();
    FXAxis->scaleRange(factor, FXAxis->pixelToCoord(at.x()));
    for (QCPAxis* axis : FYAxes)
        axis->scaleRange(factor, axis->pixelToCoord(at.y()));
    MarkZoomed();
    QueueReplot();
    event->accept();
}

void TChartPlot::Pan(QPoint to)
{
    if (to == FLastPos || !FXAxis)
        return;
    FXAxis->moveRange(FXAxis->pixelToCoord(FLastPos.x()) - FXAxis->pixelToCoord(to.x()));
    if (!FPanXOnly)
        for (QCPAxis* axis : FYAxes)
            axis->moveRange(axis->pixelToCoord(FLastPos.y()) - axis->pixelToCoord(to.y()));
    FLastPos = to;
    MarkZoomed();
    QueueReplot();
}
