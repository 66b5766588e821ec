#pragma once
// The device side of the UDP throughput runs: number frames "#<channel>F<k>;"
// for k, k+1, ... on channels that go round a range, as datagrams to
// 127.0.0.1, several per system call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>

class TUdpDevice {
public:
    static constexpr int Batch = 64;

    TUdpDevice(int port, long firstChannel, long channels)
        : Fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), FirstChannel(firstChannel), Channels(channels)
    {
        Target.sin_family = AF_INET;
        Target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Target.sin_port = htons(static_cast<std::uint16_t>(port));
    }
    ~TUdpDevice() { ::close(Fd); }
    TUdpDevice(const TUdpDevice&) = delete;
    TUdpDevice& operator=(const TUdpDevice&) = delete;

    static std::size_t MakeFrame(char* buf, long channel, long value)
    {
        char* p = buf;
        *p++ = '#';
        p = std::to_chars(p, p + 8, channel).ptr;
        *p++ = 'F';
        p = std::to_chars(p, p + 20, value).ptr;
        *p++ = ';';
        return static_cast<std::size_t>(p - buf);
    }

    // Sends `count` (at most Batch) frames from number k on; the number sent.
    long Send(long k, long count)
    {
        for (long i = 0; i < count; ++i) {
            Vec[i].iov_base = Frames[i];
            Vec[i].iov_len = MakeFrame(Frames[i], FirstChannel + (k + i) % Channels, k + i);
            Messages[i] = {};
            Messages[i].msg_hdr.msg_name = &Target;
            Messages[i].msg_hdr.msg_namelen = sizeof Target;
            Messages[i].msg_hdr.msg_iov = &Vec[i];
            Messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::sendmmsg(Fd, Messages, static_cast<unsigned>(count), 0);
        return n > 0 ? n : 0;
    }

private:
    int Fd;
    long FirstChannel;
    long Channels;
    sockaddr_in Target{};
    char Frames[Batch][40]{};
    iovec Vec[Batch]{};
    mmsghdr Messages[Batch]{};
};
