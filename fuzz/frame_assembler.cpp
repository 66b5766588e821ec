// The bytes as a serial stream, fed in chunks whose sizes the first byte
// chooses, and the same bytes as one datagram, through a monitored port: the
// echo, the quoted frames and the terminal buffers are fed, and drained as
// the terminal view drains them. Every frame cut out must be whole: "#"
// first, ";" last, at most 255 bytes; each goes on to the bus.
#include "foundation/uTerminal.h"
#include "ports/uBRPort.h"
#include "ports/uFrameAssembler.h"
#include "ports/uTerm.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class TFuzzPort final : public TBRPort {};

void Check(std::string_view frame)
{
    if (frame.empty() || frame.front() != '#' || frame.back() != ';' || frame.size() > TFrameAssembler::MaxFrame)
        std::abort();
}

// What the terminal view's 100 ms flush takes out.
void Drain(TTerm& term)
{
    char c = 0;
    if (term.CharBuffer.Swap())
        while (term.CharBuffer.Get(c)) {
        }
    std::string text;
    bool processed = false;
    if (term.ReceivedBuffer.Swap())
        while (term.ReceivedBuffer.Get(text, processed))
            if (text.size() > TFrameAssembler::MaxFrame + 2) // the quotes
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TTerminal terminal;
    static TTerm term;
    static TFuzzPort port;
    static const bool ready = [] {
        TBRPort::SetBus(&terminal);
        TBRPort::SetTerm(&term);
        term.Active = true;
        port.Monitor = true;
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    TFrameAssembler serial;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        for (const char c : bytes.substr(at, chunk)) {
            port.EchoChar(c);
            if (serial.Put(c) == TFrameAssembler::TStep::Frame) {
                Check(serial.Frame());
                port.HandleFrame(serial.Frame(), serial.Calculate());
            }
        }
        Drain(term);
    }

    TFrameAssembler datagram;
    const std::size_t scanned = AssembleBlock(datagram, bytes, [](std::string_view frame, bool calculate) {
        Check(frame);
        port.HandleFrame(frame, calculate);
    });
    if (scanned > bytes.size())
        std::abort();
    Drain(term);
    return 0;
}
