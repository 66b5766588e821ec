#include "foundation/uBuffers.h"
#include "foundation/uThread.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Writers = 4;
constexpr int ItemsPerWriter = 100000;

// Puts ItemsPerWriter tagged items: the text names the writer, the number is
// the item's position in that writer's sequence.
class TWriter : public TBRThread {
public:
    TWriter(TStringIntExtendBuffer& buffer, int id) : Buffer(buffer), Id(id) {}
    ~TWriter() override { Stop(); }

protected:
    void Execute() override
    {
        const std::string tag = "w" + std::to_string(Id);
        for (int i = 0; i < ItemsPerWriter; ++i)
            Buffer.Put(tag, i);
    }

private:
    TStringIntExtendBuffer& Buffer;
    const int Id;
};

struct TTally {
    int Read = 0;
    int Dropped = 0;
};

// One reader swaps and drains while the writers run; every item is either
// read or counted by OnFull, and each writer's items arrive in its order.
TTally RunWritersAgainstReader(int limit)
{
    TStringIntExtendBuffer buffer(15);
    buffer.SetLimit(limit);
    std::atomic<int> dropped { 0 };
    buffer.SetOnFull([&dropped](TBufferBase&) { dropped.fetch_add(1, std::memory_order_relaxed); });

    std::vector<std::unique_ptr<TWriter>> writers;
    for (int id = 0; id < Writers; ++id)
        writers.push_back(std::make_unique<TWriter>(buffer, id));
    for (auto& w : writers)
        w->Start();

    std::array<int, Writers> last;
    last.fill(-1);
    TTally tally;
    std::string text;
    int n = 0;
    auto drain = [&] {
        while (buffer.Get(text, n)) {
            const int id = text[1] - '0';
            EXPECT_GT(n, last[static_cast<std::size_t>(id)]) << "writer " << id;
            last[static_cast<std::size_t>(id)] = n;
            ++tally.Read;
        }
    };
    auto allFinished = [&] {
        for (auto& w : writers)
            if (!w->Finished())
                return false;
        return true;
    };
    while (!allFinished())
        if (buffer.Swap())
            drain();
    for (auto& w : writers)
        w->WaitFor();
    while (buffer.Swap())
        drain();
    tally.Dropped = dropped.load();
    return tally;
}

TEST(BuffersThreads, WithoutLimitEveryItemIsReadOnce)
{
    const TTally t = RunWritersAgainstReader(0);
    EXPECT_EQ(t.Dropped, 0);
    EXPECT_EQ(t.Read, Writers * ItemsPerWriter);
}

TEST(BuffersThreads, WithLimitReadAndDroppedAddUp)
{
    const TTally t = RunWritersAgainstReader(100);
    EXPECT_EQ(t.Read + t.Dropped, Writers * ItemsPerWriter);
}

// A writer holding the lock across a row must not stall a reader that polls
// an empty buffer: the empty swap takes no lock.
class TRowHolder : public TBRThread {
public:
    explicit TRowHolder(TKombiArrayExtendBuffer& buffer) : Buffer(buffer) {}
    ~TRowHolder() override { Stop(); }
    std::atomic<bool> Holding { false };
    std::atomic<bool> Release { false };

protected:
    void Execute() override
    {
        TKombiArrayExtendBuffer::TRowPut row(Buffer);
        Buffer.PutNumber(1, 0);
        Holding = true;
        while (!Release)
            WaitTerminated(std::chrono::milliseconds(1));
    }

private:
    TKombiArrayExtendBuffer& Buffer;
};

TEST(BuffersThreads, EmptySwapDoesNotWaitForAWriter)
{
    TKombiArrayExtendBuffer buffer(10);
    TRowHolder holder(buffer);
    holder.Start();
    while (!holder.Holding)
        std::this_thread::yield();
    EXPECT_FALSE(buffer.Swap()); // would block for ever if it took the lock
    holder.Release = true;
    holder.WaitFor();
    ASSERT_TRUE(buffer.Swap());
    ASSERT_TRUE(buffer.NextRead());
    EXPECT_EQ(buffer.GetNumber(0), 1);
}

} // namespace
