/*
 * Takes formula text through lexer, parser and interpreter for the tests, and gives each test its
 * own terminal. The stages work through static members: they are pointed at the lists of one
 * compiled formula, started, and their outcome is copied out. The postfix list refers to tokens of
 * the token list, so both live in the same object.
 */
#include "formula_fixture.h"

#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/UParser.h"
#include "formula/uOperatorTable.h"

#include <mutex>

std::unique_ptr<TCompiled> Compile(std::string_view source)
{
    InitFormulaEngine();
    // On the heap, so the list addresses handed to the static members stay the same when the
    // result is returned.
    auto compiled = std::make_unique<TCompiled>();
    TLexer::Tokens = &compiled->Tokens;
    TLexer::ClearTokens();
    TLexer::Dependencies = &compiled->Channels;
    TLexer::Source = source;
    TLexer::Tokenise();
    compiled->LexOk = TLexer::Ok;
    compiled->Empty = TLexer::Empty;
    compiled->Error = TLexer::lastError();
    // After a lexer failure the parser does not run: ParseOk stays false and Error keeps the
    // lexer's message.
    if (compiled->LexOk) {
        TParser::Input = &compiled->Tokens;
        TParser::Output = &compiled->Upn;
        TParser::Parse();
        compiled->ParseOk = TParser::Ok;
        compiled->Error = TParser::lastError();
    }
    return compiled;
}

double Evaluate(const TCompiled& compiled, double ans)
{
    TInterpreter::UPN = &compiled.Upn;
    TInterpreter::Ans = ans;
    TInterpreter::Interpret();
    return TInterpreter::Result;
}

std::string UpnText(const TCompiled& compiled)
{
    std::string text;
    for (const TToken* token : compiled.Upn) {
        if (!text.empty())
            text += ' ';
        switch (token->Kind) {
        case tkInt:
            text += std::to_string(static_cast<const TIntToken*>(token)->Value);
            break;
        case tkReal:
            // std::to_string writes six decimals, so 2.5 appears as "2.500000".
            text += std::to_string(static_cast<const TRealToken*>(token)->Value);
            break;
        case tkChannel:
            text += '#' + std::to_string(static_cast<const TChannelToken*>(token)->Channel);
            break;
        case tkOperator:
            text += uOperatorTable::Operators[static_cast<std::size_t>(static_cast<const TOperatorToken*>(token)->Id)].Name;
            break;
        case tkFunction: {
            const auto* function = static_cast<const TFunctionToken*>(token);
            text += function->Def->Name + '/' + std::to_string(function->ArgCount);
            break;
        }
        default:
            text += '?';
        }
    }
    return text;
}

void FormulaTest::SetUp()
{
    InitFormulaEngine();
    Terminal = std::make_unique<TTerminal>();
    uTerminal::SetTerminal(Terminal.get());
}

// Runs before the fixture's members are destroyed, so the global pointer is cleared while the
// terminal still exists.
void FormulaTest::TearDown() { uTerminal::SetTerminal(nullptr); }
