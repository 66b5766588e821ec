/*
 * Computes the built-in functions directly on the interpreter's shared stack. One-argument
 * functions mostly go through MapTop, which leaves the stack depth unchanged, and the integer
 * conversions through WrapTop. Functions with several arguments pop them in reverse order, so the
 * order of the Pop calls is part of their meaning. Arguments outside a function's domain give the
 * formula language's NaN rather than an error. Sheet alone reaches beyond the stack to the user
 * interface, through a hook held in an atomic pointer.
 */
#include "formula/uFunctionBase.h"

#include "foundation/uConvert.h"
#include "formula/UInterpreter.h"
#include "formula/uFormulaMath.h"

#include <QDateTime>

#include <cmath>
#include <cstdint>

namespace {

using uFormulaMath::NaN;

constexpr double PiValue = 3.141592653589793;
constexpr double EuleValue = 2.718281828459045;

TUPNStack& Stack() noexcept { return TInterpreter::Stack; }

// Discards `count` values from the stack.
void Drop(int count) noexcept
{
    for (int i = 0; i < count; ++i)
        Stack().Pop();
}

// Replaces the top value x by f(x).
template <typename TMap>
void MapTop(TMap map)
{
    const double x = Stack().Pop();
    Stack().Push(map(x));
}

// The low bits of Trunc(x) read as the integer type T; wraps, never
// saturates. NaN when x has no 64-bit truncation.
template <typename T>
void WrapTop()
{
    MapTop([](double x) {
        std::int64_t t = 0;
        if (!uFormulaMath::TruncToInt64(x, t))
            return NaN;
        return static_cast<double>(static_cast<T>(t));
    });
}

// x rounded half-up at the scale f. When x * f has no 64-bit integer (NaN,
// infinite, too large) rounding has nothing to do, and x stays as it is.
double RoundScaled(double x, double f) noexcept
{
    const double scaled = x * f;
    std::int64_t ignored = 0;
    if (!uFormulaMath::TruncToInt64(scaled, ignored))
        return x;
    // A factor such as 10^-400 underflows to 0, and the division below would then be 0/0.
    if (f == 0.0) // so many tens that any finite x rounds to 0
        return 0.0;
    return static_cast<double>(uConvert::RoundHalfUp(scaled)) / f;
}

// Packs the date as decimal digits: 9 March 2024 becomes 20240309.
std::int64_t DatePart(const QDate& date)
{
    return static_cast<std::int64_t>(date.year()) * 10000 + date.month() * 100 + date.day();
}

// Packs the time as hhmmss without leading zeros: 09:05:07 becomes 90507.
std::int64_t TimePart(const QTime& time)
{
    return static_cast<std::int64_t>(time.hour()) * 10000 + time.minute() * 100 + time.second();
}

} // namespace

// The release store pairs with the acquire load in SheetHook, so a thread that sees the pointer
// also sees the hook fully constructed.
void TFunctionBase::SetSheetHook(TSheetHook* hook) noexcept { FSheetHook.store(hook, std::memory_order_release); }

TSheetHook* TFunctionBase::SheetHook() noexcept { return FSheetHook.load(std::memory_order_acquire); }

// Needs at least one argument, because the first Pop is unconditional. Comparisons with NaN are
// false, so a NaN counts only as the last argument, which is popped first.
void TFunctionBase::Min(TFunctionDefins&, int argCount)
{
    double result = Stack().Pop();
    for (int i = 1; i < argCount; ++i) {
        const double x = Stack().Pop();
        if (x < result)
            result = x;
    }
    Stack().Push(result);
}

void TFunctionBase::Max(TFunctionDefins&, int argCount)
{
    double result = Stack().Pop();
    for (int i = 1; i < argCount; ++i) {
        const double x = Stack().Pop();
        if (x > result)
            result = x;
    }
    Stack().Push(result);
}

void TFunctionBase::Pi(TFunctionDefins&, int) { Stack().Push(PiValue); }

// Sheets count from 1 and tabs from 0: sheet(3) requests tab 2 and returns 3 at once, although the
// switch happens later. A number out of range, such as 0, or NaN switches nothing and returns the
// sheet shown now.
void TFunctionBase::Sheet(TFunctionDefins&, int)
{
    const double x = Stack().Pop();
    TSheetHook* hook = SheetHook();
    if (hook == nullptr) {
        Stack().Push(1.0);
        return;
    }
    // Every index that does not fit in 32 bits lies outside the sheets too.
    std::int64_t number = 0;
    // The range test runs on 64 bits before the cast to int, so a huge number cannot wrap into a
    // valid tab.
    if (uFormulaMath::TruncToInt64(x, number) && number >= 1 && number <= hook->SheetCount()) {
        hook->RequestActiveTab(static_cast<int>(number - 1));
        Stack().Push(static_cast<double>(number));
        return;
    }
    Stack().Push(static_cast<double>(hook->ActiveSheet()));
}

// Both branches are already computed values on the stack; this only selects one. A missing third
// argument counts as 0, and a NaN condition selects it or the given alternative.
void TFunctionBase::If(TFunctionDefins&, int argCount)
{
    const double otherwise = argCount >= 3 ? Stack().Pop() : 0.0;
    const double then = Stack().Pop();
    const double condition = Stack().Pop();
    Stack().Push(condition > uFormulaMath::TruthLimit ? then : otherwise);
}

void TFunctionBase::Sin(TFunctionDefins&, int) { MapTop([](double x) { return std::sin(x); }); }

