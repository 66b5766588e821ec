#pragma once
// The URL port: a device or service reached over HTTP. Connecting sends one
// GET to the URL; every outgoing frame then becomes the body of one POST to
// the same URL, posted strictly one after another by the port's request
// thread, and the start of each reply body is scanned for frames. A watchdog
// thread aborts a request that outlives the port's time-out.
#include "foundation/uBuffers.h"
#include "foundation/uThread.h"
#include "ports/uBRPort.h"
#include "ports/uHTTPSend.h"
#include "ports/uPortThread.h"
#include "ports/uTimeoutThread.h"

#include <memory>
#include <string>
#include <string_view>

class TURLPort;

class TURLThread : public TBRThread {
public:
    // Frames queued per side between two swaps (one slot more catches the
    // overflow).
    static constexpr int QueueCapacity = 100;
    // Only this much of each reply body is scanned for frames.
    static constexpr std::size_t ReplyScanBytes = 256;

    // Created without running; the url and time-out are the port's at connect.
    TURLThread(TURLPort& port, std::string url, int timeout);
    ~TURLThread() override;

    // Transmit thread: queues one frame unless the thread is stopping; a full
    // side raises the send-loss notice.
    void Push(std::string_view frame);
    // Any thread: no further request starts, and the running one ends.
    void RequestStop();
    // The watchdog that watches this thread's POSTs; set before Start.
    void SetWatchdog(TTimeoutThread* watchdog) { Watchdog = watchdog; }

    // The client: the GUI thread runs the connect GET on it before the thread
    // starts; afterwards only this thread requests, others only abort.
    THTTPSend Http;

protected:
    void Execute() override;

private:
    // One frame as one POST; frames found in the reply are handed on.
    void Post(std::string& frame);

    TURLPort& UrlPort;
    const std::string Url;
    const int Timeout;
    TTimeoutThread* Watchdog = nullptr;
    TStringBuffer Queue {QueueCapacity};
};

class TURLPort : public TBRPort {
public:
    static constexpr const char* SectionName = "BRURLPORT";
    // How long the connect GET may take.
    static constexpr int ConnectTimeout = 1000;

    TURLPort();
    ~TURLPort() override;

    // The add-port command and the section's constructor callback.
    static TURLPort& PortCreate();
    // Registers the section "BRURLPORT" with the project file engine.
    static void BuildFLSet();
    // The set that BuildFLSet registered (none before).
    static inline TFLSet* UrlSet = nullptr;

    void Connect() override;
    void Disconnect() override;
    void Start() override;
    void Send(std::string_view frame) override;
    std::string GetDescription() const override;

    std::string Url;
    std::string Username;
    std::string Passwort;
    int Timeout = 60000;

    void GetUrl(std::string& value) { value = Url; }
    void SetUrl(std::string& value) { Url = value; }
    void GetUsername(std::string& value) { value = Username; }
    void SetUsername(std::string& value) { Username = value; }
    void GetPasswort(std::string& value) { value = Passwort; }
    void SetPasswort(std::string& value) { Passwort = value; }
    void GetTimeout(int& value) { value = Timeout; }
    void SetTimeout(int& value) { Timeout = value; }

    // The threads exist from a connect that made a request until Disconnect.
    bool HasThread() const { return static_cast<bool>(Thread); }

    // The URL without blanks and control characters around it.
    static std::string TrimUrl(std::string_view url);

private:
    TPortThread<TURLThread> Thread;
    std::unique_ptr<TTimeoutThread> Watchdog;
};
