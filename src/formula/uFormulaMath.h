#pragma once
// Numeric rules shared by the operator routines and the built-in functions.
#include <cstdint>
#include <limits>

namespace uFormulaMath {

// The one NaN of the formula language: quiet, with the sign bit set. Division
// by zero, every domain error and every value that cannot be truncated to a
// 64-bit integer yield it.
constexpr double NaN = -std::numeric_limits<double>::quiet_NaN();

// Truth thresholds: the logic operators and "not" count a value as true
// unless it is below 1e-6; "if" takes its branch only above 1e-6.
constexpr double TruthLimit = 1e-6;

// Truncation towards zero to a 64-bit integer. NaN, the infinities and values
// outside [-2^63, 2^63) have no such integer: the result is false and the
// caller yields NaN instead of converting out of range.
inline bool TruncToInt64(double x, std::int64_t& result) noexcept
{
    constexpr double Limit = 9223372036854775808.0; // 2^63, exact
    if (!(x >= -Limit && x < Limit))
        return false;
    result = static_cast<std::int64_t>(x);
    return true;
}

} // namespace uFormulaMath
