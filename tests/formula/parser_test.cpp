// The postfix order the parser writes and the token rewrite of a leading minus.
#include "formula_fixture.h"

#include "formula/UParser.h"

namespace {

// In the expected text a function carries the number of arguments it was called with, so "max/3"
// is max with three.
struct TUpnCase {
    const char* formula;
    const char* upn;
};

class ParserOrder : public ::testing::TestWithParam<TUpnCase> {};

TEST_P(ParserOrder, WritesPostfix)
{
    const auto compiled = Compile(GetParam().formula);
    ASSERT_TRUE(compiled->Ok()) << compiled->Error;
    EXPECT_EQ(UpnText(*compiled), GetParam().upn);
}

// Equal priorities group from the left: "2^3^2" is (2^3)^2 = 64. A leading minus becomes a factor
// that is applied to its operand first, so "-2^2" is (-1*2)^2 = 4. bitand binds tighter than ==,
// so 12 bitand 10 is worked out before the comparison with 8.
const TUpnCase UpnCases[] = {
    {"1+2*3-4", "1 2 3 * + 4 -"},
    {"2^3^2", "2 3 ^ 2 ^"},
    {"(1+2)*3", "1 2 + 3 *"},
    {"1+2^3*4", "1 2 3 ^ 4 * +"},
    {"#1<#2+#3*#4 and 1", "#1 #2 #3 #4 * + < 1 and"},
    {"12 bitand 10 == 8", "12 10 bitand 8 =="},
    {"max(#1;#2;#3)", "#1 #2 #3 max/3"},
    {"pi()", "pi/0"},
    {"if(#1;2)", "#1 2 if/2"},
    {"if(#1;2;3)", "#1 2 3 if/3"},
    {"-#1", "-1 #1 *"},
    {"-2^2", "-1 2 * 2 ^"},
    {"max(-#1;(-2))", "-1 #1 * -1 2 * max/2"},
    {"#1)+5", "#1"},
    {"#1;#2", "#1"},
};

INSTANTIATE_TEST_SUITE_P(Grammar, ParserOrder, ::testing::ValuesIn(UpnCases));

// The source has six tokens; the inserted -1 makes seven and pushes the former minus from index 3
// to 4.
TEST(Parser, LeadingMinusRewritesTheTokenList)
{
    const auto compiled = Compile("3+(-#1)");
    ASSERT_TRUE(compiled->Ok());
    // 3 + ( -1 * #1 ): the "-" became "*" and a -1 stands before it
    ASSERT_EQ(compiled->Tokens.size(), 7u);
    const auto& minusOne = static_cast<const TIntToken&>(*compiled->Tokens[3]);
    const auto& times = static_cast<const TOperatorToken&>(*compiled->Tokens[4]);
    EXPECT_EQ(minusOne.Kind, tkInt);
    EXPECT_EQ(minusOne.Value, -1);
    EXPECT_EQ(times.Id, uOperatorTable::IdMultiply);
    // Id and Handler have to change together, or the token would be named a multiplication and
    // still carry the subtraction routine.
    EXPECT_EQ(times.Handler, uOperatorTable::Operators[uOperatorTable::IdMultiply].Handler);
    // The postfix list points at the tokens themselves, so the token list has to live as long as
    // it is used.
    EXPECT_EQ(compiled->Upn[1], compiled->Tokens[3].get());
}

// The parser's error is static and shared by successive compilations; a success has to wipe the
// text of the failure before it.
TEST(Parser, ErrorIsClearedBySuccess)
{
    EXPECT_FALSE(Compile("1+")->Ok());
    EXPECT_EQ(TParser::lastError(), "Parser: Statement incomplete");
    EXPECT_TRUE(Compile("1+1")->Ok());
    EXPECT_EQ(TParser::lastError(), "");
}

} // namespace
