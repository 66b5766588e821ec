/*
 * Turns the token list of one formula into postfix order by recursive descent, with operator
 * priorities resolved by recursion in Operator. Control starts in Parse, goes through Expression
 * to Operand and Operator, and comes back to Expression for brackets and call arguments. All
 * routines share Input, Output, Cursor and Ok, so only one parse can run at a time. A failure
 * clears Ok, and callers test it after a step before relying on its outcome. Output receives
 * pointers to tokens that Input owns, and after an error it may hold a partial list, so Ok decides
 * whether it is usable.
 */
#include "formula/UParser.h"

#include "foundation/uDebugLog.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr std::string_view MsgExpectedOperator = "Unclassifiable statement, expected operator";
constexpr std::string_view MsgWrongOperator = "Unclassifiable statement, missing or wrong operator";
constexpr std::string_view MsgExpectedOperand = "Unclassifiable statement, expected operand";
constexpr std::string_view MsgClosingBracket = "Closing bracket expected";
constexpr std::string_view MsgExpectedBracket = "Parser: Expected '(' ";
constexpr std::string_view MsgArgumentCount = "Parser: Wrong number of arguments!";
constexpr std::string_view MsgIncomplete = "Parser: Statement incomplete";

const TOperators& Entry(int id) noexcept { return uOperatorTable::Operators[static_cast<std::size_t>(id)]; }

// Without VarArgs the count must match exactly. With it, ArgCount is the minimum and MaxArgs the
// maximum, where 0 means no upper limit: ArgCount 2 and MaxArgs 3 accept 2 or 3 arguments.
bool ArgumentCountFits(const TFunctionDefins& def, int n) noexcept
{
    if (!def.VarArgs)
        return n == def.ArgCount;
    return n >= def.ArgCount && (def.MaxArgs == 0 || n <= def.MaxArgs);
}

// One line of the postfix trace: a number, a string, an operator or function
// name, or "#" and the channel.
void TraceToken(const TToken& token)
{
    // The shortest form of a double takes at most 24 characters, so 32 are enough and the error
    // code of to_chars needs no test.
    std::array<char, 32> buffer{};
    auto traceNumber = [&buffer](std::string_view prefix, auto value) {
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        uDebugLog::DebugLn(prefix, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
    };
    switch (token.Kind) {
    case tkInt:
        traceNumber("", static_cast<const TIntToken&>(token).Value);
        break;
    case tkReal:
        traceNumber("", static_cast<const TRealToken&>(token).Value);
        break;
    case tkChannel:
        traceNumber("#", static_cast<const TChannelToken&>(token).Channel);
        break;
    case tkString:
        uDebugLog::DebugLn(static_cast<const TStringToken&>(token).Text);
        break;
    case tkOperator:
        uDebugLog::DebugLn(Entry(static_cast<const TOperatorToken&>(token).Id).Name);
        break;
    case tkFunction: {
        const auto* def = static_cast<const TFunctionToken&>(token).Def;
        uDebugLog::DebugLn(def != nullptr ? std::string_view(def->Name) : std::string_view());
        break;
    }
    default:
        break;
    }
}

} // namespace

// Only appends to Output and never clears it, so the caller has to supply an empty list. An empty
// Input ends as an incomplete statement, because Expression asks for a token at once.
void TParser::Parse()
{
    uDebugLog::DebugLn("## Parsing");
    Ok = true;
    Cursor = 0;
    FLastError.clear();
    FCurrentOperator = nullptr;
    FCurrentFunction = nullptr;
    if (Input == nullptr || Output == nullptr) {
        Ok = false;
        return;
    }
    Expression();
    for (const TToken* token : *Output)
        TraceToken(*token);
    uDebugLog::DebugLn("## End Parsing");
}

// Leaves Cursor on the ")" or ";" that ended it; the caller decides whether that token fits. The
// minus is looked for only here, at the start, so "2*(-3)" parses while "2*-3" fails in Operand.
void TParser::Expression()
{
    const int kind = TokenKindAt(Cursor);
    if (!Ok)
        return;
    if (kind == tkOperator && CurrentOpId() == uOperatorTable::IdMinus)
        UnaryMinus();
    else
        Operand();
    while (Ok) {
        if (AtEnd())
            return;
        if (TokenKindAt(Cursor) != tkOperator) {
            Fail(MsgExpectedOperator);
            return;
        }
        const int id = CurrentOpId();
        if (id == uOperatorTable::IdCloseBracket || id == uOperatorTable::IdSemicolon)
            return;
        Operator();
    }
}

// Expects FCurrentOperator to be the operator at Cursor, as the callers' TokenKindAt has just set
// it. The operator is written after its right operand and after everything there that binds
// tighter: with "*" above "+", 2+3*4 becomes 2 3 4 * +.
void TParser::Operator()
{
    // Kept in a local because parsing the operand moves FCurrentOperator on.
    TOperatorToken* self = FCurrentOperator;
    const TOperators& entry = Entry(self->Id);
    if (!entry.Binary) {
        Fail(MsgWrongOperator);
        return;
    }
    ++Cursor;
    Operand();
    while (Ok) {
        if (AtEnd()) {
            Emit(self);
            return;
        }
        if (TokenKindAt(Cursor) != tkOperator) {
            Fail(MsgExpectedOperator);
            return;
        }
        // Stopping at equal priority groups from the left: 8-3-2 writes 8 3 - before the 2 is
        // read. The same test must stop at ")" and ";", so their table priority may not exceed
        // that of a binary operator.
        if (Entry(CurrentOpId()).Priority <= entry.Priority) {
            Emit(self);
            return;
        }
        Operator(); // binds tighter
    }
}

