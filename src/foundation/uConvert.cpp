#include "foundation/uConvert.h"

#include "foundation/uGlobalSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace uConvert {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Blanks, TABs, line ends and the other control characters.
bool IsBlank(char c) noexcept
{
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F;
}

std::string_view TrimRight(std::string_view text) noexcept
{
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view TrimLeft(std::string_view text) noexcept
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

int HexDigitValue(char c) noexcept
{
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

template <typename T>
T Fail(bool& ok) noexcept
{
    ok = false;
    return T{};
}

// Hexadecimal digits as an unsigned value; false on a non-digit, on no digit
// or when the value exceeds limit.
bool ReadHex(std::string_view digits, std::uint64_t limit, std::uint64_t& value) noexcept
{
    if (digits.empty()) {
        return false;
    }
    value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0) {
            return false;
        }
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > limit) {
            return false;
        }
    }
    return true;
}

// Checks the decimal number syntax after the sign: digits with at most one
// ".", at least one digit, then optionally "E"/"e", an optional sign and at
// least one digit. This keeps "inf", "nan" and hexadecimal floats out.
bool IsPlainDecimal(std::string_view body) noexcept
{
    std::size_t i = 0;
    int digits = 0;
    bool point = false;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (IsDigit(c)) {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i == body.size()) {
        return true;
    }
    if (body[i] != 'E' && body[i] != 'e') {
        return false;
    }
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
        ++i;
    }
    if (i == body.size()) {
        return false;
    }
    for (; i < body.size(); ++i) {
        if (!IsDigit(body[i])) {
            return false;
        }
    }
    return true;
}

// For a plain decimal (with ".") that from_chars found out of range: true
// when it is too close to 0 for a double rather than too large. The decimal
// order of its first non-zero digit plus the exponent tells which.
bool BelowDoubleRange(std::string_view body) noexcept
{
    constexpr std::int64_t ExponentCap = 1'000'000'000;
    const std::size_t ePos = body.find_first_of("Ee");
    std::int64_t exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view digits = body.substr(ePos + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '+' || digits.front() == '-') {
            digits.remove_prefix(1);
        }
        for (char c : digits) {
            exponent = std::min(exponent * 10 + (c - '0'), ExponentCap);
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::string_view mantissa = body.substr(0, ePos);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::string_view whole = mantissa.substr(0, point);
    const std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        return static_cast<std::int64_t>(whole.size() - firstWhole) - 1 + exponent < 0;
    }
    const std::size_t firstFraction = mantissa.substr(point).find_first_not_of(".0");
    return exponent - static_cast<std::int64_t>(firstFraction) < 0;
}

std::size_t FirstSeparator(std::string_view text) noexcept
{
    return text.find_first_of(".,");
}

// The short decimals of received frames ("12,3", "-4.75", "1e3") take a
// quick road: when the digits fit in 2^53 and the power of ten is at most
// 10^22, both are exact doubles and one multiplication or division rounds
// correctly. Anything else (and every malformed text) goes to from_chars.
bool QuickDecimal(std::string_view body, double& value) noexcept
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MaxDigits = 19;   // a 64-bit mantissa cannot overflow
    constexpr int MaxPower = 22;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    bool separator = false;
    std::size_t i = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (IsDigit(c)) {
            if (++digits > MaxDigits) {
                return false;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            fraction += separator ? 1 : 0;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return false;
    }
    int exponent = 0;
    if (i < body.size()) {
        if (body[i] != 'E' && body[i] != 'e') {
            return false;
        }
        ++i;
        const bool negative = i < body.size() && body[i] == '-';
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            ++i;
        }
        if (i == body.size()) {
            return false;
        }
        for (; i < body.size(); ++i) {
            if (!IsDigit(body[i]) || exponent > 1000) {
                return false;
            }
            exponent = exponent * 10 + (body[i] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    exponent -= fraction;
    if (mantissa > (std::uint64_t{1} << 53) || exponent < -MaxPower || exponent > MaxPower) {
        return false;
    }
    const double m = static_cast<double>(mantissa);
    value = exponent < 0 ? m / Powers[-exponent] : m * Powers[exponent];
    return true;
}

} // namespace

void LimitInt(int& value, int lo, int hi) noexcept
{
    if (value < lo) {
        value = lo;
    }
    if (value > hi) {
        value = hi;
    }
}

int TextToInt(std::string_view text, bool& ok) noexcept
{
    // from_chars takes exactly an optional "-" and digits, and reports values
    // outside the range however many digits they have.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return Fail<int>(ok);
    }
    ok = true;
    return value;
}

