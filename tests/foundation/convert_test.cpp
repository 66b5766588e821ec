/*
 * Pins down how numbers, colours and booleans are turned into text and back, and how reals are
 * rounded and scaled. Most tests walk a table of inputs with expected results and print the input
 * when a row fails. The parsers report success through a bool reference, which the tests preset to
 * the wrong answer so that a parser that leaves it alone is caught. The decimal separator is a
 * global setting shared by all tests, so those that change it run in a fixture that puts it back.
 */
#include "foundation/uConvert.h"
#include "foundation/uGlobalSettings.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace uConvert;

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One row of an integer table; value counts only when ok is true, since a failed parse is expected
// to return 0.
struct IntCase {
    std::string text;
    bool ok;
    int value;
};

// Runs a parse over a table: a failure must give ok false and 0.
template <typename Parse>
void CheckInts(Parse parse, const std::vector<IntCase>& cases)
{
    for (const IntCase& c : cases) {
        // Starts as the opposite of the expected flag, so a parse that forgets to set it fails the
        // row.
        bool ok = !c.ok;
        const int value = parse(c.text, ok);
        EXPECT_EQ(ok, c.ok) << "\"" << c.text << "\"";
        EXPECT_EQ(value, c.ok ? c.value : 0) << "\"" << c.text << "\"";
    }
}

// Restores the user's separator after a test changed it.
class ConvertSeparator : public ::testing::Test {
protected:
    // Runs after a failed assertion or a skip too, so a changed separator cannot leak into later
    // tests.
    void TearDown() override { TGlobalSettings::SetDecimalSeparator(dsSystem); }
};

} // namespace

TEST(Convert, LimitIntClampsLowThenHigh)
{
    struct Case {
        int value, lo, hi, result;
    };
    const Case cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
        {5, 10, 0, 0}, {-5, 10, 0, 0}, // lo > hi ends at hi
    };
    for (const Case& c : cases) {
        // Works on a copy because LimitInt changes its argument in place and the message still
        // needs the input. With lo 10 and hi 0, the value 5 is first raised to 10 and then lowered
        // to 0.
        int value = c.value;
        LimitInt(value, c.lo, c.hi);
        EXPECT_EQ(value, c.result) << c.value << " in " << c.lo << ".." << c.hi;
    }
}

// The whole text must be an optional minus and decimal digits: a plus sign, blanks on either side,
// hex and fractions fail. Leading zeros do not count towards overflow, so a 20-digit text for 7 is
// read, while one step past either end of the int range is refused.
TEST(Convert, TextToIntIsStrictDecimalWithoutWrap)
{
    CheckInts([](const std::string& t, bool& ok) { return TextToInt(t, ok); },
              {
                  {"0042", true, 42},
                  {"-0", true, 0},
                  {"-17", true, -17},
                  {"2147483647", true, IntMax},
                  {"-2147483648", true, IntMin},
                  {"00000000000000000007", true, 7},
                  {"2147483648", false, 0},
                  {"-2147483649", false, 0},
                  {"99999999999999999999", false, 0},
                  {"4294967297", false, 0}, // would wrap to 1
                  {"", false, 0},
                  {"-", false, 0},
                  {"+1", false, 0},
                  {"--1", false, 0},
                  {" 1", false, 0},
                  {"1 ", false, 0},
                  {"12a", false, 0},
                  {"0x10", false, 0},
                  {"1.0", false, 0},
              });
}

