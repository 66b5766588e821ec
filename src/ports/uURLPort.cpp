#include "ports/uURLPort.h"

#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uNotifys.h"
#include "ports/uFrameAssembler.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

// ---- TURLThread ------------------------------------------------------------

TURLThread::TURLThread(TURLPort& port, std::string url, int timeout)
    : UrlPort(port), Url(std::move(url)), Timeout(timeout)
{
    Http.MaxDocument = ReplyScanBytes;
    Queue.SetOnFull([](TBufferBase&) { TNotifys::SendLoss(); });
}

TURLThread::~TURLThread()
{
    RequestStop();
    Stop();
}

void TURLThread::RequestStop()
{
    Terminate();
    Http.Close();
}

void TURLThread::Push(std::string_view frame)
{
    if (Terminated())
        return;
    Queue.Put(frame);
    Signal();
}

void TURLThread::Post(std::string& frame)
{
    Http.Clear();
    Http.Document.swap(frame);
    if (Watchdog)
        Watchdog->Arm(Timeout);
    const bool ok = Http.HTTPMethod("POST", Url);
    if (Watchdog)
        Watchdog->Disarm();
    // A failed or aborted POST loses only its frame.
    if (!ok || Http.Document.empty())
        return;
    TFrameAssembler assembler;
    const std::string_view reply(Http.Document);
    const std::size_t scanned = AssembleBlock(
        assembler, reply, [this](std::string_view found, bool calculate) { UrlPort.HandleFrame(found, calculate); });
    if (UrlPort.Monitor.load(std::memory_order_relaxed))
        UrlPort.EchoBlock(reply.substr(0, scanned));
}

void TURLThread::Execute()
{
    std::string frame;
    // Asleep while nothing is queued; Push wakes it.
    while (WaitForWork()) {
        if (!Queue.Swap())
            continue;
        while (!Terminated() && Queue.Get(frame))
            Post(frame);
        UrlPort.EchoChar('|');
    }
}

// ---- the connect request ---------------------------------------------------

namespace {

// Runs one request on a thread of its own, so that the GUI thread can keep
// painting while it waits for the answer.
class TRequestRunner final : public TBRThread {
public:
    TRequestRunner(THTTPSend& http, std::string_view method, std::string_view url)
        : Http(http), Method(method), Url(url)
    {
    }
    ~TRequestRunner() override { Stop(); }

    // Waits up to the given time for the request to end; true when it has.
    bool WaitDone(std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> guard(Lock);
        return Changed.wait_for(guard, time, [this] { return Done; });
    }
    bool Result() const { return Ok; } // after WaitFor

protected:
    void Execute() override
    {
        const bool ok = Http.HTTPMethod(Method, Url);
        std::lock_guard<std::mutex> guard(Lock);
        Ok = ok;
        Done = true;
        Changed.notify_all();
    }

private:
    THTTPSend& Http;
    const std::string Method;
    const std::string Url;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Done = false;
    bool Ok = false;
};

// One request, outside the GUI thread straight away; in the GUI thread on a
// helper thread while pending events other than user input are processed,
// so the window repaints and no click reaches a second connect.
bool BlockingRequest(THTTPSend& http, std::string_view method, std::string_view url)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return http.HTTPMethod(method, url);
    TRequestRunner runner(http, method, url);
    runner.Start();
    while (!runner.WaitDone(std::chrono::milliseconds(5)))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    runner.WaitFor();
    return runner.Result();
}

} // namespace

// ---- TURLPort --------------------------------------------------------------

TURLPort::TURLPort()
{
    FLSet = UrlSet;
    AttachBox();
}

TURLPort::~TURLPort()
{
    ReleaseBox();
    Disconnect();
}

TURLPort& TURLPort::PortCreate()
{
    return Adopt(std::make_unique<TURLPort>());
}

void TURLPort::BuildFLSet()
{
    UrlSet = &TFLSet::Create(SectionName, [] { return TFLObjectRef(static_cast<TBRPort*>(&PortCreate())); });
    AddLeadingEntries();
    TFLEString::Create("url", &TURLPort::GetUrl, &TURLPort::SetUrl);
    TFLEInteger::Create("timeout", &TURLPort::GetTimeout, &TURLPort::SetTimeout);
    TFLEString::Create("username", &TURLPort::GetUsername, &TURLPort::SetUsername);
    TFLEString::Create("passwort", &TURLPort::GetPasswort, &TURLPort::SetPasswort);
    AddTrailingEntries();
}

std::string TURLPort::TrimUrl(std::string_view url)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!url.empty() && blank(url.front()))
        url.remove_prefix(1);
    while (!url.empty() && blank(url.back()))
        url.remove_suffix(1);
    return std::string(url);
}

void TURLPort::Connect()
{
    if (Connected) {
        uDebugLog::DebugLn("URL: Verbindung ist bereits vorhanden");
        return;
    }
    Url = TrimUrl(Url);
    // Without a URL no request is made and the lamp keeps its state; the
    // registry raises the notice.
    if (Url.empty())
        return;
    Thread.Set(std::make_unique<TURLThread>(*this, Url, Timeout));
    TURLThread* thread = Thread.Get();
    Watchdog = std::make_unique<TTimeoutThread>([thread] { thread->Http.Abort(); });
    thread->SetWatchdog(Watchdog.get());
    thread->Http.UserName = Username;
    thread->Http.Password = Passwort;
    thread->Http.Clear();
    // Only whether the GET got an answer counts, not what it says.
    Watchdog->Arm(ConnectTimeout);
    const bool ok = BlockingRequest(thread->Http, "GET", Url);
    Watchdog->Disarm();
    Connected = ok;
    TBRPort::Connect();
}

void TURLPort::Disconnect()
{
    Connected = false;
    // Stop the requests first (the running one is aborted, no new one
    // starts), end the request thread, and only then the watchdog it uses.
    Thread.End([this](TURLThread&) { Watchdog.reset(); });
    Connected = false;
}

void TURLPort::Start()
{
    Thread.Start();
}

void TURLPort::Send(std::string_view frame)
{
    if (Connected)
        Thread.Use([frame](TURLThread& thread) { thread.Push(frame); });
}

std::string TURLPort::GetDescription() const
{
    return "URL " + Url;
}
