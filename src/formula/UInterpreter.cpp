/*
 * Runs a postfix list on the static value stack: numbers and channel values are pushed, operators
 * and functions replace their operands by a result, and the top value at the end is the answer.
 * Faults during a run are only logged, so an evaluation still gives a number.
 */
#include "formula/UInterpreter.h"

#include "foundation/uDebugLog.h"
#include "foundation/uTerminal.h"

namespace {

// Stands in for the formula text in stack messages, as the stack does not know which formula is
// running.
constexpr std::string_view Marker = "-";

double ChannelValue(const TTerminal* terminal, int channel) noexcept
{
    // A channel token above 999 only exists in a formula that failed to
    // tokenise; it is never read outside the table.
    if (terminal == nullptr || channel < 0 || channel >= TTerminal::ChannelCount)
        return 0.0;
    return terminal->Channels[static_cast<std::size_t>(channel)].Value;
}

// The handler gets no operands, as it works on the static stack. Without a handler the operands
// stay where they are and the run goes on.
void RunOperator(const TOperatorToken& token) noexcept
{
    if (token.Handler == nullptr) {
        const auto& entry = uOperatorTable::Operators[static_cast<std::size_t>(token.Id)];
        uDebugLog::DebugLn("Unknown Operator ", entry.Name);
        return;
    }
    token.Handler();
}

void RunFunction(const TFunctionToken& token)
{
    if (token.Handler == nullptr || token.Def == nullptr) {
        uDebugLog::DebugLn("Unknown Function ", token.Def != nullptr ? std::string_view(token.Def->Name) : "");
        return;
    }
    token.Handler(*token.Def, token.ArgCount);
}

} // namespace

void TUPNStack::ReportOverflow() noexcept
{
    TLexer::Error(Marker, "Overflow of UPNStack, max 1000 Items", 1);
}

void TUPNStack::ReportUnderflow() noexcept
{
    TLexer::Error(Marker, "Cant perform pop operation from empty UPNstack!", 1);
}

void TInterpreter::Init() noexcept { Stack.Clear(); }

// For "#5+1" with 20 on channel 5, the list is #5, 1, +. The stack goes from 20 to 20, 1 and then
// to 21, which becomes Result.
void TInterpreter::Interpret()
{
    uDebugLog::DebugLn("## Interpreting");
    Stack.Clear();
    if (UPN != nullptr) {
        const TTerminal* terminal = uTerminal::Terminal();
        for (const TToken* token : *UPN) {
            // Kind alone decides the cast, so a token's Kind must match its class.
            switch (token->Kind) {
            case tkInt:
                Stack.Push(static_cast<double>(static_cast<const TIntToken*>(token)->Value));
                break;
            case tkReal:
                Stack.Push(static_cast<const TRealToken*>(token)->Value);
                break;
            case tkChannel:
                Stack.Push(ChannelValue(terminal, static_cast<const TChannelToken*>(token)->Channel));
                break;
            case tkOperator:
                RunOperator(*static_cast<const TOperatorToken*>(token));
                break;
            case tkFunction:
                RunFunction(*static_cast<const TFunctionToken*>(token));
                break;
            default: // strings and denominations carry no value
                break;
            }
        }
    }
    // With no list, or one that pushes nothing, this pop reports an underflow and gives 0. Values
    // left below the top are dropped by the Clear of the next run.
    Result = Stack.Pop();
    uDebugLog::DebugLn("Result = ");
    uDebugLog::DebugLn("End Interpreting");
}
