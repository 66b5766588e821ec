/*
 * Runs a URL port against a scripted local HTTP server. Connect sends a GET, and once Start has
 * been called each frame given to Send goes out as one POST, whose reply body is scanned for
 * frames that end up in Recorder. Scripted replies are used up in request order, so a reply
 * scripted before the connect goes to the GET and the later ones to the POSTs. Held replies keep
 * the port inside a POST while a test queues frames, waits for the timeout or disconnects.
 */
#include "ports/http_server_fixture.h"
#include "ports/net_port_fixture.h"
#include "ports/uNetResolve.h"
#include "ports/uURLPort.h"

#include "foundation/uNotifys.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <csignal>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TReply = THTTPTestServer::TReply;

TReply Answer(int status, std::string body = {})
{
    TReply reply;
    reply.Status = status;
    reply.Body = std::move(body);
    return reply;
}

// The server keeps this reply back until Release, so the port stays in the middle of a request
// while the test acts.
TReply Held()
{
    TReply reply;
    reply.Hold = true;
    return reply;
}

// Records the lamp colour of the one port box it makes.
class TLampFactory final : public TPortBoxFactory {
public:
    // Still "none" as long as no box has been told to show or hide its lamp.
    std::string Lamp = "none";

    std::unique_ptr<TPortBoxView> CreateBox(TBRPort&) override { return std::make_unique<TBox>(Lamp); }
    void BeforeFreeAll() override {}
    void AfterFreeAll() override {}

private:
    class TBox final : public TPortBoxView {
    public:
        explicit TBox(std::string& lamp) : Lamp(lamp) {}
        void UpdatePB() override {}
        void SetChildrenEnabled(bool) override {}
        // Any colour other than 0x008000 is recorded as "red".
        void ShowLed(TColor colour) override { Lamp = colour == 0x008000 ? "green" : "red"; }
        void HideLed() override { Lamp = "hidden"; }

    private:
        // Refers to the factory's own string, so the factory must outlive the box.
        std::string& Lamp;
    };
};

class UrlPortTest : public TNetPortFixture {
protected:
    THTTPTestServer Server;
    TURLPort* Port = nullptr;

    void SetUp() override
    {
        TNetPortFixture::SetUp();
        Port = &TURLPort::PortCreate();
        // The blanks and the tab are there to be trimmed: Connect has to remove them before the
        // address is usable.
        Port->Url = "  " + Server.Url("/dev") + "\t";
    }

    // Connect makes the GET and Start sets the port's thread going. ASSERT_TRUE returns from this
    // helper, so Start is skipped when the connect failed.
    void ConnectPort()
    {
        Port->Connect();
        ASSERT_TRUE(Port->Connected);
        Port->Start();
    }
};

TEST_F(UrlPortTest, AnyAnswerToTheGetConnects)
{
    // The status does not matter: an error such as 404 or 500 still proves that something answers
    // at the address.
    for (const int status : {200, 404, 401, 500}) {
        Server.Script(Answer(status));
        Port->Connect();
        EXPECT_TRUE(Port->Connected) << status;
        Port->Disconnect();
    }
    const auto requests = Server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].Method, "GET");
    EXPECT_EQ(requests[0].Path, "/dev");
    EXPECT_EQ(Port->Url, Server.Url("/dev")); // trimmed and stored back
    EXPECT_EQ(Port->GetDescription(), "URL " + Server.Url("/dev"));
}

TEST_F(UrlPortTest, PendingEventsRunWhileTheConnectRequestWaits)
{
    TReply slow = Answer(200);
    slow.Delay = 300ms;
    Server.Script(slow);
    bool fired = false;
    // The timer belongs to this thread and nothing else here runs events, so it can fire only if
    // Connect handles them during the 300 ms wait.
    QTimer::singleShot(20, [&] { fired = true; });
    Port->Connect();
    EXPECT_TRUE(Port->Connected);
    EXPECT_TRUE(fired);
}

