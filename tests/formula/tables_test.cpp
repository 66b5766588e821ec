// The operator table and the function table as the language defines them.
#include "formula_fixture.h"

#include "formula/UFunctions.h"
#include "formula/uOperatorTable.h"
#include "formula/uOperators.h"

namespace {

// An operator's id is also its index in the table, while rows counts from 0, hence rows[id - 1].
TEST(OperatorTable, HoldsIdsOneToTwentyFive)
{
    // The tables are read directly and not through a compilation, so the engine is initialised
    // explicitly first.
    InitFormulaEngine();
    struct TRow {
        std::string_view name;
        int priority;
        bool binary;
        TOperatorRoutine routine;
    };
    using namespace uOperators;
    // A higher priority binds tighter: "*" with 9 goes before "+" with 8, and "and" with 5 comes
    // after the comparisons with 6. Brackets and separators calculate nothing and have no routine.
    // Longer spellings stand before their own beginnings: "==" before "=", "/=" before "/", "<="
    // before "<".
    const TRow rows[] = {
        {"==", 6, true, OpEqual},      {"=", 4, false, nullptr},         {"(", 3, false, nullptr},
        {")", 3, false, nullptr},      {",", 3, false, nullptr},         {";", 3, false, nullptr},
        {"/=", 6, true, OpNotEqual},   {"<=", 6, true, OpLessEqual},     {"<", 6, true, OpLess},
        {">=", 6, true, OpGreaterEqual}, {">", 6, true, OpGreater},      {"+", 8, true, OpAdd},
        {"-", 8, true, OpSub},         {"*", 9, true, OpMul},            {"/", 9, true, OpDiv},
        {"^", 10, true, OpPower},      {"3", 10, true, nullptr},         {"4", 10, true, nullptr},
        {"mod", 9, true, OpMod},       {"and", 5, true, OpAnd},          {"or", 5, true, OpOr},
        {"xor", 5, true, OpXor},       {"bitand", 7, true, OpBitAnd},    {"bitor", 7, true, OpBitOr},
        {"bitxor", 7, true, OpBitXor},
    };
    const auto& table = uOperatorTable::Operators;
    for (int id = 1; id <= 25; ++id) {
        const TOperators& entry = table[static_cast<std::size_t>(id)];
        const TRow& row = rows[id - 1];
        EXPECT_EQ(entry.Id, id);
        EXPECT_EQ(entry.Name, row.name) << id;
        EXPECT_EQ(entry.Priority, row.priority) << id;
        EXPECT_EQ(entry.Binary, row.binary) << id;
        EXPECT_EQ(entry.Handler, row.routine) << id;
    }
    // Entries past the last operator keep Id 0. Adding an operator means extending rows and moving
    // both loop bounds.
    for (int id = 26; id <= uOperatorTable::MaxOperators; ++id)
        EXPECT_EQ(table[static_cast<std::size_t>(id)].Id, 0) << id;
}

// Pins position, name and argument limits of each built-in. A new function needs a row here and
// new bounds in both loops.
TEST(FunctionTable, HoldsTheBuiltinsInOrderWithTheirLimits)
{
    InitFormulaEngine();
    struct TRow {
        std::string_view name;
        // Without varArgs, argCount is the exact number of arguments. With it, argCount is the
        // least number and maxArgs the most, where 0 sets no upper bound: "if" takes 2 or 3, "max"
        // takes 1 or more.
        bool varArgs;
        int argCount;
        int maxArgs;
    };
    // "datetime" stands before "date". Built-ins match without a word end, so the shorter name
    // would also fit the start of the longer one.
    const TRow rows[] = {
        {"min", true, 1, 0},      {"max", true, 1, 0},     {"pi", false, 0, 0},    {"sheet", false, 1, 0},
        {"if", true, 2, 3},       {"sin", false, 1, 0},    {"cos", false, 1, 0},   {"tan", false, 1, 0},
        {"arcsin", false, 1, 0},  {"arccos", false, 1, 0}, {"arctan", false, 1, 0}, {"deg", false, 1, 0},
        {"rad", false, 1, 0},     {"sqrt", false, 1, 0},   {"nroot", false, 2, 0}, {"eule", false, 0, 0},
        {"log", false, 1, 0},     {"ln", false, 1, 0},     {"abs", false, 1, 0},   {"datetime", false, 0, 0},
        {"date", false, 0, 0},    {"time", false, 0, 0},   {"null", true, 1, 0},   {"ans", false, 0, 0},
        {"round", true, 1, 2},    {"not", false, 1, 0},    {"bitnot", false, 2, 0}, {"int8", false, 1, 0},
        {"int16", false, 1, 0},   {"int32", false, 1, 0},  {"uint8", false, 1, 0}, {"uint16", false, 1, 0},
        {"uint32", false, 1, 0},
    };
    const auto& slots = UFunctions::FunctionSlots;
    // Slots count from 1; slot 0 stays empty, and rows is therefore read at slot - 1.
    EXPECT_EQ(slots[0], nullptr);
    for (int slot = 1; slot <= 33; ++slot) {
        const auto& entry = slots[static_cast<std::size_t>(slot)];
        // Stops the test before the null entry would be dereferenced below.
        ASSERT_NE(entry, nullptr) << slot;
        const TRow& row = rows[slot - 1];
        EXPECT_EQ(entry->Name, row.name) << slot;
        EXPECT_EQ(entry->VarArgs, row.varArgs) << row.name;
        EXPECT_EQ(entry->ArgCount, row.argCount) << row.name;
        EXPECT_EQ(entry->MaxArgs, row.maxArgs) << row.name;
        EXPECT_NE(entry->Handler, nullptr) << row.name;
    }
    for (int slot = 34; slot <= UFunctions::MaxSlots; ++slot)
        EXPECT_EQ(slots[static_cast<std::size_t>(slot)], nullptr) << slot;
}

} // namespace
