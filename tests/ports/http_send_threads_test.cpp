#include "ports/http_server_fixture.h"
#include "ports/uHTTPSend.h"
#include "ports/uTimeoutThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TReply = THTTPTestServer::TReply;

TEST(HTTPSendServer, AnyStatusIsAReply)
{
    THTTPTestServer server;
    THTTPSend http;
    for (const int status : {200, 404, 401, 500}) {
        server.Script({status, "body", 0ms, false, false});
        EXPECT_TRUE(http.HTTPMethod("GET", server.Url())) << status;
        EXPECT_EQ(http.ResultCode(), status);
        EXPECT_EQ(http.Document, "body");
    }
    EXPECT_FALSE(server.SawOverlap());
}

TEST(HTTPSendServer, PostCarriesTheDocumentAndCredentials)
{
    THTTPTestServer server;
    THTTPSend http;
    http.UserName = "user";
    http.Password = "pw";
    http.Document = "#5F12,3;";
    ASSERT_TRUE(http.HTTPMethod("POST", server.Url("/dev?x=1")));
    http.UserName.clear();
    http.Password.clear();
    http.Clear();
    ASSERT_TRUE(http.HTTPMethod("GET", server.Url()));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/dev?x=1");
    EXPECT_EQ(requests[0].Body, "#5F12,3;");
    EXPECT_EQ(requests[0].Headers.at("content-type"), "text/html");
    EXPECT_EQ(requests[0].Headers.at("authorization"), "Basic dXNlcjpwdw==");
    EXPECT_EQ(requests[1].Method, "GET");
    EXPECT_EQ(requests[1].Headers.count("authorization"), 0u);
    EXPECT_EQ(requests[1].Body, "");
}

TEST(HTTPSendServer, ReplyBodyIsCutButReadToTheEnd)
{
    THTTPTestServer server;
    THTTPSend http;
    http.MaxDocument = 256;
    const std::string longBody = std::string(100000, 'x');
    for (const bool chunked : {false, true}) {
        server.Script({200, longBody, 0ms, false, chunked});
        server.Script({200, "#1F1;", 0ms, false, chunked});
        ASSERT_TRUE(http.HTTPMethod("POST", server.Url()));
        EXPECT_EQ(http.Document, longBody.substr(0, 256));
        ASSERT_TRUE(http.HTTPMethod("POST", server.Url()));
        EXPECT_EQ(http.Document, "#1F1;");
    }
}

TEST(HTTPSendServer, NoServerOrNoHostFails)
{
    THTTPSend http;
    const TRefusingPort refusing;
    EXPECT_FALSE(http.HTTPMethod("GET", refusing.Url()));
    EXPECT_EQ(http.ResultCode(), 0);
    // A name that cannot resolve and sends no query: its first label is
    // longer than a name server allows, so the resolver refuses it locally.
    EXPECT_FALSE(http.HTTPMethod("GET", "http://" + std::string(70, 'a') + ".invalid/"));
}

TEST(HTTPSendServer, AbortFromAnotherThreadEndsAHeldRequest)
{
    THTTPTestServer server;
    server.Script({200, "", 0ms, true, false});
    THTTPSend http;
    std::atomic<bool> result{true};
    std::thread requester([&] { result = http.HTTPMethod("POST", server.Url()); });
    ASSERT_TRUE(server.WaitForRequests(1));
    http.Abort();
    requester.join();
    EXPECT_FALSE(result.load());
    EXPECT_TRUE(server.WaitForDone(1));
}

TEST(HTTPSendServer, AnAbortWithoutRequestDoesNotHitTheNext)
{
    THTTPTestServer server;
    THTTPSend http;
    http.Abort();
    EXPECT_TRUE(http.HTTPMethod("GET", server.Url()));
    http.Abort();
    EXPECT_TRUE(http.HTTPMethod("GET", server.Url()));
}

