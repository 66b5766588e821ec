#pragma once
// Cuts frames ("#", channel, type letter, payload, ";") out of received bytes.
// One machine serves every port kind; the sources differ only in how input
// arrives (an endless byte stream, or one datagram or reply at a time), which
// the two adapters below take care of. Lengths count bytes: a frame holds at
// most 255 of them, whatever their encoding.
#include <array>
#include <cstddef>
#include <string_view>

class TFrameAssembler {
public:
    static constexpr std::size_t MaxFrame = 255;

    enum class TStep {
        Continue, // byte taken (or ignored), no frame yet
        Frame,    // a frame is complete: see Frame() and Calculate()
        Overflow  // 255 bytes without ";": the frame was discarded
    };

    // Feeds the next input byte.
    TStep Put(char c);

    std::string_view Frame() const { return {Buffer.data(), Count}; }
    // False when a "/" stood directly before the frame's "#".
    bool Calculate() const { return CalculateFlag; }
    bool InFrame() const { return Count > 0 && !Complete; }

    // Discards a frame in progress (input ended inside it).
    void DropPartial()
    {
        Count = 0;
        Complete = false;
    }
    // Starts a new, self-contained input (a datagram, a reply): no frame in
    // progress and no byte before the first.
    void BeginBlock();

    // A control byte (below 32) is dropped, except CR, and LF unless it
    // follows a stored CR.
    static bool IsDroppedControlChar(unsigned char c, unsigned char last);

private:
    std::array<char, MaxFrame> Buffer{};
    std::size_t Count = 0;     // 0 while waiting for "#"
    bool Complete = false;     // Buffer holds a finished frame until the next byte
    char Previous = ' ';       // the byte read before the current one
    bool CalculateFlag = true;
};

// Adapter for one self-contained block of input (a UDP datagram, the scanned
// part of an HTTP reply): frames never span blocks, a frame cut off by the end
// of the block is dropped, and an overflow drops the rest of the block.
// Calls onFrame(frame, calculate) for each frame; returns the number of bytes
// scanned (all of them unless an overflow ended the scan).
template <typename OnFrame>
std::size_t AssembleBlock(TFrameAssembler& assembler, std::string_view block, OnFrame&& onFrame)
{
    assembler.BeginBlock();
    std::size_t scanned = 0;
    for (const char c : block) {
        ++scanned;
        const auto step = assembler.Put(c);
        if (step == TFrameAssembler::TStep::Frame)
            onFrame(assembler.Frame(), assembler.Calculate());
        else if (step == TFrameAssembler::TStep::Overflow)
            break;
    }
    assembler.DropPartial();
    return scanned;
}
