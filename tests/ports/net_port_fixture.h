#pragma once
// What the UDP and URL port tests share: the wired bus of TPortBusFixture and
// an evaluator that records every frame that reached a listener, in order.
// Every channel has one stand-in listener, so each dispatched and calculated
// frame shows up as one record.
#include "foundation/uTerminal.h"
#include "ports/port_fixture.h"

#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class TRecordingEvaluator final : public TEvaluator {
public:
    struct TRecord {
        int Channel;
        double Value;
        std::string Text;
        bool operator==(const TRecord&) const = default;
    };

    explicit TRecordingEvaluator(TTerminal& terminal, const unsigned char* base) : Terminal(terminal), Base(base) {}

    void Calculate(TBRElement& element) override { Note(element); }
    void CalculateText(TBRElement& element) override { Note(element); }

    // An evaluation of this channel throws after it was recorded.
    std::atomic<int> ThrowOnChannel {-1};

    std::vector<TRecord> Records() const;
    std::size_t Count() const;
    bool WaitForCount(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    void Note(TBRElement& element);

    TTerminal& Terminal;
    const unsigned char* Base;
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    std::vector<TRecord> Log;
};

class TNetPortFixture : public TPortBusFixture {
protected:
    alignas(16) std::array<unsigned char, TTerminal::ChannelCount> Slots {};
    TRecordingEvaluator Recorder {Terminal, Slots.data()};

    void SetUp() override;
    void TearDown() override;

    // The raw characters the monitored port echoed, once `count` have come
    // (or what came within the time limit).
    std::string EchoedChars(std::size_t count);

    using TRecord = TRecordingEvaluator::TRecord;
};

// Name lookups for a port whose address is a name: the next lookup answers
// 127.0.0.1, every one after it hangs until it is given up. AnswerNext lets
// the next one answer again, for a connect tried once more because on a
// loaded machine its lookup outlasted the bound. The real lookup comes back
// when the object goes.
class TOneAnsweredLookup {
public:
    explicit TOneAnsweredLookup(const std::string& name);
    ~TOneAnsweredLookup();
    TOneAnsweredLookup(const TOneAnsweredLookup&) = delete;
    TOneAnsweredLookup& operator=(const TOneAnsweredLookup&) = delete;

    void AnswerNext();

private:
    QTemporaryDir Dir;
    std::string Answered;
};