TEST(TimeoutThread, AbortsAHeldRequestAfterItsDeadline)
{
    THTTPTestServer server;
    server.Script({200, "", 0ms, true, false});
    THTTPSend http;
    TTimeoutThread watchdog([&] { http.Abort(); });
    const auto start = std::chrono::steady_clock::now();
    watchdog.Arm(300);
    const bool ok = http.HTTPMethod("POST", server.Url());
    watchdog.Disarm();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(ok);
    EXPECT_EQ(watchdog.TimeoutCount(), 1);
    EXPECT_GE(took, 295ms); // deadlines count whole milliseconds
    // A disarmed deadline never fires later.
    watchdog.Arm(30);
    watchdog.Disarm();
    EXPECT_TRUE(http.HTTPMethod("GET", server.Url()));
    EXPECT_EQ(watchdog.TimeoutCount(), 1);
}

// A reply that keeps coming faster than the client reads it (the reader is
// held back between reads, as on a busy machine) never lets the socket wait:
// the deadline still ends the request within 200 ms, and the next request
// runs as usual.
TEST(TimeoutThread, AbortsAnEndlessReplyAtItsDeadline)
{
    THTTPTestServer server;
    TReply endless;
    endless.Endless = true;
    server.Script(endless);
    THTTPSend http;
    http.MaxDocument = 256;
    std::atomic<int> reads{0};
    http.BeforeRead = [&reads] {
        ++reads;
        std::this_thread::sleep_for(1ms);
    };
    TTimeoutThread watchdog([&] { http.Abort(); });
    http.Document = "#1F1;";
    const auto start = std::chrono::steady_clock::now();
    watchdog.Arm(500);
    const bool ok = http.HTTPMethod("POST", server.Url());
    watchdog.Disarm();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(ok);
    EXPECT_EQ(watchdog.TimeoutCount(), 1);
    EXPECT_GE(took, 495ms);
    EXPECT_LE(took, 700ms);
    // More than one read: the reply kept coming. How many fit in the 500 ms
    // depends on how often a loaded machine runs the reader.
    EXPECT_GT(reads.load(), 1) << "the reply did not stream";
    EXPECT_TRUE(server.WaitForDone(1));
    http.BeforeRead = nullptr;
    EXPECT_TRUE(http.HTTPMethod("GET", server.Url()));
}

// A reply of endless lines (trailers after the last chunk, or chunk sizes
// with 60,000-byte extensions) holds one line at a time, not all it read,
// and the request still ends at its deadline.
TEST(TimeoutThread, AReplyOfEndlessLinesHoldsOneLineAtATime)
{
    struct TCase {
        const char* What;
        std::string Start;
        std::string Repeat;
    };
    const std::string extension(60000, 'e');
    const TCase cases[] = {{"trailers", "1\r\nx\r\n0\r\n", "T: v\r\n"},
                           {"chunk extensions", "", "1;x=" + extension + "\r\nx\r\n"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        THTTPTestServer server;
        TReply endless;
        endless.Endless = true;
        server.Script(endless);
        server.SetEndless(c.Start, c.Repeat);
        THTTPSend http;
        http.MaxDocument = 256;
        TTimeoutThread watchdog([&] { http.Abort(); });
        const auto start = std::chrono::steady_clock::now();
        watchdog.Arm(2000);
        const bool ok = http.HTTPMethod("GET", server.Url());
        watchdog.Disarm();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(ok);
        EXPECT_EQ(watchdog.TimeoutCount(), 1);
        EXPECT_LE(took, 2500ms);
        EXPECT_GT(http.PeakHeld, 0u);
        EXPECT_LE(http.PeakHeld, 128u * 1024u) << "the reply's lines piled up";
    }
}

TEST(TimeoutThread, StopsAtOnceEvenWhileArmed)
{
    std::atomic<int> fired{0};
    {
        TTimeoutThread watchdog([&] { ++fired; });
        watchdog.Arm(60000);
    }
    EXPECT_EQ(fired.load(), 0);
}

} // namespace

namespace {

TEST(HTTPSendServer, AClosedClientMakesNoFurtherRequest)
{
    THTTPTestServer server;
    THTTPSend http;
    ASSERT_TRUE(http.HTTPMethod("GET", server.Url()));
    http.Close();
    EXPECT_FALSE(http.HTTPMethod("POST", server.Url()));
    EXPECT_EQ(server.RequestCount(), 1u);
}

} // namespace
