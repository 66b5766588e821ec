/*
 * Exercises buffers with two sides: writers fill one with Put, Swap hands it to the reader, and
 * Get or NextRead walks it until it answers false. Small adapter structs give the buffer classes
 * one common Put and Get by item number, so the same typed tests run on each of them. The value is
 * built from the number on the way in and rebuilt on the way out, so a lost, repeated or misplaced
 * item shows. The typed tests share a fixture with the buffer and a count of dropped items.
 * Separate tests cover growth, blocks of characters, rows and mixed cells.
 */
#include "foundation/uBuffers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Each kind of buffer is filled and read through the same two calls, with
// item i standing for a distinct value of that kind.
struct TCharKind {
    using Buffer = TCharBuffer;
    // Chooses the capacity, the limit and the expected fill in the fixture below.
    static constexpr bool Growing = false;
    // The remainder keeps the character between '!' and 'z'; values repeat after 90 items, far
    // enough apart to tell neighbours from each other.
    static void Put(Buffer& b, int i) { b.Put(static_cast<char>('!' + i % 90)); }
    static bool Get(Buffer& b, int i)
    {
        char ch = 0;
        // Returns before comparing, so a caller can pass -1 as the item when it expects the end.
        if (!b.Get(ch))
            return false;
        EXPECT_EQ(ch, static_cast<char>('!' + i % 90));
        return true;
    }
};

struct TStringKind {
    using Buffer = TStringBuffer;
    static constexpr bool Growing = false;
    static void Put(Buffer& b, int i) { b.Put("#" + std::to_string(i) + "F1;"); }
    static bool Get(Buffer& b, int i)
    {
        std::string s;
        if (!b.Get(s))
            return false;
        EXPECT_EQ(s, "#" + std::to_string(i) + "F1;");
        return true;
    }
};

struct TStringBoolKind {
    using Buffer = TStringBoolBuffer;
    static constexpr bool Growing = false;
    // The flag is true for every third item, so a flag paired with the wrong text is noticed.
    static void Put(Buffer& b, int i) { b.Put(std::to_string(i), i % 3 == 0); }
    static bool Get(Buffer& b, int i)
    {
        std::string s;
        bool flag = false;
        if (!b.Get(s, flag))
            return false;
        EXPECT_EQ(s, std::to_string(i));
        EXPECT_EQ(flag, i % 3 == 0);
        return true;
    }
};

// A template because two row classes are driven through identical calls.
template <class B>
struct TRowKind {
    using Buffer = B;
    static constexpr bool Growing = false;
    // Two values match the default width of 2, and the half in the second tells the columns apart.
    // Both are exact in binary, so they can be compared with ==.
    static void Put(Buffer& b, int i) { b.Put(std::vector<double>{i * 1.0, i + 0.5}); }
    static bool Get(Buffer& b, int i)
    {
        std::span<const double> row;
        if (!b.Get(row))
            return false;
        EXPECT_EQ(row.size(), 2u);
        EXPECT_EQ(row[0], i * 1.0);
        EXPECT_EQ(row[1], i + 0.5);
        return true;
    }
};

struct TStringExtendKind {
    using Buffer = TStringExtendBuffer;
    static constexpr bool Growing = true;
    // Texts vary from 0 to 39 filler characters plus the number, so a reused slot that kept part
    // of a longer old text would be noticed.
    static void Put(Buffer& b, int i) { b.Put(std::string(static_cast<std::size_t>(i % 40), 'x') + std::to_string(i)); }
    static bool Get(Buffer& b, int i)
    {
        std::string s;
        if (!b.Get(s))
            return false;
        // Needs i of 0 or more: -1 would turn into a huge length here. Passing -1 is therefore
        // only right when no item is left.
        EXPECT_EQ(s, std::string(static_cast<std::size_t>(i % 40), 'x') + std::to_string(i));
        return true;
    }
};

