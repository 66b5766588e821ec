#include "uDeviceSim.h"

#include "foundation/uConvert.h"

bool TDeviceSim::Open(std::string_view bindAddress, std::string_view bindPort, std::string_view programAddress,
                      std::string_view programPort)
{
    Socket.Bind(bindAddress, bindPort);
    if (Socket.LastError() != 0)
        return false;
    Socket.Connect(programAddress, programPort);
    return Socket.LastError() == 0;
}

bool TDeviceSim::SendFrame(std::string_view frame)
{
    return Socket.SendString(frame) == 0;
}

std::vector<std::string> TDeviceSim::Receive(int timeoutMs)
{
    return CutFrames(Socket.RecvPacket(timeoutMs));
}

std::string TDeviceSim::NumberFrame(int channel, double value)
{
    return "#" + std::to_string(channel) + "F" + uConvert::RealToGeneralText(value) + ";";
}

std::vector<std::string> TDeviceSim::CutFrames(std::string_view datagram)
{
    std::vector<std::string> frames;
    std::size_t start = datagram.find('#');
    while (start != std::string_view::npos) {
        const std::size_t end = datagram.find(';', start);
        if (end == std::string_view::npos)
            break;
        frames.emplace_back(datagram.substr(start, end - start + 1));
        start = datagram.find('#', end);
    }
    return frames;
}
