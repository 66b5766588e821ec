// One frame into the channel bus: the first byte chooses whether the port's
// filter is on and whether listeners are recomputed; the rest is the frame.
// Listeners sit on a few channels, and channel-0 texts go to a console.
#include "foundation/uChannelFilter.h"
#include "foundation/uTerminal.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class TCountingEvaluator final : public TEvaluator {
public:
    void Calculate(TBRElement&) override { ++Numbers; }
    void CalculateText(TBRElement&) override { ++Texts; }
    long Numbers = 0;
    long Texts = 0;
};

class TCountingConsole final : public TConsoleSink {
public:
    bool AddText(std::string_view text) override
    {
        Bytes += text.size();
        return true;
    }
    std::size_t Bytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TTerminal terminal;
    static TCountingEvaluator evaluator;
    static TCountingConsole console;
    // The bus only passes element references on; some bytes stand in.
    alignas(16) static std::array<unsigned char, 8> elements{};
    static const bool ready = [] {
        terminal.SetEvaluator(&evaluator);
        terminal.SetConsole(&console);
        for (const int channel : {0, 1, 5, 49, 50, 150, 999})
            terminal.AddListener(channel,
                                 reinterpret_cast<TBRElement*>(&elements[static_cast<std::size_t>(channel) % 8]));
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    TChannelFilter filter;
    filter.FilterActive = (data[0] & 1) != 0;
    filter.FilterLow = 100;
    filter.FilterHigh = 200;
    const bool calculate = (data[0] & 2) != 0;
    const bool fromPort = (data[0] & 4) != 0;
    const std::string_view frame(reinterpret_cast<const char*>(data) + 1, size - 1);
    terminal.ReceiveFrame(frame, fromPort ? &filter : nullptr, calculate);
    return 0;
}
