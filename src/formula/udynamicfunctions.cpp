#include "formula/udynamicfunctions.h"

#include "formula/UInterpreter.h"

TDynaFunctionDefins::TDynaFunctionDefins()
{
    Handler = Evaluate;
    VarArgs = false;
    ArgCount = 1;
    MaxArgs = 1;
}

void TDynaFunctionDefins::Evaluate(TFunctionDefins& self, int)
{
    auto& entry = static_cast<TDynaFunctionDefins&>(self);
    const double x = TInterpreter::Stack.Pop();
    TInterpreter::Stack.Push(entry.Target ? entry.Target(x) : 0.0);
}

namespace udynamicfunctions {

void InitDynaFunctions() { DynaFunctions.clear(); }

void AddDynaFunction(TDynaFunctionDefins* entry)
{
    if (entry != nullptr)
        DynaFunctions.push_back(entry);
}

void ClearDynaFunctions() { DynaFunctions.clear(); }

} // namespace udynamicfunctions
