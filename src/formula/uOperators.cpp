/*
 * Computes the formula language's binary operators on the interpreter's value stack. Each routine
 * takes both operands through PopOperands and pushes one double on every path, error paths
 * included, so the stack always ends one value shorter. An undefined result travels on as NaN
 * instead of stopping the evaluation.
 */
#include "formula/uOperators.h"

#include "foundation/uDebugLog.h"
#include "formula/UInterpreter.h"
#include "formula/uFormulaMath.h"

#include <cmath>
#include <cstdint>

namespace uOperators {

namespace {

using uFormulaMath::NaN;
using uFormulaMath::TruthLimit;

constexpr std::string_view DivideByZero = "Runtime error: Divide by zero";

struct TOperands {
    double a;
    double b;
};

TOperands PopOperands() noexcept
{
    TUPNStack& stack = TInterpreter::Stack;
    // The right operand was pushed last and so comes off first: for 7 - 2 this yields b = 2, then
    // a = 7.
    const double b = stack.Pop();
    const double a = stack.Pop();
    return {a, b};
}

void PushBool(bool value) noexcept { TInterpreter::Stack.Push(value ? 1.0 : 0.0); }

// Negated rather than written as >=, so NaN, which fails every ordering comparison, counts as
// true.
bool Counts(double x) noexcept { return !(x < TruthLimit); }

// Both operands truncated to 64-bit integers, or NaN pushed when one of them
// has no such integer.
template <typename TCombine>
void BitOperation(TCombine combine) noexcept
{
    const auto [a, b] = PopOperands();
    std::int64_t ia = 0;
    std::int64_t ib = 0;
    if (!uFormulaMath::TruncToInt64(a, ia) || !uFormulaMath::TruncToInt64(b, ib)) {
        TInterpreter::Stack.Push(NaN);
        return;
    }
    TInterpreter::Stack.Push(static_cast<double>(combine(ia, ib)));
}

} // namespace

void OpAdd()
{
    uDebugLog::DebugLn("Add ... ");
    const auto [a, b] = PopOperands();
    TInterpreter::Stack.Push(a + b);
    uDebugLog::DebugLn("Done");
}

void OpSub()
{
    uDebugLog::DebugLn("Sub ... ");
    const auto [a, b] = PopOperands();
    TInterpreter::Stack.Push(a - b);
    uDebugLog::DebugLn("Done");
}

void OpMul()
{
    uDebugLog::DebugLn("Mul ... ");
    const auto [a, b] = PopOperands();
    TInterpreter::Stack.Push(a * b);
    uDebugLog::DebugLn("Done");
}

void OpDiv()
{
    const auto [a, b] = PopOperands();
    // Matches -0.0 as well; a NaN divisor passes and makes the quotient NaN anyway.
    if (b == 0.0) {
        uDebugLog::DebugLn(DivideByZero);
        TInterpreter::Stack.Push(NaN);
        return;
    }
    TInterpreter::Stack.Push(a / b);
}

void OpPower()
{
    const auto [a, b] = PopOperands();
    TInterpreter::Stack.Push(std::pow(a, b));
}

void OpEqual()
{
    const auto [a, b] = PopOperands();
    // Exact comparison without a tolerance: 0.1 + 0.2 == 0.3 gives 0, and NaN equals nothing,
    // itself included.
    PushBool(a == b);
}

void OpNotEqual()
{
    const auto [a, b] = PopOperands();
    PushBool(a != b);
}

void OpLess()
{
    const auto [a, b] = PopOperands();
    PushBool(a < b);
}

void OpLessEqual()
{
    const auto [a, b] = PopOperands();
    PushBool(a <= b);
}

void OpGreater()
{
    const auto [a, b] = PopOperands();
    PushBool(a > b);
}

void OpGreaterEqual()
{
    const auto [a, b] = PopOperands();
    PushBool(a >= b);
}

void OpMod()
{
    const auto [a, b] = PopOperands();
    std::int64_t ia = 0;
    std::int64_t ib = 0;
    if (std::fabs(b) <= 1e-10) {
        uDebugLog::DebugLn(DivideByZero);
        TInterpreter::Stack.Push(NaN);
        return;
    }
    if (!uFormulaMath::TruncToInt64(a, ia) || !uFormulaMath::TruncToInt64(b, ib)) {
        TInterpreter::Stack.Push(NaN);
        return;
    }
    // A divisor such as 0.5 passes the first test but truncates to 0, and an integer remainder by
    // 0 is undefined.
    if (ib == 0) {
        uDebugLog::DebugLn(DivideByZero);
        TInterpreter::Stack.Push(NaN);
        return;
    }
    // The remainder by -1 is 0; computing it would overflow for the smallest
    // 64-bit integer.
    const std::int64_t remainder = ib == -1 ? 0 : ia % ib;
    // Works on the truncated operands and takes the sign of a: 7.9 mod 3.2 gives 1, -7 mod 3 gives
    // -1.
    TInterpreter::Stack.Push(static_cast<double>(remainder));
}

void OpAnd()
{
    const auto [a, b] = PopOperands();
    PushBool(Counts(a) && Counts(b));
}

void OpOr()
{
    const auto [a, b] = PopOperands();
    // Compares directly instead of through Counts, so NaN does not count here: NaN or NaN gives 0,
    // while NaN and NaN gives 1.
    PushBool(a >= TruthLimit || b >= TruthLimit);
}

void OpXor()
{
    const auto [a, b] = PopOperands();
    // Compares truths, not numbers: two different values that both count give 0.
    PushBool(Counts(a) != Counts(b));
}

void OpBitAnd()
{
    // For 6.9 and 3.2 this combines 6 and 3, giving 2.
    BitOperation([](std::int64_t a, std::int64_t b) { return a & b; });
}

void OpBitOr()
{
    BitOperation([](std::int64_t a, std::int64_t b) { return a | b; });
}

void OpBitXor()
{
    BitOperation([](std::int64_t a, std::int64_t b) { return a ^ b; });
}

} // namespace uOperators
