// A look-up-table file: read, order check, index, then the table function at
// every table X, between neighbours, beyond both ends, at NaN and infinities,
// and at arguments taken from the input itself: the lines after the table's
// closing empty line read as numbers, and every 8 bytes of the input read as
// a double. With and without interpolation. Nothing may read outside the
// table's arrays, and the row found always is one of the table's.
#include "elements/senders/uBRLUT.h"
#include "foundation/uConvert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace {

std::vector<double> Arguments(const TLutTable& table, std::string_view text)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> args{table.X.front() - 1, table.X.back() + 1, inf, -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t i = 0; i < table.X.size(); ++i) {
        args.push_back(table.X[i]);
        if (i + 1 < table.X.size())
            args.push_back(table.X[i] / 2 + table.X[i + 1] / 2);
    }
    const std::size_t blank = text.find("\n\n");
    if (blank != std::string_view::npos) {
        std::size_t pos = blank + 2;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            bool ok = false;
            const double x = uConvert::TextToReal(text.substr(pos, end - pos), ok);
            if (ok)
                args.push_back(x);
            pos = end + 1;
        }
    }
    for (std::size_t i = 0; i + sizeof(double) <= text.size(); i += sizeof(double)) {
        double x = 0;
        std::memcpy(&x, text.data() + i, sizeof x);
        args.push_back(x);
    }
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TLutTable table;
    bool failed = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!table.Read(text, failed) || !table.Ascending())
        return 0;
    table.BuildFastIndex();
    const int rows = static_cast<int>(table.X.size());
    volatile double sink = 0;
    for (const double x : Arguments(table, text)) {
        const int fast = table.FastIndex(x);
        const int plain = table.PlainIndex(x);
        if (fast < 0 || fast >= rows || plain < 0 || plain >= rows)
            std::abort();
        for (const bool interpolate : {false, true})
            sink = table.Evaluate(x, interpolate);
    }
    (void)sink;
    return 0;
}
