// brenlo-devsim: a small device on the other end of a UDP port. It sends a
// number frame on one channel at a chosen rate (a value that rises by a step
// each time, or a fixed frame) and prints every frame it receives.
//
//   brenlo-devsim [--listen PORT] [--to HOST:PORT] [--channel N] [--rate HZ]
//                 [--step X] [--frame TEXT] [--count N]
#include "uDeviceSim.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Set by SIGINT and SIGTERM (a lock-free atomic is safe in a handler).
std::atomic<bool> Stop{false};

struct TOptions {
    std::string Listen = "15006";
    std::string Host = "127.0.0.1";
    std::string Port = "15005";
    TSendPlan Plan;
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
            o.Plan.Channel = std::atoi(value.c_str());
        } else if (arg == "--rate") {
            o.Plan.Rate = std::atof(value.c_str());
        } else if (arg == "--step") {
            o.Plan.Step = std::atof(value.c_str());
        } else if (arg == "--frame") {
            o.Plan.Frame = value;
        } else if (arg == "--count") {
            o.Plan.Count = std::atol(value.c_str());
        } else {
            return false;
        }
    }
    return o.Plan.Rate > 0 && o.Plan.Channel >= 0 && o.Plan.Channel <= 999;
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
    std::signal(SIGINT, [](int) { Stop.store(true); });
    std::signal(SIGTERM, [](int) { Stop.store(true); });
    TDeviceSim sim;
    if (!sim.Open("127.0.0.1", o.Listen, o.Host, o.Port)) {
        std::cerr << "brenlo-devsim: " << sim.LastError() << "\n";
        return 1;
    }
    std::cout << "listening on UDP " << sim.LocalPort() << ", sending to " << o.Host << ":" << o.Port << std::endl;
    sim.Run(o.Plan, Stop, [](const std::string& line) { std::cout << line << '\n'; });
    std::cout.flush();
    return 0;
}
