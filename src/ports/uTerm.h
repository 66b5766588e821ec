#pragma once
// The producer half of the terminal view: the port threads and the transmit
// thread put the traffic of the monitored port into three buffers, which the
// view drains in the GUI thread every 100 ms. Nothing here touches a control.
#include "foundation/uBuffers.h"

#include <atomic>
#include <string_view>

class TTerm {
public:
    static constexpr int CharCapacity = 1000;    // 999 bytes per side
    static constexpr int ReceivedCapacity = 100; // 99 frames per side
    static constexpr int SentStep = 40;
    static constexpr int SentLimit = 300; // 301 frames per side

    TTerm();
    TTerm(const TTerm&) = delete;
    TTerm& operator=(const TTerm&) = delete;

    // Port threads: received bytes of the monitored port, as they came;
    // dropped while the view is clearing.
    void AddChars(std::string_view bytes);
    // Port threads: one frame cut from the monitored port's input, quoted,
    // with the processed flag of the dispatch.
    void AddReceivedCommand(std::string_view text, bool processed);
    // Transmit thread: one frame sent through the monitored port, quoted.
    void AddSentCommand(std::string_view text);

    // The view is switched on (GUI thread writes, any thread reads).
    std::atomic<bool> Active{false};
    // Something was put into the character or sent buffer since the last flush.
    std::atomic<bool> Dirty{false};
    // A clear is in progress: characters are dropped, nothing is flushed.
    std::atomic<bool> Clearing{false};

    TCharBuffer CharBuffer{CharCapacity};
    TStringBoolBuffer ReceivedBuffer{ReceivedCapacity};
    TStringExtendBuffer SentBuffer{SentStep};
};
