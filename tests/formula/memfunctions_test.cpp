// Memory functions: the registry, the instances, and each function's history
// over a sequence of frames.
#include "calculate_fixture.h"

#include "formula/UInterpreter.h"
#include "formula/uMemFunctions.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Positions count as well as names: the factory test below takes entry 5 and expects "floatavg".
TEST(MemFunctionRegistry, HoldsTheSixNamesInOrder)
{
    struct TRow {
        std::string_view name;
        int argCount;
    };
    const TRow rows[] = {{"last", 1}, {"z", 1}, {"seqmin", 1}, {"seqmax", 1}, {"count", 0}, {"floatavg", 2}};
    const auto& registry = uMemFunctions::Registry;
    // A size mismatch must end the test here, since the loop indexes rows by the registry's size.
    ASSERT_EQ(registry.size(), std::size(rows));
    for (std::size_t i = 0; i < registry.size(); ++i) {
        EXPECT_EQ(registry[i]->Name, rows[i].name);
        EXPECT_EQ(registry[i]->ArgCount, rows[i].argCount) << rows[i].name;
        EXPECT_FALSE(registry[i]->VarArgs) << rows[i].name;
        EXPECT_EQ(registry[i]->MaxArgs, 0) << rows[i].name;
        ASSERT_NE(registry[i]->Factory, nullptr) << rows[i].name;
    }
}

TEST(MemFunctionRegistry, FactoryMakesAFreshInstanceThatJoinsTheList)
{
    // Starts from an empty list so that the new instances land at positions 0 and 1.
    TMemFunction::FreeAll();
    const TMemFunctionDefins& entry = *uMemFunctions::Registry[5];
    // The list owns what the factory makes; the returned pointers are only for looking and must
    // not be deleted here or used after FreeAll.
    TFunctionDefins* first = entry.Factory(entry);
    TFunctionDefins* second = entry.Factory(entry);
    ASSERT_NE(first, second);
    ASSERT_EQ(uMemFunctions::Instances.size(), 2u);
    EXPECT_EQ(uMemFunctions::Instances[0].get(), first);
    EXPECT_EQ(first->Name, "floatavg");
    EXPECT_EQ(first->ArgCount, 2);
    EXPECT_NE(first->Handler, nullptr);
    TMemFunction::FreeAll();
    EXPECT_TRUE(uMemFunctions::Instances.empty());
}

// A frame, a store-only frame ("/..."), or "reset" (the value-reset
// command); after each step the element's value is expected.
struct TStep {
    std::string frame;
    double expected;
};

// One formula with its frames. The steps build on each other, since the function's memory runs
// through the whole sequence.
struct TSequence {
    const char* formula;
    std::vector<TStep> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the formula for a failing
// parameter instead of raw bytes.
void PrintTo(const TSequence& sequence, std::ostream* os) { *os << sequence.formula; }

// CalculateTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MemFunctionSequence : public CalculateTest, public ::testing::WithParamInterface<TSequence> {
};

TEST_P(MemFunctionSequence, YieldsTheExpectedValueAfterEachFrame)
{
    const TSequence& sequence = GetParam();
    TBRElement& element = Add(fdNumberIn, sequence.formula);
    // Compiles the element added above, so the order of these two calls matters. The function
    // instances exist from here on.
    Prepare();
    ASSERT_TRUE(element.Compiled);
    int step = 0;
    for (const TStep& s : sequence.steps) {
        ++step;
        // A reset changes only the functions' memory and calculates nothing, so a "reset" step
        // expects the value of the step before it.
        if (s.frame == "reset")
            TMemFunction::ResetAll();
        else
            Frame(s.frame);
        EXPECT_DOUBLE_EQ(element.GetValue(), s.expected) << "step " << step << " " << s.frame;
    }
}

// In floatavg(#1;4) the ring starts as zeros and the sum is divided by 4 from the first frame: 4/4
// = 1, 12/4 = 3, 24/4 = 6, 40/4 = 10. Then 20 replaces the oldest 4, and 56/4 = 14. A fractional n
// is cut: 2.9 works as 2. The term "#1*0" adds nothing to the value but makes the formula refer to
// channel 1.
INSTANTIATE_TEST_SUITE_P(
    Functions, MemFunctionSequence,
    ::testing::Values(
        TSequence{"last(#1)", {{"#1F5;", 0}, {"#1F7;", 5}, {"#1F9;", 7}, {"reset", 7}, {"#1F1;", 0}}},
        TSequence{"z(#1)", {{"#1F5;", 0}, {"#1F7;", 5}, {"#1F9;", 7}}},
        TSequence{"seqmin(#1)", {{"#1F5;", 5}, {"#1F3;", 3}, {"#1F4;", 3}}},
        // the start states are the infinities, not 0
        TSequence{"seqmin(#1)", {{"#1F3;", 3}, {"reset", 3}, {"#1F8;", 8}}},
        TSequence{"seqmax(#1)", {{"#1F-5;", -5}, {"#1F-3;", -3}, {"#1F-7;", -3}}},
        TSequence{"seqmax(#1)", {{"#1F5;", 5}, {"#1F3;", 5}, {"#1F7;", 7}}},
        TSequence{"#1*0+count()", {{"#1F1;", 1}, {"#1F1;", 2}, {"#1F1;", 3}, {"reset", 3}, {"#1F1;", 1}}},
        // "if" evaluates both branches, so both counters advance each time
        TSequence{"if(#1>0;count();count()+100)", {{"#1F1;", 1}, {"#1F-1;", 102}, {"#1F1;", 3}}},
        TSequence{"#1*0+ans()+1", {{"#1F9;", 1}, {"#1F9;", 2}, {"#1F9;", 3}}},
        TSequence{"floatavg(#1;4)", {{"#1F4;", 1}, {"#1F8;", 3}, {"#1F12;", 6}, {"#1F16;", 10}, {"#1F20;", 14}}},
        TSequence{"floatavg(#1;1)", {{"#1F4;", 4}, {"#1F-8;", -8}}},
        TSequence{"floatavg(#1;0)", {{"#1F4;", 0}, {"#1F8;", 0}}},
        TSequence{"floatavg(#1;2.9)", {{"#1F2;", 1}, {"#1F4;", 3}, {"#1F6;", 5}}},
        // a change of n restarts the ring from zeros
        TSequence{"floatavg(#1;#2)",
                  {{"/#2F4;", 0}, {"#1F4;", 1}, {"#1F8;", 3}, {"/#2F2;", 3}, {"#1F6;", 3}, {"#1F10;", 8}}},
        // a reset zeroes the ring but keeps its length and write position
        TSequence{"floatavg(#1;2)", {{"#1F4;", 2}, {"reset", 2}, {"#1F6;", 3}, {"#1F8;", 7}}},
        // NaN for n counts as below 1; a huge n is cut to 100 000 places
        TSequence{"floatavg(#1;0/0)", {{"#1F4;", 0}}},
        TSequence{"floatavg(#1;1000000000)", {{"#1F100000;", 1}, {"#1F100000;", 2}}},
        TSequence{"floatavg(#1;1000000*100000)", {{"#1F100000;", 1}}}));

