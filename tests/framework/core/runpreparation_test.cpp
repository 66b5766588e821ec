// The run preparation over real sheets and elements: every sheet in order,
// hidden sub-elements included, look-up tables found among the widgets.
#include "support/element_probes.h"

#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/uMemFunctions.h"
#include "formula/uOperatorTable.h"
#include "framework/core/uRunPreparation.h"

#include <vector>

namespace {

// A look-up table among the element widgets: maps x to x * 3.
class TProbeTable : public TBRElement, public TLookUpTableView {
public:
    explicit TProbeTable(QWidget* owner) : TBRElement(owner), FEntry(TDynaFunctionDefins::Create())
    {
        Kind = KindLookUpTable;
        FEntry->Target = [](double x) { return x * 3.0; };
    }
    // Withdraws the entry before the widget lets go of it, since another holder of the shared
    // pointer could keep it alive.
    ~TProbeTable() override { FEntry->Withdraw(); }
    void PrepareLUT() override { FPrepared = true; }
    bool Prepared() const override { return FPrepared; }
    TDynaFunctionDefins& DynaFunction() override { return *FEntry; }

private:
    bool FPrepared = false;
    std::shared_ptr<TDynaFunctionDefins> FEntry;
};

class RunPreparationTest : public ElementTest {
protected:
    // The base set-up runs first, then the operator and function tables, then the interpreter; the
    // evaluator is set last, when the tables and the interpreter are in place.
    void SetUp() override
    {
        ElementTest::SetUp();
        uOperatorTable::InitOperators();
        UFunctions::InitFunctions();
        udynamicfunctions::InitDynaFunctions();
        TInterpreter::Init();
        Terminal.SetEvaluator(&UCalculate::ElementEvaluator());
    }
    // The terminal loses its evaluator before the base tear-down; the memory and dynamic functions
    // are cleared last, so that the next test does not meet those of this one.
    void TearDown() override
    {
        Terminal.SetEvaluator(nullptr);
        ElementTest::TearDown();
        TMemFunction::FreeAll();
        udynamicfunctions::ClearDynaFunctions();
    }

    // The element lands on the sheet that is active at the call, so tests switch the tab first.
    // Direction and source are only stored here; PrepareRun compiles them.
    template <class T = TProbeElement>
    T* Add(int direction, const char* source)
    {
        T* element = TBRElement::CreateOnCurrentSheet<T>();
        element->Direction = direction;
        element->Source = source;
        return element;
    }

    // A copy in listening order, so that comparing two vectors checks the order too.
    std::vector<TBRElement*> Listeners(int channel) const
    {
        const auto& items = Terminal.Channels[static_cast<std::size_t>(channel)].Listeners.Items();
        return {items.begin(), items.end()};
    }
};

TEST_F(RunPreparationTest, CompilesEverySheetInOrderWithItsSubElements)
{
    TProbeElement* first = Add(fdNumberIn, "#5*2");
    auto* owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
    owner->Subs[0]->Direction = fdNumberIn;
    owner->Subs[0]->Source = "#5";
    owner->Subs[1]->Direction = fdNumberIn;
    owner->Subs[1]->Source = "#6+1";
    Strip.AddTab();
    Strip.SetActiveTab(1);
    TProbeElement* second = Add(fdNumberIn, "#5+1");
    TProbeSender* sender = Add<TProbeSender>(fdOut, "#8");
    first->Refresh = true;

    UCalculate::PrepareRun();

    // The sub-element keeps its place between the elements of the first and the second sheet. The
    // sender is no listener; its source yields the output channel 8.
    EXPECT_EQ(Listeners(5), (std::vector<TBRElement*>{first, owner->Subs[0], second}));
    EXPECT_EQ(Listeners(6), std::vector<TBRElement*>{owner->Subs[1]});
    EXPECT_EQ(sender->OutChannel, 8);
    EXPECT_EQ(TBRElement::RefreshList(), std::vector<TBRElement*>{first});

    // Channel 5 receives 3: the first gives 3*2 = 6, the second 3+1 = 4, and the first sub-element
    // hands the plain 3 to its owner. The other one listens on channel 6, so the owner hears one
    // value only.
    EXPECT_TRUE(Terminal.ReceiveFrame("#5F3;", nullptr, true));
    EXPECT_EQ(first->GetValue(), 6.0);
    EXPECT_EQ(second->GetValue(), 4.0);
    EXPECT_EQ(owner->Notified, std::vector<double>{3.0});
    EXPECT_TRUE(first->Changed.load());
}

TEST_F(RunPreparationTest, ALookUpTableWidgetBecomesAFunction)
{
    // The table lies on the first sheet and its user on the second, and the name matches although
    // the case differs. Channel 2 receives 4, so the formula gives 4*3 = 12.
    auto* table = Add<TProbeTable>(fdNone, "");
    table->Denom = "Kennlinie";
    Strip.AddTab();
    Strip.SetActiveTab(1);
    TProbeElement* element = Add(fdNumberIn, "KENNLINIE(#2)");
    UCalculate::PrepareRun();
    EXPECT_TRUE(table->Compiled);
    ASSERT_TRUE(element->Compiled);
    Terminal.ReceiveFrame("#2F4;", nullptr, true);
    EXPECT_EQ(element->GetValue(), 12.0);
}

TEST_F(RunPreparationTest, HiddenElementsFollowTheRunAndEditPages)
{
    // Elements hidden in run or disabled follow the pages; the others, and
    // attached sub-elements (they belong to their owner), keep whatever
    // they show.
    struct Row {
        const char* Name;
        bool HideInRun, Disabled, Attached, Follows;
    };
    const Row rows[] = {
        {"plain", false, false, false, false},
        {"hidden in run", true, false, false, true},
        {"disabled", false, true, false, true},
        {"hidden in run and disabled", true, true, false, true},
        {"attached, hidden in run", true, false, true, false},
        {"attached, disabled", false, true, true, false},
    };
    const auto make = [this](bool attached) -> TBRElement* {
        if (attached)
            return TBRElement::CreateOnCurrentSheet<TProbeOwner>()->Subs[0];
        return Add(fdNumberIn, "#1");
    };
    std::vector<TBRElement*> elements;
    for (const Row& row : rows) {
        TBRElement* element = make(row.Attached);
        element->HideInRun = row.HideInRun;
        element->Disabled = row.Disabled;
        elements.push_back(element);
    }
    Host->show();
    UCalculate::SetHiddenElementsVisible(false);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i]->isHidden(), rows[i].Follows) << rows[i].Name;
        // Hides the elements that must not follow, so the next call can prove that it leaves them
        // alone: they stay hidden while the others come back.
        if (!rows[i].Follows)
            elements[i]->hide();
    }
    UCalculate::SetHiddenElementsVisible(true);
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i]->isHidden(), !rows[i].Follows) << rows[i].Name;
}

TEST_F(RunPreparationTest, NothingWithoutAChannelBus)
{
    TProbeElement* element = Add(fdNumberIn, "#1");
    // Taken away after the element exists: without a terminal PrepareRun returns with the element
    // not compiled.
    uTerminal::SetTerminal(nullptr);
    UCalculate::PrepareRun();
    EXPECT_FALSE(element->Compiled);
}

} // namespace
