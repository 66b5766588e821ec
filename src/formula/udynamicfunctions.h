#pragma once
// Table functions: look-up tables offered to formulas as functions of one
// argument under the table's name. Each entry belongs to its table element;
// the list only refers to the entries published by the last compilation.
#include "formula/UFunctions.h"

#include <functional>
#include <memory>
#include <vector>

class TDynaFunctionDefins : public TFunctionDefins {
public:
    TDynaFunctionDefins();
    // Leaves the list of published table functions.
    ~TDynaFunctionDefins() override;

    // An entry for a table element. The element keeps it through the shared
    // pointer; function tokens of compiled formulas hold it as well.
    static std::shared_ptr<TDynaFunctionDefins> Create();

    // The table's own evaluation, set by its element.
    std::function<double(double)> Target;

    // The table element goes: the entry leaves the published list and
    // forgets its target, so a formula compiled against it gets NaN from
    // then on. Takes the receive lock.
    void Withdraw();

    // Pops x and pushes Target(x), NaN while no target is set.
    static void Evaluate(TFunctionDefins& self, int argCount);
};

namespace udynamicfunctions {

// The published table functions in publication order; the lexer walks it.
inline std::vector<TDynaFunctionDefins*> DynaFunctions;

void InitDynaFunctions();
void AddDynaFunction(TDynaFunctionDefins* entry);
// Empties the list; the entries stay with their elements.
void ClearDynaFunctions();
// Takes the entry out of the list, wherever it stands.
void RemoveDynaFunction(const TDynaFunctionDefins* entry);

} // namespace udynamicfunctions
