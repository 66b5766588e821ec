#include "formula/uOperatorTable.h"

#include "formula/uOperators.h"

namespace uOperatorTable {

namespace {

// The order decides which text the lexer tries first: "==" before "=",
// "/=" before "/", "<=" before "<", ">=" before ">". Ids 17 and 18 keep
// their places so that the later ids stay as stored projects know them;
// a digit always starts a number, so they never match.
const TOperators Table[] = {
    {1, uOperators::OpEqual, "==", 6, true},
    {2, nullptr, "=", 4, false},
    {3, nullptr, "(", 3, false},
    {4, nullptr, ")", 3, false},
    {5, nullptr, ",", 3, false},
    {6, nullptr, ";", 3, false},
    {7, uOperators::OpNotEqual, "/=", 6, true},
    {8, uOperators::OpLessEqual, "<=", 6, true},
    {9, uOperators::OpLess, "<", 6, true},
    {10, uOperators::OpGreaterEqual, ">=", 6, true},
    {11, uOperators::OpGreater, ">", 6, true},
    {12, uOperators::OpAdd, "+", 8, true},
    {13, uOperators::OpSub, "-", 8, true},
    {14, uOperators::OpMul, "*", 9, true},
    {15, uOperators::OpDiv, "/", 9, true},
    {16, uOperators::OpPower, "^", 10, true},
    {17, nullptr, "3", 10, true},
    {18, nullptr, "4", 10, true},
    {19, uOperators::OpMod, "mod", 9, true},
    {20, uOperators::OpAnd, "and", 5, true},
    {21, uOperators::OpOr, "or", 5, true},
    {22, uOperators::OpXor, "xor", 5, true},
    {23, uOperators::OpBitAnd, "bitand", 7, true},
    {24, uOperators::OpBitOr, "bitor", 7, true},
    {25, uOperators::OpBitXor, "bitxor", 7, true},
};

} // namespace

void InitOperators()
{
    for (TOperators& entry : Operators)
        entry = TOperators{};
    for (const TOperators& entry : Table)
        Operators[static_cast<std::size_t>(entry.Id)] = entry;
}

} // namespace uOperatorTable
