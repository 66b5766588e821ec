// The device simulator keeps the rate it is asked for, also while frames
// come back to it: receiving waits only until the next frame is due.
#include "ports/uUDPBlockSocket.h"
#include "uDeviceSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DeviceSimRate, SendsAtTheAskedRateInOrderWhileReceiving)
{
    using Clock = std::chrono::steady_clock;
    constexpr long Frames = 400;
    constexpr double Rate = 1000.0;

    TUDPBlockSocket program;
    program.Bind("127.0.0.1", "0");
    ASSERT_EQ(program.LastError(), 0);
    TDeviceSim sim;
    ASSERT_TRUE(sim.Open("127.0.0.1", "0", "127.0.0.1", std::to_string(program.LocalPort())));
    program.Connect("127.0.0.1", std::to_string(sim.LocalPort()));
    ASSERT_EQ(program.LastError(), 0);

    std::atomic<bool> stop{false};
    std::atomic<int> received{0};
    long sent = 0;
    std::thread device([&] {
        TSendPlan plan;
        plan.Channel = 7;
        plan.Rate = Rate;
        plan.Step = 1;
        plan.Count = Frames;
        sent = sim.Run(plan, stop, [&](const std::string& line) {
            if (line.starts_with("< "))
                received.fetch_add(1);
        });
    });

    // Now and then a reply: the simulator receives while it sends, and most
    // of its waits end without one.
    std::vector<double> values;
    Clock::time_point first;
    Clock::time_point last;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (static_cast<long>(values.size()) < Frames && Clock::now() < deadline) {
        if (values.size() % 50 == 0)
            program.SendString("#3F1;");
        const std::string datagram = program.RecvPacket(200);
        for (const std::string& frame : TDeviceSim::CutFrames(datagram)) {
            last = Clock::now();
            if (values.empty())
                first = last;
            ASSERT_TRUE(frame.starts_with("#7F")) << frame;
            values.push_back(std::stod(frame.substr(3)));
        }
    }
    stop.store(true);
    device.join();

    EXPECT_EQ(sent, Frames);
    EXPECT_GT(received.load(), 0);
    ASSERT_GE(static_cast<double>(values.size()), 0.8 * Frames);
    for (std::size_t i = 1; i < values.size(); ++i)
        ASSERT_GT(values[i], values[i - 1]) << "frame " << i << " out of order";
    const double seconds = std::chrono::duration<double>(last - first).count();
    ASSERT_GT(seconds, 0.0);
    EXPECT_GE(static_cast<double>(values.size() - 1) / seconds, 0.8 * Rate);
}

} // namespace
