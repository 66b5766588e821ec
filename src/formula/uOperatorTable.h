#pragma once
// The operators of the formula language: their texts, ids, binding strengths
// and routines. The lexer matches the texts in id order, the parser takes the
// priorities and the binary flag, the interpreter calls the routines.
#include <array>
#include <string_view>

// An operator routine pops its right operand, then its left one, from the
// value stack and pushes one result.
using TOperatorRoutine = void (*)();

struct TOperators {
    int Id = 0;                           // equal to the index; 0 ends every walk
    TOperatorRoutine Handler = nullptr;   // none for structure tokens
    std::string_view Name;
    int Priority = 0;                     // higher binds tighter
    bool Binary = false;                  // may stand between two operands
};

namespace uOperatorTable {

constexpr int MaxOperators = 100;

// Ids the parser treats specially.
constexpr int IdAssign = 2;
constexpr int IdOpenBracket = 3;
constexpr int IdCloseBracket = 4;
constexpr int IdSemicolon = 6;
constexpr int IdMinus = 13;
constexpr int IdMultiply = 14;

// Entry k holds id k; index 0 is never used.
inline std::array<TOperators, MaxOperators + 1> Operators{};

// Empties all 100 entries, then fills ids 1 to 25.
void InitOperators();

} // namespace uOperatorTable
