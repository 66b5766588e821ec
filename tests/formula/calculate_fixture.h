#pragma once
// Elements and look-up tables as the run preparation sees them, over a real
// channel bus. Below the widgets there is no element class, so the tests
// supply the TBRElement that the bus refers to: a formula element with a
// value, a text and counters of the calls it received.
#include "formula_fixture.h"

#include "formula/UCalculate.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class TBRElement : public TFormulaElement {
public:
    TBRElement(int direction, std::string_view source);
    ~TBRElement() override;

    TBRElement* BusElement() noexcept override { return this; }
    double GetValue() const override { return FValue.load(); }
    void SetValue(double value) override;
    void SetText(const QString& text) override;
    void PrepareRun() override { ++Prepares; }

    QString Text() const;

    std::atomic<int> Values{0};   // SetValue calls
    std::atomic<int> Texts{0};    // SetText calls
    int Prepares = 0;             // PrepareRun hook calls

private:
    std::atomic<double> FValue{0.0};
    mutable std::mutex FTextLock;
    QString FText;
};

// A look-up table of kind 18: maps x to 100 + x once prepared.
class TTestTable : public TBRElement, public TLookUpTableView {
public:
    explicit TTestTable(const QString& name, bool loads = true);
    ~TTestTable() override;

    void PrepareLUT() override { FPrepared = Loads; }
    bool Prepared() const override { return FPrepared; }
    TDynaFunctionDefins& DynaFunction() override { return *FEntry; }

    bool Loads;

private:
    bool FPrepared = false;
    std::shared_ptr<TDynaFunctionDefins> FEntry;
};

// One sheet of elements on the program's channel bus, with the evaluator
// installed.
class CalculateTest : public FormulaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TBRElement& Add(int direction, std::string_view source);
    TTestTable& AddTable(const QString& name, bool loads = true);
    // Compiles everything in list order.
    void Prepare();
    // A frame as a port delivers it; a leading "/" stores without
    // recomputing.
    bool Frame(std::string_view frame);
    // The listeners (or triggers) of a channel.
    std::vector<TBRElement*> Listeners(int channel) const;
    std::vector<TBRElement*> Triggers(int channel) const;

    std::vector<std::unique_ptr<TBRElement>> Elements;
    int Rebuilds = 0;

private:
    TFormulaEvaluator Evaluator{[](TBRElement& element) noexcept -> TFormulaElement& { return element; }};
};
