// Recordings that reach the file-size limit (ulimit -f, a service's
// LimitFSIZE), with the built program as a process (offscreen) fed by the
// device simulator over UDP: the recording ends as on a full disk, its file
// ending with the last row written whole, the program runs on and still
// answers its device, its project file stays as it was, and SIGTERM ends it
// normally. The limit holds in the program only.
#include "support/program_process.h"
#include "support/udp_table.h"
#include "uDeviceSim.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above what the program's other files (its marks, its settings) reach
// in the seconds the test runs, and a few display ticks of recording.
constexpr qint64 Limit = 16 * 1024;
// Longer than any row: a file cut back to its last whole row ends this close
// to the limit.
constexpr qint64 RowRoom = 1024;

struct TRecording {
    const char* What;
    const char* General; // the project's general section
    const char* Sheet;   // elements beside the answering forwarder
    const char* File;    // the file it records to
    const char* Frames;  // one datagram that adds to the recording
    const char* Row;     // a whole row of the file
};

// Named by what records, in the test's name and in its failures.
void PrintTo(const TRecording& recording, std::ostream* out)
{
    *out << recording.What;
}

const TRecording Recordings[] = {
    {"recorder", "",
     "BRFILEREC\nchannelQty 10\nsource \"#5\"\nsource2 \"#5\"\nsource3 \"#5\"\nsource4 \"#5\"\nsource5 \"#5\"\n"
     "source6 \"#5\"\nsource7 \"#5\"\nsource8 \"#5\"\nsource9 \"#5\"\nsource10 \"#5\"\nposition x=20 y=120\n"
     "file \"rec.txt\"\ncsvfile true\n",
     "rec.txt", "#5F123456.789012;#5F234567.890123;#5F345678.901234;#5F456789.012345;#5F567890.123456;",
     "^\\d+(;(123456\\.789012|234567\\.890123|345678\\.901234|456789\\.012345|567890\\.123456)){10}$"},
    {"console", "BRGENERAL\nconsoleRecActive true\nconsoleRecFile \"cons.txt\"\n", "", "cons.txt",
     "#0SThe quick brown fox jumps over the lazy dog, the quick brown fox jumps over the lazy dog, the quick "
     "brown fox jumps over the lazy dog, the quick brown fox jumps over the lazy dog.\\n;",
     "^The quick brown fox jumps over the lazy dog(, the quick brown fox jumps over the lazy dog){3}\\.$"},
};

