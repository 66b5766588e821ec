#pragma once
// The built program as a process (offscreen) in a temporary working
// directory, for whole-program tests of outside input: start it on a
// project, wait for its marks, read its peak memory and the CPU time it
// spent, end it with SIGTERM.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <iomanip>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

// The machine's one-minute load average; -1 when it cannot be read. A test
// that fails on a time or a CPU bound names it: load stretches both.
inline double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    bool ok = false;
    const double load = file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').front().toDouble(&ok) : -1;
    return ok ? load : -1;
}

class ProgramProcessTest : public ::testing::Test {
protected:
    // How long a test waits for a mark that only start-up and loading
    // delay: generous, since the sanitizers and a loaded machine slow the
    // start many times over. A test whose point is a time bound names its
    // own.
    static constexpr int ReadyMs = 60000;
    // The same for a load of tens of thousands of elements or a gigabyte of
    // pictures, which a machine with several runnable threads per core
    // stretches to minutes.
    static constexpr int LargeReadyMs = 300000;
    // The wall time after which a program that has not ended is taken for
    // hung: what the program costs is judged by the CPU time it spends,
    // which a loaded machine does not stretch as it stretches wall time.
    static constexpr int HangMs = 60000;

    void SetUp() override { ASSERT_TRUE(Work.isValid()); }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }
    QString PathOf(const QString& name) const { return QDir(Work.path()).filePath(name); }
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }
    // Starts the program with the arguments, its marks written to a file.
    void Start(const QStringList& arguments)
    {
        QFile::remove(PathOf(QStringLiteral("marks")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("BRENLO_BENCH_MARKS"), PathOf(QStringLiteral("marks")));
        Program.setProcessEnvironment(env);
        Program.setWorkingDirectory(Work.path());
        Program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        Program.start(QStringLiteral(BRENLO_PROGRAM), arguments);
        ASSERT_TRUE(Program.waitForStarted(10000)) << Program.errorString().toStdString();
    }
    void Start(const QString& project) { Start(QStringList{project}); }
    // Waits until the program wrote the mark, looking at least once (a wait
    // of 0 asks whether it is there yet). Either way the result says how
    // long the wait took, whether the program still runs, the CPU time it
    // spent and the machine's load, so that a mark that came too late or
    // too soon can be read without the test's source.
    ::testing::AssertionResult WaitForMark(const QByteArray& mark, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        bool written = HasMark(mark);
        while (!written && Program.state() != QProcess::NotRunning && clock.elapsed() < ms) {
            QThread::msleep(20);
            written = HasMark(mark);
        }
        ::testing::AssertionResult result = written ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
        std::ostringstream text;
        text << std::setprecision(3) << "mark \"" << mark.constData() << "\" " << (written ? "written" : "not written")
             << " after " << static_cast<double>(clock.elapsed()) / 1000 << " s of a wait of up to " << ms / 1000.0
             << " s; ";
        const double cpu = CpuSeconds();
        if (cpu < 0)
            text << "the program has ended";
        else
            text << "the program runs, " << cpu << " s CPU time so far";
        text << "; load average " << LoadAverage();
        return result << text.str();
    }
    // Waits until the running program has spent `seconds` more CPU time
    // than now, or has written the mark `unless` (which ends the wait, as
    // an end of the program does, and fails it). A long step is part of the way through
    // after a share of its CPU time on a quiet machine as on a crowded one,
    // where the same wall time is all of it or hardly its start.
    ::testing::AssertionResult WaitForCpu(double seconds, const QByteArray& unless, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        const double from = CpuSeconds();
        double now = from;
        while (now >= 0 && now < from + seconds && !HasMark(unless) && clock.elapsed() < ms) {
            QThread::msleep(20);
            now = CpuSeconds();
        }
        // The step must still be under way: a mark that came meanwhile
        // fails the wait even where the CPU time was reached with it.
        const bool marked = HasMark(unless);
        ::testing::AssertionResult result =
            now >= from + seconds && !marked ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
        std::ostringstream text;
        text << std::setprecision(3) << "the program spent " << now - from << " s of the " << seconds
             << " s CPU time waited for in " << static_cast<double>(clock.elapsed()) / 1000 << " s (at most "
             << ms / 1000.0 << " s; mark \"" << unless.constData() << "\" " << (marked ? "" : "not ")
             << "written); load average " << LoadAverage();
        return result << text.str();
    }
    bool HasMark(const QByteArray& mark) const
    {
        QFile file(PathOf(QStringLiteral("marks")));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith(mark + ' '))
                    return true;
        return false;
    }
    // The program's peak resident memory so far, in MB.
    double PeakMb() const { return StatusMb("VmHWM:"); }
    // The program's resident memory now, in MB.
    double ResidentMb() const { return StatusMb("VmRSS:"); }
    // A figure in kB of the program's status, in MB.
    double StatusMb(const QByteArray& key) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(Program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').front().toDouble() / 1024;
        return 0;
    }
    // SIGTERM, then the program's end within the time; true when it ended
    // normally with 0.
    bool Terminate(int ms = HangMs)
    {
        // A program already reaped has no id: kill(0) would end this test's
        // whole process group.
        const qint64 pid = Program.processId();
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGTERM) != 0)
            return false;
        return Program.waitForFinished(ms) && Program.exitStatus() == QProcess::NormalExit && Program.exitCode() == 0;
    }
    // The CPU seconds (user and system, all its threads, and the children it
    // reaped) the running program has spent so far; -1 when they cannot be
    // read.
    double CpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(Program.processId()));
        if (Program.state() != QProcess::Running || !stat.open(QIODevice::ReadOnly))
            return -1;
        // utime, stime, cutime and cstime are the 14th to 17th fields; the
        // fields after the command name (which may hold spaces and
        // parentheses) start with the 3rd.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 15)
            return -1;
        double ticks = 0;
        for (int field = 11; field < 15; ++field)
            ticks += fields[field].toDouble();
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    // What ending the program took.
    struct TEnd {
        bool Signalled = false;
        bool Ended = false;  // within the wall bound
        bool Normal = false; // and with exit code 0
        double WallSeconds = 0;
        double CpuSeconds = -1; // spent from the signal to the end
        double LoadAtSignal = -1;
        double LoadAtEnd = -1;
    };
    // A bound on the CPU time of an end, and how it was found: a failure
    // says both, so that it can be read without the test's source.
    struct TCpuBound {
        double Seconds;
        std::string How;
    };
    // factor times a figure this test took of the same program on this
    // machine, and never less than floor. CPU time is not free of load: a
    // crowded machine's shared caches and memory make the same work cost
    // up to a few times more, for the figure as for what it bounds.
    static TCpuBound RelativeBound(double floor, double factor, double figure, const std::string& figureName)
    {
        std::ostringstream how;
        how << std::setprecision(3) << "the larger of " << floor << " s and " << factor << " x " << figureName << " ("
            << figure << " s)";
        return {std::max(floor, factor * figure), how.str()};
    }
    // The CPU time the running program spent so far is within the bound;
    // the result says the figure, the bound, how it was found and the
    // machine's load.
    ::testing::AssertionResult SpentWithinCpu(const TCpuBound& bound) const
    {
        const double spent = CpuSeconds();
        ::testing::AssertionResult result =
            spent >= 0 && spent <= bound.Seconds ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
        std::ostringstream text;
        text << std::setprecision(3) << spent << " s CPU time so far against a bound of " << bound.Seconds << " s ("
             << bound.How << "); load average " << LoadAverage();
        return result << text.str();
    }
    // SIGTERM, then the program's end within wallMs (killed after it), and
    // the CPU time it spent meanwhile: its own at the signal against its
    // whole once reaped.
    TEnd TerminateMeasured(int wallMs = HangMs)
    {
        TEnd end;
        const double reapedBefore = ReapedCpuSeconds();
        const double atSignal = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        if (atSignal < 0 || ::kill(static_cast<pid_t>(Program.processId()), SIGTERM) != 0)
            return end;
        end.Signalled = true;
        end.LoadAtSignal = LoadAverage();
        end.Ended = Program.waitForFinished(wallMs);
        end.LoadAtEnd = LoadAverage();
        end.WallSeconds = static_cast<double>(clock.elapsed()) / 1000;
        end.Normal = end.Ended && Program.exitStatus() == QProcess::NormalExit && Program.exitCode() == 0;
        if (!end.Ended) {
            Program.kill();
            Program.waitForFinished(HangMs);
        }
        if (Program.state() == QProcess::NotRunning)
            end.CpuSeconds = ReapedCpuSeconds() - reapedBefore - atSignal;
        return end;
    }
    // SIGTERM: the program ends normally with 0, spending at most the
    // bound's CPU time from the signal to its end; no end within wallMs
    // fails too. A program that is blocked spends no CPU time: where a wait
    // is what a test shows, it names its own wall bound.
    ::testing::AssertionResult EndsWithinCpu(const TCpuBound& bound, int wallMs = HangMs)
    {
        const TEnd end = TerminateMeasured(wallMs);
        ::testing::AssertionResult result = end.Normal && end.CpuSeconds >= 0 && end.CpuSeconds <= bound.Seconds
                                                ? ::testing::AssertionSuccess()
                                                : ::testing::AssertionFailure();
        if (!end.Signalled)
            return result << "the program was not running at the signal";
        std::ostringstream text;
        text << std::setprecision(3)
             << (!end.Ended   ? "no end"
                 : end.Normal ? "ended"
                              : "ended abnormally")
             << " within " << wallMs / 1000 << " s of SIGTERM: " << end.WallSeconds << " s wall time, "
             << end.CpuSeconds << " s CPU time against a bound of " << bound.Seconds << " s (" << bound.How
             << "); load average " << end.LoadAtSignal << " at the signal, " << end.LoadAtEnd << " at the end";
        return result << text.str();
    }
    ::testing::AssertionResult EndsWithinCpu(double cpuSeconds, int wallMs = HangMs)
    {
        return EndsWithinCpu(TCpuBound{cpuSeconds, "fixed"}, wallMs);
    }
    // Loads the project to "ready" within readyMs, then ends it, spending at
    // most 3 s of CPU time; the peak memory.
    double LoadAndClose(const QString& project, int readyMs = ReadyMs)
    {
        Start(project);
        EXPECT_TRUE(WaitForMark("ready", readyMs)) << project.toStdString() << " never became ready";
        const double peak = PeakMb();
        EXPECT_TRUE(EndsWithinCpu(3.0)) << project.toStdString();
        return peak;
    }
    // The CPU seconds of the children this test process has reaped so far
    // (and of what they reaped); the tests run one program at a time.
    static double ReapedCpuSeconds()
    {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

    QTemporaryDir Work;
    QProcess Program;
};
