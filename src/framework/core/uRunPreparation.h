#pragma once
// The run preparation over the program's sheets: every element of every
// sheet, sheet by sheet and each sheet's elements in list order (hidden
// sub-elements included), is compiled by the formula engine and registered
// on the program's channel bus.
#include "foundation/uTerminal.h"
#include "formula/UCalculate.h"

namespace UCalculate {

// Compiles every element's formula and rebuilds the listener, trigger and
// refresh lists; nothing while connected or without a channel bus. GUI
// thread.
void PrepareRun();

// Shows or hides every element, attached sub-elements excepted, that is
// hidden-in-run or disabled. GUI thread.
void SetHiddenElementsVisible(bool visible);

// The evaluator that the start-up routine gives the channel bus.
TEvaluator& ElementEvaluator();

} // namespace UCalculate
