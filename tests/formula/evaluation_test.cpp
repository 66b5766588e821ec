// Formula text -> value or exact failure, over a fixed channel table.
#include "formula_fixture.h"

#include "formula/uFormulaMath.h"

#include <cmath>
#include <limits>

namespace {

enum class TExpect {
    Value,      // the number, within 1e-9 relative
    NaN,        // the formula's own NaN: quiet with the sign bit set
    Failure,    // the formula does not compile; `error` is the exact message
};

struct TCase {
    const char* formula;
    TExpect expect;
    double value = 0.0;
    const char* error = "";
};

TCase V(const char* formula, double value) { return {formula, TExpect::Value, value, ""}; }
TCase N(const char* formula) { return {formula, TExpect::NaN, 0.0, ""}; }
TCase F(const char* formula, const char* error) { return {formula, TExpect::Failure, 0.0, error}; }

class EvaluationTest : public FormulaTest, public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        SetChannel(1, 1.0);
        SetChannel(2, 0.0);
        SetChannel(3, 0.0000005);
        SetChannel(4, -3.0);
        SetChannel(5, 2.5);
        SetChannel(6, std::numeric_limits<double>::quiet_NaN());
        SetChannel(7, 1e30);
        SetChannel(8, -9223372036854775808.0); // the smallest 64-bit integer
        SetChannel(9, std::numeric_limits<double>::infinity());
    }
};