TEST_F(CalculateTest, TwoUsesOfOneFunctionKeepTwoHistories)
{
    // The factor 10 gives each use its own decimal digit, so the value shows which history it came
    // from.
    TBRElement& element = Add(fdNumberIn, "last(#1)+last(#1)*10");
    Prepare();
    ASSERT_EQ(uMemFunctions::Instances.size(), 2u);
    Frame("#1F2;");
    EXPECT_EQ(element.GetValue(), 0.0);
    Frame("#1F3;");
    // Both uses return the previous value 2, hence 2 + 20.
    EXPECT_EQ(element.GetValue(), 22.0);
    // the instances differ: resetting one leaves the other
    uMemFunctions::Instances[1]->Reset();
    Frame("#1F4;");
    // The first use still remembers 3; the second was reset and adds 0*10.
    EXPECT_EQ(element.GetValue(), 3.0);
}

TEST_F(CalculateTest, RecompilingStartsTheFunctionsAgain)
{
    TBRElement& element = Add(fdNumberIn, "#1*0+count()");
    Prepare();
    Frame("#1F1;");
    Frame("#1F1;");
    // The second preparation compiles again and replaces the instance, so the count starts at 1
    // instead of going on to 3, and the list holds one entry, not two.
    Prepare();
    EXPECT_EQ(uMemFunctions::Instances.size(), 1u);
    Frame("#1F1;");
    EXPECT_EQ(element.GetValue(), 1.0);
}

// An element skipped by the preparation keeps its old tokens; the instances
// they refer to were dropped from the list but must stay usable.
TEST_F(CalculateTest, SkippedElementKeepsItsInstancesAlive)
{
    TBRElement& element = Add(fdNumberIn, "last(#1)+count()");
    Prepare();
    Frame("#1F5;");
    // Set before the second Prepare so that this element is passed over and not compiled again.
    element.Disabled = true;
    Prepare();
    EXPECT_TRUE(uMemFunctions::Instances.empty());
    ASSERT_TRUE(element.Compiled);
    SetChannel(1, 6.0);
    // Calculated directly, not through a frame, with channel 1 set by hand. "last" still answers
    // the 5 of the earlier frame, and the count goes from 1 to 2.
    Terminal->CalculateLocked(element);
    EXPECT_EQ(element.GetValue(), 7.0); // last 5 + count 2
}

// The order of the terms fixes the instance order, and the casts below depend on it: changing the
// formula means changing the indices.
TEST_F(CalculateTest, ResetAllRestoresEveryStartState)
{
    Add(fdNumberIn, "last(#1)+z(#1)+seqmin(#1)+seqmax(#1)+count()+floatavg(#1;3)");
    Prepare();
    // One frame moves the states away from their start and gives the ring its 3 places; without it
    // the checks after the reset would prove little.
    Frame("#1F5;");
    TMemFunction::ResetAll();
    const auto& instances = uMemFunctions::Instances;
    ASSERT_EQ(instances.size(), 6u);
    EXPECT_EQ(static_cast<TMemFctLast&>(*instances[0]).Stored, 0.0);
    EXPECT_EQ(static_cast<TMemFctZ&>(*instances[1]).Stored, 0.0);
    // With infinity as the start, the first real value is always the smaller one; 0 would hide
    // positive minima.
    EXPECT_EQ(static_cast<TMemFctSeqMin&>(*instances[2]).Stored, INFINITY);
    EXPECT_EQ(static_cast<TMemFctSeqMax&>(*instances[3]).Stored, -INFINITY);
    EXPECT_EQ(static_cast<TMemFctCount&>(*instances[4]).Stored, 0.0);
    const auto& average = static_cast<TMemFctFloatAvg&>(*instances[5]);
    EXPECT_EQ(average.Avg, 0.0);
    EXPECT_EQ(average.Ring, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(average.Size, 3);
    // The single frame wrote place 0 and moved on to 1; the reset zeroes the values but leaves
    // this position.
    EXPECT_EQ(average.Next, 1);
}

} // namespace
