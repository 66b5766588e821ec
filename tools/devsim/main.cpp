// brenlo-devsim: a small device on the other end of a UDP port. It sends a
// number frame on one channel at a chosen rate (a value that rises by a step
// each time, or a fixed frame) and prints every frame it receives.
//
//   brenlo-devsim [--listen PORT] [--to HOST:PORT] [--channel N] [--rate HZ]
//                 [--step X] [--frame TEXT] [--count N]
#include "uDeviceSim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

volatile std::sig_atomic_t Stop = 0;

struct TOptions {
    std::string Listen = "15006";
    std::string Host = "127.0.0.1";
    std::string Port = "15005";
    int Channel = 5;
    double Rate = 2.0;
    double Step = 0.1;
    std::string Frame;
    long Count = -1; // frames to send; negative: until interrupted
};

bool Parse(int argc, char** argv, TOptions& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--listen") {
            o.Listen = value;
        } else if (arg == "--to") {
            const auto colon = value.rfind(':');
            if (colon == std::string::npos)
                return false;
            o.Host = value.substr(0, colon);
            o.Port = value.substr(colon + 1);
        } else if (arg == "--channel") {
            o.Channel = std::atoi(value.c_str());
        } else if (arg == "--rate") {
            o.Rate = std::atof(value.c_str());
        } else if (arg == "--step") {
            o.Step = std::atof(value.c_str());
        } else if (arg == "--frame") {
            o.Frame = value;
        } else if (arg == "--count") {
            o.Count = std::atol(value.c_str());
        } else {
            return false;
        }
    }
    return o.Rate > 0 && o.Channel >= 0 && o.Channel <= 999;
}

} // namespace

int main(int argc, char** argv)
{
    TOptions o;
    if (!Parse(argc, argv, o)) {
        std::cerr << "usage: brenlo-devsim [--listen PORT] [--to HOST:PORT] [--channel N] [--rate HZ]"
                     " [--step X] [--frame TEXT] [--count N]\n";
        return 2;
    }
    std::signal(SIGINT, [](int) { Stop = 1; });
    std::signal(SIGTERM, [](int) { Stop = 1; });
    TDeviceSim sim;
    if (!sim.Open("127.0.0.1", o.Listen, o.Host, o.Port)) {
        std::cerr << "brenlo-devsim: " << sim.LastError() << "\n";
        return 1;
    }
    std::cout << "listening on UDP " << sim.LocalPort() << ", sending to " << o.Host << ":" << o.Port << std::endl;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.Rate));
    auto next = Clock::now();
    long sent = 0;
    while (!Stop && (o.Count < 0 || sent < o.Count)) {
        if (Clock::now() >= next) {
            // Counted, not summed: a running sum of 0.1 steps drifts into
            // the digits the display shows.
            const double value = static_cast<double>(sent) * o.Step;
            const std::string frame = o.Frame.empty() ? TDeviceSim::NumberFrame(o.Channel, value) : o.Frame;
            sim.SendFrame(frame);
            std::cout << "> " << frame << std::endl;
            ++sent;
            next += period;
        }
        for (const std::string& frame : sim.Receive(10))
            std::cout << "< " << frame << std::endl;
    }
    return 0;
}
