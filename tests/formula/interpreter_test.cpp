// The value stack, the interpreter's walk, and what evaluation may not do.
#include "formula_fixture.h"

#include "formula/UInterpreter.h"
#include "formula/uFunctionBase.h"
#include "formula/uMemFunctions.h"
#include "formula/udynamicfunctions.h"

#include <QDateTime>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every allocation through the global operator new while armed.
namespace {
// Constant-initialised, so operator new can read it even when other static objects allocate during
// start-up.
std::atomic<bool> CountAllocations{false};
std::atomic<long> Allocations{0};
} // namespace

// Replaces the allocator of the whole test program. A size of 0 becomes 1 because malloc(0) may
// return null, which here would be taken for lack of memory.
void* operator new(std::size_t size)
{
    if (CountAllocations.load(std::memory_order_relaxed))
        Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so it is turned into the
    // null result that callers of this form expect.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// All forms of delete must use free, since the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(UPNStack, KeepsAThousandValuesAndDropsTheRest)
{
    TUPNStack stack;
    for (int i = 1; i <= 999; ++i)
        stack.Push(i);
    stack.Push(1000.0); // the 1000th is stored
    EXPECT_EQ(stack.Count, 1000);
    // The dropped value must not overwrite the top either, which is why the first Pop below has to
    // give 1000 and not 1001.
    stack.Push(1001.0); // the 1001st is dropped
    EXPECT_EQ(stack.Count, 1000);
    EXPECT_EQ(stack.Pop(), 1000.0);
    EXPECT_EQ(stack.Pop(), 999.0);
    stack.Clear();
    EXPECT_FALSE(stack.NotEmpty());
    EXPECT_EQ(stack.Pop(), 0.0); // empty: 0, and the count stays 0
    EXPECT_EQ(stack.Count, 0);
}

// Builds postfix lists by hand, so that tests can run lists the parser would refuse, such as a
// lone operator. Tokens keeps the tokens alive and Upn only refers to them; clearing Upn starts a
// new formula without touching the old tokens.
class Interpreter : public FormulaTest {
protected:
    template <typename T, typename... TArgs>
    T* Add(TArgs&&... args)
    {
        T* token = ULexer::AddToken<T>(Tokens, std::forward<TArgs>(args)...);
        Upn.push_back(token);
        return token;
    }
    double Run()
    {
        TInterpreter::UPN = &Upn;
        TInterpreter::Interpret();
        return TInterpreter::Result;
    }

    TTokenList Tokens;
    TUpnList Upn;
};

TEST_F(Interpreter, WalksTheListOnAClearedStack)
{
    EXPECT_EQ(Run(), 0.0); // nothing pushed
    // A leftover on the stack between two runs. The run pushes 3 and 4 and takes the 4 as its
    // result, which leaves one value; a surviving 42 would make the count two.
    TInterpreter::Stack.Push(42.0);
    Add<TIntToken>(3);
    Add<TIntToken>(4);
    EXPECT_EQ(Run(), 4.0); // the value left by the last run is gone; the last push wins
    EXPECT_EQ(TInterpreter::Stack.Count, 1);

    Upn.clear();
    // Popping an empty stack gives 0, so the operator computes 0+0.
    Add<TOperatorToken>(12, uOperatorTable::Operators[12].Handler);
    EXPECT_EQ(Run(), 0.0); // a lone "+" adds two missing operands

    Upn.clear();
    Add<TRealToken>(2.5);
    Add<TOperatorToken>(17, nullptr); // no routine: skipped
    Add<TStringToken>("text");        // no value: skipped
    EXPECT_EQ(Run(), 2.5);
}

TEST_F(Interpreter, ReadsAChannelWhenItsTokenIsReached)
{
    SetChannel(7, 5.0);
    TFunctionDefins setter;
    // Changes the channel between two reads of it. The stack ends as 5, 0, 9: the first read keeps
    // the old value and the second sees the new one. Channels read in advance would give 5 both
    // times.
    setter.Handler = [](TFunctionDefins&, int) {
        uTerminal::Terminal()->Channels[7].Value = 9.0;
        TInterpreter::Stack.Push(0.0);
    };
    Add<TChannelToken>(7);
    Add<TFunctionToken>(&setter, setter.Handler);
    Add<TChannelToken>(7);
    EXPECT_EQ(Run(), 9.0);
    EXPECT_EQ(TInterpreter::Stack.Items[0], 5.0);
}

TEST_F(Interpreter, AnsIsTheValueBeforeThisEvaluation)
{
    const auto compiled = Compile("ans()+1");
    ASSERT_TRUE(compiled->Ok());
    EXPECT_EQ(Evaluate(*compiled, 41.0), 42.0);
}

TEST_F(Interpreter, EvaluationAllocatesNothing)
{
    const char* formulas[] = {
        "#5*2+1",
        "max(#1;#2)+sqrt(#3)*2",
        "if(#3>=10;max(#1;#2)*0.5;min(#1;#2))",
        "1/0+(7 mod 0)+(#1 bitand 3)+(#2 bitor 1)+(#3 bitxor 2)+(1 and 0)+(1 or 0)+(1 xor 1)",
        "pi()+eule()+sin(1)+cos(1)+tan(1)+arcsin(0.5)+arccos(0.5)+arctan(1)+deg(1)+rad(1)",
        "sqrt(2)+nroot(3;8)+log(10)+ln(2)+abs(-1)+null(1;2)+ans()+round(2.5)+round(1.25;1)",
        "not(0)+bitnot(5;8)+int8(200)+int16(1)+int32(1)+uint8(1)+uint16(1)+uint32(1)+(1==1)+(1/=1)",
        "date()+time()+datetime()+(1<2)+(1<=2)+(1>2)+(1>=2)+2^3-1",
        // memory functions (floatavg sets up its ring on first use only)
        "last(#1)+z(#2)+seqmin(#3)+seqmax(#5)+count()+floatavg(#1;4)+kurve(#2)",
    };
    // A published table function, withdrawn with the instances however the
    // test ends.
    struct TPublishedTable {
        TPublishedTable()
        {
            Entry.Name = "kurve";
            Entry.Target = [](double x) { return x * 2.0; };
            // Has to happen before the formulas are compiled, since the last one calls "kurve" by
            // name.
            udynamicfunctions::AddDynaFunction(&Entry);
        }
        ~TPublishedTable()
        {
            // Entry is a member and is destroyed after this body, so the pointer to it is
            // withdrawn in time, also when a failed ASSERT_TRUE leaves the test early.
            udynamicfunctions::ClearDynaFunctions();
            TMemFunction::FreeAll();
        }
        TDynaFunctionDefins Entry;
    } table;
    SetChannel(1, 3.0);
    SetChannel(2, 4.0);
    SetChannel(3, 9.0);
    SetChannel(5, 1.5);
    for (const char* formula : formulas) {
        const auto compiled = Compile(formula);
        ASSERT_TRUE(compiled->Ok()) << formula << ": " << compiled->Error;
        TInterpreter::UPN = &compiled->Upn;
        // A first run outside the count, so that set-up on first use, such as the ring of
        // floatavg, is not charged to the loop.
        TInterpreter::Interpret();
        Allocations = 0;
        // Armed around the loop alone, because compiling and the test macros may allocate
        // themselves.
        CountAllocations = true;
        for (int i = 0; i < 10000; ++i)
            TInterpreter::Interpret();
        CountAllocations = false;
        EXPECT_EQ(Allocations.load(), 0) << formula;
    }
}

// date(), time() and datetime() against two clock readings around them;
// across a change of second (or day) the readings differ and we try again.
TEST_F(Interpreter, DateAndTimeComeFromTheClock)
{
    const auto date = Compile("date()");
    const auto time = Compile("time()");
    const auto both = Compile("datetime()");
    auto dateNumber = [](const QDateTime& t) { return t.date().year() * 10000.0 + t.date().month() * 100 + t.date().day(); };
    // Packs the parts as decimal digits: 14:05:09 becomes 140509.
    auto timeNumber = [](const QDateTime& t) { return t.time().hour() * 10000.0 + t.time().minute() * 100 + t.time().second(); };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDateTime before = QDateTime::currentDateTime();
        const double d = Evaluate(*date);
        const double t = Evaluate(*time);
        const double dt = Evaluate(*both);
        const QDateTime after = QDateTime::currentDateTime();
        // The comparison with the earlier reading holds only if the second did not change during
        // the three evaluations.
        if (before.toSecsSinceEpoch() != after.toSecsSinceEpoch() && attempt == 0)
            continue;
        EXPECT_EQ(d, dateNumber(before));
        EXPECT_EQ(t, timeNumber(before));
        // The time needs at most six digits (235959), so a factor of 1e6 keeps it clear of the
        // date. The 14 digits stay below 2^53, so the double is exact and EXPECT_EQ is fitting.
        EXPECT_EQ(dt, dateNumber(before) * 1e6 + timeNumber(before));
        return;
    }
}

