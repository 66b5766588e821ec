// The UDP port under load and at rest.
//
// BM_UdpReceiveThroughput: one UDP port on 127.0.0.1 (filter off, not
// monitored) and one counting listener on channels 50 to 999. After 100 ms of
// idling, a sender thread sends 2 s x R datagrams, each one frame
// "#<50 + k mod 950>F<k>;", evenly paced at R per second; afterwards the run
// waits up to 500 ms for the rest. Counters: sent, dispatched (listener
// calls), lost, achieved rate, and the receive buffer the kernel granted.
//
// BM_UdpSendIdleCpu: a connected port whose peer receives and sends nothing;
// 200 frames handed to the port at 20 ms intervals. Reports the process CPU
// time of that run minus the CPU time of an equally long run without frames,
// per frame, and, less noisy, the sending thread's CPU time inside Send per
// frame (where a sender spinning for the socket would show), beside the same
// figure for a bare socket's send.
#include "foundation/uTerminal.h"
#include "ports/uPortRegistry.h"
#include "ports/uUDPBlockSocket.h"
#include "ports/uUDPPort.h"
#include "support/udp_device.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// "#<channel>F<value>;" into buf; the length.
class TCountingEvaluator final : public TEvaluator {
public:
    void Calculate(TBRElement&) override { Count.fetch_add(1, std::memory_order_relaxed); }
    void CalculateText(TBRElement&) override { Count.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<long> Count{0};
};

// A channel bus with one listener on channels 50 to 999 and one UDP port
// bound to a loopback port the kernel picks, sending to `peer`.
struct TSetup {
    TTerminal Terminal;
    TCountingEvaluator Counter;
    alignas(16) unsigned char Element[16]{};
    TUDPPort* Port = nullptr;

    explicit TSetup(int peerPort)
    {
        uTerminal::SetTerminal(&Terminal);
        // The ports hand their frames to the bus that the registry names.
        TBRPortRegistry::Install(Terminal, nullptr);
        Terminal.SetEvaluator(&Counter);
        for (int channel = 50; channel < TTerminal::ChannelCount; ++channel)
            Terminal.AddListener(channel, reinterpret_cast<TBRElement*>(Element));
        Port = &TUDPPort::PortCreate();
        Port->Ip = "127.0.0.1";
        Port->Port = "0";
        Port->ClientIp = "127.0.0.1";
        Port->ClientPort = std::to_string(peerPort);
        Port->Connect();
        Port->Start();
    }
    ~TSetup()
    {
        TBRPort::DisconnectAll();
        TBRPort::FreeAll();
        TBRPortRegistry::Uninstall(Terminal);
        uTerminal::SetTerminal(nullptr);
    }
};

void BM_UdpReceiveThroughput(benchmark::State& state)
{
    const long rate = state.range(0);
    const long total = 2 * rate;
    long sent = 0;
    long dispatched = 0;
    int buffer = 0;
    double seconds = 0;
    for (auto _ : state) {
        TUDPBlockSocket sink;
        sink.Bind("127.0.0.1", "0");
        TSetup setup(sink.LocalPort());
        if (!setup.Port->Connected) {
            state.SkipWithError("port did not connect");
            return;
        }
        buffer = setup.Port->ReceiveBufferSize();
        std::this_thread::sleep_for(120ms); // the burst starts against the idle cycle
        TUdpDevice device(setup.Port->LocalPort(), 50, 950);
        const auto start = TClock::now();
        long k = 0;
        while (k < total) {
            // Everything due by now goes out, in batches when the sender is
            // behind, so the average pace is R whatever one send costs.
            const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - start).count();
            const long due = std::min(total, elapsed * rate / 1000000000L + 1);
            if (due > k)
                k += device.Send(k, std::min<long>(due - k, TUdpDevice::Batch));
        }
        const auto end = TClock::now();
        const auto limit = end + 500ms;
        while (setup.Counter.Count.load() < total && TClock::now() < limit)
            std::this_thread::sleep_for(1ms);
        sent = total;
        dispatched = setup.Counter.Count.load();
        seconds = std::chrono::duration<double>(end - start).count();
    }
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["dispatched"] = static_cast<double>(dispatched);
    state.counters["lost"] = static_cast<double>(sent - dispatched);
    state.counters["rate"] = seconds > 0 ? static_cast<double>(dispatched) / seconds : 0;
    state.counters["rcvbuf"] = buffer;
}
BENCHMARK(BM_UdpReceiveThroughput)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct TIdleRun {
    double ProcessCpu = 0; // the whole process over the run
    double SendCpu = 0;    // the sending thread inside the port's Send calls
};