TEST_F(UrlPortTest, ALateAnswerARefusalOrABlankUrlFails)
{
    const int threads = ThreadCount();
    TReply late = Answer(200);
    late.Delay = 1500ms;
    Server.Script(late);
    const auto start = std::chrono::steady_clock::now();
    Port->Connect();
    EXPECT_FALSE(Port->Connected);
    // The answer would come after 1500 ms, so returning before 1400 ms shows that Connect gave up
    // by itself rather than being ended by the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1400ms);
    EXPECT_FALSE(Port->HasThread());

    const TRefusingPort refusing;
    Port->Url = refusing.Url().substr(7); // without "http://", taken as http
    Port->Connect();
    EXPECT_FALSE(Port->Connected);

    // A blank address fails before any request is made: the server's count stays the same, yet
    // ConnectAll still reports the failure with one ConnectionLost notice.
    const std::size_t requests = Server.RequestCount();
    Port->Url = " \t ";
    const auto notices = TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost);
    EXPECT_FALSE(TBRPort::ConnectAll());
    EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::ConnectionLost) - notices, 1u);
    EXPECT_FALSE(Port->HasThread());
    EXPECT_EQ(Port->Url, "");
    EXPECT_EQ(Server.RequestCount(), requests);
    // The server may still be busy with the late answer that Connect gave up on; it has to finish
    // before the threads are counted.
    EXPECT_TRUE(Server.WaitForDone(1));
    EXPECT_EQ(SettledThreadCount(threads), threads);
}

TEST_F(UrlPortTest, EveryFrameIsOnePostInQueueOrder)
{
    // Set before connecting, because the GET already carries the authorization header, as every
    // POST after it does.
    Port->Username = "user";
    Port->Passwort = "pw";
    ConnectPort();
    const std::vector<std::string> frames = {"#50F1;", "#51Stext ä;", "#52F3,5;"};
    for (const auto& frame : frames)
        Port->Send(frame);
    // One GET and three POSTs; request 0 is the GET, so frame i is found in request i + 1.
    ASSERT_TRUE(Server.WaitForRequests(4));
    const auto requests = Server.Requests();
    EXPECT_EQ(requests[0].Headers.at("authorization"), "Basic dXNlcjpwdw==");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& r = requests[i + 1];
        EXPECT_EQ(r.Method, "POST");
        EXPECT_EQ(r.Path, "/dev");
        EXPECT_EQ(r.Body, frames[i]);
        EXPECT_EQ(r.Headers.at("content-type"), "text/html");
        EXPECT_EQ(r.Headers.at("authorization"), "Basic dXNlcjpwdw==");
    }
    EXPECT_FALSE(Server.SawOverlap());
}

TEST_F(UrlPortTest, ReplyBodiesAreScannedOverTheirFirst256Bytes)
{
    ConnectPort();
    // In the second case 249 bytes of filler and "#3F1234" make 256, so the closing ";" lies
    // beyond the scanned part and the frame is dropped. In the third, "#4F4;" and 251 bytes of
    // filler make 256, so "#5F5;" starts just behind the limit.
    struct TCase {
        std::string Body;
        std::vector<TRecord> Expected;
    } cases[] = {
        {"#1F1;#2S ok;", {{1, 1, ""}, {2, 0, " ok"}}},
        {std::string(249, 'x') + "#3F1234567890;" + std::string(37, 'x'), {}}, // open at byte 256
        {"#4F4;" + std::string(251, 'x') + "#5F5;", {{4, 4, ""}}},
        {"", {}},
        {"/#6F6;", {}}, // stored without calculating
    };
    for (const auto& c : cases) {
        const std::size_t before = Recorder.Count();
        Server.Script(Answer(200, c.Body));
        // The reply to the second POST is a marker. Posts run one after another, so once channel
        // 999 is recorded the body under test has been dealt with, even when it yields no record.
        Server.Script(Answer(200, "#999F1;"));
        Port->Send("#50F1;");
        Port->Send("#50F2;");
        ASSERT_TRUE(Recorder.WaitForCount(before + c.Expected.size() + 1));
        auto records = Recorder.Records();
        ASSERT_EQ(records.back().Channel, 999);
        // Cuts off the records of earlier cases in front and the marker at the end.
        std::vector<TRecord> got(records.begin() + static_cast<std::ptrdiff_t>(before), records.end() - 1);
        EXPECT_EQ(got, c.Expected) << c.Body.substr(0, 20);
    }
    EXPECT_EQ(Terminal.Channels[6].Value, 6);
}

TEST_F(UrlPortTest, AFilteredPortDropsFramesOfItsReplies)
{
    Port->Filter.FilterActive = true;
    Port->Filter.FilterLow = 100;
    Port->Filter.FilterHigh = 200;
    ConnectPort();
    // With the range 100 to 200, channel 150 passes while 60 and 999 are dropped. Channel 10
    // passes too although it lies below the range. It comes last in the body, so once two records
    // are there the dropped frames have already been decided on.
    Server.Script(Answer(200, "#60F1;#150F2;#999F3;#10F4;"));
    Port->Send("#50F1;");
    ASSERT_TRUE(Recorder.WaitForCount(2));
    EXPECT_EQ(Recorder.Records(), (std::vector<TRecord>{{150, 2, ""}, {10, 4, ""}}));
}