int TryTextToInt(std::string_view text, bool& ok) noexcept
{
    text = TrimLeft(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    std::int64_t value = 0;
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        // Hexadecimal is a 32-bit pattern: "$FFFFFFFF" is -1.
        text.remove_prefix(text.front() == '$' ? 1 : 2);
        if (!ReadHex(text, 0xFFFFFFFFu, magnitude)) {
            return Fail<int>(ok);
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    } else {
        // One beyond the largest positive value is allowed for the "-".
        const std::uint64_t limit = 2147483648u;
        if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) {
            return Fail<int>(ok);
        }
        for (char c : text) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
            if (magnitude > limit) {
                return Fail<int>(ok);
            }
        }
        if (!negative && magnitude == limit) {
            return Fail<int>(ok);
        }
        value = static_cast<std::int64_t>(magnitude);
    }
    if (negative) {
        value = -value;
    }
    ok = true;
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

double TextToReal(std::string_view text, bool& ok)
{
    text = TrimRight(TrimLeft(text));
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double quick = 0.0;
    if (QuickDecimal(text, quick)) {
        ok = true;
        return negative ? -quick : quick;
    }
    // from_chars wants "."; a "," is swapped in a copy, on the stack for
    // every number of ordinary length.
    char buffer[64];
    std::string longCopy;
    const std::size_t sep = FirstSeparator(text);
    if (sep != std::string_view::npos && text[sep] == ',') {
        char* copy = buffer;
        if (text.size() > sizeof buffer) {
            longCopy.assign(text);
            copy = longCopy.data();
        } else {
            text.copy(buffer, text.size());
        }
        copy[sep] = '.';
        text = std::string_view(copy, text.size());
    }
    if (!IsPlainDecimal(text)) {
        return Fail<double>(ok);
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == end && BelowDoubleRange(text)) {
        value = 0.0; // closer to 0 than any double: the nearest value is 0
    } else if (ec != std::errc() || ptr != end) {
        return Fail<double>(ok); // also beyond the largest double
    }
    ok = true;
    return negative ? -value : value;
}

std::string RealToGeneralText(double x)
{
    if (std::isnan(x)) {
        return "Nan";
    }
    if (std::isinf(x)) {
        return x > 0 ? "+Inf" : "-Inf";
    }
    if (x == 0.0) {
        return "0"; // also for -0: a sign on zero means nothing to the reader
    }
    // 15 significant digits, rounded: "d.dddddddddddddde+XX".
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific, 14);
    const std::string_view text(sci, static_cast<std::size_t>(res.ptr - sci));
    const std::size_t ePos = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0),
                    text.data() + text.size(), exponent);

    const bool negative = text.front() == '-';
    std::string digits; // the significant digits without trailing zeros
    for (char c : text.substr(0, ePos)) {
        if (IsDigit(c)) {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    }
    return out;
}

std::string RealToText(double x)
{
    return ToUserSeparator(RealToGeneralText(x));
}

std::string RealToFileText(double x)
{
    return ReplaceSeparator(RealToGeneralText(x), ',');
}

bool TextToBool(std::string_view text, bool& ok) noexcept
{
    if (text.starts_with("false")) {
        ok = true;
        return false;
    }
    if (text.starts_with("true")) {
        ok = true;
        return true;
    }
    return Fail<bool>(ok);
}

std::string BoolToText(bool b)
{
    return b ? "true" : "false";
}

int BinTextToInt(std::string_view text, bool& ok) noexcept
{
    text = TrimRight(text);
    if (text.size() < 3 || !text.starts_with("0b")) {
        return Fail<int>(ok);
    }
    // Shifting keeps the low 32 bits: further leading digits drop out.
    std::uint32_t value = 0;
    for (char c : text.substr(2)) {
        if (c != '0' && c != '1') {
            return Fail<int>(ok);
        }
        value = (value << 1) | static_cast<std::uint32_t>(c - '0');
    }
    ok = true;
    return static_cast<std::int32_t>(value);
}

