/*
 * Collects frames byte by byte: Put waits for '#', stores bytes until ';', and keeps the finished
 * frame until the next call discards it.
 */
#include "ports/uFrameAssembler.h"

bool TFrameAssembler::IsDroppedControlChar(unsigned char c, unsigned char last)
{
    if (c == '\r')
        return false;
    if (c == '\n')
        return last == '\r';
    return c < 32;
}

void TFrameAssembler::BeginBlock()
{
    DropPartial();
    Previous = ' ';
}

TFrameAssembler::TStep TFrameAssembler::Put(char c)
{
    if (Complete)
        DropPartial();
    const char before = Previous;
    Previous = c;
    // A '#' inside an unfinished frame abandons it and starts anew.
    if (c == '#') {
        CalculateFlag = before != '/';
        Buffer[0] = '#';
        Count = 1;
        return TStep::Continue;
    }
    if (Count == 0)
        return TStep::Continue;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 && IsDroppedControlChar(byte, static_cast<unsigned char>(Buffer[Count - 1])))
        return TStep::Continue;
    Buffer[Count++] = c;
    if (c == ';') {
        Complete = true;
        return TStep::Frame;
    }
    // The ';' test comes first, so a 255th byte of ';' still completes the frame.
    if (Count == MaxFrame) {
        Count = 0;
        return TStep::Overflow;
    }
    return TStep::Continue;
}
