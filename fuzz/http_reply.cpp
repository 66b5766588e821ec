// An HTTP reply as the URL port reads it: the first byte picks the request
// method, the rest arrives on a socket whose other end closes after it. The
// reader keeps at most the URL port's 256 bytes of the body and never waits
// once the bytes have ended; the kept document is then scanned into frames
// as the URL port scans it.
#include "ports/uFrameAssembler.h"
#include "ports/uHTTPSend.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::string_view methods[] = {"GET", "POST", "HEAD", "PUT"};
    const std::string_view method = methods[data[0] % 4];
    const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        std::abort();
    // The server side writes the reply and hangs up.
    std::thread server([fd = ends[1], reply] {
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = ::write(fd, reply.data() + sent, reply.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    THTTPSend client;
    client.MaxDocument = 256;
    const bool answered = client.ReadReply(ends[0], method);
    server.join();
    ::close(ends[0]);
    if (client.Document.size() > 256 || client.Document.size() > reply.size())
        std::abort();
    if (!answered && (!client.Document.empty() || client.ResultCode() != 0))
        std::abort();
    TFrameAssembler assembler;
    AssembleBlock(assembler, client.Document, [](std::string_view frame, bool) {
        if (frame.empty() || frame.size() > TFrameAssembler::MaxFrame)
            std::abort();
    });
    return 0;
}
