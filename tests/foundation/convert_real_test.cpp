// TextToReal reads short decimals without from_chars; its results must stay
// those of a correctly rounding parser, bit for bit.
#include "foundation/uConvert.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

double Reference(const std::string& pointText)
{
    // from_chars leaves the value untouched when it fails, so a text it cannot read would yield
    // 0.0 here.
    double value = 0.0;
    std::from_chars(pointText.data(), pointText.data() + pointText.size(), value);
    return value;
}

// Takes an unsigned text with a point, because the signs, the comma and the blanks are added here.
// A failed ASSERT leaves only this helper; the caller's loop goes on.
void ExpectSame(const std::string& pointText)
{
    std::string kommaText = pointText;
    if (const auto at = kommaText.find('.'); at != std::string::npos)
        kommaText[at] = ',';
    const double expected = Reference(pointText);
    for (const std::string& text : {pointText, kommaText, "-" + pointText, " +" + kommaText + " "}) {
        bool ok = false;
        const double value = uConvert::TextToReal(text, ok);
        ASSERT_TRUE(ok) << text;
        const double signedExpected = text.front() == '-' ? -expected : expected;
        // Comparing bit patterns also tells -0.0 from 0.0, so "-0" must keep its sign.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(signedExpected)) << text;
    }
}

} // namespace

TEST(ConvertReal, ShortDecimalsRoundExactlyAsFromChars)
{
    // 9007199254740993 is 2^53 + 1, halfway between two doubles; the tie goes to the even one,
    // 9007199254740992.
    for (const char* text : {"0", "0.0", "5.", ".5", "4.75", "12.3", "0.1", "0.3", "1e3", "1E-3", "2.5e+2",
                             "9007199254740992", "9007199254740993", "9007199254740991.5",
                             "1e22", "1e23", "1e-22", "1e-23", "1234567890123456789", "12345678901234567890",
                             "123456789012345678e-5", "0.000000000000000000001", "4.9e-324", "1.7976931348623157e308",
                             "00000000000000000000001.5", "1e0000000000000000000003"}) {
        ExpectSame(text);
    }

    // The fixed seed lets a failing text turn up again in the next run.
    std::mt19937_64 random(20261212);
    std::uniform_int_distribution<int> digitCount(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int round = 0; round < 100000; ++round) {
        const int n = digitCount(random);
        std::string text;
        for (int i = 0; i < n; ++i)
            text += static_cast<char>('0' + digit(random));
        // The position runs from 0 to n: 0 gives a text such as ".123", n leaves the digits
        // without a point.
        const int point = static_cast<int>(random() % static_cast<std::uint64_t>(n + 1));
        if (point < n)
            text.insert(static_cast<std::size_t>(point), ".");
        if (round % 2 == 0)
            text += "e" + std::to_string(exponent(random));
        ExpectSame(text);
    }
}