// Looser than TextToInt: leading blanks, a plus sign and hex after "$" or "0x" are accepted, but a
// trailing blank is not. Hex is taken as a 32-bit pattern, so $80000000 is IntMin and $FFFFFFFF is
// -1, whereas decimal 2147483648 overflows and fails. The limit applies to the value and not to
// the digit count: $0000000000FF is 255, $100000000 fails.
TEST(Convert, TryTextToIntReadsDecimalAndHexPatterns)
{
    CheckInts([](const std::string& t, bool& ok) { return TryTextToInt(t, ok); },
              {
                  {"255", true, 255},
                  {"+12", true, 12},
                  {"-12", true, -12},
                  {"  12", true, 12},
                  {"-2147483648", true, IntMin},
                  {"$00C0C0C0", true, 0x00C0C0C0},
                  {"$c0c0c0", true, 0x00C0C0C0},
                  {"$FFFFFFFF", true, -1},
                  {"$80000000", true, IntMin},
                  {"$0000000000FF", true, 255},
                  {"0xFF", true, 255},
                  {"-$1", true, -1},
                  {"2147483648", false, 0},
                  {"99999999999999999999", false, 0},
                  {"$100000000", false, 0},
                  {"0x10000000000000000", false, 0},
                  {"$", false, 0},
                  {"$G1", false, 0},
                  {"", false, 0},
                  {"12 ", false, 0},
                  {"clBlack", false, 0},
              });
    // Every colour text reads back as the same 32-bit value.
    for (TColor color : {0, 0x00C0C0C0, 0x20000000, 0x7FFFFFFF, -1, IntMin}) {
        bool ok = false;
        // Negative colours depend on the hex pattern rule: -1 is written as $FFFFFFFF, which is
        // above IntMax as a plain number and must still come back as -1.
        EXPECT_EQ(TryTextToInt(ColorToText(color), ok), color) << ColorToText(color);
        EXPECT_TRUE(ok);
    }
}

// The width is fixed, so small values are padded with zeros and negative ones appear as their
// two's complement pattern.
TEST(Convert, ColorToTextWritesEightUpperCaseDigits)
{
    EXPECT_EQ(ColorToText(0x00C0C0C0), "$00C0C0C0");
    EXPECT_EQ(ColorToText(0x000000FF), "$000000FF");
    EXPECT_EQ(ColorToText(0), "$00000000");
    EXPECT_EQ(ColorToText(-1), "$FFFFFFFF");
    EXPECT_EQ(ColorToText(0x20000000), "$20000000");
}

