/*
 * Paces outgoing frames against a steady clock and uses the gaps between them to wait for incoming
 * datagrams, all on the caller's thread. Run builds or copies each frame, hands it to SendFrame,
 * then lets Receive cut what arrives into frames for the log. Sending and re-aiming share one
 * lock, so the destination can change from another thread during a run; receiving does not take
 * it.
 */
#include "uDeviceSim.h"

#include "foundation/uConvert.h"

#include <algorithm>
#include <chrono>

bool TDeviceSim::Open(std::string_view bindAddress, std::string_view bindPort, std::string_view programAddress,
                      std::string_view programPort)
{
    Socket.Bind(bindAddress, bindPort);
    return Socket.LastError() == 0 && Aim(programAddress, programPort);
}

bool TDeviceSim::Aim(std::string_view programAddress, std::string_view programPort)
{
    std::lock_guard<std::mutex> guard(SendLock);
    return Socket.Connect(programAddress, programPort) == 0;
}

bool TDeviceSim::SendFrame(std::string_view frame)
{
    std::lock_guard<std::mutex> guard(SendLock);
    return Socket.SendString(frame) == 0;
}

std::vector<std::string> TDeviceSim::Receive(int timeoutMs)
{
    return CutFrames(Socket.RecvPacket(timeoutMs));
}

long TDeviceSim::Run(const TSendPlan& plan, const std::atomic<bool>& stop,
                     const std::function<void(const std::string&)>& log)
{
    using Clock = std::chrono::steady_clock;
    // No receive wait is longer, so that a stop is seen soon.
    constexpr auto LongestWait = std::chrono::milliseconds(10);
    // The rate must be above zero, as it is the divisor here; 2.0 gives a period of 500 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / plan.Rate));
    auto next = Clock::now();
    long sent = 0;
    const auto more = [&] { return !stop.load() && (plan.Count < 0 || sent < plan.Count); };
    while (more()) {
        while (more() && Clock::now() >= next) {
            // Counted, not summed: a running sum of 0.1 steps drifts into
            // the digits the display shows.
            const double value = static_cast<double>(sent) * plan.Step;
            const std::string frame = plan.Frame.empty() ? NumberFrame(plan.Channel, value) : plan.Frame;
            SendFrame(frame);
            log("> " + frame);
            ++sent;
            // Steps from the due time, not from now: after a 1.2 s stall at 500 ms, the two missed
            // frames go out back to back.
            next += period;
        }
        if (!more())
            break;
        // Rounded up, since 0.4 ms cut to 0 would make the loop spin; a due time already past
        // gives 0, not a negative wait.
        const auto wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()),
                                     std::chrono::milliseconds(0), LongestWait);
        for (const std::string& frame : Receive(static_cast<int>(wait.count())))
            log("< " + frame);
    }
    return sent;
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
        // An unfinished tail is dropped, not kept for the next datagram: "x#5F1;y#6" yields just
        // "#5F1;".
        start = datagram.find('#', end);
    }
    return frames;
}
