/*
 * Joins the element classes to the formula engine, handing it the element list, the refresh-list
 * rebuild and the formula lookup.
 */
#include "framework/core/uRunPreparation.h"

#include "framework/core/uBRControls.h"

namespace UCalculate {

void PrepareRun()
{
    TTerminal* terminal = uTerminal::Terminal();
    if (terminal == nullptr)
        return;
    PrepareRun(*terminal, TBRElement::FormulaElements(), [] { TBRElement::RebuildRefreshList(); });
}

void SetHiddenElementsVisible(bool visible) { TBRElement::SetHiddenElementsVisible(visible); }

TEvaluator& ElementEvaluator()
{
    // Built on the first call; later calls share it.
    static TFormulaEvaluator evaluator(TBRElement::FormulaOf);
    return evaluator;
}

} // namespace UCalculate
