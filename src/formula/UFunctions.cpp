/*
 * Holds the fixed list of built-in functions and turns it into the entries that lexer and
 * interpreter work with. InitFunctions copies each row into an entry of its own and must run
 * before a formula is tokenised: the lexer's search ends at the first empty slot, so with no slot
 * filled it would find no built-in name.
 */
#include "formula/UFunctions.h"

#include "formula/uFunctionBase.h"

#include <string_view>

namespace UFunctions {

namespace {

// One row of the constant table. Name views a string literal; InitFunctions copies it into the
// entry's own string.
struct TBuiltin {
    TFunctionRoutine Handler;
    std::string_view Name;
    bool VarArgs;
    // With VarArgs the two numbers form a range: "if" takes 2 to 3 arguments, "round" 1 to 2, and
    // "min" at least 1 without an upper limit.
    int ArgCount;
    int MaxArgs;
};

// The order decides which name the lexer tries first ("datetime" before
// "date"), so it must not change.
const TBuiltin Builtins[BuiltinCount] = {
    {TFunctionBase::Min, "min", true, 1, 0},
    {TFunctionBase::Max, "max", true, 1, 0},
    {TFunctionBase::Pi, "pi", false, 0, 0},
    {TFunctionBase::Sheet, "sheet", false, 1, 0},
    {TFunctionBase::If, "if", true, 2, 3},
    {TFunctionBase::Sin, "sin", false, 1, 0},
    {TFunctionBase::Cos, "cos", false, 1, 0},
    {TFunctionBase::Tan, "tan", false, 1, 0},
    {TFunctionBase::ArcSin, "arcsin", false, 1, 0},
    {TFunctionBase::ArcCos, "arccos", false, 1, 0},
    {TFunctionBase::ArcTan, "arctan", false, 1, 0},
    {TFunctionBase::Deg, "deg", false, 1, 0},
    {TFunctionBase::Rad, "rad", false, 1, 0},
    {TFunctionBase::Sqrt, "sqrt", false, 1, 0},
    {TFunctionBase::NRoot, "nroot", false, 2, 0},
    {TFunctionBase::Eule, "eule", false, 0, 0},
    {TFunctionBase::Log, "log", false, 1, 0},
    {TFunctionBase::Ln, "ln", false, 1, 0},
    {TFunctionBase::Abs, "abs", false, 1, 0},
    {TFunctionBase::DateTime, "datetime", false, 0, 0},
    {TFunctionBase::Date, "date", false, 0, 0},
    {TFunctionBase::Time, "time", false, 0, 0},
    {TFunctionBase::Null, "null", true, 1, 0},
    {TFunctionBase::Ans, "ans", false, 0, 0},
    {TFunctionBase::Round, "round", true, 1, 2},
    {TFunctionBase::Not, "not", false, 1, 0},
    {TFunctionBase::BitNot, "bitnot", false, 2, 0},
    {TFunctionBase::Int8, "int8", false, 1, 0},
    {TFunctionBase::Int16, "int16", false, 1, 0},
    {TFunctionBase::Int32, "int32", false, 1, 0},
    {TFunctionBase::UInt8, "uint8", false, 1, 0},
    {TFunctionBase::UInt16, "uint16", false, 1, 0},
    {TFunctionBase::UInt32, "uint32", false, 1, 0},
};

} // namespace

// A further call destroys the earlier entries, whose addresses the lexer has handed to function
// tokens, so formulas tokenised before it must be tokenised again.
void InitFunctions()
{
    for (auto& slot : FunctionSlots)
        slot.reset();
    // Puts "min" in slot 1 and "uint32" in slot 33.
    int slot = 1;
    for (const TBuiltin& builtin : Builtins) {
        auto entry = std::make_unique<TFunctionDefins>();
        entry->Handler = builtin.Handler;
        entry->Name = builtin.Name;
        entry->VarArgs = builtin.VarArgs;
        entry->ArgCount = builtin.ArgCount;
        entry->MaxArgs = builtin.MaxArgs;
        FunctionSlots[static_cast<std::size_t>(slot++)] = std::move(entry);
    }
}

} // namespace UFunctions