class FileSizeLimitTest : public ProgramProcessTest, public ::testing::WithParamInterface<TRecording> {
protected:
    void SetUp() override
    {
        ProgramProcessTest::SetUp();
        // The program's port binds a number the kernel picks; the device
        // is aimed at it once it is bound.
        ASSERT_TRUE(Device.Open("127.0.0.1", "0", "127.0.0.1", "9")) << Device.LastError();
        const TRecording& r = GetParam();
        Project = QByteArray(r.General) + "BRUDPPORT\ndisabled false\nip \"127.0.0.1\"\nport \"0\"\n" +
                  "clientIp \"127.0.0.1\"\nclientPort \"" + QByteArray::number(Device.LocalPort()) +
                  "\"\nfilterActive false\nBRSHEET\nname \"Blatt 1\"\n"
                  "BRINOUT\ninSource \"#6\"\noutSource \"#8\"\nposition x=20 y=20\n" +
                  r.Sheet;
        WriteFile(QStringLiteral("p.brlo"), Project);
    }
    // Starts the program connected, its file size limited as a service
    // manager would limit it; the signal at the limit has its default
    // action there, whatever this test process does with it.
    void StartLimited()
    {
        struct rlimit own {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &own), 0);
        const struct rlimit lowered {
            static_cast<rlim_t>(Limit), own.rlim_max
        };
        Program.setChildProcessModifier([lowered] {
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0 || ::sigaction(SIGXFSZ, &standard, nullptr) != 0)
                ::_exit(126);
        });
        Start(QStringList{QStringLiteral("p.brlo"), QStringLiteral("-runmode"), QStringLiteral("-connect")});
    }
    // Whether the program still runs. The state alone would say so until
    // this thread waits on it: without an event loop the process's end is
    // noticed only then.
    bool Runs() { return !Program.waitForFinished(0) && Program.state() == QProcess::Running; }
    qint64 Size() const { return QFileInfo(PathOf(QString::fromLatin1(GetParam().File))).size(); }
    QByteArray Recorded() const
    {
        QFile file(PathOf(QString::fromLatin1(GetParam().File)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Whether the program holds the file open.
    bool HoldsOpen() const
    {
        struct stat file {};
        if (::stat(QFile::encodeName(PathOf(QString::fromLatin1(GetParam().File))).constData(), &file) != 0)
            return false;
        std::error_code error;
        const std::string fds = "/proc/" + std::to_string(Program.processId()) + "/fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
            struct stat open {};
            if (::stat(fd.path().c_str(), &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino)
                return true;
        }
        return false;
    }
    std::string HowItEnded()
    {
        if (Runs())
            return "it runs";
        const std::string how = Program.exitStatus() == QProcess::CrashExit
                                    ? "killed by signal " + std::to_string(Program.exitCode()) +
                                          (Program.exitCode() == SIGXFSZ ? " (SIGXFSZ)" : "")
                                    : "exit status " + std::to_string(Program.exitCode());
        return "the program ended, " + how + "; it wrote: " + Program.readAllStandardError().toStdString();
    }
    // One number through the forwarder and back: the program still takes
    // and answers its device's frames.
    bool Answers(int value, int ms)
    {
        const std::string asked = TDeviceSim::NumberFrame(6, value);
        const std::string answer = TDeviceSim::NumberFrame(8, value);
        QElapsedTimer clock;
        clock.start();
        while (Runs() && clock.elapsed() < ms) {
            if (!Device.SendFrame(asked))
                return false;
            for (const std::string& frame : Device.Receive(100))
                if (frame == answer)
                    return true;
        }
        return false;
    }

    TDeviceSim Device;
    QByteArray Project;
};

// Before, the write that reached the limit ended the program on the spot
// (SIGXFSZ, exit status 153), without a word and with the work in its
// window; later the file ended at the limit inside a value.
TEST_P(FileSizeLimitTest, ARecordingAtTheLimitEndsAndTheProgramRunsOn)
{
    const TRecording& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartLimited());
    const int port = uUdpTable::LoopbackPortOf(Program.processId(), std::chrono::milliseconds(ReadyMs));
    ASSERT_GT(port, 0) << "no UDP port bound; " << HowItEnded();
    ASSERT_TRUE(Device.Aim("127.0.0.1", std::to_string(port))) << Device.LastError();

    // Numbers until the file reached the limit and the program let it go.
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended && Runs() && clock.elapsed() < HangMs) {
        ASSERT_TRUE(Device.SendFrame(r.Frames));
        QThread::msleep(10);
        ended = Size() > Limit - RowRoom && !HoldsOpen();
    }
    ASSERT_TRUE(Runs()) << r.What << ": " << HowItEnded();
    ASSERT_TRUE(ended) << r.What << ": " << Size() << " bytes of the limit's " << Limit << " after " << clock.elapsed()
                       << " ms, the file " << (HoldsOpen() ? "still open" : "closed");
    const qint64 size = Size();
    EXPECT_LE(size, Limit) << r.What;
    const QByteArray text = Recorded();
    ASSERT_TRUE(text.endsWith('\n')) << r.What << ": ends with \"" << text.right(40).toStdString() << '"';
    const QString last = QString::fromUtf8(text.chopped(1).mid(text.chopped(1).lastIndexOf('\n') + 1));
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(r.Row)).match(last).hasMatch())
        << r.What << ": the last row \"" << last.toStdString() << '"';

    // More numbers, then an answer: all came after the recording ended,
    // and the file kept its size.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Device.SendFrame(r.Frames));
    EXPECT_TRUE(Answers(42, HangMs)) << r.What << ": no answer; " << HowItEnded();
    EXPECT_EQ(Size(), size) << r.What;
    EXPECT_FALSE(HoldsOpen()) << r.What;

    EXPECT_TRUE(Terminate()) << r.What << ": " << HowItEnded();
    QFile project(PathOf(QStringLiteral("p.brlo")));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    EXPECT_EQ(project.readAll(), Project) << r.What << ": the project file, byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Recordings, FileSizeLimitTest, ::testing::ValuesIn(Recordings),
                         [](const ::testing::TestParamInfo<TRecording>& info) { return std::string(info.param.What); });

} // namespace
