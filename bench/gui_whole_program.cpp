// The whole program as its users run it: the real binary started under an
// X server of its own (xvfb-run) in a fresh working directory, measured from
// outside through /proc and through the marks it writes when
// BRENLO_BENCH_MARKS names a file ("shown" after the main window's first
// paint, "ready" when the second start-up stage has finished, "tick" after
// each display refresh; CLOCK_MONOTONIC). The measuring windows last
// BRENLO_BENCH_WINDOW seconds (1 when unset, as under the CTest smoke;
// ./scripts/bench sets 60).
#include "ports/uUDPBlockSocket.h"
#include "support/program_probe.h"
#include "support/udp_device.h"
#include "support/udp_table.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr double StartupPauseMs = 500;   // the start-up's own pause
constexpr unsigned long SettleMs = 2000; // after start-up, before an idle window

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

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Processor ticks in seconds.
double TickSeconds(long long ticks)
{
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// User and system ticks (fields 14 and 15) of a /proc stat file.
long long StatTicks(const QString& path)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

// The two threads that took most ticks between two readings, as counters
// "<name>_percent" (names made counter-safe), in percent of one core.
void ReportBusiestThreads(benchmark::State& state, const std::map<QString, std::pair<QString, long long>>& before,
                          const std::map<QString, std::pair<QString, long long>>& after, double seconds)
{
    std::vector<std::pair<long long, QString>> used;
    for (const auto& [id, thread] : after) {
        const auto was = before.find(id);
        used.emplace_back(thread.second - (was == before.end() ? 0 : was->second.second), thread.first);
    }
    std::sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < std::min<std::size_t>(2, used.size()); ++i) {
        QString name = used[i].second;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        state.counters[(QStringLiteral("thread%1_").arg(i + 1) + name + QStringLiteral("_percent")).toStdString()] =
            TickSeconds(used[i].first) / seconds * 100.0;
    }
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
                                  QStringLiteral("echo $$ > pid; date +%s%N > started; exec \"$0\" \"$@\""),
                                  QStringLiteral(BRENLO_PROGRAM)}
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

    // When the program itself started, on the marks' clock: the moment the
    // shell under the X server execs it, so the X server's own start-up is
    // not counted (the time of spawning when that is unknown).
    long long Started() const
    {
        QFile file(Dir.filePath(QStringLiteral("started")));
        if (!file.open(QIODevice::ReadOnly))
            return Spawned;
        const long long realtime = file.readAll().trimmed().toLongLong();
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        const long long offset = static_cast<long long>(real.tv_sec) * 1000000000LL + real.tv_nsec - NowNs();
        return realtime > 0 ? realtime - offset : Spawned;
    }
    long Pid() const
    {
        QFile file(Dir.filePath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLong() : 0;
    }
    // The times of every mark of that name written so far, in order.
    std::vector<long long> MarkTimes(const char* name) const
    {
        return uProgramProbe::MarkTimes(Dir.filePath(QStringLiteral("marks")), name);
    }
    // The time of the first mark of that name; 0 when it did not come
    // within the time.
    long long WaitForMark(const char* name, int ms = 30000) const
    {
        const long long end = NowNs() + ms * 1000000LL;
        while (NowNs() < end) {
            if (const std::vector<long long> times = MarkTimes(name); !times.empty())
                return times.front();
            QThread::msleep(5);
        }
        return 0;
    }
    // Ready and shown, and refreshing when it was started connected.
    bool WaitForStart(bool connected) const
    {
        return WaitForMark("ready") && WaitForMark("shown") && (!connected || WaitForMark("tick", 5000));
    }
    // The longest time between two marks of that name within start..end,
    // counting from start and to end.
    double LongestGapMs(const char* name, long long start, long long end) const
    {
        long long last = start;
        long long longest = 0;
        for (const long long t : MarkTimes(name)) {
            if (t < start || t > end)
                continue;
            longest = std::max(longest, t - last);
            last = t;
        }
        return static_cast<double>(std::max(longest, end - last)) / 1e6;
    }
    // The loopback UDP port the connected program bound; 0 when it bound
    // none within 5 s.
    int UdpPort() const { return uUdpTable::LoopbackPortOf(Pid(), std::chrono::seconds(5)); }
    // User and system ticks of the process so far.
    long long CpuTicks() const { return StatTicks(QStringLiteral("/proc/%1/stat").arg(Pid())); }
    // User and system ticks of each thread so far, by thread id, with its name.
    std::map<QString, std::pair<QString, long long>> ThreadTicks() const
    {
        std::map<QString, std::pair<QString, long long>> threads;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(Pid());
        for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks + QLatin1Char('/') + id + QStringLiteral("/comm"));
            const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : id;
            threads[id] = {name, StatTicks(tasks + QLatin1Char('/') + id + QStringLiteral("/stat"))};
        }
        return threads;
    }
    double ResidentMb() const { return uProgramProbe::ResidentMb(Pid()); }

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