TEST(Convert, TextToRealAcceptsEitherSeparatorAndRejectsTheRest)
{
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    // A text may hold one separator, point or comma, so "1,000.5" fails instead of being read with
    // a thousands mark. Blanks and control characters around the number are skipped; the row with
    // a leading NUL passes its length, as the string would otherwise end there. Too large a number
    // is a failure, too small a one is an accepted 0. The range is judged on the whole number:
    // 1000e-326 is 1e-323 and still fits, although its exponent alone lies below the smallest
    // double.
    const Case cases[] = {
        {"-3,5", true, -3.5},
        {"12,3", true, 12.3},
        {"12.3", true, 12.3},
        {"+5", true, 5},
        {"  42  ", true, 42},
        {"\t7\r\n", true, 7},
        {std::string("\0" "8\x7F", 3), true, 8},
        {"1e3", true, 1000},
        {"1E-3", true, 0.001},
        {"2,5e+2", true, 250},
        {"-1.5E20", true, -1.5e20},
        {"5.", true, 5},
        {",5", true, 0.5},
        {"00012,50", true, 12.5},
        {"0", true, 0},
        {"1.2.3", false, 0},
        {"1,000.5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"-+5", false, 0},
        {"inf", false, 0},
        {"-Inf", false, 0},
        {"nan", false, 0},
        {"Nan", false, 0},
        {"infinity", false, 0},
        {"0x1p3", false, 0},
        {"0x10", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {"1e+", false, 0},
        {"1 2", false, 0},
        {"12a", false, 0},
        {"1e400", false, 0},
        {"-1,8e308", false, 0},
        {"1e-400", true, 0},
        {"-2,5e-99999999999999999999", true, 0},
        {"0,000001e-320", true, 0},
        {"4,9e-324", true, 4.9e-324},
        {"1000e-326", true, 1e-323},
        {"1,5 ;", false, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        const double value = TextToReal(c.text, ok);
        EXPECT_EQ(ok, c.ok) << "\"" << c.text << "\"";
        EXPECT_DOUBLE_EQ(value, c.value) << "\"" << c.text << "\"";
    }
    // A long number with "," is read like a short one.
    bool ok = false;
    // The text stands for 1 + 1e-101, far closer to 1.0 than to the next double, so the last digit
    // vanishes without an error.
    EXPECT_DOUBLE_EQ(TextToReal("1," + std::string(100, '0') + "1", ok), 1.0);
    EXPECT_TRUE(ok);
    // Far below the smallest double without an exponent: 0, and accepted.
    ok = false;
    EXPECT_EQ(TextToReal("0," + std::string(400, '0') + "1", ok), 0.0);
    EXPECT_TRUE(ok);
    // Set to true so that the false expected below must come from this call. The text stands for
    // 1e400, beyond the largest double.
    ok = true;
    EXPECT_EQ(TextToReal("1" + std::string(400, '0'), ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST(Convert, GeneralFormatIsShortestWithAtMost15Digits)
{
    struct Case {
        double x;
        const char* text;
    };
    // Fixed notation holds from 0.0001 up to just below 1E15; outside it an exponent is written
    // without a plus sign or leading zeros. Cutting to 15 digits hides binary noise: 0.1 + 0.2 is
    // 0.30000000000000004 and comes out as "0.3". Negative zero loses its sign.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {12.3, "12.3"},
        {-42, "-42"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {9.9999999999999999e14, "1E15"}, // rounding to 15 digits lifts the exponent
        {1.5e20, "1.5E20"},
        {1e-5, "1E-5"},
        {-2.5e-7, "-2.5E-7"},
        {0.000099999999999999999, "0.0001"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {4.9406564584124654e-324, "4.94065645841247E-324"},
        {NaN, "Nan"},
        {Inf, "+Inf"},
        {-Inf, "-Inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RealToGeneralText(c.x), c.text) << c.x;
    }
    // What one side writes the other side reads.
    for (double x : {1.5e20, 1e-5, -2.5e-7, 12.3, 1.0 / 3, -123456.789}) {
        bool ok = false;
        // Compared with the value of the 15-digit text and not with x, because 1.0 / 3 has already
        // lost digits when it is written.
        EXPECT_DOUBLE_EQ(TextToReal(RealToText(x), ok), std::stod(RealToGeneralText(x)));
        EXPECT_TRUE(ok);
        EXPECT_DOUBLE_EQ(TextToReal(RealToFileText(x), ok), std::stod(RealToGeneralText(x)));
        EXPECT_TRUE(ok);
    }
}

// RealToText follows the setting, while RealToFileText must write a comma in all three modes, so
// that files do not depend on the user's choice.
TEST_F(ConvertSeparator, SentNumbersUseTheUserSeparatorAndFilesAComma)
{
    struct Case {
        TDecimalSeparator mode;
        char separator;
        const char* sent;
        const char* sentExp;
    };
    const Case cases[] = {
        {dsSystem, '.', "12.3", "-2.5E-7"},
        {dsPoint, '.', "12.3", "-2.5E-7"},
        {dsKomma, ',', "12,3", "-2,5E-7"},
    };
    for (const Case& c : cases) {
        TGlobalSettings::SetDecimalSeparator(c.mode);
        // dsSystem and dsPoint both give '.', so only the stored mode can tell them apart.
        EXPECT_EQ(TGlobalSettings::DecimalSeparatorMode(), c.mode);
        EXPECT_EQ(TGlobalSettings::DecimalSeparator(), c.separator);
        EXPECT_EQ(RealToText(12.3), c.sent);
        EXPECT_EQ(RealToText(-2.5e-7), c.sentExp);
        EXPECT_EQ(RealToText(7), "7");
        EXPECT_EQ(RealToFileText(0.5), "0,5");
        EXPECT_EQ(RealToFileText(1.5e20), "1,5E20");
        EXPECT_EQ(ToUserSeparator("3.5"), std::string("3") + c.separator + "5");
        // Converts to a point whatever the mode, unlike ToUserSeparator above.
        EXPECT_EQ(ToSystemSeparator("3,5"), "3.5");
    }
}

TEST(Convert, ReplaceSeparatorChangesOnlyTheFirst)
{
    EXPECT_EQ(ReplaceSeparator("1.5", ','), "1,5");
    EXPECT_EQ(ReplaceSeparator("1,5", '.'), "1.5");
    // The first separator found is the comma, which becomes a point; the point already there
    // stays, so the result has two.
    EXPECT_EQ(ReplaceSeparator("1,000.5", '.'), "1.000.5");
    EXPECT_EQ(ReplaceSeparator("1.000,5", ','), "1,000,5");
    EXPECT_EQ(ReplaceSeparator("42", ','), "42");
    EXPECT_EQ(ReplaceSeparator("", ','), "");
}

TEST(Convert, TextToBoolTestsCaseSensitivePrefixes)
{
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    // Only the start of the text counts: "false1" is false and "truely" is true, but "falsch"
    // shares just four letters with "false" and fails. A failed parse returns false, so callers
    // have to look at ok to tell it from a real false.
    const Case cases[] = {
        {"true", true, true},   {"false", true, false}, {"false1", true, false},
        {"truely", true, true}, {"TRUE", false, false}, {"falsch", false, false},
        {"", false, false},     {" true", false, false}, {"tru", false, false},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(TextToBool(c.text, ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
}

// The lower-case prefix "0b" and at least one digit are required; a trailing blank is allowed, a
// leading one is not. Bit 31 is the sign, so 32 ones give -1 and a one followed by 31 zeros gives
// IntMin. Longer texts do not fail: in the 34-digit row the two leading ones are shifted out and 1
// remains.
TEST(Convert, BinTextToIntKeepsTheLow32Bits)
{
    CheckInts([](const std::string& t, bool& ok) { return BinTextToInt(t, ok); },
              {
                  {"0b101", true, 5},
                  {"0b0", true, 0},
                  {"0b1 ", true, 1},
                  {"0b" + std::string(31, '1'), true, IntMax},
                  {"0b" + std::string(32, '1'), true, -1},
                  {"0b1" + std::string(31, '0'), true, IntMin},
                  {"0b11" + std::string(31, '0') + "1", true, 1}, // leading digits drop out
                  {"0b" + std::string(40, '0') + "11", true, 3},
                  {"0b", false, 0},
                  {"0b ", false, 0},
                  {"0b102", false, 0},
                  {" 0b1", false, 0},
                  {"0B1", false, 0},
                  {"101", false, 0},
                  {"", false, 0},
              });
}

// Unlike BinTextToInt, a value that needs bit 31 is refused, so 0x80000000 fails where
// TryTextToInt reads $80000000 as IntMin. Both "0x" and "0X" are accepted and a trailing blank is
// allowed. Leading zeros are free: twenty digits ending in 1 still give 1.
TEST(Convert, HexTextToIntAcceptsUpTo7FFFFFFF)
{
    CheckInts([](const std::string& t, bool& ok) { return HexTextToInt(t, ok); },
              {
                  {"0xFF", true, 255},
                  {"0Xff", true, 255},
                  {"0xaBc", true, 0xABC},
                  {"0x1 ", true, 1},
                  {"0x7FFFFFFF", true, IntMax},
                  {"0x00000000000000000001", true, 1},
                  {"0x80000000", false, 0},
                  {"0xFFFFFFFF", false, 0},
                  {"0x10000000000000000", false, 0},
                  {"0x100000000000000000000000001", false, 0}, // would wrap to 1
                  {"0x", false, 0},
                  {"0xg", false, 0},
                  {"0x-1", false, 0},
                  {" 0x1", false, 0},
                  {"FF", false, 0},
                  {"$FF", false, 0},
              });
}

TEST(Convert, FixDecimalsCutsOrPadsAndKeepsTheExponent)
{
    struct Case {
        const char* text;
        int n;
        bool pad;
        const char* result;
    };
    // Only the part before the exponent is cut or padded: "1.23456E+01" with two decimals keeps
    // "1.23" and gets its "E+01" back. Padding adds a point where there is none, even after "Nan"
    // and "+Inf". With n at 0 or below, the separator goes together with the decimals, and -1 acts
    // like 0.
    const Case cases[] = {
        {"3.14159", 2, false, "3.14"},
        {"2.999", 2, false, "2.99"}, // cut, never rounded
        {"3,14159", 3, false, "3,141"},
        {"7", 2, true, "7.00"},
        {"7", 2, false, "7"},
        {"12", 0, true, "12"}, // no bare separator on a whole number
        {"3.7", 0, false, "3"},
        {"3.7", 0, true, "3"},
        {"3.1", 3, true, "3.100"},
        {"3.1", 3, false, "3.1"},
        {"-0.5", 1, true, "-0.5"},
        {"1.23456E+01", 2, false, "1.23E+01"},
        {"1.5E20", 3, true, "1.500E20"},
        {"1E-5", 2, true, "1.00E-5"},
        {"1E-5", 2, false, "1E-5"},
        {"2.5e-7", 0, false, "2e-7"},
        {"3.14", -1, false, "3"},
        {"Nan", 2, true, "Nan.00"},
        {"+Inf", 2, true, "+Inf.00"},
        {"", 2, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixDecimals(c.text, c.n, c.pad), c.result) << c.text << " " << c.n << " " << c.pad;
    }
}

TEST(Convert, DecimalExponentCountsTenfoldSteps)
{
    struct Case {
        double x;
        int e;
    };
    // The sign of x is ignored. Above 1 the count is the number of divisions by ten that bring the
    // value to 1 or less: 11 goes to 1.1 and 0.11, so 2, while 10 needs only one. Below 1 it is
    // the negative number of multiplications that reach 1 or more. The count stops at 100 either
    // way, which also gives zero, never able to reach 1, its -100.
    const Case cases[] = {
        {5, 1},    {4, 1},   {10, 1},   {11, 2},    {1, 0},     {0.5, -1}, {0.1, -1},
        {-250, 3}, {0, -100}, {1e300, 100}, {1e-300, -100}, {NaN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalExponent(c.x), c.e) << c.x;
    }
}

TEST(Convert, RoundHalfUpRoundsHalvesUpAndSaturates)
{
    struct Case {
        double x;
        std::int64_t result;
    };
    // Halves go towards plus infinity, so -2.5 gives -2. Two rows rule out a plain floor(x + 0.5):
    // for 0.49999999999999994 the sum rounds to 1.0, and for 4503599627370497, which is 2^52 + 1,
    // it rounds up to the next even integer. The value 2^63 is one past Int64Max and saturates, as
    // do larger values and the infinities; NaN gives 0.
    const Case cases[] = {
        {0.5, 1},
        {-0.5, 0},
        {2.5, 3},
        {-2.5, -2},
        {-2.7, -3},
        {2.7, 3},
        {2.4, 2},
        {-2.4, -2},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {-1.5, -1},
        {4503599627370497.0, 4503599627370497},
        {9.2e18, 9200000000000000000},
        {-9223372036854775808.0, Int64Min},
        {9223372036854775808.0, Int64Max},
        {1e300, Int64Max},
        {-1e300, Int64Min},
        {Inf, Int64Max},
        {-Inf, Int64Min},
        {NaN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfUp(c.x), c.result) << c.x;
    }
}

TEST(Convert, RoundHalfEvenRoundsHalvesToTheEvenNeighbourAndSaturates)
{
    struct Case {
        double x;
        std::int64_t result;
    };
    // 1.5 and 2.5 both give 2, and the negative halves mirror this. The limits and NaN behave as
    // in RoundHalfUp.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.6, 3},
        {-2.6, -3},
        {4503599627370497.0, 4503599627370497},
        {-9223372036854775808.0, Int64Min},
        {9223372036854775808.0, Int64Max},
        {1e300, Int64Max},
        {-Inf, Int64Min},
        {NaN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.x), c.result) << c.x;
    }
}

// Qt programs set the C locale from the environment; a German locale must not
// change how numbers are read or written.
TEST_F(ConvertSeparator, GermanLocaleChangesNothing)
{
    // A null locale only queries the current one. The name is copied into a string because a later
    // setlocale call may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call leaves the locale as it was, so the skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    // A default-constructed QLocale takes the current default, so it must be created before
    // setDefault replaces that.
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Results are only collected while the German locale is active, and ok is copied after each
    // call because the next one overwrites it.
    bool ok = false;
    const double a = TextToReal("12.5", ok);
    const bool okA = ok;
    const double b = TextToReal("1234,5e1", ok);
    const bool okB = ok;
    // more digits than the quick road takes: parsed by the library routine
    const double c = TextToReal("-1,25000000000000000000000001", ok);
    const bool okC = ok;
    TGlobalSettings::SetDecimalSeparator(dsSystem);
    const std::string sent = RealToText(1234.5);
    const std::string big = RealToText(1.5e20);
    const std::string file = RealToFileText(1234.5);

    // Both locales are restored before the first check, so a failing expectation is reported, and
    // later tests run, under the previous settings.
    std::setlocale(LC_NUMERIC, previous.c_str());
    QLocale::setDefault(previousQt);

    EXPECT_TRUE(okA);
    EXPECT_DOUBLE_EQ(a, 12.5);
    EXPECT_TRUE(okB);
    EXPECT_DOUBLE_EQ(b, 12345);
    EXPECT_TRUE(okC);
    EXPECT_DOUBLE_EQ(c, -1.25);
    // Even dsSystem gives a point here: the separator must not be taken from the German locale,
    // which uses a comma.
    EXPECT_EQ(sent, "1234.5");
    EXPECT_EQ(big, "1.5E20");
    EXPECT_EQ(file, "1234,5");
}
