#include "foundation/uTerminal.h"
#include "foundation/task_thread.h"
#include "foundation/terminal_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr int ElementCount = 8;
using TElements = TStandIns<ElementCount>;

// Counts evaluations per element and sums the value of the element's channel
// as seen during the evaluation. The counters are plain: only the receive
// lock protects them, so a missing lock shows as a race or a wrong count.
class TCountingEvaluator : public TEvaluator {
public:
    TCountingEvaluator(TTerminal& terminal, TElements& elements) : Term(terminal), Elements(elements) {}

    void Calculate(TBRElement& element) override { Count(element); }
    void CalculateText(TBRElement& element) override { Count(element); }

    std::array<int, ElementCount> ChannelOf{};
    std::array<long, ElementCount> Calls{};
    std::array<double, ElementCount> Sums{};
    // Highest number of evaluations seen running at the same moment. It is atomic, as Inside is,
    // so that an overlap is still measured correctly when the lock fails to prevent it.
    std::atomic<int> MaxInside{0};

private:
    void Count(TBRElement& element)
    {
        // fetch_add returns the count before this call, so a lone evaluation gets 1 and a second
        // one overlapping it gets 2.
        const int inside = Inside.fetch_add(1) + 1;
        int seen = MaxInside.load();
        // Raises the maximum without losing a higher one from another thread: a failed exchange
        // reloads seen, and the loop ends once the stored value is at least inside.
        while (inside > seen && !MaxInside.compare_exchange_weak(seen, inside)) {
        }
        const int i = Elements.IndexOf(&element);
        ++Calls[static_cast<std::size_t>(i)];
        Sums[static_cast<std::size_t>(i)] += Term.Channels[static_cast<std::size_t>(ChannelOf[static_cast<std::size_t>(i)])].Value;
        std::this_thread::yield();   // widen the window in which a second evaluation could start
        Inside.fetch_sub(1);
    }

    std::atomic<int> Inside{0};
    TTerminal& Term;
    TElements& Elements;
};