TEST_F(UrlPortTest, MonitoredPortEchoesTheRepliesOfABatchThenOneBar)
{
    TBRPort::SetMonitorPort(1);
    Server.Script(Answer(200));
    // Holds the first POST open so that the next three frames queue up behind it and are then sent
    // as one batch. The held reply has no body and gives a lone bar; the batch gives "ab", nothing
    // and "#1F1;c", followed by a single bar.
    Server.Script(Held());
    Server.Script(Answer(200, "ab"));
    Server.Script(Answer(200, ""));
    Server.Script(Answer(200, "#1F1;c"));
    ConnectPort();
    Port->Send("#50F0;");
    ASSERT_TRUE(Server.WaitForRequests(2));
    for (int k = 1; k <= 3; ++k)
        Port->Send("#50F" + std::to_string(k) + ";");
    Server.Release();
    const std::string expected = "|ab#1F1;c|";
    EXPECT_EQ(EchoedChars(expected.size()), expected);
}

TEST_F(UrlPortTest, TheWatchdogAbortsAPostAfterTheTimeout)
{
    Port->Timeout = 500;
    Server.Script(Answer(200));
    Server.Script(Held());
    ConnectPort();
    // The post of the first frame, and with it the watchdog, starts after
    // this: the next post cannot reach the server sooner than the timeout
    // after it. The server notes a post's arrival only when its thread gets
    // to it, late on a busy machine, so the held post's arrival is no
    // measure of the start.
    const auto handedOver = std::chrono::steady_clock::now();
    Port->Send("#50F1;");
    Port->Send("#50F2;");
    // The GET, the held POST and the POST of the second frame, which can go out only after the
    // held one was aborted.
    ASSERT_TRUE(Server.WaitForRequests(3));
    const auto requests = Server.Requests();
    EXPECT_GE(requests[2].Arrived - handedOver, 499ms); // deadlines count whole milliseconds
    EXPECT_LE(requests[2].Arrived - requests[1].Arrived, 700ms);
    // The aborted frame is not sent again: the next request carries the second frame, and the port
    // stays connected.
    EXPECT_EQ(requests[2].Body, "#50F2;");
    EXPECT_TRUE(Port->Connected);
}

TEST_F(UrlPortTest, TheQueueHolds99FramesWhileAPostIsOpen)
{
    Server.Script(Answer(200));
    Server.Script(Held());
    ConnectPort();
    // This frame leaves the queue for the held POST, so the queue is empty when the loop starts.
    // Frames 1 to 99 fill it and the 100th is refused, which raises SendLoss once.
    Port->Send("#50F0;");
    ASSERT_TRUE(Server.WaitForRequests(2));
    const auto losses = TNotifys::RaiseCount(TNotifys::TNotice::SendLoss);
    for (int k = 1; k <= 100; ++k)
        Port->Send("#50F" + std::to_string(k) + ";");
    EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::SendLoss) - losses, 1u);
    Server.Release();
    // One GET, the held POST and 99 queued frames make 101 requests. Queued frame k is therefore
    // request k + 1, counted from 0.
    ASSERT_TRUE(Server.WaitForRequests(101, 30s));
    EXPECT_FALSE(Server.WaitForRequests(102, 100ms));
    const auto requests = Server.Requests();
    for (int k = 1; k <= 99; ++k)
        EXPECT_EQ(requests[static_cast<std::size_t>(k) + 1].Body, "#50F" + std::to_string(k) + ";");
    EXPECT_FALSE(Server.SawOverlap());
}

TEST_F(UrlPortTest, DisconnectDuringAHeldPostReturnsAtOnce)
{
    const int threads = ThreadCount();
    Server.Script(Answer(200));
    Server.Script(Held());
    ConnectPort();
    Port->Send("#50F1;");
    ASSERT_TRUE(Server.WaitForRequests(2));
    Port->Send("#50F2;"); // queued behind the held one: never posted
    const auto start = std::chrono::steady_clock::now();
    Port->Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(Port->HasThread());
    // Both requests must have ended at the server before the count can show that the queued frame
    // was not posted.
    EXPECT_TRUE(Server.WaitForDone(2));
    EXPECT_EQ(Server.RequestCount(), 2u);
    EXPECT_EQ(SettledThreadCount(threads), threads);
}