struct TStringIntKind {
    using Buffer = TStringIntExtendBuffer;
    static constexpr bool Growing = true;
    static void Put(Buffer& b, int i) { b.Put("#" + std::to_string(i) + "S;", i); }
    static bool Get(Buffer& b, int i)
    {
        std::string s;
        // Starts at a value no stored item has, so a number that Get leaves untouched fails the
        // comparison.
        int n = -1;
        if (!b.Get(s, n))
            return false;
        EXPECT_EQ(s, "#" + std::to_string(i) + "S;");
        EXPECT_EQ(n, i);
        return true;
    }
};

struct TKombiKind {
    using Buffer = TKombiArrayExtendBuffer;
    static constexpr bool Growing = true;
    static void Put(Buffer& b, int i)
    {
        // The guard opens a row and closes it when it leaves scope, like BeginPut and EndPut; the
        // columns are filled while it lives.
        TKombiArrayExtendBuffer::TRowPut row(b);
        b.PutNumber(i, 0);
        b.PutText(std::to_string(i), 1);
    }
    static bool Get(Buffer& b, int i)
    {
        // Moves on to the next row; the column getters below then refer to that row.
        if (!b.NextRead())
            return false;
        EXPECT_TRUE(b.IsNumber(0));
        EXPECT_EQ(b.GetNumber(0), i);
        EXPECT_FALSE(b.IsNumber(1));
        EXPECT_EQ(b.GetText(1), std::to_string(i));
        return true;
    }
};

// Fixed kinds are built with 10 slots; growing kinds in the send queue's
// shape: 15 slots per step, limit 100.
constexpr int FixedCapacity = 10;
constexpr int GrowStep = 15;
constexpr int GrowLimit = 100;

// Common fixture for the typed tests. Code in the tests reaches its members through this->, since
// the base class depends on the type parameter.
template <class Kind>
class BufferKinds : public ::testing::Test {
protected:
    using Buffer = typename Kind::Buffer;

    BufferKinds() : Buf(Kind::Growing ? GrowStep : FixedCapacity)
    {
        // Decided at compile time, so the fixed buffers need no SetLimit.
        if constexpr (Kind::Growing)
            Buf.SetLimit(GrowLimit);
        // The handler refers to this fixture, which owns the buffer as well, so the two go away
        // together. It also checks that the buffer reports itself as the sender.
        Buf.SetOnFull([this](TBufferBase& sender) {
            EXPECT_EQ(&sender, &Buf);
            ++Dropped;
        });
    }

    // Most items one side holds between two swaps.
    static constexpr int Held = Kind::Growing ? GrowLimit + 1 : FixedCapacity - 1;

    // The range is half open: to is not written.
    void PutRange(int from, int to)
    {
        for (int i = from; i < to; ++i)
            Kind::Put(Buf, i);
    }
    // Reads exactly the items from .. to - 1, then expects the end.
    void ExpectRange(int from, int to)
    {
        // Stops at the first missing item; going on would only compare shifted values.
        for (int i = from; i < to; ++i)
            ASSERT_TRUE(Kind::Get(Buf, i)) << "item " << i;
        EXPECT_FALSE(Kind::Get(Buf, -1));
    }

    Buffer Buf;
    int Dropped = 0;
};

using Kinds = ::testing::Types<TCharKind, TStringKind, TStringBoolKind, TRowKind<TRealArrayBuffer>,
                               TRowKind<TDoubleArrayBuffer>, TStringExtendKind, TStringIntKind, TKombiKind>;
TYPED_TEST_SUITE(BufferKinds, Kinds);

// Swap answers true only when something was written since the last one, so it fails on a new
// buffer and again after the only items were handed over.
TYPED_TEST(BufferKinds, SwapOnEmptyIsFalse)
{
    EXPECT_FALSE(this->Buf.Swap());
    EXPECT_FALSE(this->Buf.NextRead());
    this->PutRange(0, 2);
    ASSERT_TRUE(this->Buf.Swap());
    this->ExpectRange(0, 2);
    EXPECT_FALSE(this->Buf.Swap());
    EXPECT_EQ(this->Dropped, 0);
}

