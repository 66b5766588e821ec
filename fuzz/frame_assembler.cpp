// The bytes as a serial stream, fed in chunks whose sizes the first byte
// chooses, and the same bytes as one datagram. Every frame cut out must be
// whole: "#" first, ";" last, at most 255 bytes; each goes on to the bus.
#include "foundation/uTerminal.h"
#include "ports/uFrameAssembler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(std::string_view frame)
{
    if (frame.empty() || frame.front() != '#' || frame.back() != ';' || frame.size() > TFrameAssembler::MaxFrame)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TTerminal terminal;
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    TFrameAssembler serial;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        for (const char c : bytes.substr(at, chunk)) {
            if (serial.Put(c) == TFrameAssembler::TStep::Frame) {
                Check(serial.Frame());
                terminal.ReceiveFrame(serial.Frame(), nullptr, serial.Calculate());
            }
        }
    }

    TFrameAssembler datagram;
    const std::size_t scanned = AssembleBlock(datagram, bytes, [](std::string_view frame, bool calculate) {
        Check(frame);
        terminal.ReceiveFrame(frame, nullptr, calculate);
    });
    if (scanned > bytes.size())
        std::abort();
    return 0;
}