// Processor time of the whole program while `run` runs, in percent of one
// core, with its two busiest threads as counters.
template <class F>
double CorePercentDuring(benchmark::State& state, const TProgram& program, F&& run)
{
    const long long before = program.CpuTicks();
    const auto threadsBefore = program.ThreadTicks();
    const long long start = NowNs();
    run();
    const double seconds = static_cast<double>(NowNs() - start) / 1e9;
    ReportBusiestThreads(state, threadsBefore, program.ThreadTicks(), seconds);
    return TickSeconds(program.CpuTicks() - before) / seconds * 100.0;
}

// The reference panel (4 sheets, about 200 elements of every class, one
// UDP port on 127.0.0.1) with its port moved to one the kernel picks when
// the program binds it (TProgram::UdpPort reads which): a number picked here
// might be taken by another program before the program binds it.
std::string ReferenceProject()
{
    QFile file(QStringLiteral(BRENLO_REFERENCE_DIR "/reference.brlo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().replace("port \"15105\"", "port \"0\"").toStdString();
}

// The kernel's drop count of the UDP socket bound to 127.0.0.1:port.
long long UdpDrops(long pid, int port)
{
    for (const uUdpTable::TRow& row : uUdpTable::Rows("/proc/" + std::to_string(pid) + "/net/udp"))
        if (row.LocalAddress == "0100007F" && row.LocalPort == port)
            return row.Drops;
    return -1;
}

// Sends `rate` frames a second for `seconds` round the listened channels,
// several datagrams per call when behind; the number sent.
long SendAtRate(int port, long rate, double seconds)
{
    using TClock = std::chrono::steady_clock;
    TUdpDevice device(port, 50, 199);
    const long total = static_cast<long>(static_cast<double>(rate) * seconds);
    const auto start = TClock::now();
    long k = 0;
    while (k < total) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - start).count();
        const long due = std::min(total, static_cast<long>(elapsed * rate / 1000000000LL) + 1);
        if (due > k) {
            k += device.Send(k, std::min<long>(due - k, TUdpDevice::Batch));
            continue;
        }
        // Ahead: a slow rate sleeps until the next frame is due instead of
        // taking a processor from the program measured.
        const auto next = start + std::chrono::nanoseconds(static_cast<long long>(k) * 1000000000LL / rate);
        if (next - TClock::now() > std::chrono::microseconds(200))
            std::this_thread::sleep_until(next);
    }
    return k;
}

// A bare receiving loop on a socket of our own at the same rate: the
// processor time one frame costs without the program.
double BareReceiveUsPerFrame(long rate, double seconds)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int wanted = TUDPBlockSocket::WantedReceiveBuffer;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        ::close(fd);
        return 0;
    }
    const int port = ntohs(local.sin_port);
    std::atomic<bool> done{false};
    std::atomic<long> received{0};
    double cpu = 0;
    std::thread reader([&] {
        char buf[2048];
        timespec t0{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        while (!done.load()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0)
                while (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0)
                    received.fetch_add(1);
        }
        timespec t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        cpu = static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e9;
    });
    SendAtRate(port, rate, seconds);
    QThread::msleep(100);
    done.store(true);
    reader.join();
    ::close(fd);
    return received.load() > 0 ? cpu / static_cast<double>(received.load()) * 1e6 : 0;
}