TYPED_TEST(BufferKinds, OverflowDropsNewItemsAndFiresOncePerItem)
{
    // A fixed buffer of 10 holds 9, because one slot stays free for the next item to land in; a
    // growing one holds its limit plus 1, here 101. So 14 or 106 items are put, and 5 are lost
    // either way.
    const int held = this->Held;
    this->PutRange(0, held + 5);
    EXPECT_EQ(this->Dropped, 5);
    EXPECT_EQ(this->Buf.WriteCount(), held);
    ASSERT_TRUE(this->Buf.Swap());
    // The oldest items survive; the late ones are the ones dropped.
    this->ExpectRange(0, held);
    // Getting past the end stays false.
    EXPECT_FALSE(TypeParam::Get(this->Buf, -1));
}

TYPED_TEST(BufferKinds, ItemsPutWhileDrainingComeAfterTheNextSwap)
{
    this->PutRange(0, 3);
    ASSERT_TRUE(this->Buf.Swap());
    ASSERT_TRUE(TypeParam::Get(this->Buf, 0));
    // Written in the middle of a pass. These go to the other side and must not lengthen the pass
    // that is running.
    this->PutRange(3, 6);
    ASSERT_TRUE(TypeParam::Get(this->Buf, 1));
    ASSERT_TRUE(TypeParam::Get(this->Buf, 2));
    EXPECT_FALSE(TypeParam::Get(this->Buf, -1));
    ASSERT_TRUE(this->Buf.Swap());
    this->ExpectRange(3, 6);
}

TYPED_TEST(BufferKinds, ClearDropsBothSidesAndEndsThePass)
{
    this->PutRange(0, 3);
    ASSERT_TRUE(this->Buf.Swap());
    ASSERT_TRUE(TypeParam::Get(this->Buf, 0));
    this->PutRange(3, 5);
    this->Buf.Clear();
    // Items 1 and 2 were still unread on the reader's side, and 3 and 4 were waiting on the
    // writers' side; both sets are gone.
    EXPECT_FALSE(TypeParam::Get(this->Buf, -1));
    EXPECT_FALSE(this->Buf.Swap());
    // The buffer works on as before.
    this->PutRange(10, 12);
    ASSERT_TRUE(this->Buf.Swap());
    this->ExpectRange(10, 12);
}

// A reader that leaves items unread before swapping again loses them, but
// the writers' new side starts empty: nothing stale comes back, and a side
// that shrank is never written past its end.
TYPED_TEST(BufferKinds, ReaderStoppingEarlyLeavesWritersAnEmptySide)
{
    const int held = this->Held;
    this->PutRange(0, held);
    ASSERT_TRUE(this->Buf.Swap());
    ASSERT_TRUE(TypeParam::Get(this->Buf, 0));
    this->PutRange(1000, 1001);
    ASSERT_TRUE(this->Buf.Swap()); // the unread side goes back to the writers
    this->ExpectRange(1000, 1001);
    // Fills the returned side to its limit. Had the count of the unread items survived, some of
    // these would be dropped; a growing side also has to lengthen again from its first step.
    this->PutRange(2000, 2000 + held);
    EXPECT_EQ(this->Dropped, 0);
    ASSERT_TRUE(this->Buf.Swap());
    this->ExpectRange(2000, 2000 + held);
}

// Adds nothing of its own; it lets the growth tests run on a shorter list of types with the same
// fixture.
template <class Kind>
class GrowingKinds : public BufferKinds<Kind> {
};
using Growing = ::testing::Types<TStringExtendKind, TStringIntKind, TKombiKind>;
TYPED_TEST_SUITE(GrowingKinds, Growing);

