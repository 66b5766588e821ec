/*
 * A UDP socket over IPv4 whose receiving and sending sides keep separate error codes. Bind opens
 * the socket, Connect only stores a destination, and SendString needs both. Receiving is a wait
 * followed by a non-blocking read, which callers may use separately or together through
 * RecvPacket.
 */
#include "ports/uUDPBlockSocket.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QHostInfo>

TUDPBlockSocket::~TUDPBlockSocket()
{
    CloseSocket();
}

void TUDPBlockSocket::SetError(int error, std::string text)
{
    Error.store(error, std::memory_order_release);
    ErrorText = std::move(text);
}

std::string TUDPBlockSocket::LastErrorDesc() const
{
    const int error = LastError();
    if (error == 0)
        return {};
    // Stored text goes first because the resolver's codes, such as 11001, are not errno values
    // that strerror could name.
    if (!ErrorText.empty())
        return ErrorText;
    return std::strerror(error);
}

void TUDPBlockSocket::AskForReceiveBuffer()
{
    // Past the kernel's cap only a privileged process gets the size it asks
    // for; everyone else gets what SO_RCVBUF allows.
    const int size = WantedReceiveBuffer;
    if (::setsockopt(Fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

void TUDPBlockSocket::Bind(std::string_view address, std::string_view port)
{
    // The old socket goes first, so a failed Bind leaves none open; a stored destination survives.
    CloseSocket();
    const auto local = uNetResolve::Resolve(address, port, AF_INET, true);
    if (!local.Ok()) {
        SetError(local.Error, local.ErrorText);
        return;
    }
    Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (Fd < 0) {
        SetError(errno);
        return;
    }
    // Sized before bind, so the first datagrams to arrive already find the requested buffer.
    AskForReceiveBuffer();
    const auto& first = local.Addresses.front();
    if (::bind(Fd, first.Get(), first.Length) != 0) {
        // Saved before CloseSocket, since close may overwrite errno.
        const int error = errno;
        CloseSocket();
        SetError(error);
        return;
    }
    SetError(0);
}

// No connect(2) is made, so the socket still receives from any sender. Repeating the last literal
// address and port skips the resolver; a host name is resolved anew on each call.
int TUDPBlockSocket::Connect(std::string_view address, std::string_view port, std::chrono::milliseconds bound)
{
    if (HasDestination && address == LiteralAddress && port == LiteralPort) {
        SetError(0);
        return 0;
    }
    LiteralAddress.clear();
    LiteralPort.clear();
    const auto remote = uNetResolve::Resolve(address, port, AF_INET, false, bound);
    if (!remote.Ok()) {
        HasDestination = false;
        // Ok() is also false for an empty address list with Error 0; returning that 0 would look
        // like success.
        const int error = remote.Error != 0 ? remote.Error : uNetResolve::ErrHostNotFound;
        SetError(error, remote.ErrorText);
        return error;
    }
    Destination = remote.Addresses.front();
    HasDestination = true;
    if (remote.Literal) {
        LiteralAddress = address;
        LiteralPort = port;
    }
    SetError(0);
    return 0;
}

int TUDPBlockSocket::SendString(std::string_view text)
{
    int error = 0;
    if (Fd < 0)
        error = ErrNotOpen;
    else if (!HasDestination)
        error = EDESTADDRREQ;
    else if (::sendto(Fd, text.data(), text.size(), MSG_NOSIGNAL, Destination.Get(), Destination.Length) < 0)
        error = errno;
    // Kept apart from Error, so a send does not overwrite the outcome of a receive.
    SendError.store(error, std::memory_order_release);
    return error;
}

int TUDPBlockSocket::WaitReadable(int timeoutMs, int wakeFd) const
{
    if (Fd < 0)
        return ErrNotOpen;
    pollfd p[2] {{Fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int n = ::poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
    // Any event counts, POLLERR included, so that the following recv fetches the pending socket
    // error.
    if (n > 0 && p[0].revents != 0)
        return 0;
    // A wake through wakeFd and an interrupting signal both look like a timeout to the caller.
    if (n >= 0 || errno == EINTR)
        return ErrTimeout;
    return errno;
}

int TUDPBlockSocket::RecvPacketNow(std::string& data)
{
    data.clear();
    int error = 0;
    if (Fd < 0) {
        error = ErrNotOpen;
    } else {
        // A datagram reported by poll can still be dropped before it is read; MSG_DONTWAIT then
        // gives EAGAIN instead of blocking. A result of 0 is an empty datagram, not an end of
        // stream.
        const ssize_t n = ::recv(Fd, Packet.data(), Packet.size(), MSG_DONTWAIT);
        if (n >= 0)
            data.assign(Packet.data(), static_cast<std::size_t>(n));
        else
            error = (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? ErrTimeout : errno;
    }
    Error.store(error, std::memory_order_release);
    return error;
}

// An empty string can be an empty datagram, a timeout or a failure; LastError tells them apart.
std::string TUDPBlockSocket::RecvPacket(int timeoutMs)
{
    std::string data;
    const int error = WaitReadable(timeoutMs);
    if (error != 0) {
        Error.store(error, std::memory_order_release);
        return data;
    }
    RecvPacketNow(data);
    return data;
}

void TUDPBlockSocket::CloseSocket()
{
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
}

// After a bind to port 0 this is the port the kernel picked.
int TUDPBlockSocket::LocalPort() const
{
    sockaddr_in local {};
    socklen_t length = sizeof local;
    if (Fd < 0 || ::getsockname(Fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return -1;
    return ntohs(local.sin_port);
}

// Linux doubles the size it is given and reports the doubled value, so this can exceed the size
// requested.
int TUDPBlockSocket::ReceiveBufferSize() const
{
    int size = 0;
    socklen_t length = sizeof size;
    if (Fd < 0 || ::getsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &size, &length) != 0)
        return -1;
    return size;
}

std::string TUDPBlockSocket::LocalName()
{
    return QHostInfo::localHostName().toStdString();
}

// Blocks until the lookup ends. A failed lookup, or a name with IPv6 addresses only, gives an
// empty list.
std::vector<std::string> TUDPBlockSocket::ResolveNameToIP(std::string_view name)
{
    std::vector<std::string> list;
    const QHostInfo info = QHostInfo::fromName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    for (const QHostAddress& address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            list.push_back(address.toString().toStdString());
    return list;
}
