// A server whose reply never ends, with the built program as a process: the
// connect request is aborted at its time-out, SIGTERM during such a request
// ends the program promptly, and a reply of endless lines does not grow the
// program.
#include "ports/http_server_fixture.h"
#include "support/program_process.h"

#include <QScopeGuard>

#include <string>
#include <utility>

namespace {

using UrlReplyTest = ProgramProcessTest;

TEST_F(UrlReplyTest, SigtermDuringAnEndlessReplyEndsTheProgram)
{
    THTTPTestServer server;
    THTTPTestServer::TReply endless;
    endless.Endless = true;
    server.SetDefault(endless);
    WriteFile(QStringLiteral("u.brlo"),
              QByteArray("BRURLPORT\nurl \"") + server.Url("/dev").c_str() + "\"\ntimeout 500\nBRSHEET\nname \"S\"\n");
    for (const int wait : {300, 2500}) { // during the connect request, and after its abort
        SCOPED_TRACE(wait);
        // The wait counts from this program's own request, which a loaded
        // machine may delay by seconds.
        const std::size_t before = server.RequestCount();
        Start(QStringList{QStringLiteral("u.brlo"), QStringLiteral("-runmode"), QStringLiteral("-connect")});
        ASSERT_TRUE(server.WaitForRequests(before + 1, std::chrono::milliseconds(ReadyMs)))
            << "the program sent no request";
        QThread::msleep(wait);
        EXPECT_TRUE(EndsWithinCpu(3.0)) << "exit code " << Program.exitCode();
        server.WaitForDone(server.RequestCount());
    }
}

// The program's own peak for the project (its reply answered at once) and
// its peak while a reply of endless lines (trailers after the last chunk,
// chunk sizes with 60,000-byte extensions) comes for 8 s: within 30 MB.
TEST_F(UrlReplyTest, AReplyOfEndlessLinesKeepsTheProgramsMemory)
{
    // Freed memory that the address checker holds back is not the program's.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "quarantine_size_mb=1");
    const auto restore = qScopeGuard([&sanitizer] { qputenv("ASAN_OPTIONS", sanitizer); });
    const auto peakFor = [this](THTTPTestServer& server) {
        WriteFile(QStringLiteral("u.brlo"),
                  QByteArray("BRURLPORT\nurl \"") + server.Url("/dev").c_str() + "\"\ntimeout 20000\nBRSHEET\nname \"S\"\n");
        Start(QStringList{QStringLiteral("u.brlo"), QStringLiteral("-runmode"), QStringLiteral("-connect")});
        EXPECT_TRUE(server.WaitForRequests(1, std::chrono::milliseconds(ReadyMs))) << "the program sent no request";
        QThread::msleep(8000);
        const double peak = PeakMb();
        EXPECT_TRUE(EndsWithinCpu(3.0));
        return peak;
    };
    // Every server starts before the first program does: the thread
    // checker does not allow a thread started after a fork.
    THTTPTestServer plain;
    THTTPTestServer::TReply answered;
    answered.Body = "ok";
    plain.SetDefault(answered);
    const std::string extension(60000, 'e');
    const std::pair<std::string, std::string> lines[] = {{"1\r\nx\r\n0\r\n", "T: v\r\n"},
                                                         {"", "1;x=" + extension + "\r\nx\r\n"}};
    THTTPTestServer endless[2];
    for (int i = 0; i < 2; ++i) {
        THTTPTestServer::TReply reply;
        reply.Endless = true;
        endless[i].SetDefault(reply);
        endless[i].SetEndless(lines[i].first, lines[i].second);
    }
    const double own = peakFor(plain);
    ASSERT_GT(own, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "endless trailers" : "endless chunk extensions");
        EXPECT_LE(peakFor(endless[i]) - own, 30.0) << "own peak " << own << " MB";
    }
}

} // namespace
