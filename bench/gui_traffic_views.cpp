// The traffic views under load (offscreen): a serial port on a pseudo
// terminal receives 50,000 frames a second from a writer thread, number
// frames over 20 channels for the terminal view, channel-0 texts for the
// console; the view flushes every 100 ms as the run cycle does. The figure
// is the processor time of the process less the writer's, in percent of one
// core, with the view off (the run tab) and on (its tab).
#include "foundation/uTerminal.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uPortRegistry.h"
#include "ports/uTerm.h"
#include "support/udp_device.h"
#include "views/uConsoleSheet.h"
#include "views/uTermSheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

// Weighs what a view costs by subtraction: a writer thread feeds the master side of a pseudo
// terminal, a serial port opens the slave side, and the benchmark thread plays the main loop by
// flushing, processing events and sleeping. Each benchmark sets the global terminal and the port
// up first, connects, and only then starts the writer. The writer publishes its own processor time
// as its thread ends, so it has to be stopped before that time is taken off the process total.
constexpr long Rate = 50000;
constexpr int WindowMs = 2000;

double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The device: writes frames to the pseudo terminal's master at the rate.
class TWriter {
public:
    explicit TWriter(bool texts = false) : Texts(texts)
    {
        Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (Master < 0 || ::grantpt(Master) != 0 || ::unlockpt(Master) != 0)
            throw std::runtime_error("no pseudo terminal");
        char name[128];
        ::ptsname_r(Master, name, sizeof name);
        Slave = name;
        // Held for the writer's whole life, so the port's own open and close are never the first
        // or last on the slave side.
        KeepSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~TWriter()
    {
        // The thread writes to Master, so it has to be joined before the descriptors close.
        Stop();
        ::close(KeepSlave);
        ::close(Master);
    }
    void Start()
    {
        Thread = std::thread([this] {
            using Clock = std::chrono::steady_clock;
            // This clock counts the calling thread only, so both readings are taken inside the
            // thread.
            const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const auto start = Clock::now();
            long k = 0;
            std::string block;
            char frame[40];
            while (!Done.load()) {
                const auto elapsed =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
                // Frames owed since the start, not per pass: 1,000 us gives 50, and a wake-up at
                // 3,000 us finds 150 due and sends the backlog in one block, so late sleeps do not
                // lower the rate.
                const long due = elapsed * Rate / 1000000;
                block.clear();
                for (; k < due; ++k) {
                    // The text carries a backslash and an n as two characters, not a line break.
                    // Number frames go round 50 to 69, and MakeFrame fills the buffer before
                    // append copies the length it returns.
                    if (Texts)
                        block += "#0SZeile " + std::to_string(k) + "\\n;";
                    else
                        block.append(frame, TUdpDevice::MakeFrame(frame, 50 + k % 20, k));
                }
                if (!block.empty())
                    (void)!::write(Master, block.data(), block.size());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Stored last, so it stays 0 until the loop has ended.
            WriterCpu.store(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0);
        });
    }
    // Runs twice in a normal pass, from the benchmark and from the destructor; the second call
    // finds nothing to join. Done is never reset, so a writer serves for one start.
    void Stop()
    {
        Done.store(true);
        if (Thread.joinable())
            Thread.join();
    }

    std::string Slave;
    std::atomic<double> WriterCpu{0};

private:
    bool Texts;
    int Master = -1;
    int KeepSlave = -1;
    std::thread Thread;
    std::atomic<bool> Done{false};
};

void BM_TerminalViewLoad(benchmark::State& state)
{
    const bool viewOn = state.range(0) != 0;
    double percent = 0;
    for (auto _ : state) {
        TTerminal terminal;
        uTerminal::SetTerminal(&terminal);
        TTerm term;
        TBRPortRegistry::Install(terminal, &term);
        TWriter writer;
        TComPort::PortCreate().Port = writer.Slave;
        terminal.Connect();
        if (!terminal.Connected) {
            state.SkipWithError("the pseudo terminal did not connect");
            return;
        }
        QWidget ribbon;
        // The ribbon owns these widgets and is declared before the view, so they outlive it.
        TTermControls controls{new QCheckBox(&ribbon), new QComboBox(&ribbon), new QFrame(&ribbon)};
        TTerminalSheet sheet;
        sheet.resize(800, 480);
        sheet.show();
        TTermView view(term, sheet, controls, [] { return true; });
        view.FillPortChoice();
        view.SetActive(viewOn);
        writer.Start();
        // The process clock covers every thread, the writer's included.
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WindowMs) {
            // With the view off, the pass still processes events, so both runs share the same
            // loop.
            if (viewOn)
                view.Flush();
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The join makes WriterCpu final before the next line reads it.
        writer.Stop();
        const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0 - writer.WriterCpu.load();
        // For example, 0.5 s of processor time over the 2,000 ms window gives 25 percent.
        percent = cpu / (WindowMs / 1000.0) * 100.0;
        view.SetActive(false);
        terminal.Disconnect();
        TBRPort::FreeAll();
        TBRPortRegistry::Uninstall(terminal);
        // The terminal is local to this pass, so the global pointer must not outlast it.
        uTerminal::SetTerminal(nullptr);
    }
    state.counters["core_percent"] = percent;
}
// One pass already lasts the whole window, so the reported time is mostly that fixed wait;
// core_percent is the result.
BENCHMARK(BM_TerminalViewLoad)
    ->ArgName("view")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

void BM_ConsoleViewLoad(benchmark::State& state)
{
    const bool viewOn = state.range(0) != 0;
    double percent = 0;
    for (auto _ : state) {
        TTerminal terminal;
        uTerminal::SetTerminal(&terminal);
        TTerm term;
        TBRPortRegistry::Install(terminal, &term);
        TWriter writer(true);
        TComPort::PortCreate().Port = writer.Slave;
        QWidget ribbon;
        TConsControls controls{new QCheckBox(&ribbon), new QCheckBox(&ribbon), new QFrame(&ribbon),
                               new QFrame(&ribbon),    new QFrame(&ribbon),    new QFrame(&ribbon)};
        TConsoleSheet sheet;
        sheet.resize(800, 480);
        sheet.show();
        TCons cons(sheet, controls, [] { return true; });
        // Attached before connecting and detached after disconnecting, so the terminal has its
        // console for as long as it is connected.
        terminal.SetConsole(&cons);
        terminal.Connect();
        if (!terminal.Connected) {
            state.SkipWithError("the pseudo terminal did not connect");
            return;
        }
        cons.SetActive(viewOn);
        writer.Start();
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WindowMs) {
            // Flushed with the view on or off, unlike the terminal view's loop, so the off figure
            // includes these calls.
            cons.Flush();
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        writer.Stop();
        const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0 - writer.WriterCpu.load();
        percent = cpu / (WindowMs / 1000.0) * 100.0;
        cons.SetActive(false);
        terminal.Disconnect();
        terminal.SetConsole(nullptr);
        TBRPort::FreeAll();
        TBRPortRegistry::Uninstall(terminal);
        uTerminal::SetTerminal(nullptr);
    }
    state.counters["core_percent"] = percent;
}
BENCHMARK(BM_ConsoleViewLoad)
    ->ArgName("view")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
