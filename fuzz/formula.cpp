// A formula text: tokenised and parsed as the run preparation does; when it
// compiles it is interpreted twice (so memory functions have a history) over
// channels holding 0, -1, 1e308, NaN and the infinities. A failed compile
// must name its fault.
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/ULexer.h"
#include "formula/UParser.h"
#include "formula/uMemFunctions.h"
#include "formula/uOperatorTable.h"
#include "foundation/uLists.h"
#include "foundation/uTerminal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TTerminal terminal;
    static const bool ready = [] {
        uOperatorTable::InitOperators();
        UFunctions::InitFunctions();
        TInterpreter::Init();
        uTerminal::SetTerminal(&terminal);
        const double values[] = {0.0,
                                 -1.0,
                                 1e308,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
        for (std::size_t c = 0; c < TTerminal::ChannelCount; ++c)
            terminal.Channels[c].Value = values[c % std::size(values)];
        return true;
    }();
    (void)ready;
    // A compilation starts by dropping the memory-function instances of the
    // last one, as the run preparation does; kept, they would pile up over
    // the whole fuzz run.
    TMemFunction::FreeAll();
    const std::string source(reinterpret_cast<const char*>(data), size);
    TTokenList tokens;
    TUpnList upn;
    TIntList channels;
    TLexer::Tokens = &tokens;
    TLexer::ClearTokens();
    TLexer::Dependencies = &channels;
    TLexer::Source = source;
    TLexer::Tokenise();
    if (!TLexer::Ok) {
        if (TLexer::lastError().empty() && !TLexer::Empty)
            std::abort(); // a failure without its message
        return 0;
    }
    TParser::Input = &tokens;
    TParser::Output = &upn;
    TParser::Parse();
    if (!TParser::Ok) {
        if (TParser::lastError().empty())
            std::abort();
        return 0;
    }
    for (int round = 0; round < 2; ++round) {
        TInterpreter::UPN = &upn;
        TInterpreter::Ans = round;
        TInterpreter::Interpret();
    }
    TInterpreter::UPN = nullptr;
    return 0;
}
