// Serial send on an idle line: what one frame costs the process when it goes
// from TTerminal::Send through the transmit thread to a serial port whose line
// is otherwise quiet. A connected port on a pseudo terminal whose peer reads
// but sends nothing; 200 frames are queued 20 ms apart. The figure is the
// process CPU time of that run minus the CPU time of an equally long run
// without frames, divided by 200, so the idle cost of the reader and the
// transmit thread cancels out.
#include "foundation/uTerminal.h"
#include "foundation/uRunCycle.h"
#include "ports/uComPort.h"
#include "ports/uPortRegistry.h"
#include "ports/uTerm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <csignal>
#include <sys/wait.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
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
