#include "foundation/uTerminal.h"

#include "foundation/uConvert.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A frame that passed the syntax check.
struct TFrameParts {
    int Channel = 0;
    char Kind = 0;          // 'F' or 'S'
    std::string_view Body;  // the type letter and the payload, without ";"
};

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// The type letter decides how many digits the channel has: it is looked for
// at the third, fourth and fifth byte in this order, and only before the
// final ";", so a short frame is never read beyond its end.
bool SplitFrame(std::string_view frame, TFrameParts& parts) noexcept
{
    const std::size_t n = frame.size();
    if (n < TTerminal::MinFrameLength || n > TTerminal::MaxFrameLength)
        return false;
    if (frame.front() != '#' || frame.back() != ';')
        return false;
    const std::size_t lastLetter = std::min<std::size_t>(4, n - 2);
    std::size_t letter = 0;
    for (std::size_t i = 2; i <= lastLetter; ++i) {
        if (frame[i] == 'F' || frame[i] == 'S') {
            letter = i;
            break;
        }
    }
    if (letter == 0)
        return false;
    int channel = 0;
    for (std::size_t i = 1; i < letter; ++i) {
        if (!IsDigit(frame[i]))
            return false;
        channel = channel * 10 + (frame[i] - '0');
    }
    parts.Channel = channel;
    parts.Kind = frame[letter];
    parts.Body = frame.substr(letter, n - 1 - letter);
    return true;
}

bool Contains(const TPtrList& list, const TBRElement* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

// The lists only append and clear, so a removal rebuilds the list.
void Remove(TPtrList& list, const TBRElement* element)
{
    if (!Contains(list, element))
        return;
    std::vector<TBRElement*> kept;
    kept.reserve(static_cast<std::size_t>(list.Count()));
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                 [element](const TBRElement* e) { return e != element; });
    list.Clear();
    for (TBRElement* e : kept)
        list.Add(e);
}

bool ValidChannel(int channel) noexcept
{
    return channel >= 0 && channel < TTerminal::ChannelCount;
}

std::atomic<TTerminal*> TheTerminal{nullptr};

} // namespace

// ---------------------------------------------------------------- TKanal

void TKanal::AddListener(TBRElement* element)
{
    if (!Contains(Listeners, element))
        Listeners.Add(element);
}

void TKanal::AddTrigger(TBRElement* element)
{
    if (!Contains(Listeners, element))
        Triggers.Add(element);
}

// ------------------------------------------------------------- TTerminal

TTerminal::TTerminal()
{
    ResetChannels();
}

bool TTerminal::ReceiveFrame(std::string_view frame, const TChannelFilter* port, bool calculate)
{
    // The checks read only the frame and the port's filter, which changes
    // only while no port runs; the lock is taken once the frame is known
    // to be valid, so rejected frames cost no lock traffic.
    TFrameParts parts;
    if (!SplitFrame(frame, parts))
        return false;
    if (port != nullptr && !port->Admits(parts.Channel))
        return false;
    if (parts.Channel == 0) {
        const std::lock_guard lock(ReceiveLock);
        return Console != nullptr && Console->AddText(parts.Body);
    }
    if (parts.Kind == 'S')
        return DispatchText(Channels[parts.Channel], parts.Body.substr(1), calculate);
    bool ok = false;
    const double value = uConvert::TextToReal(parts.Body.substr(1), ok);
    if (!ok)
        return false;   // a bad number leaves the previous value in place
    return DispatchNumber(Channels[parts.Channel], value, calculate);
}

bool TTerminal::DispatchNumber(TKanal& kanal, double value, bool calculate)
{
    const std::lock_guard lock(ReceiveLock);
    kanal.Value = value;
    return calculate && EvaluateListeners(kanal, false);
}

bool TTerminal::DispatchText(TKanal& kanal, std::string_view text, bool calculate)
{
    const std::lock_guard lock(ReceiveLock);
    kanal.Text.assign(text);   // reuses the channel's storage once it has grown
    return calculate && EvaluateListeners(kanal, true);
}

