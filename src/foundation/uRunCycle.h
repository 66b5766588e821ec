#pragma once
// The outgoing half of the channel bus and the run state of the program:
// the send queue with its transmit thread, connecting and disconnecting every
// port, and the two GUI ticks that run while connected (400 ms: redraw the
// changed elements, blink, show notices; 100 ms: flush the traffic views and
// close lost ports). Everything but Send runs in the GUI thread.
//
// The foundation may not call the ports, views or elements, so they are
// reached through the hook interfaces below, which the start-up routine sets;
// the main window learns the status through signals.
#include "foundation/uBuffers.h"
#include "foundation/uKeyedText.h"
#include "foundation/uThread.h"
#include "foundation/uTypes.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

// The port registry as the connection cycle sees it.
class TPortRegistry {
public:
    virtual ~TPortRegistry() = default;
    // Opens every enabled port; true when one connected or none is enabled.
    virtual bool ConnectAll() = 0;
    virtual void DisconnectAll() = 0;
    virtual void StartAll() = 0;
    // Any thread: some connected port admits the channel.
    virtual bool CanSend(int channel) = 0;
    // Transmit thread: hands one frame to every admitting connected port.
    virtual void SendToPorts(int channel, std::string_view frame) = 0;
    // Closes every port that lost its link; true when one did.
    virtual bool CheckAll() = 0;
    virtual bool AnyConnected() = 0;
    virtual void UpdateAllBoxes() = 0;
    // A port test is running: a connect must not start now.
    virtual bool Testing() = 0;
};

// The elements as the run sees them.
class TRunElements {
public:
    virtual ~TRunElements() = default;
    virtual void HideCompileStateAll() = 0;
    virtual void StreamStartAll() = 0;
    virtual void StreamStopAll() = 0;
    // Redraws every element whose value changed since its last redraw.
    virtual void RefreshChanged() = 0;
};

// The traffic views (terminal and console) as the run sees them.
class TRunViews {
public:
    virtual ~TRunViews() = default;
    // The terminal view's status colour.
    virtual void ShowStatus() = 0;
    // The console starts and stops streaming (its record file).
    virtual void StreamStart() = 0;
    virtual void StreamStop() = 0;
    // The 100 ms flush of each view that is active (or recording).
    virtual void Flush() = 0;
};

class TTransmitThread;

// The connection status captions.
namespace uruncycle {
inline constexpr TKeyedText sgetrennt{"uruncycle.sgetrennt", "Getrennt"};
inline constexpr TKeyedText sverbinden{"uruncycle.sverbinden", "Verbinden..."};
inline constexpr TKeyedText sverbunden{"uruncycle.sverbunden", "Verbunden"};
inline constexpr TKeyedText Texts[] = {sgetrennt, sverbinden, sverbunden};
} // namespace uruncycle

class TRunCycle : public QObject {
    Q_OBJECT
public:
    static constexpr int QueueStep = 15;
    static constexpr int QueueLimit = 100; // 101 frames per side
    static constexpr int RefreshInterval = 400;
    static constexpr int FlushInterval = 100;

    // Colours of the status display ($00BBGGRR).
    static constexpr TColor StateColorDisconnected = 0xC0C0C0;
    static constexpr TColor StateColorConnecting = 0x00FFFF;
    static constexpr TColor StateColorConnected = 0x00FF00;
    static constexpr TColor BlinkWhite = 0xFFFFFF;
    static constexpr TColor BlinkBlack = 0x000000;

    // `connected` is the bus's connection flag, which the cycle writes.
    explicit TRunCycle(std::atomic<bool>& connected, QObject* parent = nullptr);
    ~TRunCycle() override;

    void SetPorts(TPortRegistry* ports) { Ports = ports; }
    void SetElements(TRunElements* elements) { Elements = elements; }
    void SetViews(TRunViews* views) { Views = views; }

    // Any thread: only while connected, queues the frame and sets accepted
    // to whether some connected port admits the channel; otherwise does
    // nothing and leaves accepted as it was.
    void Send(int channel, std::string_view frame, bool& accepted);

    // Opens every enabled port and starts the run; nothing while connected,
    // while a connect or disconnect runs, or while a port test runs.
    void Connect();
    // Closes every port and stops the run; nothing while disconnected. Asked
    // for during a connect, it is carried out before that connect returns.
    void Disconnect();

    void StartRun();
    void StopRun();
    // 0 disconnected, 1 connecting, 2 connected; other values do nothing.
    void ShowState(int state);
    // The state last shown, shown again (its text in the language now in
    // force).
    void ShowStateAgain() { ShowState(ShownState); }
    // The handlers of the two ticks; each may also be called once directly.
    void RefreshTimerTick();
    void FlushTimerTick();
    void ToggleBlink();

    bool IsConnected() const { return Connected.load(); }
    // A connect or a disconnect is under way.
    bool Busy() const { return Phase != TPhase::Idle; }
    bool TransmitThreadExists() const { return TransmitThread != nullptr; }
    bool TimersActive() const { return RefreshTimer.isActive() || FlushTimer.isActive(); }

    // Held while queueing; taken after the receive lock, before the queue's.
    std::recursive_mutex SendLock;
    TStringIntExtendBuffer SendQueue{QueueStep};

signals:
    void StateShown(int state, TColor colour, const QString& caption, bool aliveVisible);
    void BlinkShown(TColor colour);
    // Every enabled port failed: the user should see the interface tab.
    void InterfaceTabRequested();

private:
    enum class TPhase { Idle, Connecting, Disconnecting };

    int ShownState = 0; // what ShowStateAgain shows

    void ConnectSteps();
    void FinishConnect(bool portsConnected);
    void AbandonConnect();
    void CloseRun();
    void StopTransmitThread();

    std::atomic<bool>& Connected;
    TPortRegistry* Ports = nullptr;
    TRunElements* Elements = nullptr;
    TRunViews* Views = nullptr;
    std::unique_ptr<TTransmitThread> TransmitThread;
    QTimer RefreshTimer;
    QTimer FlushTimer;
    bool BlinkState = false;
    TPhase Phase = TPhase::Idle;
    bool DisconnectPending = false;
};

// Takes the whole send queue at most once every 10 ms and hands each frame,
// in queue order, to the ports; it sleeps while nothing is queued (Signal
// wakes it). Created without running; the cycle owns it.
class TTransmitThread : public TBRThread {
public:
    static constexpr std::chrono::milliseconds Period{10};

    TTransmitThread(TStringIntExtendBuffer& queue, TPortRegistry* ports);
    ~TTransmitThread() override;

protected:
    void Execute() override;

private:
    TStringIntExtendBuffer& Queue;
    TPortRegistry* Ports;
};