void TFunctionBase::Cos(TFunctionDefins&, int) { MapTop([](double x) { return std::cos(x); }); }

void TFunctionBase::Tan(TFunctionDefins&, int) { MapTop([](double x) { return std::tan(x); }); }

void TFunctionBase::ArcSin(TFunctionDefins&, int)
{
    MapTop([](double x) { return (x < -1.0 || x > 1.0) ? NaN : std::asin(x); });
}

void TFunctionBase::ArcCos(TFunctionDefins&, int)
{
    MapTop([](double x) { return (x < -1.0 || x > 1.0) ? NaN : std::acos(x); });
}

void TFunctionBase::ArcTan(TFunctionDefins&, int) { MapTop([](double x) { return std::atan(x); }); }

void TFunctionBase::Deg(TFunctionDefins&, int) { MapTop([](double x) { return x * 180.0 / PiValue; }); }

void TFunctionBase::Rad(TFunctionDefins&, int) { MapTop([](double x) { return x * PiValue / 180.0; }); }

void TFunctionBase::Sqrt(TFunctionDefins&, int)
{
    MapTop([](double x) { return x < 0.0 ? NaN : std::sqrt(x); });
}

// The degree comes first and the radicand last: nroot(3;8) is 2. A negative radicand gives NaN
// even for an odd degree.
void TFunctionBase::NRoot(TFunctionDefins&, int)
{
    const double x = Stack().Pop();
    const double n = Stack().Pop();
    Stack().Push(x < 0.0 ? NaN : std::pow(x, 1.0 / n));
}

void TFunctionBase::Eule(TFunctionDefins&, int) { Stack().Push(EuleValue); }

void TFunctionBase::Log(TFunctionDefins&, int)
{
    MapTop([](double x) { return x <= 0.0 ? NaN : std::log10(x); });
}

void TFunctionBase::Ln(TFunctionDefins&, int)
{
    MapTop([](double x) { return x <= 0.0 ? NaN : std::log(x); });
}

void TFunctionBase::Abs(TFunctionDefins&, int) { MapTop([](double x) { return std::fabs(x); }); }

void TFunctionBase::DateTime(TFunctionDefins&, int)
{
    // Read once, so that date and time belong to the same moment even at midnight. The 14-digit
    // result is still exact in a double.
    const QDateTime now = QDateTime::currentDateTime();
    Stack().Push(static_cast<double>(DatePart(now.date()) * 1000000 + TimePart(now.time())));
}

void TFunctionBase::Date(TFunctionDefins&, int)
{
    Stack().Push(static_cast<double>(DatePart(QDateTime::currentDateTime().date())));
}

void TFunctionBase::Time(TFunctionDefins&, int)
{
    Stack().Push(static_cast<double>(TimePart(QDateTime::currentDateTime().time())));
}

// Drops as many values as the call passed, so the stack stays balanced for any argument count.
void TFunctionBase::Null(TFunctionDefins&, int argCount)
{
    Drop(argCount);
    Stack().Push(0.0);
}

void TFunctionBase::Ans(TFunctionDefins&, int) { Stack().Push(TInterpreter::Ans); }

void TFunctionBase::Round(TFunctionDefins&, int argCount)
{
    if (argCount < 2) {
        MapTop([](double x) { return RoundScaled(x, 1.0); });
        return;
    }
    const double digits = Stack().Pop();
    const double x = Stack().Pop();
    // Negative digits round to tens: round(1234;-2) has f = 0.01, and 12.34 becomes 12 and then
    // 1200.
    const double f = std::pow(10.0, static_cast<double>(uConvert::RoundHalfUp(digits)));
    Stack().Push(RoundScaled(x, f));
}

// Negative numbers lie below the threshold and give 1; NaN fails the comparison and gives 0.
void TFunctionBase::Not(TFunctionDefins&, int)
{
    MapTop([](double x) { return x < uFormulaMath::TruthLimit ? 1.0 : 0.0; });
}

// Inverts only the lowest bits, so the result is never negative: bitnot(5;8) is 255 & ~5 = 250.
void TFunctionBase::BitNot(TFunctionDefins&, int)
{
    const double bits = Stack().Pop();
    const double x = Stack().Pop();
    std::int64_t width = 0;
    std::int64_t value = 0;
    if (!uFormulaMath::TruncToInt64(bits, width) || !uFormulaMath::TruncToInt64(x, value)) {
        Stack().Push(NaN);
        return;
    }
    // Limits the width to 1 to 32 bits, which keeps the 64-bit shift below defined.
    width = width < 1 ? 1 : (width > 32 ? 32 : width);
    const std::int64_t mask = (std::int64_t{1} << width) - 1;
    Stack().Push(static_cast<double>(mask & ~value));
}

void TFunctionBase::Int8(TFunctionDefins&, int) { WrapTop<std::int8_t>(); }

void TFunctionBase::Int16(TFunctionDefins&, int) { WrapTop<std::int16_t>(); }

void TFunctionBase::Int32(TFunctionDefins&, int) { WrapTop<std::int32_t>(); }

void TFunctionBase::UInt8(TFunctionDefins&, int) { WrapTop<std::uint8_t>(); }

void TFunctionBase::UInt16(TFunctionDefins&, int) { WrapTop<std::uint16_t>(); }

void TFunctionBase::UInt32(TFunctionDefins&, int) { WrapTop<std::uint32_t>(); }
