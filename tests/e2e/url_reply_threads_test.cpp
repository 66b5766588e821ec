// A server whose reply never ends, with the built program as a process: the
// connect request is aborted at its time-out, and SIGTERM during such a
// request ends the program promptly.
#include "ports/http_server_fixture.h"
#include "support/program_process.h"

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
        Start(QStringList{QStringLiteral("u.brlo"), QStringLiteral("-runmode"), QStringLiteral("-connect")});
        ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(20))) << "the program sent no request";
        QThread::msleep(wait);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(Terminate(3000)) << "no end within 3 s of SIGTERM";
        EXPECT_LT(clock.elapsed(), 3000);
        server.WaitForDone(server.RequestCount());
    }
}

} // namespace