// From the program's start to the first paint of the main window, less the
// start-up's deliberate pause.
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
        state.SetIterationTime((static_cast<double>(shown - program.Started()) / 1e6 - StartupPauseMs) / 1e3);
        program.WaitForMark("ready");
    }
}
BENCHMARK(BM_StartupToShown)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the program's start to "ready" with the reference panel named on the
// command line, less the pause.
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
        state.SetIterationTime((static_cast<double>(ready - program.Started()) / 1e6 - StartupPauseMs) / 1e3);
    }
}
BENCHMARK(BM_StartupToReady)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        QThread::msleep(SettleMs);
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
    for (auto _ : state) {
        TProgram program(connected ? QStringList{QStringLiteral("panel.brlo"), QStringLiteral("-connect")}
                                   : QStringList{QStringLiteral("panel.brlo")},
                         ReferenceProject());
        if (!program.WaitForStart(connected)) {
            state.SkipWithError("the program never became ready");
            return;
        }
        // The panel's first paint and the start-up's leftovers are no idle cost.
        QThread::msleep(SettleMs);
        percent = CorePercentDuring(state, program,
                                    [] { QThread::msleep(static_cast<unsigned long>(WindowSeconds() * 1000)); });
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

// The panel connected under a light load, frames spread over its channels
// at the rate: processor time of the whole process in percent of one core
// (with the two busiest threads), and how far its resident memory grew over
// the window.
void BM_SlowTraffic(benchmark::State& state)
{
    if (!HaveXvfb(state))
        return;
    const long rate = state.range(0);
    double percent = 0;
    double growth = 0;
    for (auto _ : state) {
        TProgram program({QStringLiteral("panel.brlo"), QStringLiteral("-connect")}, ReferenceProject());
        const int port = program.WaitForStart(true) ? program.UdpPort() : 0;
        if (port <= 0) {
            state.SkipWithError("the program never connected");
            return;
        }
        QThread::msleep(SettleMs);
        const double rssBefore = program.ResidentMb();
        percent = CorePercentDuring(state, program, [port, rate] { SendAtRate(port, rate, WindowSeconds()); });
        growth = program.ResidentMb() - rssBefore;
    }
    state.counters["core_percent"] = percent;
    state.counters["rss_growth_mb"] = growth;
}
BENCHMARK(BM_SlowTraffic)->ArgName("rate")->Arg(100)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// UDP through dispatch to display on the real binary: the reference panel
// shown and connected, frames for all its channels at the rate. Loss is the
// kernel's drop count of the program's socket; processor time per frame is
// the whole process's, beside a bare receiving loop in this process; the
// longest gap between display refresh marks shows whether the display
// keeps refreshing.
void BM_EndToEnd(benchmark::State& state)
{
    if (!HaveXvfb(state))
        return;
    const long rate = state.range(0);
    const double seconds = std::min(WindowSeconds(), 5.0);
    // Three runs a rate, each with a fresh program; the CTest smoke's short
    // windows make one.
    const int runs = seconds >= 5.0 ? 3 : 1;
    long long drops = 0;
    std::vector<double> usPerFrame;
    std::vector<double> bareUsPerFrame;
    double gapMs = 0;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            TProgram program({QStringLiteral("panel.brlo"), QStringLiteral("-connect")}, ReferenceProject());
            const int port = program.WaitForStart(true) ? program.UdpPort() : 0;
            if (port <= 0) {
                state.SkipWithError("the program never connected");
                return;
            }
            const long long dropsBefore = UdpDrops(program.Pid(), port);
            const long long ticksBefore = program.CpuTicks();
            const long long start = NowNs();
            const long sent = SendAtRate(port, rate, seconds);
            QThread::msleep(500);
            const long long end = NowNs();
            usPerFrame.push_back(TickSeconds(program.CpuTicks() - ticksBefore) / static_cast<double>(sent) * 1e6);
            drops += UdpDrops(program.Pid(), port) - dropsBefore;
            gapMs = std::max(gapMs, program.LongestGapMs("tick", start, end));
            bareUsPerFrame.push_back(BareReceiveUsPerFrame(rate, seconds));
        }
    }
    // Lost over all runs (lossless means lossless in every one), the median
    // processor time a frame beside the bare loop's, the longest tick gap.
    state.counters["lost"] = static_cast<double>(drops);
    state.counters["cpu_us_per_frame"] = Median(usPerFrame);
    state.counters["bare_us_per_frame"] = Median(bareUsPerFrame);
    state.counters["max_tick_gap_ms"] = gapMs;
}
BENCHMARK(BM_EndToEnd)
    ->ArgName("rate")
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(400000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
