#pragma once
// The built program as a process (offscreen) in a temporary working
// directory, for whole-program tests of outside input: start it on a
// project, wait for its marks, read its peak memory, end it with SIGTERM.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

class ProgramProcessTest : public ::testing::Test {
protected:
    // How long a test waits for a mark that only start-up and loading
    // delay: generous, since the sanitizers and a loaded machine slow the
    // start many times over. A test whose point is a time bound names its
    // own.
    static constexpr int ReadyMs = 60000;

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
    // Waits until the program wrote the mark; false after the time-out.
    bool WaitForMark(const QByteArray& mark, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QFile file(PathOf(QStringLiteral("marks")));
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray& line : file.readAll().split('\n'))
                    if (line.startsWith(mark + ' '))
                        return true;
            if (Program.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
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
    bool Terminate(int ms)
    {
        if (::kill(static_cast<pid_t>(Program.processId()), SIGTERM) != 0)
            return false;
        return Program.waitForFinished(ms) && Program.exitStatus() == QProcess::NormalExit && Program.exitCode() == 0;
    }
    // Loads the project to "ready" within readyMs, then ends it; the peak
    // memory.
    double LoadAndClose(const QString& project, int readyMs = ReadyMs)
    {
        Start(project);
        EXPECT_TRUE(WaitForMark("ready", readyMs)) << project.toStdString() << " never became ready";
        const double peak = PeakMb();
        EXPECT_TRUE(Terminate(10000)) << project.toStdString();
        return peak;
    }

    QTemporaryDir Work;
    QProcess Program;
};
