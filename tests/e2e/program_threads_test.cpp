// The built program as a process: started in an empty working directory
// with a project, "-runmode" and "-connect", it forwards frames between two
// channel pairs for the device simulator over UDP, and on SIGTERM ends
// cleanly with its settings file written. Offscreen, and under Xvfb with the
// "komma" separator and English.
#include "support/program_process.h"
#include "support/udp_table.h"
#include "uDeviceSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <string>
#include <vector>

namespace {

struct TRun {
    bool Xvfb;
};

class ProgramTest : public ::testing::TestWithParam<TRun> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Work.isValid());
        // The program's port binds a number the kernel picks: a number
        // picked here might be taken by another program before the program
        // binds it. The device is aimed at it once it is bound.
        ASSERT_TRUE(Device.Open("127.0.0.1", "0", "127.0.0.1", "9")) << Device.LastError();
        WriteFile("anlage.brlo", "BRUDPPORT\ndisabled false\nip \"127.0.0.1\"\nport \"0\"\n"
                                 "clientIp \"127.0.0.1\"\nclientPort \"" +
                                     std::to_string(Device.LocalPort()) +
                                     "\"\nfilterActive false\n"
                                     "BRSHEET\nname \"Blatt 1\"\n"
                                     "BRINOUT\ninSource \"#5*2\"\noutSource \"#7\"\nposition x=20 y=20\n"
                                     "BRINOUT\ninSource \"#6\"\noutSource \"#8\"\nposition x=20 y=120\n");
    }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }
    void WriteFile(const QString& name, const std::string& text)
    {
        QFile file(QDir(Work.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::vector<std::string> SettingsLines() const
    {
        std::vector<std::string> lines;
        QFile file(QDir(Work.path()).filePath(QStringLiteral("brenlo.settings")));
        if (file.open(QIODevice::ReadOnly)) {
            QTextStream in(&file);
            while (!in.atEnd())
                lines.push_back(in.readLine().toStdString());
        }
        return lines;
    }
    void Start(bool xvfb, const QStringList& extra)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QStringList args{QStringLiteral("anlage.brlo"), QStringLiteral("-runmode"), QStringLiteral("-connect")};
        args << extra;
        Program.setWorkingDirectory(Work.path());
        if (xvfb) {
            // xvfb-run's own shell does not pass SIGTERM on: the program's
            // pid is written by the shell that becomes the program.
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            Program.setProcessEnvironment(env);
            Program.start(QStringLiteral("xvfb-run"),
                          QStringList{QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"),
                                      QStringLiteral("echo $$ > pid; exec \"$0\" \"$@\""),
                                      QStringLiteral(BRENLO_PROGRAM)}
                              << args);
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            Program.setProcessEnvironment(env);
            Program.start(QStringLiteral(BRENLO_PROGRAM), args);
        }
        ASSERT_TRUE(Program.waitForStarted(10000)) << Program.errorString().toStdString();
    }
    // Aims the device at the port the program bound; false when none was
    // bound within the time.
    bool AimAtTheProgram(bool xvfb, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 pid = 0;
        while ((pid = ProgramPid(xvfb)) <= 0 && clock.elapsed() < ms)
            QThread::msleep(20);
        const auto left = std::chrono::milliseconds(std::max<qint64>(0, ms - clock.elapsed()));
        const int port = uUdpTable::LoopbackPortOf(pid, left);
        return port > 0 && Device.Aim("127.0.0.1", std::to_string(port));
    }
    qint64 ProgramPid(bool xvfb)
    {
        if (!xvfb)
            return Program.processId();
        QFile file(QDir(Work.path()).filePath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
    // The frames other than `ignored` that arrive until `count` came or the
    // time is up.
    std::vector<std::string> Collect(std::size_t count, int ms, const std::string& ignored = {})
    {
        std::vector<std::string> frames;
        QElapsedTimer clock;
        clock.start();
        while (frames.size() < count && clock.elapsed() < ms)
            for (const std::string& f : Device.Receive(50))
                if (f != ignored)
                    frames.push_back(f);
        return frames;
    }

    QTemporaryDir Work;
    TDeviceSim Device;
    QProcess Program;
};

TEST_P(ProgramTest, ForwardsFramesAndEndsCleanlyOnSigterm)
{
    const bool xvfb = GetParam().Xvfb;
    if (xvfb && QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    QStringList extra;
    if (xvfb) {
        WriteFile("brenlo.settings", "BRGLOBALGENERAL\ndecimalSeparator komma\n");
        extra << QStringLiteral("-lang=en");
    }
    Start(xvfb, extra);
    ASSERT_TRUE(AimAtTheProgram(xvfb, 30000))
        << "no UDP port bound; the program wrote: " << Program.readAllStandardError().toStdString();

    // The first frame again and again until the program answers it.
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    while (!answered && clock.elapsed() < 30000) {
        ASSERT_TRUE(Device.SendFrame("#5F21;"));
        for (const std::string& f : Device.Receive(200))
            answered = answered || f == "#7F42;";
    }
    ASSERT_TRUE(answered) << "no answer; the program wrote: " << Program.readAllStandardError().toStdString();

    for (const char* datagram : {"#5F1,25;", "#6SHallo Welt;", "#5F1;#5F2;", "/#5F9;", "#5F3;"})
        ASSERT_TRUE(Device.SendFrame(datagram));
    const std::vector<std::string> expected{xvfb ? "#7F2,5;" : "#7F2.5;", "#8SHallo Welt;", "#7F2;", "#7F4;", "#7F6;"};
    // Answers to the repeats may still come on a loaded machine.
    EXPECT_EQ(Collect(expected.size(), 10000, "#7F42;"), expected);

    const qint64 pid = ProgramPid(xvfb);
    ASSERT_GT(pid, 0);
    const double loadAtSignal = LoadAverage();
    QElapsedTimer ending;
    ending.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    // A bound only a hang exceeds: under Xvfb the program is a grandchild,
    // whose CPU time cannot be told apart.
    ASSERT_TRUE(Program.waitForFinished(10000))
        << "no end within 10 s of SIGTERM (" << ending.elapsed() << " ms waited); load average " << loadAtSignal
        << " at the signal, " << LoadAverage() << " now";
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 0);
    const std::string err = Program.readAllStandardError().toStdString();
    for (const char* bad : {"destroyed while", "Sanitizer", "runtime error"})
        EXPECT_EQ(err.find(bad), std::string::npos) << err;

    const std::vector<std::string> lines = SettingsLines();
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("projectPath \"" + Work.path().toStdString() + "/\""));
    EXPECT_TRUE(has("lastProjectFile \"anlage.brlo\""));
    if (xvfb) {
        EXPECT_TRUE(has("language \"en\""));
        EXPECT_TRUE(has("decimalSeparator komma"));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramTest, ::testing::Values(TRun{false}, TRun{true}),
                         [](const ::testing::TestParamInfo<TRun>& info) {
                             return std::string(info.param.Xvfb ? "xvfb" : "offscreen");
                         });

} // namespace