TEST_P(EvaluationTest, GivesValueOrFailure)
{
    const TCase& c = GetParam();
    const auto compiled = Compile(c.formula);
    if (c.expect == TExpect::Failure) {
        EXPECT_FALSE(compiled->Ok());
        EXPECT_EQ(compiled->Error, c.error);
        return;
    }
    ASSERT_TRUE(compiled->Ok()) << compiled->Error;
    const double result = Evaluate(*compiled);
    if (c.expect == TExpect::NaN) {
        EXPECT_TRUE(std::isnan(result)) << result;
        EXPECT_TRUE(std::signbit(result)) << "NaN without the sign bit";
        return;
    }
    EXPECT_NEAR(result, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
}

const TCase Cases[] = {
    // priorities and grouping
    V("1+2*3", 7), V("2*3^2", 18), V("2^3^2", 64), V("(1+2)*3", 9), V("7-2-1", 4), V("12/3/2", 2),
    V("1<2+3", 1), V("1 or 0 and 0", 0), V("2^0.5", std::sqrt(2.0)),
    // the leading minus negates only the first operand
    V("-2^2", 4), V("-#1+2", 1), V("2*(-3)", -6), V("min(-#5;1)", -2.5),
    F("2*-3", "Unclassifiable statement, expected operand"),
    F("--1", "Unclassifiable statement, expected operand"),
    // truth thresholds: logic counts >= 1e-6 as true, "if" needs > 1e-6
    V("if(#1;10;20)", 10), V("if(#2;10;20)", 20), V("if(#3;10;20)", 20), V("if(#4;10;20)", 20),
    V("if(0;10)", 0), V("0.000001 and 1", 1), V("if(0.000001;1;2)", 2), V("1 and 0.5", 1),
    V("0 or 0.000001", 1), V("1 xor 1", 0), V("1 xor 0", 1), V("-1 or 0", 0), V("not(0)", 1),
    V("not(0.5)", 0),
    // a NaN counts as true in "and" and "xor", as false in "or" and "not"
    V("#6 and 1", 1), V("#6 or 0", 0), V("#6 xor 1", 0), V("not(#6)", 0), V("if(#6;1;2)", 2),
    // comparisons with NaN: only "/=" holds
    V("#6==#6", 0), V("#6/=#6", 1), V("#6<1", 0), V("#6>=1", 0), V("3==3", 1), V("3<=3", 1),
    // division and modulo
    V("7/2", 3.5), N("1/0"), N("0/0"), N("1/(0*(-1))"), V("7 mod 3", 1), V("-7 mod 3", -1),
    V("7.9 mod 3.2", 1), N("5 mod 0"), N("5 mod 0.5"), N("#7 mod 3"), N("#6 mod 3"), V("#8 mod (-1)", 0),
    // bit operations and integer conversions truncate towards zero, wrapping
    V("12 bitand 10", 8), V("12 bitor 3", 15), V("12 bitxor 10", 6), V("-1 bitand 255", 255),
    V("5.9 bitand 7", 5), N("#6 bitor 1"), N("#7 bitand 1"), N("#9 bitxor 1"),
    V("bitnot(5;8)", 250), V("bitnot(0;4)", 15), V("bitnot(0;0)", 1), V("bitnot(0;40)", 4294967295.0),
    N("bitnot(#6;8)"), N("bitnot(1;#9)"),
    V("int8(200)", -56), V("uint8(-1)", 255), V("int16(40000)", -25536), V("uint16(70000)", 4464),
    V("int8(-1.9)", -1), V("int32(2147483647+1)", -2147483648.0), V("uint32(-1)", 4294967295.0), N("int32(#6)"),
    N("uint8(#7)"),
    // round: halves go up, also below zero; what cannot be rounded stays
    V("round(2.5)", 3), V("round(2.4)", 2), V("round(-2.5)", -2), V("round(-2.7)", -3), V("round(-0.5)", 0),
    V("round(3.14159;2)", 3.14), V("round(1234;-2)", 1200), V("round(2.5;0.4)", 3), V("round(#7)", 1e30),
    V("round(#7;2)", 1e30), N("round(0/0)"), V("round(5;-400)", 0),
    // functions and their domains
    V("min(3;1;2)", 1), V("max(3;1;2)", 3), V("min(5)", 5), V("null(#1;#2)", 0), V("abs(-4)", 4),
    V("deg(pi())", 180), V("rad(180)", 3.141592653589793), V("eule()", 2.718281828459045),
    V("nroot(3;27)", 3), N("nroot(2;-4)"), N("sqrt(-1)"), N("log(0)"), N("ln(-1)"), N("arcsin(2)"),
    N("arccos(-1.5)"), V("log(1000)", 3), V("ln(eule())", 1), V("sin(0)+cos(0)+tan(0)+arctan(0)", 1),
    V("sheet(3)", 1), // no tab strip installed
    // argument counts
    F("max()", "Parser: Wrong number of arguments!"), F("if(#1)", "Parser: Wrong number of arguments!"),
    F("if(1;2;3;4)", "Parser: Wrong number of arguments!"), F("round(1;2;3)", "Parser: Wrong number of arguments!"),
    F("pi(1)", "Parser: Wrong number of arguments!"), F("nroot(8)", "Parser: Wrong number of arguments!"),
    // parser errors
    F("pi", "Parser: Statement incomplete"), F("pi+1", "Parser: Expected '(' "), F("sin #1", "Parser: Expected '(' "),
    F("#5 #6", "Unclassifiable statement, expected operator"),
    F("#1=2", "Unclassifiable statement, missing or wrong operator"),
    F("#1,2", "Unclassifiable statement, missing or wrong operator"),
    F("max(#1,#2)", "Unclassifiable statement, missing or wrong operator"), F("((1)", "Closing bracket expected"),
    F("(2*(3)", "Closing bracket expected"), F("max(#1;#2", "Parser: Statement incomplete"),
    F("1+", "Parser: Statement incomplete"), F("'abc'", "Unclassifiable statement, expected operand"),
    F("1+)", "Unclassifiable statement, expected operand"),
    // the top level ends at ")" or ";" and ignores the rest
    V("#1)+5", 1), V("#1;#2", 1),
    // lexical errors
    F("2147483648", "Lexer: Invalid number, "), F("1.2.3", "Lexer: Invalid number, "),
    F("#1000", "Lexer: Highest allowed Channel number #999"), F("1 MOD 2", "Lexer: Unclassifiable statement, "),
};

INSTANTIATE_TEST_SUITE_P(Formulas, EvaluationTest, ::testing::ValuesIn(Cases));

} // namespace