TYPED_TEST(GrowingKinds, SideGrowsByStepsAndShrinksWhenHandedBack)
{
    auto& buf = this->Buf;
    EXPECT_EQ(buf.LengthA(), GrowStep);
    this->PutRange(0, 15);
    EXPECT_EQ(buf.LengthA(), 30); // full at 15 of 15: one step more
    this->PutRange(15, 102);
    // The side grows as soon as it is full, at 15, 30, 45, 60, 75 and 90 items, which ends at 105
    // slots. Item 101 is still taken; item 102 meets the limit and is dropped.
    EXPECT_EQ(buf.LengthA(), 105);
    EXPECT_EQ(buf.WriteCount(), 101);
    EXPECT_EQ(this->Dropped, 1);

    ASSERT_TRUE(buf.Swap());
    this->ExpectRange(0, 101);
    EXPECT_EQ(buf.LengthA(), 105); // still the reader's until handed back
    // One new item is needed, because Swap refuses an empty side and side A would stay with the
    // reader.
    this->PutRange(200, 201);
    ASSERT_TRUE(buf.Swap());
    EXPECT_EQ(buf.LengthA(), GrowStep);
    this->ExpectRange(200, 201);
}

TYPED_TEST(GrowingKinds, ClearShrinksBothSides)
{
    auto& buf = this->Buf;
    this->PutRange(0, 40);
    ASSERT_TRUE(buf.Swap());
    // By now the sides have changed places, so these 40 items make the second side grow too.
    this->PutRange(40, 80);
    EXPECT_GT(buf.LengthA(), GrowStep);
    EXPECT_GT(buf.LengthB(), GrowStep);
    buf.Clear();
    EXPECT_EQ(buf.LengthA(), GrowStep);
    EXPECT_EQ(buf.LengthB(), GrowStep);
    EXPECT_FALSE(buf.Swap());
}

TYPED_TEST(GrowingKinds, LimitZeroGrowsWithoutBound)
{
    auto& buf = this->Buf;
    // 0 switches the limit off; it does not mean a capacity of zero.
    buf.SetLimit(0);
    this->PutRange(0, 5000);
    EXPECT_EQ(this->Dropped, 0);
    EXPECT_EQ(buf.LengthA(), 5010); // 334 steps of 15
    ASSERT_TRUE(buf.Swap());
    this->ExpectRange(0, 5000);
}

// A block goes in as its bytes one by one would: the same items kept; what
// a block loses is reported once for the block.
TEST(Buffers, CharBlocksAreTakenAsTheirBytes)
{
    std::string bytes;
    for (int i = 0; i < 1003; ++i)
        bytes += static_cast<char>('a' + i % 26);
    // Covers single bytes, a size that does not divide the total, a large block, and everything in
    // one call.
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{256}, bytes.size()}) {
        TCharBuffer bytewise(1000);
        TCharBuffer blockwise(1000);
        int droppedBytewise = 0;
        int droppedBlockwise = 0;
        bytewise.SetOnFull([&droppedBytewise](TBufferBase&) { ++droppedBytewise; });
        blockwise.SetOnFull([&droppedBlockwise](TBufferBase&) { ++droppedBlockwise; });
        for (const char c : bytes)
            bytewise.Put(c);
        // substr cuts the last block at the end of the text, so the total need not be a multiple
        // of the block size.
        for (std::size_t at = 0; at < bytes.size(); at += block)
            blockwise.Put(std::string_view(bytes).substr(at, block));
        EXPECT_EQ(droppedBytewise, 4);
        // Bytes 999 to 1002 do not fit. Dividing by the block size gives the block each one is in,
        // and the set counts a block once: with 7 these are blocks 142 and 143, so two reports;
        // with 256 it is block 3 alone.
        std::set<std::size_t> losingBlocks;
        for (std::size_t lost = 999; lost < bytes.size(); ++lost)
            losingBlocks.insert(lost / block);
        EXPECT_EQ(droppedBlockwise, static_cast<int>(losingBlocks.size())) << block;
        ASSERT_TRUE(bytewise.Swap());
        ASSERT_TRUE(blockwise.Swap());
        char a = 0;
        char b = 0;
        while (bytewise.Get(a)) {
            ASSERT_TRUE(blockwise.Get(b)) << block;
            EXPECT_EQ(a, b) << block;
        }
        // The block buffer must end together with the other one; extra bytes would otherwise go
        // unnoticed.
        EXPECT_FALSE(blockwise.Get(b)) << block;
    }
}

