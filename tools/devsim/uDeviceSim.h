#pragma once
// A small stand-in for a device on the other end of a UDP port: it sends
// frames such as "#5F12.3;" to the program and collects every datagram the
// program sends back. The command-line tool and the end-to-end tests share
// it.
#include "ports/uUDPBlockSocket.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// What the simulator sends: a number frame on one channel whose value rises
// by Step with each frame (or a fixed frame), Rate frames a second, Count
// frames in all (negative: until stopped).
struct TSendPlan {
    int Channel = 5;
    double Rate = 2.0;
    double Step = 0.1;
    std::string Frame;
    long Count = -1;
};

class TDeviceSim {
public:
    // Binds to bindAddress:bindPort ("0": any free port) and sends to the
    // program's address and port. False (with LastError) when either fails.
    bool Open(std::string_view bindAddress, std::string_view bindPort, std::string_view programAddress,
              std::string_view programPort);
    // Sends later frames to the program's address and port: for a program
    // whose port is known only once it is bound. Safe while another thread
    // sends. False (with LastError) when the destination is not valid.
    bool Aim(std::string_view programAddress, std::string_view programPort);
    int LocalPort() const { return Socket.LocalPort(); }
    std::string LastError() const { return Socket.LastErrorDesc(); }

    bool SendFrame(std::string_view frame);
    // The frames of the next datagram that arrives within the time-out (the
    // program sends one frame per datagram, but a datagram may hold more);
    // empty when none came.
    std::vector<std::string> Receive(int timeoutMs);

    // Sends the plan's frames at its rate until stop is set or all are sent,
    // and collects what arrives meanwhile. Waiting for incoming frames never
    // delays a frame that is due; a frame that fell behind is sent at once,
    // so the rate holds on average. `log` gets "> frame" for each frame sent
    // and "< frame" for each received. Returns the number of frames sent.
    long Run(const TSendPlan& plan, const std::atomic<bool>& stop, const std::function<void(const std::string&)>& log);

    // "#" + channel + "F" + value with "." as separator, as a device sends.
    static std::string NumberFrame(int channel, double value);
    // Cuts "#...;" frames out of a datagram; text outside frames is dropped.
    static std::vector<std::string> CutFrames(std::string_view datagram);

private:
    TUDPBlockSocket Socket;
    // Between a send and a change of the destination.
    std::mutex SendLock;
};
