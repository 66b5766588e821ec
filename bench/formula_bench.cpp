// Formula evaluation as frame dispatch runs it: compiled once, evaluated on
// every frame. items_per_second counts evaluations (or compilations).
#include "foundation/uLists.h"
#include "foundation/uTerminal.h"
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/UParser.h"
#include "formula/uOperatorTable.h"

#include <benchmark/benchmark.h>


namespace {

struct TFormula {
    TTokenList Tokens;
    TUpnList Upn;
    TIntList Channels;
};

void InitEngine()
{
    static const bool done = [] {
        uOperatorTable::InitOperators();
        UFunctions::InitFunctions();
        TInterpreter::Init();
        return true;
    }();
    (void)done;
}

bool Compile(TFormula& formula, const char* source)
{
    TLexer::Tokens = &formula.Tokens;
    TLexer::ClearTokens();
    formula.Channels.Clear();
    TLexer::Dependencies = &formula.Channels;
    TLexer::Source = source;
    TLexer::Tokenise();
    if (!TLexer::Ok)
        return false;
    formula.Upn.clear();
    TParser::Input = &formula.Tokens;
    TParser::Output = &formula.Upn;
    TParser::Parse();
    return TParser::Ok;
}

void RunInterpret(benchmark::State& state, const char* source)
{
    InitEngine();
    TTerminal terminal;
    uTerminal::SetTerminal(&terminal);
    terminal.Channels[1].Value = 3.0;
    terminal.Channels[2].Value = 4.0;
    terminal.Channels[3].Value = 9.0;
    terminal.Channels[5].Value = 1.5;
    TFormula formula;
    if (!Compile(formula, source)) {
        state.SkipWithError("formula does not compile");
        return;
    }
    TInterpreter::UPN = &formula.Upn;
    for (auto _ : state) {
        TInterpreter::Interpret();
        benchmark::DoNotOptimize(TInterpreter::Result);
    }
    state.SetItemsProcessed(state.iterations());
    uTerminal::SetTerminal(nullptr);
}

void BM_Interpret_Simple(benchmark::State& state) { RunInterpret(state, "#5*2+1"); }
BENCHMARK(BM_Interpret_Simple);

void BM_Interpret_ThreeChannels(benchmark::State& state) { RunInterpret(state, "max(#1;#2)+sqrt(#3)*2"); }
BENCHMARK(BM_Interpret_ThreeChannels);

void BM_Compile(benchmark::State& state)
{
    InitEngine();
    TFormula formula;
    for (auto _ : state) {
        if (!Compile(formula, "if(#3>=10;max(#1;#2)*0.5;min(#1;#2))")) {
            state.SkipWithError("formula does not compile");
            break;
        }
        benchmark::DoNotOptimize(formula.Upn.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compile);

} // namespace

BENCHMARK_MAIN();
