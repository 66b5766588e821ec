// A look-up-table file: read, order check, index, then the table function at
// every table X, between neighbours, beyond both ends and at NaN and
// infinities, with and without interpolation. Nothing may read outside the
// table's arrays.
#include "elements/senders/uBRLUT.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TLutTable table;
    bool failed = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!table.Read(text, failed) || !table.Ascending())
        return 0;
    table.BuildFastIndex();
    constexpr double inf = std::numeric_limits<double>::infinity();
    volatile double sink = 0;
    for (const bool interpolate : {false, true}) {
        for (std::size_t i = 0; i < table.X.size(); ++i) {
            sink = table.Evaluate(table.X[i], interpolate);
            if (i + 1 < table.X.size())
                sink = table.Evaluate((table.X[i] + table.X[i + 1]) / 2, interpolate);
        }
        for (const double x :
             {table.X.front() - 1, table.X.back() + 1, inf, -inf, std::numeric_limits<double>::quiet_NaN()})
            sink = table.Evaluate(x, interpolate);
    }
    (void)sink;
    return 0;
}