bool TTerminal::EvaluateListeners(TKanal& kanal, bool text)
{
    if (Evaluator == nullptr)
        return false;
    TEvaluator& evaluator = *Evaluator;
    const TPtrList& listeners = kanal.Listeners;
    bool evaluated = false;
    // Count is read anew on each round: an evaluation may forget an element.
    for (int i = 0; i < listeners.Count(); ++i) {
        if (text)
            evaluator.CalculateText(*listeners[i]);
        else
            evaluator.Calculate(*listeners[i]);
        evaluated = true;
    }
    return evaluated;
}

void TTerminal::CalculateLocked(TBRElement& element)
{
    const std::lock_guard lock(ReceiveLock);
    if (Evaluator != nullptr)
        Evaluator->Calculate(element);
}

void TTerminal::SetEvaluator(TEvaluator* evaluator)
{
    const std::lock_guard lock(ReceiveLock);
    Evaluator = evaluator;
}

void TTerminal::SetConsole(TConsoleSink* console)
{
    const std::lock_guard lock(ReceiveLock);
    Console = console;
}

// The lists change only while no port runs; the lock is taken anyway so that
// a change can never meet a running dispatch.

void TTerminal::AddListener(int channel, TBRElement* element)
{
    if (!ValidChannel(channel))
        return;
    const std::lock_guard lock(ReceiveLock);
    Channels[static_cast<std::size_t>(channel)].AddListener(element);
    Note(ListensTo, element, channel);
}

void TTerminal::AddTrigger(int channel, TBRElement* element)
{
    if (!ValidChannel(channel))
        return;
    const std::lock_guard lock(ReceiveLock);
    Channels[static_cast<std::size_t>(channel)].AddTrigger(element);
    Note(TriggersOn, element, channel);
}

void TTerminal::Note(TChannelsOf& record, const TBRElement* element, int channel)
{
    std::vector<int>& channels = record[element];
    if (std::find(channels.begin(), channels.end(), channel) == channels.end())
        channels.push_back(channel);
}

void TTerminal::ClearListeners()
{
    const std::lock_guard lock(ReceiveLock);
    for (TKanal& kanal : Channels)
        kanal.Listeners.Clear();
    ListensTo.clear();
}

void TTerminal::ClearTriggers()
{
    const std::lock_guard lock(ReceiveLock);
    for (TKanal& kanal : Channels)
        kanal.Triggers.Clear();
    TriggersOn.clear();
}

void TTerminal::ForgetElement(const TBRElement* element)
{
    const std::lock_guard lock(ReceiveLock);
    Unbind(ListensTo, &TKanal::Listeners, element);
    Unbind(TriggersOn, &TKanal::Triggers, element);
}

void TTerminal::Unbind(TChannelsOf& record, TPtrList TKanal::*list, const TBRElement* element)
{
    const auto found = record.find(element);
    if (found == record.end())
        return;
    for (int channel : found->second)
        Remove(Channels[static_cast<std::size_t>(channel)].*list, element);
    record.erase(found);
}

void TTerminal::ClearValues()
{
    const std::lock_guard lock(ReceiveLock);
    for (TKanal& kanal : Channels)
        kanal.Value = 0.0;
}

void TTerminal::ResetChannels()
{
    const std::lock_guard lock(ReceiveLock);
    for (TKanal& kanal : Channels) {
        kanal.Value = 0.0;
        kanal.Listeners.Clear();
    }
    ListensTo.clear();
}

// ------------------------------------------------------------- uTerminal

namespace uTerminal {

TTerminal* Terminal() noexcept
{
    return TheTerminal.load(std::memory_order_acquire);
}

void SetTerminal(TTerminal* terminal) noexcept
{
    TheTerminal.store(terminal, std::memory_order_release);
}

} // namespace uTerminal
