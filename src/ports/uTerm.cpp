/*
 * Fills the view's three buffers and reports an overflow as a receive or send loss, depending on
 * the buffer.
 */
#include "ports/uTerm.h"

#include "foundation/uNotifys.h"

TTerm::TTerm()
{
    CharBuffer.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    ReceivedBuffer.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    SentBuffer.SetLimit(SentLimit);
    SentBuffer.SetOnFull([](TBufferBase&) { TNotifys::SendLoss(); });
}

void TTerm::AddChars(std::string_view bytes)
{
    if (bytes.empty() || Clearing.load(std::memory_order_acquire))
        return;
    CharBuffer.Put(bytes);
    // Set after the Put, with release order, so a thread that reads the flag with acquire also
    // sees the bytes.
    Dirty.store(true, std::memory_order_release);
}

void TTerm::AddReceivedCommand(std::string_view text, bool processed)
{
    ReceivedBuffer.Put(text, processed);
}

void TTerm::AddSentCommand(std::string_view text)
{
    SentBuffer.Put(text);
    Dirty.store(true, std::memory_order_release);
}
