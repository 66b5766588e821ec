// Serial send on an idle line: what one frame costs the process when it goes
// from TTerminal::Send through the transmit thread to a serial port whose line
// is otherwise quiet. A connected port on a pseudo terminal whose peer reads
// but sends nothing; 200 frames are queued 20 ms apart. The figure is the
// process CPU time of that run minus the CPU time of an equally long run
// without frames, divided by 200, so the idle cost of the reader and the
// transmit thread cancels out.
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "ports/uComPort.h"
#include "ports/uPortRegistry.h"
#include "ports/uTerm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int Frames = 200;
constexpr auto Interval = std::chrono::milliseconds(20);

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The device: a pseudo terminal whose master is drained by a child process,
// so that the reading costs this process nothing.
class TReadingPeer {
public:
    TReadingPeer()
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            throw std::runtime_error("no pseudo terminal");
        char name[128];
        ::ptsname_r(master, name, sizeof name);
        Slave = name;
        // The slave stays open here so that the master never sees a hang-up
        // between the port's close and open.
        KeepSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        Child = ::fork();
        if (Child == 0) {
            char buf[512];
            while (::read(master, buf, sizeof buf) > 0) {
            }
            ::_exit(0);
        }
        ::close(master);
    }
    ~TReadingPeer()
    {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
        ::close(KeepSlave);
    }
    std::string Slave;

private:
    pid_t Child = -1;
    int KeepSlave = -1;
};

// CPU seconds of one run of Frames intervals, sending a frame in each or not.
double TimedRun(TTerminal& terminal, bool send)
{
    const std::string frame = "#12F3,25;";
    const double start = ProcessCpuSeconds();
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < Frames; ++i) {
        if (send) {
            bool accepted = false;
            terminal.Send(12, frame, accepted);
        }
        next += Interval;
        std::this_thread::sleep_until(next);
    }
    return ProcessCpuSeconds() - start;
}

// The machine's floor: a thread of our own, woken through a condition
// variable in the same rhythm, writes the frame to the pseudo terminal. One
// wake-up and one write per frame, nothing else.
double FloorPerFrameUs(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::mutex lock;
    std::condition_variable wake;
    int due = 0;
    bool done = false;
    std::thread writer([&] {
        const std::string frame = "#12F3,25;";
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return due > 0 || done; });
            if (done)
                return;
            --due;
            (void)!::write(fd, frame.data(), frame.size());
        }
    });
    const auto run = [&](bool send) {
        const double start = ProcessCpuSeconds();
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < Frames; ++i) {
            if (send) {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    ++due;
                }
                wake.notify_one();
            }
            next += Interval;
            std::this_thread::sleep_until(next);
        }
        return ProcessCpuSeconds() - start;
    };
    const double idle = run(false);
    const double busy = run(true);
    {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
    }
    wake.notify_one();
    writer.join();
    ::close(fd);
    return (busy - idle) / Frames * 1e6;
}

void BM_SerialSendIdleLine(benchmark::State& state)
{
    TTerminal terminal;
    uTerminal::SetTerminal(&terminal);
    TTerm term;
    TBRPortRegistry::Install(terminal, &term);
    TReadingPeer peer;
    TComPort::PortCreate().Port = peer.Slave;
    terminal.Connect();
    if (!terminal.Connected) {
        state.SkipWithError("the pseudo terminal did not connect");
        return;
    }
    double perFrameUs = 0;
    double idle = 0;
    double busy = 0;
    for (auto _ : state) {
        idle = TimedRun(terminal, false);
        busy = TimedRun(terminal, true);
        perFrameUs = (busy - idle) / Frames * 1e6;
        state.SetIterationTime(busy);
    }
    terminal.Disconnect();
    state.counters["floor_us_per_frame"] = FloorPerFrameUs(peer.Slave);
    TBRPort::FreeAll();
    TBRPortRegistry::Uninstall(terminal);
    uTerminal::SetTerminal(nullptr);
    state.counters["cpu_us_per_frame"] = perFrameUs;
    // The two totals behind the difference: what the quiet line costs, and
    // what the run with frames costs in all.
    state.counters["idle_run_cpu_ms"] = idle * 1e3;
    state.counters["frame_run_cpu_ms"] = busy * 1e3;
}

BENCHMARK(BM_SerialSendIdleLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
