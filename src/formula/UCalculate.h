#pragma once
// Binds the formula engine to the elements and the channel bus: the run
// preparation compiles every element's formula and registers the element on
// the channels it reads (listeners) or sends on (triggers); Calculate and
// CalculateText are what the bus runs when a number or a text arrives.
//
// The engine sees the elements as TFormulaElement, in sheet order; the
// element framework walks its sheets and hands the list in.
#include "foundation/uTerminal.h"
#include "formula/uFormulaElement.h"
#include "formula/udynamicfunctions.h"

#include <functional>
#include <memory>
#include <vector>

// The engine's view of a look-up-table element (kind 18): it prepares its
// table and supplies the table function. Found among the elements by
// dynamic_cast. The element owns its entry and calls Withdraw on it when it
// is destroyed.
class TLookUpTableView {
public:
    virtual ~TLookUpTableView() = default;
    // Loads and checks the table; the outcome is Prepared().
    virtual void PrepareLUT() = 0;
    virtual bool Prepared() const = 0;
    virtual TDynaFunctionDefins& DynaFunction() = 0;
};

// Decides at each compilation which look-up tables are published as table
// functions. Two tables whose names are equal, without regard to case, block
// each other: neither is published, and so no formula silently reaches the
// wrong one.
class TDynaFunctionManager {
public:
    TDynaFunctionManager() = delete;

    // Empties the table functions, prepares every enabled look-up table in
    // list order and publishes those that prepared well.
    static void RegisterAll(const std::vector<TFormulaElement*>& elements);
    // Sorts one prepared table into Valid or Duplicates.
    static void AddCandidate(TFormulaElement& element);
    // Publishes Valid (Compiled := true), marks Duplicates not compiled and
    // empties both lists.
    static void Publish();

    // The function name of a table: the display name with "A" to "Z"
    // lowered, cut to 20 bytes without splitting a character.
    static std::string PublishedName(const QString& denom);

    // Accepted and rejected tables of one registration; empty in between.
    static inline std::vector<TFormulaElement*> Valid;
    static inline std::vector<TFormulaElement*> Duplicates;
};

namespace UCalculate {

using TElementList = std::vector<TFormulaElement*>;

// Compiles every element of the list (sheet by sheet, each sheet's elements
// in order) and rebuilds the channels' listener and trigger lists. Does
// nothing while the terminal is connected. rebuildRefreshList runs after the
// compilation, before the memory functions are reset. Runs in the GUI thread
// and holds the receive lock throughout, so element hooks must not wait for
// a thread that evaluates.
void PrepareRun(TTerminal& terminal, const TElementList& elements,
                const std::function<void()>& rebuildRefreshList);

// Evaluates the element's formula and stores the result in the element.
// Only compiled elements of direction 1 or 4 evaluate. Receive lock held.
void Calculate(TFormulaElement& element);
// Hands the text of the element's first channel to an element that takes
// texts: direction 2, or direction 4 with a lone channel. Receive lock held.
void CalculateText(TFormulaElement& element);

} // namespace UCalculate

// The evaluator that the channel bus calls. It finds the engine's side of
// an element through `resolve`, which the element framework supplies (the
// engine cannot see what a TBRElement is made of).
class TFormulaEvaluator final : public TEvaluator {
public:
    using TResolve = TFormulaElement& (*)(TBRElement& element) noexcept;

    explicit TFormulaEvaluator(TResolve resolve) noexcept : FResolve(resolve) {}
    void Calculate(TBRElement& element) override;
    void CalculateText(TBRElement& element) override;

private:
    TResolve FResolve;
};
