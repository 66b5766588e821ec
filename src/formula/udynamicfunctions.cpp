/*
 * Makes a look-up table callable as a formula function: the handler passes the popped argument to
 * the target its table element set. The published list holds bare pointers, so an entry's
 * destructor erases its own.
 */
#include "formula/udynamicfunctions.h"

#include "formula/UInterpreter.h"
#include "formula/uEvaluationLock.h"
#include "formula/uFormulaMath.h"

#include <algorithm>

TDynaFunctionDefins::TDynaFunctionDefins()
{
    Handler = Evaluate;
    VarArgs = false;
    ArgCount = 1;
    MaxArgs = 1;
}

TDynaFunctionDefins::~TDynaFunctionDefins() { udynamicfunctions::RemoveDynaFunction(this); }

std::shared_ptr<TDynaFunctionDefins> TDynaFunctionDefins::Create()
{
    return std::make_shared<TDynaFunctionDefins>();
}

void TDynaFunctionDefins::Withdraw()
{
    // Held across both steps, so no other holder of this lock meets an entry that is half
    // withdrawn.
    const auto lock = uEvaluationLock::Lock();
    udynamicfunctions::RemoveDynaFunction(this);
    Target = nullptr;
}

void TDynaFunctionDefins::Evaluate(TFunctionDefins& self, int)
{
    auto& entry = static_cast<TDynaFunctionDefins&>(self);
    const double x = TInterpreter::Stack.Pop();
    TInterpreter::Stack.Push(entry.Target ? entry.Target(x) : uFormulaMath::NaN);
}

namespace udynamicfunctions {

void InitDynaFunctions() { DynaFunctions.clear(); }

void AddDynaFunction(TDynaFunctionDefins* entry)
{
    if (entry != nullptr)
        DynaFunctions.push_back(entry);
}

void ClearDynaFunctions() { DynaFunctions.clear(); }

void RemoveDynaFunction(const TDynaFunctionDefins* entry)
{
    // Removes duplicates too, and an entry already gone is no error, so destruction may follow
    // Withdraw.
    std::erase(DynaFunctions, entry);
}

} // namespace udynamicfunctions
