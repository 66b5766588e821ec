/*
 * Implements a small TBRElement, a test table and the CalculateTest fixture for running frames
 * through a terminal and a formula evaluator. Tests add elements, call Prepare to bind them, send
 * input with Frame, and read back values, counts and channel lists. The fixture owns the elements,
 * while PrepareRun gets plain pointers to them.
 */
#include "calculate_fixture.h"

#include "formula/uMemFunctions.h"

TBRElement::TBRElement(int direction, std::string_view source)
{
    Direction = direction;
    Source = QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size()));
}

TBRElement::~TBRElement()
{
    // The terminal must not keep a pointer to a destroyed element; there may be no terminal left
    // to tell.
    if (TTerminal* terminal = uTerminal::Terminal())
        terminal->ForgetElement(this);
}

void TBRElement::SetValue(double value)
{
    FValue.store(value);
    ++Values;
}

void TBRElement::SetText(const QString& text)
{
    {
        // The lock ends with the block and covers only FText, which Text() copies under the same
        // lock.
        const std::lock_guard lock(FTextLock);
        FText = text;
    }
    ++Texts;
}

QString TBRElement::Text() const
{
    const std::lock_guard lock(FTextLock);
    return FText;
}

TTestTable::TTestTable(const QString& name, bool loads)
    : TBRElement(fdNone, ""), Loads(loads), FEntry(TDynaFunctionDefins::Create())
{
    Kind = KindLookUpTable;
    Denom = name;
    // An input of 5 gives 105, so a looked-up result differs from its input.
    FEntry->Target = [](double x) { return 100.0 + x; };
}

TTestTable::~TTestTable() { FEntry->Withdraw(); }

void CalculateTest::SetUp()
{
    FormulaTest::SetUp();
    Terminal->SetEvaluator(&Evaluator);
}

void CalculateTest::TearDown()
{
    // Elements go first, because their destructors still reach the terminal and the table entries.
    Elements.clear();
    TMemFunction::FreeAll();
    udynamicfunctions::ClearDynaFunctions();
    FormulaTest::TearDown();
}

TBRElement& CalculateTest::Add(int direction, std::string_view source)
{
    Elements.push_back(std::make_unique<TBRElement>(direction, source));
    return *Elements.back();
}

TTestTable& CalculateTest::AddTable(const QString& name, bool loads)
{
    auto table = std::make_unique<TTestTable>(name, loads);
    // The move hands over the pointer, not the object, so this reference stays valid.
    TTestTable& added = *table;
    Elements.push_back(std::move(table));
    return added;
}

void CalculateTest::Prepare()
{
    UCalculate::TElementList list;
    for (const auto& element : Elements)
        list.push_back(element.get());
    UCalculate::PrepareRun(*Terminal, list, [this] { ++Rebuilds; });
}

bool CalculateTest::Frame(std::string_view frame)
{
    // A leading "/" is the tests' own mark: it is cut off and turns the last argument to false.
    const bool store = !frame.empty() && frame.front() == '/';
    return Terminal->ReceiveFrame(store ? frame.substr(1) : frame, nullptr, !store);
}

std::vector<TBRElement*> CalculateTest::Listeners(int channel) const
{
    const auto& items = Terminal->Channels[static_cast<std::size_t>(channel)].Listeners.Items();
    return {items.begin(), items.end()};
}

std::vector<TBRElement*> CalculateTest::Triggers(int channel) const
{
    const auto& items = Terminal->Channels[static_cast<std::size_t>(channel)].Triggers.Items();
    return {items.begin(), items.end()};
}