std::string NumberFrame(int channel, int value)
{
    // Two 32-bit ints take at most 11 characters each, so with '#', 'F', ';' and the terminator
    // the longest frame needs 26 bytes and n never exceeds the buffer. NumberFrame(61, 5) gives
    // "#61F5;".
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "#%dF%d;", channel, value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace

// Four port threads on their own channels and a shared one, plus a thread
// that evaluates through CalculateLocked, all at once.
TEST(TerminalThreads, ConcurrentDispatchLosesNothingAndNeverOverlaps)
{
    constexpr int Threads = 4;
    // Thousands of hand-overs of the lock between five threads. Beside 16
    // busy loops each hand-over may wait for a time slice: 50,000 frames a
    // thread took over five minutes there, past the test's time limit.
    constexpr int Frames = 10000;
    constexpr int Shared = 7;
    constexpr int SharedText = 8;
    constexpr int SharedElement = 4;
    constexpr int TextElement = 5;
    constexpr int ClockElement = 6;

    TElements e;
    auto term = std::make_unique<TTerminal>();
    TCountingEvaluator evaluator(*term, e);
    term->SetEvaluator(&evaluator);
    for (int t = 0; t < Threads; ++t) {
        term->AddListener(100 + t, e[t]);
        evaluator.ChannelOf[static_cast<std::size_t>(t)] = 100 + t;
    }
    term->AddListener(Shared, e[SharedElement]);
    evaluator.ChannelOf[SharedElement] = Shared;
    term->AddListener(SharedText, e[TextElement]);
    evaluator.ChannelOf[TextElement] = SharedText;
    // This element listens to no channel, so its calls come from CalculateLocked alone. It reads
    // the shared channel while the ports write it; its sum depends on the interleaving and is
    // therefore not checked.
    evaluator.ChannelOf[ClockElement] = Shared;

    TChannelFilter port;
    port.FilterActive = true;   // 50..999: every channel used here passes

    // One count for each port thread and one for the evaluating thread. The number must match the
    // arrivals exactly, since with a higher one every thread would wait forever.
    std::latch start(Threads + 1);
    TTaskGroup threads;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the bodies run after the loop variable is gone.
        threads.Add([&, t] {
            start.arrive_and_wait();
            const std::string text = "#8Sfrom thread " + std::to_string(t) + ";";
            for (int i = 1; i <= Frames; ++i) {
                term->ReceiveFrame(NumberFrame(100 + t, i), &port, true);
                term->ReceiveFrame(NumberFrame(Shared, i), &port, true);
                if (i % 10 == 0)
                    term->ReceiveFrame(text, &port, true);
            }
        });
    }
    threads.Add([&] {
        start.arrive_and_wait();
        for (int i = 0; i < Frames; ++i)
            term->CalculateLocked(*e[ClockElement]);
    });
    threads.StartAll();
    threads.JoinAll();

    // 1 + 2 + ... + 10000 = 50,005,000, which a double holds exactly, so plain equality works. The
    // shared element expects four times that, 200,020,000, and gets it only if no other frame
    // overwrites the channel between a frame's store and its evaluation.
    const double series = static_cast<double>(Frames) * (Frames + 1) / 2;
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(evaluator.Calls[static_cast<std::size_t>(t)], Frames);
        EXPECT_EQ(evaluator.Sums[static_cast<std::size_t>(t)], series);
        EXPECT_EQ(term->Channels[static_cast<std::size_t>(100 + t)].Value, Frames);
    }
    EXPECT_EQ(evaluator.Calls[SharedElement], Threads * Frames);
    EXPECT_EQ(evaluator.Sums[SharedElement], Threads * series);
    // Each thread sends its shared frames in rising order, so whichever frame comes last overall
    // is some thread's final one and carries 10000.
    EXPECT_EQ(term->Channels[Shared].Value, Frames);
    EXPECT_EQ(evaluator.Calls[TextElement], Threads * Frames / 10);
    // Which thread wrote last is open, so only the start of the text is compared.
    EXPECT_EQ(term->Channels[SharedText].Text.rfind("from thread ", 0), 0u);
    EXPECT_EQ(evaluator.Calls[ClockElement], Frames);
    EXPECT_EQ(evaluator.MaxInside.load(), 1);
}

namespace {

// Element 0 on channel 60 dispatches a frame on channel 61 and evaluates
// element 2 from inside its own evaluation.
class TReentrantEvaluator : public TEvaluator {
public:
    TReentrantEvaluator(TTerminal& terminal, TElements& elements) : Term(terminal), Elements(elements) {}

    void Calculate(TBRElement& element) override
    {
        const int i = Elements.IndexOf(&element);
        ++Calls[static_cast<std::size_t>(i)];
        // Only element 0 goes deeper. Elements 1 and 2 just count, which ends the recursion after
        // one nested level.
        if (i == 0) {
            const int next = static_cast<int>(Term.Channels[60].Value) + 1;
            Forwarded += Term.ReceiveFrame(NumberFrame(61, next), nullptr, true) ? 1 : 0;
            Term.CalculateLocked(*Elements[2]);
        }
    }
    void CalculateText(TBRElement&) override {}

    std::array<long, ElementCount> Calls{};
    // A plain long is enough because it changes only inside an evaluation, under the receive lock.
    long Forwarded = 0;

private:
    TTerminal& Term;
    TElements& Elements;
};

} // namespace

