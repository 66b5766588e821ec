/*
 * Computes where a chart axis puts its marks and how each is labelled. FixedIntervalMarks compares
 * the visible range with the default extent, lets AdaptedStep refine or coarsen the basic step to
 * suit, and walks the grid from near the visible minimum. FormatMark needs the zoom of the same
 * run, because a finer step takes more fraction digits.
 */
#include "elements/charts/uFixedIntervalChartSource.h"

#include "foundation/uConvert.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace uFixedIntervalChartSource {
namespace {

constexpr int MaxRounds = 1000;
constexpr int MaxMarks = 1000;

// The ratio is visible range over default extent and moves against the step, so it ends between
// 0.65 and 1.4 and the number of marks stays near IntervalCount.
double AdaptedStep(TMarkSource::TIntervalMode mode, double ratio, double step)
{
    if (mode == TMarkSource::imIntervalHalving) {
        if (ratio < 1) {
            for (int i = 0; i < MaxRounds && ratio <= 0.7; ++i) {
                step /= 2;
                ratio *= 2;
            }
        } else {
            for (int i = 0; i < MaxRounds && ratio >= 1.3; ++i) {
                step *= 2;
                ratio /= 2;
            }
        }
        return step;
    }
    // The first round runs with f = 1 and only picks the real factor. A ratio of 0.1 then takes 5
    // and 2, a step ten times finer.
    double f = 1;
    if (ratio < 1) {
        for (int i = 0; i < MaxRounds; ++i) {
            if (ratio > 0.7)
                break;
            step /= f;
            ratio *= f;
            f = ratio * 10 <= 0.7 ? 10 : ratio * 5 <= 0.7 ? 5 : 2;
        }
    } else {
        for (int i = 0; i < MaxRounds; ++i) {
            if (ratio < 1.3)
                break;
            step *= f;
            ratio /= f;
            f = ratio / 10 >= 1.3 ? 10 : ratio / 5 >= 1.3 ? 5 : 2;
        }
    }
    return step;
}

// x rounded to 12 decimals while x * 10^12 fits a 64-bit integer; larger
// values keep theirs (checked before rounding, which would saturate).
double Round12(double x)
{
    const double scaled = x * 1e12;
    if (!(std::abs(scaled) < 9.2e18))
        return x;
    return static_cast<double>(uConvert::RoundHalfEven(scaled)) / 1e12;
}

} // namespace

TAxisMarks FixedIntervalMarks(const TMarkSource& source, double min, double max)
{
    TAxisMarks marks;
    if (!(min < max) || source.IntervalCount < 1)
        return marks;
    const double range = source.DefaultExtentMax - source.DefaultExtentMin;
    const double visible = max - min;
    if (!(range > 0) || !(visible > 0) || !std::isfinite(range) || !std::isfinite(visible))
        return marks;
    const double ratio = visible / range;
    const double base = range / source.IntervalCount;
    const double step = AdaptedStep(source.IntervalMode, ratio, base);
    if (!(step > 0) || !std::isfinite(step))
        return marks;
    marks.Zoom = base / step;
    const double first = std::nearbyint((min - source.DefaultExtentMin) / step);
    double x = source.DefaultExtentMin + step * first;
    if (std::abs(x) <= 1e-12)
        x = 0;
    const double count = std::nearbyint((max - x) / step) + 1;
    if (!std::isfinite(count))
        return marks;
    const int n = count > MaxMarks ? 1 : static_cast<int>(count);
    for (int i = 0; i < n && x <= max; ++i) {
        if (std::abs(x) <= 1e-12)
            x = 0;
        // Rounding before the next addition keeps errors from piling up: 0.1 + 0.2 becomes 0.3
        // again.
        x = Round12(x);
        marks.Values.push_back(x);
        x += step;
    }
    return marks;
}

std::string FormatMark(double value, double zoom, int decimals, bool fixedDecimals)
{
    // Held at 0 or above, so that zooming out takes no digits from the label.
    const int extra = std::max(uConvert::DecimalExponent(zoom), 0);
    return uConvert::FixDecimals(uConvert::RealToGeneralText(value), extra + decimals, fixedDecimals);
}

} // namespace uFixedIntervalChartSource