// A tab strip stand-in with three sheets, the second one shown.
class FakeTabs : public TSheetHook {
public:
    int SheetCount() const noexcept override { return 3; }
    int ActiveSheet() const noexcept override { return 2; }
    void RequestActiveTab(int index) override { Requests.push_back(index); }
    std::vector<int> Requests;
};

TEST_F(Interpreter, SheetSwitchesOnlyToSheetsThatExist)
{
    FakeTabs tabs;
    TFunctionBase::SetSheetHook(&tabs);
    struct TCase {
        const char* formula;
        double result;
    };
    // Fractions are cut, so 1.9 means sheet 1; what is out of range or NaN returns the active
    // sheet 2. 2^32+2 would become 2 if it were squeezed into 32 bits. The leading minus binds to
    // the 2 alone, so -2^40 is a large positive number.
    const TCase cases[] = {
        {"sheet(3)", 3}, {"sheet(1.9)", 1}, {"sheet(99)", 2}, {"sheet(0)", 2},
        {"sheet(0/0)", 2}, {"sheet(2^32+2)", 2}, {"sheet(-2^40)", 2},
    };
    for (const TCase& c : cases) {
        const auto compiled = Compile(c.formula);
        ASSERT_TRUE(compiled->Ok()) << c.formula;
        EXPECT_EQ(Evaluate(*compiled), c.result) << c.formula;
    }
    // Sheets count from 1 but requests from 0: sheet(3) asks for 2 and sheet(1.9) for 0. No other
    // case may ask for anything, which tells a refused number from a wrapped one even where the
    // result is 2 both ways.
    EXPECT_EQ(tabs.Requests, (std::vector<int>{2, 0}));
    // The hook points to a local object and must be removed before that goes out of scope. Without
    // a hook the function returns 1, whatever sheet is asked for here.
    TFunctionBase::SetSheetHook(nullptr);
    EXPECT_EQ(Evaluate(*Compile("sheet(3)")), 1.0);
}

} // namespace