TEST(Buffers, CharBufferOfThousandTakes999BetweenSwaps)
{
    TCharBuffer buf(1000);
    int dropped = 0;
    buf.SetOnFull([&dropped](TBufferBase&) { ++dropped; });
    for (int i = 0; i < 1003; ++i)
        buf.Put(static_cast<char>('a' + i % 26));
    EXPECT_EQ(dropped, 4);
    ASSERT_TRUE(buf.Swap());
    char ch = 0;
    int n = 0;
    while (buf.Get(ch)) {
        // Checks the order as well as the count: the 999 kept bytes are the first ones, without a
        // gap.
        ASSERT_EQ(ch, static_cast<char>('a' + n % 26));
        ++n;
    }
    EXPECT_EQ(n, 999);
}

TEST(Buffers, OverflowWithoutHandlerIsSilent)
{
    // Two slots hold one item, so "b" is dropped, this time with no handler set to be told.
    TStringBuffer buf(2);
    buf.Put("a");
    buf.Put("b");
    ASSERT_TRUE(buf.Swap());
    std::string s;
    ASSERT_TRUE(buf.Get(s));
    EXPECT_EQ(s, "a");
    EXPECT_FALSE(buf.Get(s));
}

TEST(Buffers, CapacityBelowOneStillHasALandingSlot)
{
    // With capacity 0 and no limit set, the buffer still grows as needed and keeps the five items.
    TStringIntExtendBuffer grows(0);
    for (int i = 0; i < 5; ++i)
        grows.Put("x", i);
    ASSERT_TRUE(grows.Swap());
    std::string s;
    int n = 0;
    int read = 0;
    while (grows.Get(s, n))
        EXPECT_EQ(n, read++);
    EXPECT_EQ(read, 5);

    // A negative capacity leaves only the landing slot, which can never hold a finished item: the
    // first Put is already reported as lost and there is nothing to swap.
    TCharBuffer fixed(-3);
    int dropped = 0;
    fixed.SetOnFull([&dropped](TBufferBase&) { ++dropped; });
    fixed.Put('x');
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(fixed.Swap());
}

TEST(RowBuffers, SetWidthKeepsContentsOnlyForTheSameWidth)
{
    TDoubleArrayBuffer buf(100);
    EXPECT_EQ(buf.Width(), 2);
    buf.Put(std::vector<double>{1, 2});
    // Setting the width it already has leaves the waiting row in place; the change to 3 further
    // down throws the waiting row away.
    buf.SetWidth(2);
    ASSERT_TRUE(buf.Swap());
    std::span<const double> row;
    ASSERT_TRUE(buf.Get(row));
    EXPECT_EQ(row[1], 2);

    buf.Put(std::vector<double>{3, 4});
    buf.SetWidth(3);
    EXPECT_FALSE(buf.Swap());
    buf.Put(std::vector<double>{5, 6, 7, 8}); // values beyond the width are not taken
    buf.Put(std::vector<double>{9});          // a short row is padded
    ASSERT_TRUE(buf.Swap());
    ASSERT_TRUE(buf.Get(row));
    // Copied into a vector because a span has no comparison of its own.
    EXPECT_EQ(std::vector<double>(row.begin(), row.end()), (std::vector<double>{5, 6, 7}));
    ASSERT_TRUE(buf.Get(row));
    EXPECT_EQ(std::vector<double>(row.begin(), row.end()), (std::vector<double>{9, 0, 0}));
}

// A span from Get is a view of one shared row, so the next Get changes it. A caller that needs a
// row for longer has to copy it.
TEST(RowBuffers, GetOverwritesTheOneRowItHandsOut)
{
    TRealArrayBuffer buf(10);
    buf.Put(std::vector<double>{1, 1});
    buf.Put(std::vector<double>{2, 2});
    ASSERT_TRUE(buf.Swap());
    std::span<const double> first;
    std::span<const double> second;
    ASSERT_TRUE(buf.Get(first));
    ASSERT_TRUE(buf.Get(second));
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first[0], 2);
}

