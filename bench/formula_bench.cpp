// Formula evaluation as frame dispatch runs it: compiled once, evaluated on
// every frame. items_per_second counts evaluations (or compilations).
#include "foundation/uLists.h"
#include "foundation/uTerminal.h"
#include "formula/UCalculate.h"
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/UParser.h"
#include "formula/uOperatorTable.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The element as the channel bus sees it: its number behind a spin-lock
// word, as every element keeps it.
class TBRElement : public TFormulaElement {
public:
    TBRElement(int direction, std::string source)
    {
        Direction = direction;
        Source = QString::fromStdString(source);
    }
    TBRElement* BusElement() noexcept override { return this; }
    // Reads the number under the lock word: the value is copied to a local before the word is
    // freed, so the caller gets a whole value even while another thread stores.
    double GetValue() const override
    {
        Acquire();
        const double value = FValue;
        // The release pairs with the acquire in Acquire: whoever takes the word next sees
        // everything written to FValue before this point.
        FWord.exchange(0, std::memory_order_release);
        return value;
    }
    void SetValue(double value) override
    {
        Acquire();
        FValue = value;
        FWord.exchange(0, std::memory_order_release);
        // Set outside the lock and relaxed, so seeing this flag alone gives no guarantee of seeing
        // the new FValue; that comes from taking the word.
        FChanged.store(true, std::memory_order_relaxed);
    }
    void SetText(const QString&) override {}

private:
    // Takes the word by swapping 0 for 1 and spins until that works. It is not re-entrant: a
    // thread that already holds the word would wait here forever.
    void Acquire() const noexcept
    {
        int expected = 0;
        while (!FWord.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
            // A failed exchange writes the value it found into expected. Without this reset the
            // next try would swap 1 for 1 and count a word held by another thread as taken.
            expected = 0;
            for (int i = 0; i < 5; ++i)
                FSpin.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // Mutable, because the const GetValue has to take and free the word too.
    mutable std::atomic<int> FWord{0};
    mutable std::atomic<int> FSpin{0};
    double FValue = 0.0;
    std::atomic<bool> FChanged{false};
};

namespace {

// Storage for one compiled formula. The lexer, parser and interpreter work through static pointers
// into it, so it has to stay alive while they use it.
struct TFormula {
    TTokenList Tokens;
    TUpnList Upn;
    TIntList Channels;
};

void InitEngine()
{
    // The static's initialiser runs once per process, so each benchmark can call this first and
    // later calls cost only a check.
    static const bool done = [] {
        uOperatorTable::InitOperators();
        UFunctions::InitFunctions();
        TInterpreter::Init();
        return true;
    }();
    (void)done;
}

// Lexes source into Tokens and Channels, then parses Tokens into Upn. The lexer and parser keep
// their state in statics, so two compilations must not overlap.
bool Compile(TFormula& formula, const char* source)
{
    TLexer::Tokens = &formula.Tokens;
    TLexer::ClearTokens();
    formula.Channels.Clear();
    TLexer::Dependencies = &formula.Channels;
    TLexer::Source = source;
    TLexer::Tokenise();
    // Upn is not touched on this path and still holds the previous formula, so callers have to
    // look at the result before using it.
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
    // With these values "#5*2+1" gives 1.5 * 2 + 1 = 4, and "max(#1;#2)+sqrt(#3)*2" gives 4 + 3 *
    // 2 = 10.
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
        // The same formula is refilled on each pass, so the time includes clearing the lists of
        // the pass before.
        if (!Compile(formula, "if(#3>=10;max(#1;#2)*0.5;min(#1;#2))")) {
            state.SkipWithError("formula does not compile");
            break;
        }
        benchmark::DoNotOptimize(formula.Upn.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compile);

// One number frame's work for one listener: "ans" read under the element's
// lock, the formula run, the result stored under the lock.
void BM_CalculateElement(benchmark::State& state)
{
    InitEngine();
    TTerminal terminal;
    uTerminal::SetTerminal(&terminal);
    terminal.Channels[5].Value = 1.5;
    TBRElement element(fdNumberIn, "#5*2+1");
    UCalculate::PrepareRun(terminal, {&element}, {});
    if (!element.Compiled) {
        state.SkipWithError("formula does not compile");
        return;
    }
    for (auto _ : state)
        UCalculate::Calculate(element);
    benchmark::DoNotOptimize(element.GetValue());
    state.SetItemsProcessed(state.iterations());
    uTerminal::SetTerminal(nullptr);
}
BENCHMARK(BM_CalculateElement);

// A run start over three sheets of 1000 elements in all, each with a
// formula of about 40 characters; a few senders and memory functions.
void BM_PrepareRun(benchmark::State& state)
{
    InitEngine();
    TTerminal terminal;
    uTerminal::SetTerminal(&terminal);
    std::vector<std::unique_ptr<TBRElement>> sheets[3];
    UCalculate::TElementList list;
    for (int i = 0; i < 1000; ++i) {
        // Channels stay within 1 to 900 and repeat from i = 900 on. For i = 1, a is 2 and b is 8,
        // giving "if(#2>=10;max(#8;#2)*0.5;min(#8;2))"; i = 3 becomes the sender "#4".
        const std::string a = std::to_string(1 + i % 900);
        const std::string b = std::to_string(1 + (i * 7) % 900);
        std::string source = "if(#" + a + ">=10;max(#" + b + ";#" + a + ")*0.5;min(#" + b + ";2))";
        int direction = fdNumberIn;
        if (i % 10 == 3) {
            source = "#" + a;
            direction = fdOut;
        } else if (i % 10 == 7) {
            source = "floatavg(#" + a + ";8)+last(#" + b + ")*0.25+count()";
        }
        // Dealt out in turn: the first sheet gets 334 elements, the other two 333 each.
        sheets[i % 3].push_back(std::make_unique<TBRElement>(direction, source));
    }
    for (auto& sheet : sheets)
        for (auto& element : sheet)
            list.push_back(element.get());
    // The same elements are prepared again on each pass, so all passes but the first meet elements
    // that have been through a run start before.
    for (auto _ : state) {
        UCalculate::PrepareRun(terminal, list, {});
        benchmark::DoNotOptimize(list.front()->Compiled);
    }
    for (const TFormulaElement* element : list)
        if (!element->Compiled)
            state.SkipWithError("a formula does not compile");
    // One item is a whole run start over the 1000 elements, not one formula.
    state.SetItemsProcessed(state.iterations());
    uTerminal::SetTerminal(nullptr);
}
BENCHMARK(BM_PrepareRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
