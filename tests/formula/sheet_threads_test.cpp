// "sheet" runs on a port thread; it must hand the switch over and return at
// once, without waiting for the GUI thread.
#include "formula_fixture.h"

#include "formula/UInterpreter.h"
#include "formula/uFunctionBase.h"

#include <atomic>
#include <thread>

namespace {

class PostingTabs : public TSheetHook {
public:
    int SheetCount() const noexcept override { return Count.load(); }
    int ActiveSheet() const noexcept override { return Active.load(); }
    void RequestActiveTab(int index) override
    {
        Requested.store(index);
        Requests.fetch_add(1);
    }

    std::atomic<int> Count{4};
    std::atomic<int> Active{1};
    std::atomic<int> Requested{-1};
    std::atomic<int> Requests{0};
};

TEST_F(FormulaTest, SheetFromAWorkerThreadReturnsAtOnce)
{
    PostingTabs tabs;
    TFunctionBase::SetSheetHook(&tabs);
    const auto compiled = Compile("sheet(#1)");
    ASSERT_TRUE(compiled->Ok());
    SetChannel(1, 3.0);

    double result = 0.0;
    std::thread worker([&] { result = Evaluate(*compiled); });
    worker.join(); // no event loop runs here: the worker must not wait for one

    EXPECT_EQ(result, 3.0);
    EXPECT_EQ(tabs.Requested.load(), 2);
    EXPECT_EQ(tabs.Requests.load(), 1);
    TFunctionBase::SetSheetHook(nullptr);
}

} // namespace