TEST(TerminalThreads, ReentrantEvaluationDoesNotDeadlock)
{
    constexpr int Frames = 2000;
    TElements e;
    auto term = std::make_unique<TTerminal>();
    TReentrantEvaluator evaluator(*term, e);
    term->SetEvaluator(&evaluator);
    term->AddListener(60, e[0]);
    term->AddListener(61, e[1]);

    TTaskGroup threads;
    for (int t = 0; t < 2; ++t) {
        threads.Add([&] {
            for (int i = 1; i <= Frames; ++i)
                term->ReceiveFrame(NumberFrame(60, i), nullptr, true);
        });
    }
    threads.StartAll();
    threads.JoinAll();

    EXPECT_EQ(evaluator.Calls[0], 2 * Frames);
    EXPECT_EQ(evaluator.Calls[1], 2 * Frames);
    EXPECT_EQ(evaluator.Calls[2], 2 * Frames);
    EXPECT_EQ(evaluator.Forwarded, 2 * Frames);
    // The last frame on channel 60 carries 2000 whichever thread sent it, and element 0 forwards
    // that value plus one.
    EXPECT_EQ(term->Channels[61].Value, Frames + 1);
}

namespace {

// Throws for one chosen element, matched by address, and counts the evaluations of the others.
class TThrowingEvaluator : public TEvaluator {
public:
    explicit TThrowingEvaluator(TBRElement* bad) : Bad(bad) {}
    void Calculate(TBRElement& element) override { Evaluate(element); }
    void CalculateText(TBRElement& element) override { Evaluate(element); }
    std::atomic<long> Good{0};

private:
    void Evaluate(TBRElement& element)
    {
        if (&element == Bad)
            throw std::runtime_error("evaluation failed");
        Good.fetch_add(1);
    }
    TBRElement* Bad;
};

// Tries the lock from a second thread, because the calling thread could take a lock it still holds
// again and would miss a leaked one. taken is read only after WaitFor, so it needs no atomic.
bool LockFreeInOtherThread(TTerminal& term)
{
    bool taken = false;
    TTaskThread other([&] {
        taken = term.ReceiveLock.try_lock();
        if (taken)
            term.ReceiveLock.unlock();
    });
    other.Start();
    other.WaitFor();
    return taken;
}

} // namespace

TEST(TerminalThreads, ThrowingEvaluationReleasesTheLock)
{
    TElements e;
    auto term = std::make_unique<TTerminal>();
    TThrowingEvaluator evaluator(e[1]);
    term->SetEvaluator(&evaluator);
    term->AddListener(70, e[0]);
    // Two listeners share channel 70. The final count holds only if e[0] is evaluated for every
    // frame although e[1] throws.
    term->AddListener(70, e[1]);
    term->AddListener(71, e[2]);

    EXPECT_THROW(term->ReceiveFrame("#70F1;", nullptr, true), std::runtime_error);
    EXPECT_EQ(term->Channels[70].Value, 1.0);   // stored before the evaluations
    EXPECT_TRUE(LockFreeInOtherThread(*term));
    EXPECT_THROW(term->ReceiveFrame("#70Sx;", nullptr, true), std::runtime_error);
    EXPECT_TRUE(LockFreeInOtherThread(*term));
    EXPECT_THROW(term->CalculateLocked(*e[1]), std::runtime_error);
    EXPECT_TRUE(LockFreeInOtherThread(*term));

    // A port thread catches the failure and goes on reading, while another
    // thread keeps dispatching.
    constexpr int Frames = 1000;
    std::atomic<long> caught{0};
    TTaskGroup threads;
    threads.Add([&] {
        for (int i = 0; i < Frames; ++i) {
            // The try block sits inside the loop, so a failure costs one frame and the thread goes
            // on to the next.
            try {
                term->ReceiveFrame(NumberFrame(70, i), nullptr, true);
            } catch (const std::runtime_error&) {
                caught.fetch_add(1);
            }
        }
    });
    threads.Add([&] {
        for (int i = 0; i < Frames; ++i)
            term->ReceiveFrame(NumberFrame(71, i), nullptr, true);
    });
    threads.StartAll();
    threads.JoinAll();
    EXPECT_EQ(caught.load(), Frames);
    // That makes 2002. The direct CalculateLocked call adds nothing, as it reaches only the
    // throwing element.
    EXPECT_EQ(evaluator.Good.load(), 2 + 2 * Frames);   // e0 twice above, then e0 and e2 per frame
}