int HexTextToInt(std::string_view text, bool& ok) noexcept
{
    text = TrimRight(text);
    if (text.size() < 3 || !(text.starts_with("0x") || text.starts_with("0X"))) {
        return Fail<int>(ok);
    }
    std::uint64_t value = 0;
    if (!ReadHex(text.substr(2), 0x7FFFFFFFu, value)) {
        return Fail<int>(ok);
    }
    ok = true;
    return static_cast<int>(value);
}

std::string ColorToText(TColor color)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    auto bits = static_cast<std::uint32_t>(color);
    std::string out(9, '0');
    out[0] = '$';
    for (std::size_t i = 8; i >= 1; --i) {
        out[i] = Hex[bits & 0xFu];
        bits >>= 4;
    }
    return out;
}

std::string FixDecimals(std::string_view text, int n, bool pad)
{
    if (n < 0) {
        n = 0;
    }
    const auto wanted = static_cast<std::size_t>(n);
    const std::size_t ePos = text.find_first_of("Ee");
    const std::string_view exponent = ePos == std::string_view::npos ? std::string_view() : text.substr(ePos);
    std::string out(text.substr(0, ePos));

    const std::size_t sep = FirstSeparator(out);
    if (sep == std::string::npos) {
        // A whole number gets a fraction only when one is wanted.
        if (pad && n > 0) {
            out += TGlobalSettings::SystemDecimalSeparator;
            out.append(wanted, '0');
        }
    } else {
        const std::size_t fraction = out.size() - sep - 1;
        if (fraction <= wanted) {
            if (pad) {
                out.append(wanted - fraction, '0');
            }
        } else {
            out.resize(n == 0 ? sep : sep + 1 + wanted);
        }
    }
    out += exponent;
    return out;
}

int DecimalExponent(double x) noexcept
{
    double a = std::fabs(x);
    int e = 0;
    if (a > 1) {
        for (int i = 0; i < 100 && a > 1; ++i) {
            a /= 10;
            ++e;
        }
    } else {
        for (int i = 0; i < 100 && a < 1; ++i) {
            a *= 10;
            --e;
        }
    }
    return e;
}

std::string ReplaceSeparator(std::string_view text, char c)
{
    std::string out(text);
    const std::size_t sep = FirstSeparator(out);
    if (sep != std::string::npos) {
        out[sep] = c;
    }
    return out;
}

std::string ToSystemSeparator(std::string_view text)
{
    return ReplaceSeparator(text, TGlobalSettings::SystemDecimalSeparator);
}

std::string ToUserSeparator(std::string_view text)
{
    return ReplaceSeparator(text, TGlobalSettings::DecimalSeparator());
}

namespace {

// NaN as 0 and values beyond the 64-bit range at its ends; nullopt for the
// rest, which the caller rounds.
std::optional<std::int64_t> OutsideInt64(double x) noexcept
{
    constexpr double TwoTo63 = 9223372036854775808.0;
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= TwoTo63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (x < -TwoTo63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return std::nullopt;
}

} // namespace

std::int64_t RoundHalfEven(double x) noexcept
{
    if (const auto edge = OutsideInt64(x)) {
        return *edge;
    }
    // Every double in range rounds to an exactly representable whole number
    // (the default rounding mode is to nearest, ties to even).
    return static_cast<std::int64_t>(std::nearbyint(x));
}

std::int64_t RoundHalfUp(double x) noexcept
{
    if (const auto edge = OutsideInt64(x)) {
        return *edge;
    }
    // x - trunc(x) is exact, so no half is lost to rounding (x + 0.5 would
    // turn 0.49999999999999994 into 1).
    const double whole = std::trunc(x);
    const double fraction = x - whole;
    auto result = static_cast<std::int64_t>(whole);
    if (fraction >= 0.5) {
        ++result;
    } else if (fraction < -0.5) {
        --result;
    }
    return result;
}

} // namespace uConvert
