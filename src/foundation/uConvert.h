#pragma once
// Number <-> text conversion. Every routine is locale-free: numbers arrive
// with "." or "," as the decimal separator and are accepted both ways; the
// program's own separator is "."; numbers sent to devices carry the user's
// separator (TGlobalSettings) and numbers in project files carry ",".
// No routine throws: a parse reports success through ok and yields 0 (or
// false) on failure.
#include "foundation/uTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace uConvert {

// value < lo gives lo; then value > hi gives hi (so lo > hi gives hi).
void LimitInt(int& value, int lo, int hi) noexcept;

// Strict decimal integer: an optional "-", at least one digit, nothing else;
// within the 32-bit range.
int TextToInt(std::string_view text, bool& ok) noexcept;

// General integer: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$" or "0x". Hexadecimal is a 32-bit pattern, so
// "$FFFFFFFF" is -1 and every ColorToText output reads back.
int TryTextToInt(std::string_view text, bool& ok) noexcept;

// Decimal number with "." or "," as separator, blanks and control
// characters around it, one optional sign and an optional exponent. A number
// closer to 0 than any double reads as 0; one beyond the largest fails.
double TextToReal(std::string_view text, bool& ok);

// The general number format with "." as separator: at most 15 significant
// digits, shortest form; exponent form ("1.5E20", "1E-5") when the decimal
// exponent is 15 or more or below -4. Shown numbers use it directly.
std::string RealToGeneralText(double x);
// The general format with the user's decimal separator (sent numbers).
std::string RealToText(double x);
// The general format with "," (project files).
std::string RealToFileText(double x);

// "false..." gives false, "true..." gives true (case-sensitive prefixes).
bool TextToBool(std::string_view text, bool& ok) noexcept;
std::string BoolToText(bool b);

// "0b" and binary digits; the low 32 bits of the number as a signed value.
int BinTextToInt(std::string_view text, bool& ok) noexcept;
// "0x" and hexadecimal digits (any case); at most 2147483647.
int HexTextToInt(std::string_view text, bool& ok) noexcept;

// "$" and 8 upper-case hexadecimal digits.
std::string ColorToText(TColor color);

// Cuts (never rounds) or pads the fraction of a number text to n digits; an
// exponent part stays at the end.
std::string FixDecimals(std::string_view text, int n, bool pad);

// Decimal order of magnitude of |x|, bounded to 100 steps either way.
int DecimalExponent(double x) noexcept;

// The first "." or "," replaced by the program's, the user's or a given
// separator; unchanged when the text has none.
std::string ToSystemSeparator(std::string_view text);
std::string ToUserSeparator(std::string_view text);
std::string ReplaceSeparator(std::string_view text, char c);

// Halves go up (2.5 -> 3, -2.5 -> -2, -2.7 -> -3); NaN gives 0; values
// outside the 64-bit range saturate.
std::int64_t RoundHalfUp(double x) noexcept;
// Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2,
// -1.5 -> -2); NaN gives 0; values outside the 64-bit range saturate.
std::int64_t RoundHalfEven(double x) noexcept;

} // namespace uConvert
