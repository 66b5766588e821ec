// Project files as outside input, with the built program as a process
// (offscreen): a file with huge values loads, shows and closes in ordinary
// time and memory, and a termination request during a long load ends the
// program promptly without writing the project.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <string>

namespace {

class ProgramLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Work.isValid()); }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }
    QString PathOf(const QString& name) const { return QDir(Work.path()).filePath(name); }
    // Starts the program on the project with its marks written to a file.
    void Start(const QString& project)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("BRENLO_BENCH_MARKS"), PathOf(QStringLiteral("marks")));
        Program.setProcessEnvironment(env);
        Program.setWorkingDirectory(Work.path());
        Program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        Program.start(QStringLiteral(BRENLO_PROGRAM), {project});
        ASSERT_TRUE(Program.waitForStarted(10000)) << Program.errorString().toStdString();
    }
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
    double PeakMb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(Program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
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
    // Loads the project to "ready", then closes it; the peak memory.
    double LoadAndClose(const QString& project)
    {
        QFile::remove(PathOf(QStringLiteral("marks")));
        Start(project);
        EXPECT_TRUE(WaitForMark("ready", 60000)) << project.toStdString() << " never became ready";
        const double peak = PeakMb();
        EXPECT_TRUE(Terminate(10000)) << project.toStdString();
        return peak;
    }

    QTemporaryDir Work;
    QProcess Program;
};

// 50 MB values of every kind of entry (texts, a font name, numbers, an
// unknown key): the reader takes the start and end of such a line only, and
// every text is capped as it is stored.
TEST_F(ProgramLoadTest, HugeValuesLoadShowAndCloseInOrdinaryTimeAndMemory)
{
    const QByteArray huge(50 * 1024 * 1024, 'x');
    {
        QFile file(PathOf(QStringLiteral("small.brlo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRSHEET\nname \"S\"\nBRNUMERICDISP\nsource \"#5\"\n");
    }
    {
        QFile file(PathOf(QStringLiteral("sheetname.brlo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRSHEET\nname \"" + huge + "\"\nBRNUMERICDISP\nsource \"#5\"\n");
    }
    {
        QFile file(PathOf(QStringLiteral("entries.brlo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRUDPPORT\nip \"" + huge + "\"\nBRSHEET\nname \"S\"\nBRNUMERICDISP\ndenom \"" + huge +
                   "\"\nsource \"" + huge + "\"\nunit \"" + huge + "\"\nfont name=\"" + huge +
                   "\" size=9 color=$00000000\nposition x=" + huge + " y=" + huge + "\nframewidth " + huge +
                   "\nunknownKey " + huge + "\n");
    }
    const double small = LoadAndClose(QStringLiteral("small.brlo"));
    for (const char* name : {"sheetname.brlo", "entries.brlo"}) {
        const double peak = LoadAndClose(QString::fromLatin1(name));
        EXPECT_LT(peak - small, 40) << name << ": peak " << peak << " MB against " << small << " MB";
    }
}

// A project of 100,000 elements is still loading when SIGTERM comes: the
// load stops, the program ends promptly, and the project file is not touched.
TEST_F(ProgramLoadTest, SigtermDuringALongLoadEndsTheProgramPromptly)
{
    const QString project = PathOf(QStringLiteral("large.brlo"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRSHEET\nname \"S\"\n");
        for (int i = 0; i < 100000; ++i)
            file.write(QStringLiteral("BRNUMERICDISP\nsource \"#%1\"\nposition x=%2 y=%3\n")
                           .arg(i % 1000)
                           .arg(i % 40 * 20)
                           .arg(i / 40 % 30 * 20)
                           .toUtf8());
    }
    const auto digest = [&project] {
        QFile file(project);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QByteArray before = digest();
    Start(QStringLiteral("large.brlo"));
    // The load begins right after the settings are applied.
    ASSERT_TRUE(WaitForMark("TGlobalSettings.ApplyAtStart", 30000));
    QThread::msleep(1000);
    ASSERT_FALSE(QFile::exists(PathOf(QStringLiteral("marks"))) && WaitForMark("ready", 0))
        << "the load ended within a second: the project is too small to show the stop";
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(Terminate(3000)) << "no end within 3 s";
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(digest(), before);
    const QStringList left = QDir(Work.path()).entryList({QStringLiteral("*.brlo*")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("large.brlo")}) << "no other project file written";
}

} // namespace
