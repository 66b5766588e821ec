#pragma once
// Compiles and evaluates formulas the way the run preparation does, over a
// channel table of the test's own.
#include "foundation/uLists.h"
#include "foundation/uTerminal.h"
#include "formula/ULexer.h"
#include "support/formula_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

// One compiled formula: the element's lists and the outcome.
struct TCompiled {
    TTokenList Tokens;
    TUpnList Upn;
    TIntList Channels;
    bool LexOk = false;
    bool Empty = false;
    bool ParseOk = false;
    std::string Error; // the lexer's or the parser's message

    bool Ok() const { return LexOk && ParseOk; }
};

// Fills the operator and function tables once.

// Tokenises and, when that succeeds, parses.
std::unique_ptr<TCompiled> Compile(std::string_view source);

// Runs the compiled list with "ans" = ans.
double Evaluate(const TCompiled& compiled, double ans = 0.0);

// The postfix list as text: numbers, "#n", operator and function names
// ("max/3" with the argument count).
std::string UpnText(const TCompiled& compiled);

// A test with its own channel table installed as the program's.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetChannel(int channel, double value) { Terminal->Channels[static_cast<std::size_t>(channel)].Value = value; }

    std::unique_ptr<TTerminal> Terminal;
};
