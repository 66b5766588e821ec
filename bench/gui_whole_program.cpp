// The whole program as its users run it: the real binary started under an
// X server of its own (xvfb-run) in a fresh working directory, measured from
// outside through /proc and through the marks it writes when
// BRENLO_BENCH_MARKS names a file ("shown" after the main window's first
// paint, "ready" when the second start-up stage has finished, "tick" after
// each display refresh; CLOCK_MONOTONIC). The measuring windows last
// BRENLO_BENCH_WINDOW seconds (1 when unset, as under the CTest smoke;
// ./scripts/bench sets 60).
#include "ports/uUDPBlockSocket.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

constexpr double StartupPauseMs = 500; // the start-up's own pause

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double WindowSeconds()
{
    const char* asked = std::getenv("BRENLO_BENCH_WINDOW");
    return asked ? std::max(0.2, std::atof(asked)) : 1.0;
}

// One run of the program.
class TProgram {
public:
    explicit TProgram(const QStringList& args, const std::string& project = {})
    {
        if (!project.empty()) {
            QFile file(Dir.filePath(QStringLiteral("panel.brlo")));
            if (file.open(QIODevice::WriteOnly))
                file.write(project.data(), static_cast<qint64>(project.size()));
            // The reference panel's look-up table beside it.
            QFile::copy(QStringLiteral(BRENLO_REFERENCE_DIR "/table.lut"), Dir.filePath(QStringLiteral("table.lut")));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("BRENLO_BENCH_MARKS"), Dir.filePath(QStringLiteral("marks")));
        Process.setProcessEnvironment(env);
        Process.setWorkingDirectory(Dir.path());
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Spawned = NowNs();
        Process.start(QStringLiteral("xvfb-run"),
                      QStringList{QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  QStringLiteral("echo $$ > pid; exec \"$0\" \"$@\""), QStringLiteral(BRENLO_PROGRAM)}
                          << args);
        Process.waitForStarted(10000);
    }
    ~TProgram()
    {
        if (const long pid = Pid(); pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (!Process.waitForFinished(10000))
            Process.kill();
        Process.waitForFinished(2000);
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    long Pid() const
    {
        QFile file(Dir.filePath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLong() : 0;
    }
    // The time of the first mark of that name; 0 when it did not come
    // within the time.
    long long WaitForMark(const char* name, int ms = 30000) const
    {
        const long long end = NowNs() + ms * 1000000LL;
        while (NowNs() < end) {
            QFile file(Dir.filePath(QStringLiteral("marks")));
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray& line : file.readAll().split('\n')) {
                    const QList<QByteArray> parts = line.split(' ');
                    if (parts.size() == 2 && parts[0] == name)
                        return parts[1].toLongLong();
                }
            QThread::msleep(5);
        }
        return 0;
    }
    // User and system ticks of the process so far.
    long long CpuTicks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
    }
    double ResidentMb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(Pid()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
        return 0;
    }

    long long Spawned = 0;

private:
    QTemporaryDir TempDir;
    QDir Dir{TempDir.path()};
    QProcess Process;
};

bool HaveXvfb(benchmark::State& state)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        return true;
    state.SkipWithError("no xvfb-run");
    return false;
}

// The reference panel (4 sheets, about 200 elements of every class, one
// UDP port on 127.0.0.1) with its port moved to a free one.
std::string ReferenceProject()
{
    QFile file(QStringLiteral(BRENLO_REFERENCE_DIR "/reference.brlo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TUDPBlockSocket probe;
    probe.Bind("127.0.0.1", "0");
    return file.readAll()
        .replace("port \"15105\"", QByteArray("port \"") + QByteArray::number(probe.LocalPort()) + "\"")
        .toStdString();
}

// From spawn to the first paint of the main window, less the start-up's
// deliberate pause.
void BM_StartupToShown(benchmark::State& state)
{
    if (!HaveXvfb(state))
        return;
    for (auto _ : state) {
        TProgram program({});
        const long long shown = program.WaitForMark("shown");
        if (!shown) {
            state.SkipWithError("the window was never shown");
            return;
        }
        state.SetIterationTime((static_cast<double>(shown - program.Spawned) / 1e6 - StartupPauseMs) / 1e3);
        program.WaitForMark("ready");
    }
}
BENCHMARK(BM_StartupToShown)->Iterations(3)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// From spawn to "ready" with the reference panel named on the command line,
// less the pause.
void BM_StartupToReady(benchmark::State& state)
{
    if (!HaveXvfb(state))
        return;
    for (auto _ : state) {
        TProgram program({QStringLiteral("panel.brlo")}, ReferenceProject());
        const long long ready = program.WaitForMark("ready");
        if (!ready) {
            state.SkipWithError("the program never became ready");
            return;
        }
        state.SetIterationTime((static_cast<double>(ready - program.Spawned) / 1e6 - StartupPauseMs) / 1e3);
    }
}
BENCHMARK(BM_StartupToReady)->Iterations(3)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory 2 s after "ready": no project, and the reference panel
// loaded in edit mode.
void BM_Resident(benchmark::State& state)
{
    if (!HaveXvfb(state))
        return;
    const bool panel = state.range(0) != 0;
    double rss = 0;
    for (auto _ : state) {
        TProgram program(panel ? QStringList{QStringLiteral("panel.brlo")} : QStringList{},
                         panel ? ReferenceProject() : std::string());
        if (!program.WaitForMark("ready")) {
            state.SkipWithError("the program never became ready");
            return;
        }
        QThread::msleep(2000);
        rss = program.ResidentMb();
    }
    state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_Resident)->ArgName("panel")->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// CPU of the whole process over the window with the reference panel, in
// percent of one core: not connected (nothing should redraw) and connected
// without traffic.
void BM_IdleCpu(benchmark::State& state)
{
    if (!HaveXvfb(state))
        return;
    const bool connected = state.range(0) != 0;
    double percent = 0;
    long long ticks = 0;
    for (auto _ : state) {
        TProgram program(connected ? QStringList{QStringLiteral("panel.brlo"), QStringLiteral("-connect")}
                                   : QStringList{QStringLiteral("panel.brlo")},
                         ReferenceProject());
        if (!program.WaitForMark("ready") || (connected && !program.WaitForMark("tick", 5000))) {
            state.SkipWithError("the program never became ready");
            return;
        }
        const long long before = program.CpuTicks();
        const double window = WindowSeconds();
        QThread::msleep(static_cast<unsigned long>(window * 1000));
        ticks = program.CpuTicks() - before;
        percent = static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / window * 100.0;
    }
    state.counters["core_percent"] = percent;
}
BENCHMARK(BM_IdleCpu)
    ->ArgName("connected")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