// A connected port idles for frames x 20 ms and is handed `frames` frames at
// 20 ms intervals (or none). The peer blocks in its receive, so that its
// reading costs only what the frames cause.
TIdleRun IdleRun(int frames, bool send)
{
    TUDPBlockSocket peer;
    peer.Bind("127.0.0.1", "0");
    TSetup setup(peer.LocalPort());
    std::atomic<bool> reading{true};
    std::thread reader([&] {
        while (reading)
            peer.RecvPacket(-1);
    });
    TIdleRun run;
    const double before = ProcessCpuSeconds();
    const auto start = TClock::now();
    for (int k = 0; k < frames; ++k) {
        std::this_thread::sleep_until(start + (k + 1) * 20ms);
        char frame[40];
        if (send) {
            const double t0 = ThreadCpuSeconds();
            setup.Port->Send(std::string_view(frame, TUdpDevice::MakeFrame(frame, 50 + k, k)));
            run.SendCpu += ThreadCpuSeconds() - t0;
        }
    }
    run.ProcessCpu = ProcessCpuSeconds() - before;
    reading = false;
    TUDPBlockSocket waker;
    waker.Bind("127.0.0.1", "0");
    waker.Connect("127.0.0.1", std::to_string(peer.LocalPort()));
    waker.SendString("end");
    reader.join();
    return run;
}

// The same shape without the port: a bare socket sends the frames to a
// blocking peer. The sending thread's CPU per frame is what the system call
// alone costs on this machine, the floor under the port's figure.
double BareSendCpu(int frames)
{
    TUDPBlockSocket peer;
    peer.Bind("127.0.0.1", "0");
    TUDPBlockSocket out;
    out.Bind("127.0.0.1", "0");
    out.Connect("127.0.0.1", std::to_string(peer.LocalPort()));
    std::thread reader([&] {
        for (int k = 0; k < frames; ++k)
            peer.RecvPacket(-1);
    });
    double used = 0;
    const auto start = TClock::now();
    for (int k = 0; k < frames; ++k) {
        std::this_thread::sleep_until(start + (k + 1) * 20ms);
        char frame[40];
        const double t0 = ThreadCpuSeconds();
        out.SendString(std::string_view(frame, TUdpDevice::MakeFrame(frame, 50 + k, k)));
        used += ThreadCpuSeconds() - t0;
    }
    reader.join();
    return used / frames;
}

void BM_UdpSendIdleCpu(benchmark::State& state)
{
    constexpr int Frames = 200;
    double perFrame = 0;
    double sendPerFrame = 0;
    for (auto _ : state) {
        const TIdleRun with = IdleRun(Frames, true);
        const TIdleRun without = IdleRun(Frames, false);
        perFrame = (with.ProcessCpu - without.ProcessCpu) / Frames;
        sendPerFrame = with.SendCpu / Frames;
    }
    state.counters["bare_send_cpu_us_per_frame"] = BareSendCpu(Frames) * 1e6;
    state.counters["cpu_us_per_frame"] = perFrame * 1e6;
    state.counters["send_cpu_us_per_frame"] = sendPerFrame * 1e6;
}
BENCHMARK(BM_UdpSendIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