TEST(KombiBuffer, ColumnsOutsideTheWidthAreIgnored)
{
    TKombiArrayExtendBuffer buf(10);
    buf.SetLimit(100);
    buf.SetWidth(3);
    {
        // The inner block ends the guard, and with it the row, before Swap is called.
        TKombiArrayExtendBuffer::TRowPut row(buf);
        buf.PutNumber(1.5, 0);
        buf.PutText("t", 2);
        // Width 3 means columns 0 to 2; 3 and -1 lie just outside on either side.
        buf.PutText("lost", 3);
        buf.PutNumber(9, -1);
    }
    ASSERT_TRUE(buf.Swap());
    ASSERT_TRUE(buf.NextRead());
    EXPECT_TRUE(buf.IsNumber(0));
    EXPECT_EQ(buf.GetNumber(0), 1.5);
    EXPECT_FALSE(buf.IsNumber(2));
    EXPECT_EQ(buf.GetText(2), "t");
    // Reads outside the width are harmless too: they answer an empty text, false or 0.
    EXPECT_EQ(buf.GetText(3), "");
    EXPECT_FALSE(buf.IsNumber(3));
    EXPECT_EQ(buf.GetNumber(-1), 0.0);
    EXPECT_FALSE(buf.NextRead());
    EXPECT_EQ(buf.GetText(0), ""); // no current row after the end
}

// Slots are reused without being wiped. A writer has to fill each column the reader will look at,
// or it hands over a value from an earlier row.
TEST(KombiBuffer, UnfilledCellKeepsTheSlotsOldContent)
{
    TKombiArrayExtendBuffer buf(10);
    for (int pass = 0; pass < 2; ++pass) {
        TKombiArrayExtendBuffer::TRowPut row(buf);
        buf.PutText(pass == 0 ? "old" : "new", 0);
        // Only the first row gets a number in column 1; it is this 7 that turns up again at the
        // end.
        if (pass == 0)
            buf.PutNumber(7, 1);
    }
    ASSERT_TRUE(buf.Swap()); // the reader takes side A
    while (buf.NextRead()) {
    }
    buf.BeginPut();
    // Something has to be written to the other side, or Swap would refuse and side A would not
    // come back.
    buf.PutText("filler", 0);
    buf.EndPut();
    ASSERT_TRUE(buf.Swap()); // side A goes back to the writers
    while (buf.NextRead()) {
    }
    // Side A's first slot still holds the first row's number.
    buf.BeginPut();
    // Goes into side A's first slot but fills only column 0, so column 1 keeps its 7.
    buf.PutText("again", 0);
    buf.EndPut();
    ASSERT_TRUE(buf.Swap());
    ASSERT_TRUE(buf.NextRead());
    EXPECT_EQ(buf.GetText(0), "again");
    EXPECT_TRUE(buf.IsNumber(1));
    EXPECT_EQ(buf.GetNumber(1), 7);
}

TEST(KombiBuffer, SetWidthEmptiesOnlyForAnotherWidth)
{
    TKombiArrayExtendBuffer buf(10);
    buf.BeginPut();
    buf.PutNumber(1, 1);
    buf.EndPut();
    buf.SetWidth(2);
    // The row is still waiting, since the width did not change.
    EXPECT_EQ(buf.WriteCount(), 1);
    buf.SetWidth(5);
    EXPECT_EQ(buf.Width(), 5);
    EXPECT_FALSE(buf.Swap());
    buf.BeginPut();
    // Column 4 is the last of five, so reading it back proves the new width is in use.
    buf.PutNumber(4, 4);
    buf.EndPut();
    ASSERT_TRUE(buf.Swap());
    ASSERT_TRUE(buf.NextRead());
    EXPECT_EQ(buf.GetNumber(4), 4);
}

} // namespace