void TParser::Operand()
{
    const int kind = TokenKindAt(Cursor);
    if (!Ok)
        return;
    switch (kind) {
    case tkInt:
    case tkReal:
    case tkChannel:
    case tkDenom:
        Emit((*Input)[static_cast<std::size_t>(Cursor)].get());
        ++Cursor;
        return;
    case tkFunction:
        FunctionCall();
        return;
    case tkOperator:
        if (CurrentOpId() == uOperatorTable::IdOpenBracket) {
            Bracket();
            return;
        }
        break;
    default:
        break;
    }
    // Strings end here too, as do operators other than "(".
    Fail(MsgExpectedOperand);
}

// Writes nothing to Output, since the postfix order already expresses the grouping. An inner
// expression that stops at ";" or at the end of the tokens fails here for want of the ")".
void TParser::Bracket()
{
    ++Cursor;
    Expression();
    if (!Ok)
        return;
    if (!OperatorAt(Cursor, uOperatorTable::IdCloseBracket)) {
        Fail(MsgClosingBracket);
        return;
    }
    ++Cursor;
}

void TParser::FunctionCall()
{
    // Kept in a local because a call nested in the arguments replaces FCurrentFunction.
    TFunctionToken* self = FCurrentFunction;
    ++Cursor;
    if (TokenKindAt(Cursor) != tkOperator || CurrentOpId() != uOperatorTable::IdOpenBracket) {
        if (Ok) // past the end TokenKindAt has reported already
            Fail(MsgExpectedBracket);
        return;
    }
    ++Cursor;
    const int n = Arguments();
    if (!Ok)
        return;
    ++Cursor; // past the ")"
    if (self->Def == nullptr || !ArgumentCountFits(*self->Def, n)) {
        Fail(MsgArgumentCount);
        return;
    }
    self->ArgCount = n;
    Emit(self);
}

// On success Cursor stands on the ")", which FunctionCall then skips. After a ";" another
// expression is required, so "f(1;)" fails in Operand.
int TParser::Arguments()
{
    if (TokenKindAt(Cursor) == tkOperator && CurrentOpId() == uOperatorTable::IdCloseBracket)
        return 0;
    if (!Ok)
        return 0;
    int n = 0;
    for (;;) {
        Expression();
        ++n;
        if (!Ok)
            return n;
        // An argument ends only at ")", at ";" or at the end of the tokens.
        TokenKindAt(Cursor);
        // CurrentOpId is up to date only because of the TokenKindAt call before it; the expression
        // may have left another operator current.
        if (!Ok || CurrentOpId() != uOperatorTable::IdSemicolon)
            return n;
        ++Cursor;
    }
}

// For -2^2 the tokens - 2 ^ 2 become -1 * 2 ^ 2, and -1 2 * is written before Expression goes on
// to the "^". The rewritten list no longer starts with a minus, so a second parse of it would
// apply the ordinary priorities instead. Parse a token list only once.
void TParser::UnaryMinus()
{
    const int c = Cursor;
    TOperatorToken* minus = FCurrentOperator;
    minus->Id = uOperatorTable::IdMultiply;
    minus->Handler = Entry(uOperatorTable::IdMultiply).Handler;
    TIntToken* factor = ULexer::AddToken<TIntToken>(*Input, -1);
    // Taken after AddToken, because growing the vector invalidates iterators. The token pointers
    // stay valid, since the list holds the tokens through unique_ptr.
    const auto at = Input->begin() + c;
    // Moves the new last token to index c and shifts the rest up by one, which puts the "*" at c +
    // 1 and the operand at c + 2.
    std::rotate(at, Input->end() - 1, Input->end());
    Emit(factor);
    Cursor = c + 2;
    Operand();
    if (Ok)
        Emit(minus);
}

int TParser::TokenKindAt(int pos)
{
    if (pos < 0 || pos >= static_cast<int>(Input->size())) {
        std::array<char, 16> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), pos);
        uDebugLog::DebugLn("Token:", std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
        Fail(MsgIncomplete);
        return -1;
    }
    TToken* token = (*Input)[static_cast<std::size_t>(pos)].get();
    if (token->Kind == tkOperator)
        FCurrentOperator = static_cast<TOperatorToken*>(token);
    else if (token->Kind == tkFunction)
        FCurrentFunction = static_cast<TFunctionToken*>(token);
    return token->Kind;
}

int TParser::CurrentOpId() noexcept { return FCurrentOperator != nullptr ? FCurrentOperator->Id : 0; }

void TParser::Fail(std::string_view message)
{
    Ok = false;
    FLastError = message;
    TLexer::Error("-", message, 1);
}

void TParser::Emit(TToken* token) { Output->push_back(token); }

bool TParser::AtEnd() noexcept { return Cursor >= static_cast<int>(Input->size()); }

// Unlike TokenKindAt, this neither reports an error past the end nor changes the current operator.
bool TParser::OperatorAt(int pos, int id)
{
    if (pos < 0 || pos >= static_cast<int>(Input->size()))
        return false;
    const TToken* token = (*Input)[static_cast<std::size_t>(pos)].get();
    return token->Kind == tkOperator && static_cast<const TOperatorToken*>(token)->Id == id;
}
