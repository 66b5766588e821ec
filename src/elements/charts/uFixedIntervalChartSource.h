#pragma once
// The marks of a chart axis: a fixed number of intervals over the axis's
// default extent (the range it shows when not zoomed). Zooming in refines
// the step and zooming out coarsens it by steady factors, so that about the
// same number of marks stays in view; the zoom factor tells the label how
// far the step has been refined. Pure computation, no state.
#include <string>
#include <vector>

struct TMarkSource {
    enum TIntervalMode { imDecimal, imIntervalHalving };
    TIntervalMode IntervalMode = imDecimal;
    int IntervalCount = 5;
    double DefaultExtentMin = 0;
    double DefaultExtentMax = 5;
};

struct TAxisMarks {
    std::vector<double> Values;
    // The step at the default extent divided by the current step: 1 when
    // not zoomed, 10 when the marks are ten times closer.
    double Zoom = 1.0;
};

namespace uFixedIntervalChartSource {

// The marks for the visible range min..max. No marks for an empty or
// inverted range, a default extent of no width, an interval count below 1
// or values that are not finite; at most 1000 marks (a count above gives
// one). Values lie on the grid DefaultExtentMin + k * step, rounded to 12
// decimals (larger values keep theirs), the first up to half a step below
// the visible minimum.
TAxisMarks FixedIntervalMarks(const TMarkSource& source, double min, double max);

// A mark's label: the value's plain text with `decimals` plus the zoom's
// decimal exponent (at least 0) fraction digits, cut or padded.
std::string FormatMark(double value, double zoom, int decimals, bool fixedDecimals);

} // namespace uFixedIntervalChartSource
