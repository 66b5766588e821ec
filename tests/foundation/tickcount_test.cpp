/*
 * Checks a counter that widens a 32-bit tick to 64 bits by adding 2^32 whenever the tick falls
 * back. One test scripts the tick source, one watches the timer placed on an owner QObject, and
 * one reads the real source.
 */
#include "foundation/uTickCount.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t Wrap = std::int64_t { 1 } << 32;

TEST(VirtualTickcount, AddsOneWrapPerObservedWrapAround)
{
    struct TCase {
        std::uint32_t Tick;
        std::int64_t Expected;
    };
    const std::vector<TCase> table = {
        { 0xFFFFFF00u, 0xFFFFFF00 },
        { 0xFFFFFF00u, 0xFFFFFF00 },        // the same tick is no wrap
        { 0x10u, Wrap + 0x10 },             // first wrap
        { 0x20u, Wrap + 0x20 },
        { 0xFFFFFFF0u, Wrap + 0xFFFFFFF0 },
        { 0x5u, 2 * Wrap + 0x5 },           // second wrap
        { 0x6u, 2 * Wrap + 0x6 },
    };
    std::size_t next = 0;
    // The source reads next by reference, so it returns the current row's tick however often it is
    // called. From row 1 to row 2 the tick drops from 0xFFFFFF00 to 0x10: one wrap, giving
    // 0x100000010.
    TVirtualTickcount64 counter(nullptr, [&] { return table[next].Tick; });
    for (; next < table.size(); ++next)
        EXPECT_EQ(counter.GetTickCount64(), table[next].Expected) << "row " << next;
    EXPECT_EQ(counter.Offset(), 2 * Wrap);
}

TEST(VirtualTickcount, TimerLivesOnTheOwnerUntilTheCounterGoes)
{
    QObject owner;
    {
        TVirtualTickcount64 counter(&owner);
        auto* timer = owner.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer, counter.Timer());
        EXPECT_EQ(timer->interval(), 500000);
        EXPECT_TRUE(timer->isActive());
        TVirtualTickcount64::SetProgram(&counter);
        EXPECT_EQ(TVirtualTickcount64::Program(), &counter);
    }
    EXPECT_EQ(owner.findChild<QTimer*>(), nullptr);
    EXPECT_EQ(TVirtualTickcount64::Program(), nullptr);

    // The owner may also go first.
    auto early = std::make_unique<QObject>();
    // Here the counter outlives its owner. The owner deletes its child timer, so Timer() must turn
    // null and not dangle.
    TVirtualTickcount64 counter(early.get());
    early.reset();
    EXPECT_EQ(counter.Timer(), nullptr);
}

TEST(VirtualTickcount, RealSourceCountsForward)
{
    TVirtualTickcount64 counter;
    const std::int64_t a = counter.GetTickCount64();
    const std::int64_t b = counter.GetTickCount64();
    EXPECT_GE(b, a);
    EXPECT_EQ(counter.Offset(), 0);
}

} // namespace
