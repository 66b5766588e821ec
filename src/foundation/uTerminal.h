#pragma once
// The channel bus: the table of 1000 channels and the dispatcher of received
// frames. Every port thread hands its frames to TTerminal::ReceiveFrame, which
// checks them, stores the number or text in its channel and recomputes every
// element that listens to the channel, all under the receive lock.
//
// A frame is "#", a channel of one to three digits, the type letter "F"
// (number) or "S" (text), the payload and ";", at most 255 bytes. Channel 0
// is the console channel; channels 0 to 49 pass every port filter.
#include "foundation/uChannelFilter.h"
#include "foundation/uLists.h"
#include "foundation/uTypes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Evaluates the formula of an element after one of its channels changed.
// Both run on the caller's thread with the receive lock held.
class TEvaluator {
public:
    virtual ~TEvaluator() = default;
    // A number arrived: compute the element's formula and hand it the result.
    virtual void Calculate(TBRElement& element) = 0;
    // A text arrived: hand the channel's text to an element that takes text.
    virtual void CalculateText(TBRElement& element) = 0;
};

// Takes the texts of channel 0; the answer says whether the console took it.
class TConsoleSink {
public:
    virtual ~TConsoleSink() = default;
    virtual bool AddText(std::string_view text) = 0;
};

// One channel: its last number and text and the elements bound to it.
class TKanal {
public:
    double Value = 0.0;
    std::string Text;
    // Elements recomputed on every frame of this channel; no element twice.
    TPtrList Listeners;
    // Sending elements whose output channel this is and that do not listen to
    // it; only the channel table view reads them.
    TPtrList Triggers;

    // Appends the element unless that very element is already a listener.
    void AddListener(TBRElement* element);
    // Appends the element unless it is a listener; the triggers themselves
    // are not searched.
    void AddTrigger(TBRElement* element);
};

// The outgoing half of the bus and the run state live in their own unit
// (uRunCycle); the bus owns one cycle and forwards to it.
class TRunCycle;
struct TRunCycleDeleter {
    void operator()(TRunCycle* run) const noexcept;
};
std::unique_ptr<TRunCycle, TRunCycleDeleter> NewRunCycle(std::atomic<bool>& connected);

class TTerminal {
public:
    static constexpr int ChannelCount = 1000;
    static constexpr std::size_t MinFrameLength = 4;   // "#5S;"
    static constexpr std::size_t MaxFrameLength = 255;

    TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    std::array<TKanal, ChannelCount> Channels;
    // Connection state; read without a lock by senders on any thread.
    std::atomic<bool> Connected{false};
    // Held for a whole frame dispatch and for every evaluation started
    // elsewhere; it serialises the port threads and the formula engine.
    // Recursive, so that an evaluation may dispatch or evaluate again.
    std::recursive_mutex ReceiveLock;

    // The send queue, the transmit thread, connect and disconnect and the
    // two GUI ticks.
    TRunCycle& Run() { return *FRun; }
    // Any thread: queues a frame while connected (TRunCycle::Send).
    void Send(int channel, std::string_view frame, bool& accepted);
    // GUI thread: opens every enabled port and starts the run.
    void Connect();
    // GUI thread: closes every port and stops the run.
    void Disconnect();

    // Checks one frame, applies the filter of the receiving port (none for
    // the receive simulation), stores the number or text and, when calculate
    // is set, recomputes the channel's listeners in list order. The result
    // (processed) is true when the console took a channel-0 text or at least
    // one listener was evaluated. An exception of an evaluation reaches the
    // caller with the lock released.
    bool ReceiveFrame(std::string_view frame, const TChannelFilter* port, bool calculate);
    // Evaluates the element's formula under the receive lock.
    void CalculateLocked(TBRElement& element);

    // The hooks are set by the start-up routine before any port runs.
    void SetEvaluator(TEvaluator* evaluator);
    void SetConsole(TConsoleSink* console);

    // The list operations run while no port is connected. Channels outside
    // 0 to 999 are ignored. The lists change only through these, so that the
    // terminal knows which channels each element was added to.
    void AddListener(int channel, TBRElement* element);
    void AddTrigger(int channel, TBRElement* element);
    void ClearListeners();
    void ClearTriggers();
    // Removes the element from every listener and trigger list, so that a
    // deleted element is never reached through a channel. Only the channels
    // the element was added to are searched: freeing many elements costs no
    // walk over all channels for each.
    void ForgetElement(const TBRElement* element);

    // Every number to 0; texts and lists stay.
    void ClearValues();
    // Every number to 0 and every listener list emptied.
    void ResetChannels();

private:
    bool DispatchNumber(TKanal& kanal, double value, bool calculate);
    bool DispatchText(TKanal& kanal, std::string_view text, bool calculate);
    // Runs with the lock held; true when at least one listener was evaluated.
    bool EvaluateListeners(TKanal& kanal, bool text);

    // The channels each element was added to as a listener and as a
    // trigger, each channel once; emptied with the lists.
    using TChannelsOf = std::unordered_map<const TBRElement*, std::vector<int>>;
    static void Note(TChannelsOf& record, const TBRElement* element, int channel);
    // Takes the element off the list of each channel the record names.
    void Unbind(TChannelsOf& record, TPtrList TKanal::*list, const TBRElement* element);
    TChannelsOf ListensTo;
    TChannelsOf TriggersOn;

    TEvaluator* Evaluator = nullptr;
    TConsoleSink* Console = nullptr;
    std::unique_ptr<TRunCycle, TRunCycleDeleter> FRun{NewRunCycle(Connected)};
};

namespace uTerminal {

// The program's one channel bus, set by the start-up routine (none before).
TTerminal* Terminal() noexcept;
void SetTerminal(TTerminal* terminal) noexcept;

} // namespace uTerminal
