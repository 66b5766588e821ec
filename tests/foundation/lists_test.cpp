/*
 * Checks how three list types count, keep order, grow and empty themselves. The integer list
 * starts filled with zeros, and the pointer list holds bare addresses that are compared but not
 * followed. The real list keeps its used Count apart from its allocated Length, which moves in
 * whole steps until Pack trims it.
 */
#include "foundation/uLists.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Lists, IntListStartsWithZerosAndAppendsLast)
{
    TIntList list(3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(), (std::vector<std::int32_t>{0, 0, 0}));
    list.Add(7);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Items().size(), 4u);
    EXPECT_EQ(list[3], 7);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Items().empty());

    TIntList negative(-2); // a negative size is an empty list
    EXPECT_EQ(negative.Count(), 0);
}

TEST(Lists, PtrListKeepsOrderAndDuplicatesAndClearsWhenEmpty)
{
    TPtrList list;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);

    // The list only refers to elements; any distinct addresses will do.
    int a = 0;
    int b = 0;
    auto* pa = reinterpret_cast<TBRElement*>(&a);
    auto* pb = reinterpret_cast<TBRElement*>(&b);
    list.Add(pa);
    list.Add(pb);
    list.Add(pa);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(), (std::vector<TBRElement*>{pa, pb, pa}));
    list.Clear();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(Lists, RealListGrowsInStepsAndPacks)
{
    struct Case {
        int step;
        int adds;
        int length;
    };
    // Length is the smallest multiple of the step that holds the adds: 1000 adds still fit in
    // 1000, while the 1001st takes a second step to 2000.
    const Case cases[] = {
        {1000, 1, 1000},
        {1000, 1000, 1000},
        {1000, 1001, 2000},
        {1000, 1500, 2000},
        {0, 3, 3},  // a step below 1 is taken as 1
        {-5, 2, 2},
    };
    for (const Case& c : cases) {
        TRealList list(c.step);
        EXPECT_GE(list.Step(), 1);
        for (int i = 0; i < c.adds; ++i) {
            list.Add(i * 0.5);
        }
        EXPECT_EQ(list.Count(), c.adds) << c.step << "/" << c.adds;
        EXPECT_EQ(list.Length(), c.length) << c.step << "/" << c.adds;
        EXPECT_EQ(list[c.adds - 1], (c.adds - 1) * 0.5);
        // Iteration covers the used values, not the allocated Length: 1 add at step 1000 gives a
        // range of 1.
        EXPECT_EQ(list.end() - list.begin(), c.adds);
    }

    TRealList list(1000);
    for (int i = 0; i < 1500; ++i) {
        list.Add(i);
    }
    list.Pack();
    EXPECT_EQ(list.Length(), 1500);
    EXPECT_EQ(list.Count(), 1500);
    EXPECT_EQ(list[1499], 1499.0);
    // Pack left 1500 values in 1500 places, so this add needs a new step: 1500 + 1000 = 2500.
    list.Add(1500); // growing again after a pack goes on in steps
    EXPECT_EQ(list.Length(), 2500);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Length(), 0);
}
