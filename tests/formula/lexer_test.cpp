// What the lexer makes of a formula: tokens, channels, outcome.
#include "formula_fixture.h"

#include "formula/UInterpreter.h"
#include "formula/uMemFunctions.h"
#include "formula/udynamicfunctions.h"

#include <sstream>
#include <vector>

namespace {

// "Int:5 Op:12 Chan:1 ..." for the token list.
std::string TokenDump(const TCompiled& compiled)
{
    // A fresh stream reports position 0, so the space goes only between tokens and an empty list
    // gives "".
    std::ostringstream out;
    for (const auto& token : compiled.Tokens) {
        if (out.tellp() > 0)
            out << ' ';
        // The casts below are unchecked: they rely on Kind naming the token's real class. A new
        // kind needs its own case here to show more than its number.
        switch (token->Kind) {
        case tkInt:
            out << "Int:" << static_cast<const TIntToken&>(*token).Value;
            break;
        case tkReal:
            out << "Real:" << static_cast<const TRealToken&>(*token).Value;
            break;
        case tkString:
            out << "Str:" << static_cast<const TStringToken&>(*token).Text;
            break;
        case tkOperator:
            out << "Op:" << static_cast<const TOperatorToken&>(*token).Id;
            break;
        case tkFunction:
            // The name comes from the definition, not from the source text, so "SIN(" dumps as
            // "Fn:sin".
            out << "Fn:" << static_cast<const TFunctionToken&>(*token).Def->Name;
            break;
        case tkChannel:
            out << "Chan:" << static_cast<const TChannelToken&>(*token).Channel;
            break;
        default:
            // An unexpected kind still leaves a mark in the dump, so the comparison fails instead
            // of passing over it.
            out << "Kind:" << token->Kind;
        }
    }
    return out.str();
}

// Repeats and order are kept: "#1+#1" gives "1,1", which shows that the channel list is not a set.
std::string ChannelDump(const TCompiled& compiled)
{
    std::string text;
    for (int channel : compiled.Channels)
        text += (text.empty() ? "" : ",") + std::to_string(channel);
    return text;
}

struct TLexCase {
    const char* formula;
    const char* tokens;
    const char* channels;
    const char* error; // "" when the lexer reached the end
};

class LexerTable : public ::testing::TestWithParam<TLexCase> {};

// Checks one table row. Tokens and channels are compared for failing rows too, since what was read
// before the error stays in the lists: "1e3" leaves Int:1.
TEST_P(LexerTable, TokensChannelsAndOutcome)
{
    const TLexCase& c = GetParam();
    const auto compiled = Compile(c.formula);
    EXPECT_EQ(TokenDump(*compiled), c.tokens);
    EXPECT_EQ(ChannelDump(*compiled), c.channels);
    // The empty error text doubles as the expected success flag. LexOk is compared and not Ok(),
    // because a row such as "SIN(" is judged by its tokens alone.
    EXPECT_EQ(compiled->LexOk, std::string_view(c.error).empty());
    // The error is static state of the lexer, so it belongs to the latest Compile and must be read
    // before another one runs.
    EXPECT_EQ(TLexer::lastError(), c.error);
    // Empty means a blank source, not an empty token list: "#" gives no tokens and is still not
    // Empty.
    EXPECT_FALSE(compiled->Empty);
}

// Messages are compared whole, up to the trailing comma and blank. That keeps this one apart from
// the next, which starts with the same words.
constexpr const char* Unclassifiable = "Lexer: Unclassifiable statement, ";
constexpr const char* Incomplete = "Lexer: Unclassifiable statement, Incomplete Source identifier, ";
constexpr const char* ChannelLimit = "Lexer: Highest allowed Channel number #999";
constexpr const char* OpenString = "Lexer: Character string started but not ended, ";

// A failing row lists what was accepted before the stop. In "0x1Fand1" the "a" still counts as a
// hexadecimal digit, so 0x1FA = 506 is stored and the lexer stops at "nd1". In "0xor1" no digit
// follows the "x", so 0 is read and then the operator xor. In "#1+#1000" the token for 1000 is
// stored but its channel is not, while "#99999999999" does not even give a token.
const TLexCase LexCases[] = {
    {"#5+1", "Chan:5 Op:12 Int:1", "5", ""},
    {"max(#1;#2)", "Fn:max Op:3 Chan:1 Op:6 Chan:2 Op:4", "1,2", ""},
    {"#1+#1", "Chan:1 Op:12 Chan:1", "1,1", ""},
    {"  #3  ", "Chan:3", "3", ""},
    {"#5 #6", "Chan:5 Chan:6", "5,6", ""},
    // binary and hexadecimal literals: lower-case prefix only
    {"0b101", "Int:5", "", ""},
    {"0x1f", "Int:31", "", ""},
    {"0x1F", "Int:31", "", ""},
    {"0x80000000", "Int:0", "", ""},
    {"0B101", "Int:0", "", Unclassifiable},
    {"0b2", "Int:0", "", Unclassifiable},
    {"0x1Fand1", "Int:506", "", Unclassifiable},
    // decimal numbers: "." and "," are the same point; no exponent
    {"1,5", "Real:1.5", "", ""},
    {"1.5", "Real:1.5", "", ""},
    {"12", "Int:12", "", ""},
    {"2147483647", "Int:2147483647", "", ""},
    {"1e3", "Int:1", "", Unclassifiable},
    {".5", "", "", Unclassifiable},
    {"2147483648", "", "", "Lexer: Invalid number, "},
    {"1.2.3", "", "", "Lexer: Invalid number, "},
    // channels
    {"#007", "Chan:7", "7", ""},
    {"#999", "Chan:999", "999", ""},
    {"#1+#1000", "Chan:1 Op:12 Chan:1000", "1", ChannelLimit},
    {"#99999999999", "", "", ChannelLimit},
    {"#", "", "", Incomplete},
    {"#x", "", "", Incomplete},
    {"#2+#", "Chan:2 Op:12", "2", Incomplete},
    // strings: either quote closes, "/" keeps a quote in the text
    {"'abc'", "Str:abc", "", ""},
    {"\"abc'", "Str:abc", "", ""},
    {"'a/'b'", "Str:a'b", "", ""},
    {"'abc", "", "", OpenString},
    // operators are case-sensitive and need no word end; so do built-ins
    {"0xor1", "Int:0 Op:22 Int:1", "", ""},
    {"1<=2/=3==4", "Int:1 Op:8 Int:2 Op:7 Int:3 Op:1 Int:4", "", ""},
    {"SIN(", "Fn:sin Op:3", "", ""},
    {"Sin(#1)", "Fn:sin Op:3 Chan:1 Op:4", "1", ""},
    {"sinus", "Fn:sin", "", Unclassifiable},
    {"datetime()", "Fn:datetime Op:3 Op:4", "", ""},
    {"1 MOD 2", "Int:1", "", Unclassifiable},
    {"1 Äpfel", "Int:1", "", Unclassifiable},
};

INSTANTIATE_TEST_SUITE_P(Rules, LexerTable, ::testing::ValuesIn(LexCases));

// A blank formula is neither a success nor an error: LexOk is false while the error text is empty.
// Only the Empty flag tells it from a formula that failed.
TEST(Lexer, BlankFormulaIsEmptyAndNotOk)
{
    for (const char* blank : {"", "   ", " \t \r\n"}) {
        const auto compiled = Compile(blank);
        EXPECT_TRUE(compiled->Empty) << '"' << blank << '"';
        EXPECT_FALSE(compiled->LexOk);
        EXPECT_TRUE(compiled->Tokens.empty());
        EXPECT_EQ(TLexer::lastError(), "");
    }
}

TEST(Lexer, SourceIsTrimmedAtItsEnd)
{
    // The result can be dropped, since the trimmed text stays in the static Source after the call.
    Compile("#3 \t\r\n");
    EXPECT_EQ(TLexer::Source, "#3");
}

TEST(Lexer, ClearTokensEmptiesTheList)
{
    auto compiled = Compile("1+2");
    ASSERT_EQ(compiled->Tokens.size(), 3u);
    // ClearTokens works on the list this static pointer names, so the pointer is set to the list
    // under test first.
    TLexer::Tokens = &compiled->Tokens;
    TLexer::ClearTokens();
    EXPECT_TRUE(compiled->Tokens.empty());
}

TEST(Lexer, MatchNameNeedsAWordEnd)
{
    // Positions count from 1, so "Temp" stands at 11 in this text of 17 characters. At 1 the "2"
    // after "temp" continues the word, and 40 lies past the end.
    Compile("temp2(#1)+Temp(1)");
    EXPECT_FALSE(TLexer::MatchName("temp", 1));
    EXPECT_TRUE(TLexer::MatchName("temp", 11));
    EXPECT_FALSE(TLexer::MatchName("", 11));
    EXPECT_FALSE(TLexer::MatchName("temp", 40));
}

// Table functions: found whole-word and case-insensitively, after everything
// else.
class TableFunctions : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        // The name is registered in lower case; the test below finds it from "TEMP" as well.
        Temp.Name = "temp";
        Temp.Target = [](double x) { return x * 10.0; };
        Pipe.Name = "pipe";
        // Entries are registered by address, so they are members of the fixture and not locals of
        // SetUp.
        udynamicfunctions::AddDynaFunction(&Temp);
        udynamicfunctions::AddDynaFunction(&Pipe);
    }
    void TearDown() override
    {
        // The list is emptied before the fixture and its two entries go away; otherwise it would
        // point at dead objects in later tests.
        udynamicfunctions::ClearDynaFunctions();
        FormulaTest::TearDown();
    }

    TDynaFunctionDefins Temp;
    TDynaFunctionDefins Pipe;
};

