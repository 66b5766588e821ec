/*
 * Provides functions that remember values between evaluations. The registry maps each name to a
 * factory and an argument count, while the state lives in separate instances collected in
 * Instances. A call reaches its instance through Handle, which forwards to the virtual StoreVal;
 * that works on the interpreter's stack. ResetAll and FreeAll take the evaluation lock, so they
 * cannot interfere with a running evaluation.
 */
#include "formula/uMemFunctions.h"

#include "foundation/uDebugLog.h"
#include "formula/UInterpreter.h"
#include "formula/uEvaluationLock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace uMemFunctions {

// Has to be defined before Registered: variables of one source file are initialised in order, and
// the initialiser of Registered fills this vector.
std::vector<std::unique_ptr<TMemFunctionDefins>> Registry;
std::vector<std::shared_ptr<TMemFunction>> Instances;

namespace {

void Register(std::string_view name, TMemFunctionDefins::TFactory factory, int argCount)
{
    auto entry = std::make_unique<TMemFunctionDefins>();
    entry->Name = name;
    entry->Factory = factory;
    entry->VarArgs = false;
    entry->ArgCount = argCount;
    entry->MaxArgs = 0;
    Registry.push_back(std::move(entry));
}

// The registry is complete before anything can compile a formula.
const bool Registered = [] {
    InitMemFunctions();
    return true;
}();

} // namespace

void InitMemFunctions()
{
    // Makes a repeated call rebuild the list without duplicates, but it also destroys the old
    // entries, so no pointer to them may be in use.
    Registry.clear();
    Register("last", TMemFunction::Create<TMemFctLast>, 1);
    Register("z", TMemFunction::Create<TMemFctZ>, 1);
    Register("seqmin", TMemFunction::Create<TMemFctSeqMin>, 1);
    Register("seqmax", TMemFunction::Create<TMemFctSeqMax>, 1);
    Register("count", TMemFunction::Create<TMemFctCount>, 0);
    Register("floatavg", TMemFunction::Create<TMemFctFloatAvg>, 2);
}

} // namespace uMemFunctions

namespace {

TUPNStack& Stack() noexcept { return TInterpreter::Stack; }

constexpr double Infinity = std::numeric_limits<double>::infinity();

} // namespace

// ------------------------------------------------------------ TMemFunction

void TMemFunction::CopyDef(const TMemFunctionDefins& entry)
{
    Handler = Handle;
    Name = entry.Name;
    VarArgs = entry.VarArgs;
    ArgCount = entry.ArgCount;
    MaxArgs = entry.MaxArgs;
}

void TMemFunction::Handle(TFunctionDefins& self, int argCount)
{
    // The cast is valid only because CopyDef installs this handler on TMemFunction objects.
    static_cast<TMemFunction&>(self).StoreVal(argCount);
}

void TMemFunction::Join(std::shared_ptr<TMemFunction> instance)
{
    uMemFunctions::Instances.push_back(std::move(instance));
}

void TMemFunction::FreeAll()
{
    const auto lock = uEvaluationLock::Lock();
    // Drops only this list's references; an instance that a function token still holds in Keep
    // lives on.
    uMemFunctions::Instances.clear();
}

void TMemFunction::ResetAll()
{
    const auto lock = uEvaluationLock::Lock();
    uDebugLog::DebugLn("TMemFunction.ResetAll:");
    for (const auto& instance : uMemFunctions::Instances)
        instance->Reset();
}

// ------------------------------------------------------------ the functions

void TMemFctLast::StoreVal(int)
{
    const double x = Stack().Pop();
    Stack().Push(Stored);
    Stored = x;
}

void TMemFctSeqMin::Reset()
{
    // Any finite number is below infinity, so the first one after a reset becomes the minimum. NaN
    // fails the comparison and changes nothing.
    Stored = Infinity;
    uDebugLog::DebugLn("TMemFctSeqMin.Reset");
}

void TMemFctSeqMin::StoreVal(int)
{
    const double x = Stack().Pop();
    uDebugLog::DebugLn("TMemFctSeqMin.StoreVal:");
    if (x < Stored)
        Stored = x;
    Stack().Push(Stored);
}

void TMemFctSeqMax::Reset() { Stored = -Infinity; }

void TMemFctSeqMax::StoreVal(int)
{
    const double x = Stack().Pop();
    if (x > Stored)
        Stored = x;
    Stack().Push(Stored);
}

void TMemFctCount::StoreVal(int)
{
    Stored += 1.0;
    Stack().Push(Stored);
}

void TMemFctFloatAvg::StoreVal(int)
{
    const double n = Stack().Pop();
    const double x = Stack().Pop();
    // NaN and everything below 1 leave no ring length: the mean is 0.
    if (!(n >= 1.0)) {
        Stack().Push(0.0);
        return;
    }
    // The limit is applied before the cast, since an int cannot hold every double. Fractions are
    // cut off: 3.9 gives a ring of 3.
    const int size = n >= static_cast<double>(MaxSize) ? MaxSize : static_cast<int>(n);
    Stack().Push(Add(x, size));
}

// Keeps Avg equal to the ring's sum divided by n by adding only the change in the replaced slot.
// The initial zeros count as samples: with n = 4, a first 8 gives 2, and a following 4 adds (4 -
// 0) / 4 and gives 3.
double TMemFctFloatAvg::Add(double x, int n)
{
    if (n == Size) {
        const std::size_t next = static_cast<std::size_t>(Next);
        Avg += (x - Ring[next]) / n;
        Ring[next] = x;
        Next = Next + 1 == n ? 0 : Next + 1;
        return Avg;
    }
    // First use or a new length: the ring starts again from zeros.
    Size = n;
    Ring.assign(static_cast<std::size_t>(n), 0.0);
    Ring[0] = x;
    Avg = x / n;
    Next = n == 1 ? 0 : 1;
    return Avg;
}

// Ring and Avg must be cleared together, because Add updates Avg from the old slot values. Size
// and Next can stay, since in a ring of zeros the position makes no difference.
void TMemFctFloatAvg::Reset()
{
    std::fill(Ring.begin(), Ring.end(), 0.0);
    Avg = 0.0;
}