// The host is a name: the connect request's lookup is answered, the POST's
// never is. Disconnect ends that lookup within its bound, leaves no thread
// and no lookup process, and the frame is never posted.
TEST_F(UrlPortTest, AnAbandonedLookupDoesNotOutliveTheDisconnect)
{
    TOneAnsweredLookup lookups("device.test");
    std::string url = Server.Url("/dev");
    // Puts the name in place of the nine characters of the literal address, so that each request
    // needs a lookup.
    url.replace(url.find("127.0.0.1"), 9, "device.test");
    Port->Url = url;
    Server.SetDefault(Answer(200));
    const int threads = ThreadCount();
    for (int attempt = 0; attempt < 5 && !Port->Connected; ++attempt) {
        // Lets one lookup be answered for each try, so the one made for the POST later stays open.
        lookups.AnswerNext();
        Port->Connect();
    }
    ASSERT_TRUE(Port->Connected);
    Port->Start();
    // Remembered before sending: a different process id afterwards means that the lookup for the
    // POST has begun.
    const pid_t answered = uNetResolve::LastLookupProcess();
    Port->Send("#50F1;");
    ASSERT_TRUE(WaitUntil([&] { return uNetResolve::LastLookupProcess() != answered; }))
        << "the port's thread is in the lookup";
    const pid_t lookup = uNetResolve::LastLookupProcess();
    const auto start = std::chrono::steady_clock::now();
    Port->Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, uNetResolve::DefaultBound + 200ms);
    EXPECT_FALSE(Port->HasThread());
    EXPECT_EQ(SettledThreadCount(threads), threads);
    // Signal 0 sends nothing and only tests whether the process exists. One that has ended but was
    // not yet waited for still counts as existing, so this also shows that it was reaped. The test
    // for > 0 matters because kill treats 0 and negative numbers as process groups.
    EXPECT_TRUE(lookup > 0 && ::kill(lookup, 0) != 0) << "the lookup process is gone";
    EXPECT_EQ(Server.RequestCount(), 1u) << "only the connect request was made";
}

TEST_F(UrlPortTest, DisconnectRightAfterStartNeverRacesARequest)
{
    // A default reply rather than a script, because the disconnect may come before or after the
    // POST begins and the number of requests is not fixed.
    Server.SetDefault(Answer(200));
    for (int cycle = 0; cycle < 20; ++cycle) {
        ConnectPort();
        Port->Send("#50F1;");
        Port->Disconnect();
        EXPECT_FALSE(Port->HasThread());
    }
    EXPECT_FALSE(Server.SawOverlap());
}

TEST_F(UrlPortTest, TheLampShowsAnswersAndABlankUrlLeavesItAlone)
{
    TLampFactory lamps;
    // The box is made while the port is created, so the factory is needed only around PortCreate.
    TBRPort::SetBoxFactory(&lamps);
    TURLPort& port = TURLPort::PortCreate();
    TBRPort::SetBoxFactory(nullptr);
    port.Url = Server.Url();
    Server.Script(Answer(302)); // a redirect is an answer too, and is not followed
    port.Connect();
    EXPECT_TRUE(port.Connected);
    EXPECT_EQ(lamps.Lamp, "green");
    port.Disconnect();
    port.Url = " ";
    port.Connect();
    // Still the green of the first connect: neither the disconnect nor the failed connect with a
    // blank address touched the lamp.
    EXPECT_EQ(lamps.Lamp, "green");
    const TRefusingPort refusing;
    port.Url = refusing.Url();
    port.Connect();
    EXPECT_EQ(lamps.Lamp, "red");
    // The one request is the GET answered with 302; following the redirect would have made a
    // second.
    EXPECT_EQ(Server.RequestCount(), 1u);
    TBRPort::FreePort(&port); // its box goes before the lamps it writes to
}

TEST(UrlPort, DefaultsAndTrimming)
{
    TURLPort& port = TURLPort::PortCreate();
    EXPECT_EQ(port.Timeout, 60000);
    EXPECT_EQ(port.Url, "");
    EXPECT_EQ(port.Username, "");
    EXPECT_EQ(port.Passwort, "");
    // Control characters such as \x01 are trimmed from the ends as well as blanks and line ends.
    EXPECT_EQ(TURLPort::TrimUrl("\x01 http://x/ \r\n"), "http://x/");
    TBRPort::FreeAll();
}

} // namespace