TEST_F(TableFunctions, FoundByWholeNameAndEvaluated)
{
    // Channel 1 holds 4, so the target's factor of 10 gives 40 for both spellings.
    SetChannel(1, 4.0);
    for (const char* formula : {"temp(#1)", "TEMP(#1)"}) {
        const auto compiled = Compile(formula);
        ASSERT_TRUE(compiled->Ok()) << formula << ": " << compiled->Error;
        EXPECT_EQ(Evaluate(*compiled), 40.0);
    }
    // "temp" is refused because "2" continues the word, and nothing else matches, so the lexer's
    // message ends up as the compile error.
    EXPECT_EQ(Compile("temp2(#1)")->Error, Unclassifiable);
    // "pi" matches first, so "pipe" is never reached
    EXPECT_EQ(TokenDump(*Compile("pipe(#1)")), "Fn:pi");
    // The lexer accepts both arguments here; it is the parser that counts them.
    EXPECT_EQ(Compile("temp(#1;#2)")->Error, "Parser: Wrong number of arguments!");
}

// Memory functions: every written use gets an instance of its own.
TEST(MemoryFunctions, EachUseGetsItsOwnInstance)
{
    // The instance list is shared by the whole program. Emptying it first makes the size below
    // count this formula's uses alone.
    TMemFunction::FreeAll();
    const auto compiled = Compile("count()*10+COUNT()");
    ASSERT_TRUE(compiled->Ok()) << compiled->Error;
    EXPECT_EQ(uMemFunctions::Instances.size(), 2u);
    // Both counters start from 0 here, so the sums below do not depend on anything run before.
    TMemFunction::ResetAll();
    // Each counter advances once per evaluation: 1*10+1, then 2*10+2. One shared counter would
    // give 1*10+2 = 12 the first time.
    EXPECT_EQ(Evaluate(*compiled), 11.0);
    EXPECT_EQ(Evaluate(*compiled), 22.0);
    // no word end is tested, as for built-ins
    EXPECT_EQ(TokenDump(*Compile("counter")), "Fn:count");
    // Leaves the shared list empty for the tests that follow.
    TMemFunction::FreeAll();
}

} // namespace
