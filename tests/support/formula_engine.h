#pragma once
// Builds the formula engine's operator and function tables and its value
// stack once per test program, as start-up does once per process.
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/uOperatorTable.h"

#include <mutex>

inline void InitFormulaEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        uOperatorTable::InitOperators();
        UFunctions::InitFunctions();
        TInterpreter::Init();
    });
}
