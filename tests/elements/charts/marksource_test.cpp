/*
 * Checks the marks a chart axis gets at a given zoom and the text put beside them.
 * FixedIntervalMarks divides the default extent into the asked number of intervals, refines or
 * widens that step by the ratio of the extent to the visible range, and returns the grid values
 * together with the zoom reached. FormatMark uses a zoom to decide how many decimals a label
 * needs. Both are fed from tables, so no chart is built.
 */
#include "elements/charts/uFixedIntervalChartSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using uFixedIntervalChartSource::FixedIntervalMarks;
using uFixedIntervalChartSource::FormatMark;

TEST(FixedIntervalMarks, StepsAdaptToTheZoomAndStayOnTheGrid)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        TMarkSource::TIntervalMode mode;
        int count;
        double extentMin;
        double extentMax;
        double min;
        double max;
        std::vector<double> marks;
        double zoom;
    };
    using M = TMarkSource;
    // The step is the extent over the count, divided by the zoom: 10 / 5 = 2, and 0.2 at tenfold.
    // The first mark is the grid value at or below the minimum, 2.4 for 2.5. Halving stops at the
    // last power of two within the ratio, 8 for a ratio of 10, so 2 becomes 0.25.
    const Row rows[] = {
        {"unzoomed", M::imDecimal, 5, 0, 10, 0, 10, {0, 2, 4, 6, 8, 10}, 1},
        {"zoomed in tenfold", M::imDecimal, 5, 0, 10, 0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}, 10},
        {"first mark below the minimum", M::imDecimal, 5, 0, 10, 2.5, 3.5, {2.4, 2.6, 2.8, 3.0, 3.2, 3.4}, 10},
        {"halving", M::imIntervalHalving, 5, 0, 10, 0, 1, {0, 0.25, 0.5, 0.75, 1}, 8},
        {"zoomed out", M::imDecimal, 5, 0, 10, 0, 100, {0, 20, 40, 60, 80, 100}, 0.1},
        {"sums become exact", M::imDecimal, 3, 0, 0.3, 0, 0.3, {0, 0.1, 0.2, 0.3}, 1},
        {"around zero", M::imDecimal, 6, -0.3, 0.3, -0.3, 0.3, {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}, 1},
        {"empty range", M::imDecimal, 5, 0, 10, 5, 5, {}, 1},
        {"inverted range", M::imDecimal, 5, 0, 10, 6, 5, {}, 1},
        {"extent of no width", M::imDecimal, 5, 3, 3, 0, 10, {}, 1},
        {"no intervals", M::imDecimal, 0, 0, 10, 0, 10, {}, 1},
        {"negative intervals", M::imDecimal, -2, 0, 10, 0, 10, {}, 1},
        {"infinite extent", M::imDecimal, 5, 0, inf, 0, 10, {}, 1},
        {"infinite range", M::imDecimal, 5, 0, 10, -inf, inf, {}, 1},
        {"not a number", M::imDecimal, 5, 0, 10, nan, 10, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TMarkSource source{row.mode, row.count, row.extentMin, row.extentMax};
        const TAxisMarks marks = FixedIntervalMarks(source, row.min, row.max);
        ASSERT_EQ(marks.Values.size(), row.marks.size());
        // Compared exactly: 0.1 + 0.2 summed in doubles is not 0.3, so the marks must have been
        // rounded.
        for (std::size_t i = 0; i < row.marks.size(); ++i)
            EXPECT_EQ(marks.Values[i], row.marks[i]) << i;
        if (!row.marks.empty()) {
            EXPECT_DOUBLE_EQ(marks.Zoom, row.zoom);
        }
    }
}

TEST(FixedIntervalMarks, AtMostAThousandAndLargeValuesKeepTheirs)
{
    // A count above 1000 gives a single mark; marks beyond the range of the
    // 12-decimal rounding keep their value.
    const TMarkSource wide{TMarkSource::imIntervalHalving, 5, 0, 10};
    EXPECT_LE(FixedIntervalMarks(wide, 0, 1e-200).Values.size(), 1000u);
    const TMarkSource big{TMarkSource::imDecimal, 5, 1e13, 1e13 + 5};
    const TAxisMarks marks = FixedIntervalMarks(big, 1e13, 1e13 + 5);
    ASSERT_EQ(marks.Values.size(), 6u);
    EXPECT_EQ(marks.Values[1], 1e13 + 1);
}

TEST(FormatMark, DecimalsGrowWithTheZoom)
{
    struct Row {
        double value;
        double zoom;
        int decimals;
        bool fixed;
        const char* text;
    };
    // A zoom of 10 or 8 adds one decimal. Ties go to the even digit, 2.5 to 2 and 0.25 to 0.2.
    // Closing zeros after the point go unless fixed, while the zero of 10 stays; 20 decimals are
    // cut to 15 digits.
    const Row rows[] = {
        {0, 1, 0, false, "0"},      {2.5, 1, 0, false, "2"},
        {10, 1, 0, false, "10"},    {2.4, 10, 0, false, "2.4"},
        {3, 10, 0, true, "3.0"},    {3.4, 10, 0, false, "3.4"},
        {0.25, 8, 0, false, "0.2"}, {1.0 / 3, 1, 20, false, "0.333333333333333"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatMark(row.value, row.zoom, row.decimals, row.fixed), row.text) << row.value;
}

} // namespace
