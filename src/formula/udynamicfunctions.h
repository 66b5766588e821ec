#pragma once
// Table functions: look-up tables offered to formulas as functions of one
// argument under the table's name. Each entry belongs to its table element;
// the list only refers to the entries published by the last compilation.
#include "formula/UFunctions.h"

#include <functional>
#include <vector>

class TDynaFunctionDefins : public TFunctionDefins {
public:
    TDynaFunctionDefins();

    // The table's own evaluation, set by its element.
    std::function<double(double)> Target;

    // Pops x and pushes Target(x) (0 while no target is set).
    static void Evaluate(TFunctionDefins& self, int argCount);
};

namespace udynamicfunctions {

// The published table functions in publication order; the lexer walks it.
inline std::vector<TDynaFunctionDefins*> DynaFunctions;

void InitDynaFunctions();
void AddDynaFunction(TDynaFunctionDefins* entry);
// Empties the list; the entries stay with their elements.
void ClearDynaFunctions();

} // namespace udynamicfunctions
