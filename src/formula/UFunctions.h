#pragma once
// The function table of the formula language. An entry describes one callable
// name; memory functions and table functions derive from it, so that a
// function token refers to any of them in the same way.
#include <array>
#include <memory>
#include <string>

class TFunctionDefins;

// A function routine pops its arguments (the last one first) from
// TInterpreter::Stack and pushes exactly one result. The entry it is called
// with is its instance: a memory function keeps its state there.
using TFunctionRoutine = void (*)(TFunctionDefins& self, int argCount);

// Memory-function instances and table functions are held through shared
// pointers; a function token then holds its entry too (see TFunctionToken),
// so an entry that is dropped elsewhere outlives every formula that calls it.
class TFunctionDefins : public std::enable_shared_from_this<TFunctionDefins> {
public:
    virtual ~TFunctionDefins() = default;

    TFunctionRoutine Handler = nullptr;
    std::string Name;       // lower case, at most 20 characters
    bool VarArgs = false;   // the argument count may vary
    int ArgCount = 0;       // exact count, or the minimum with VarArgs
    int MaxArgs = 0;        // the maximum with VarArgs; 0 means none
};

namespace UFunctions {

constexpr int MaxSlots = 100;
constexpr int BuiltinCount = 33;

// Slot k (1 to 100) holds the k-th built-in; index 0 is never used. Slots
// after the last built-in are empty, and the lexer's walk stops at the first
// empty one, so the slot order is the order in which names are tried.
inline std::array<std::unique_ptr<TFunctionDefins>, MaxSlots + 1> FunctionSlots{};

// Fills slots 1 to 33 with the built-ins and empties the rest.
void InitFunctions();

} // namespace UFunctions
