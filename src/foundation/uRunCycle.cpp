#include "foundation/uRunCycle.h"

#include "foundation/uBenchMarks.h"
#include "foundation/uDebugLog.h"
#include "foundation/uNotifys.h"
#include "foundation/uTerminal.h"

#include <QCoreApplication>

#include <exception>
#include <string>
#include <utility>

namespace {

void ProcessPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// One step of stopping the run or of a tick: an exception (a recorder's file
// write, an element's redraw) is traced and the rest goes on.
template <typename Step>
void Guarded(std::string_view what, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        uDebugLog::DebugLn("TRunCycle", what, e.what());
    } catch (...) {
        uDebugLog::DebugLn("TRunCycle", what, "unknown exception");
    }
}

// Sets a phase for one scope and restores the idle phase on every way out.
template <typename Phase>
class TPhaseGuard {
public:
    TPhaseGuard(Phase& phase, Phase during, Phase after) : Current(phase), After(after) { Current = during; }
    ~TPhaseGuard() { Current = After; }
    TPhaseGuard(const TPhaseGuard&) = delete;
    TPhaseGuard& operator=(const TPhaseGuard&) = delete;

private:
    Phase& Current;
    Phase After;
};

} // namespace

// ---- TTransmitThread -------------------------------------------------------

TTransmitThread::TTransmitThread(TStringIntExtendBuffer& queue, TPortRegistry* ports) : Queue(queue), Ports(ports)
{
}

TTransmitThread::~TTransmitThread()
{
    Stop();
}

void TTransmitThread::Execute()
{
    using Clock = std::chrono::steady_clock;
    std::string frame;
    int channel = 0;
    Clock::time_point lastSwap = Clock::now() - Period;
    // Asleep while nothing is queued. A frame wakes it: when the last pass
    // lies a period or more back, everything queued goes out at once, in
    // queue order; otherwise it sleeps out the rest of the period first, so
    // a busy sender still costs one pass a period and an isolated frame
    // only the one wake-up.
    while (WaitForWork()) {
        const auto since = Clock::now() - lastSwap;
        if (since < Period && !WaitTerminated(std::chrono::ceil<std::chrono::milliseconds>(Period - since)))
            break;
        lastSwap = Clock::now();
        if (Queue.Swap())
            while (Queue.Get(frame, channel))
                if (Ports)
                    Ports->SendToPorts(channel, frame);
    }
}

// ---- TRunCycle -------------------------------------------------------------

TRunCycle::TRunCycle(std::atomic<bool>& connected, QObject* parent) : QObject(parent), Connected(connected)
{
    SendQueue.SetLimit(QueueLimit);
    SendQueue.SetOnFull([](TBufferBase&) { TNotifys::SendLoss(); });
    RefreshTimer.setInterval(RefreshInterval);
    FlushTimer.setInterval(FlushInterval);
    connect(&RefreshTimer, &QTimer::timeout, this, &TRunCycle::RefreshTimerTick);
    connect(&FlushTimer, &QTimer::timeout, this, &TRunCycle::FlushTimerTick);
}

TRunCycle::~TRunCycle()
{
    StopTransmitThread();
}

void TRunCycle::Send(int channel, std::string_view frame, bool& accepted)
{
    if (!Connected.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> guard(SendLock);
    SendQueue.Put(frame, channel);
    if (TransmitThread)
        TransmitThread->Signal();
    accepted = Ports && Ports->CanSend(channel);
}

void TRunCycle::Connect()
{
    if (Connected || Busy() || (Ports && Ports->Testing()))
        return;
    uDebugLog::DebugLn("TRunCycle.Connect");
    DisconnectPending = false;
    {
        TPhaseGuard phase(Phase, TPhase::Connecting, TPhase::Idle);
        ConnectSteps();
    }
    // A disconnect asked for while the run was being started.
    if (std::exchange(DisconnectPending, false))
        Disconnect();
}

void TRunCycle::ConnectSteps()
{
    TNotifys::Reset();
    if (Elements)
        Elements->HideCompileStateAll();
    ShowState(1);
    ProcessPendingMessages();
    SendQueue.Clear();
    {
        // Send reads the pointer under the same lock.
        std::lock_guard<std::recursive_mutex> guard(SendLock);
        TransmitThread = std::make_unique<TTransmitThread>(SendQueue, Ports);
    }
    if (DisconnectPending) {
        AbandonConnect();
        return;
    }
    const bool portsConnected = Ports ? Ports->ConnectAll() : true;
    if (DisconnectPending) {
        AbandonConnect();
        return;
    }
    FinishConnect(portsConnected);
}

void TRunCycle::FinishConnect(bool portsConnected)
{
    Connected = portsConnected;
    if (portsConnected) {
        StartRun();
        ShowState(2);
        return;
    }
    StopRun();
    ShowState(0);
    emit InterfaceTabRequested();
}

// A disconnect came while the connect was under way: close what opened and
// end in the disconnected state without starting anything.
void TRunCycle::AbandonConnect()
{
    uDebugLog::DebugLn("TRunCycle.Connect", "abandoned by a disconnect");
    DisconnectPending = false;
    CloseRun();
}

// Ports first, so that a late frame of the transmit thread finds none open.
void TRunCycle::CloseRun()
{
    if (Ports)
        Ports->DisconnectAll();
    Connected = false;
    StopRun();
    ShowState(0);
}

void TRunCycle::Disconnect()
{
    if (Phase == TPhase::Connecting) {
        DisconnectPending = true;
        return;
    }
    if (!Connected || Busy())
        return;
    uDebugLog::DebugLn("TRunCycle.Disconnect");
    TPhaseGuard phase(Phase, TPhase::Disconnecting, TPhase::Idle);
    CloseRun();
}

void TRunCycle::StartRun()
{
    if (Ports)
        Ports->UpdateAllBoxes();
    if (Views) {
        Views->ShowStatus();
        Views->StreamStart();
    }
    if (TransmitThread)
        TransmitThread->Start();
    if (Ports)
        Ports->StartAll();
    if (Elements)
        Elements->StreamStartAll();
    RefreshTimer.start();
    FlushTimer.start();
}

void TRunCycle::StopRun()
{
    if (Views) {
        Guarded("views", [this] {
            Views->ShowStatus();
            Views->StreamStop();
        });
    }
    RefreshTimer.stop();
    Guarded("last refresh", [this] { RefreshTimerTick(); });
    FlushTimer.stop();
    Guarded("last flush", [this] { FlushTimerTick(); });
    if (Elements)
        Guarded("elements", [this] { Elements->StreamStopAll(); });
    StopTransmitThread();
}

void TRunCycle::StopTransmitThread()
{
    // Frames still queued are not sent; the thread ends within one period.
    if (TransmitThread)
        TransmitThread->Stop();
    std::lock_guard<std::recursive_mutex> guard(SendLock);
    TransmitThread.reset();
}

void TRunCycle::ShowState(int state)
{
    if (state >= 0 && state <= 2)
        ShownState = state;
    switch (state) {
    case 0:
        emit StateShown(0, StateColorDisconnected, Tr(uruncycle::sgetrennt), false);
        break;
    case 1:
        emit StateShown(1, StateColorConnecting, Tr(uruncycle::sverbinden), false);
        break;
    case 2:
        emit StateShown(2, StateColorConnected, Tr(uruncycle::sverbunden), true);
        break;
    default:
        break;
    }
}

void TRunCycle::RefreshTimerTick()
{
    // An element that fails to redraw stops neither the blinker nor the
    // notices, and never escapes into the event loop.
    if (Elements)
        Guarded("refresh", [this] { Elements->RefreshChanged(); });
    ToggleBlink();
    TNotifys::ShowPending();
    uBenchMarks::Mark("tick");
}

void TRunCycle::FlushTimerTick()
{
    if (Views)
        Views->Flush();
    if (Ports && Ports->CheckAll() && !Ports->AnyConnected())
        Disconnect();
}

void TRunCycle::ToggleBlink()
{
    BlinkState = !BlinkState;
    emit BlinkShown(BlinkState ? BlinkWhite : BlinkBlack);
}

// ---- the bus's share: TTerminal owns one cycle ------------------------------

void TRunCycleDeleter::operator()(TRunCycle* run) const noexcept
{
    delete run;
}

std::unique_ptr<TRunCycle, TRunCycleDeleter> NewRunCycle(std::atomic<bool>& connected)
{
    return std::unique_ptr<TRunCycle, TRunCycleDeleter>(std::make_unique<TRunCycle>(connected).release());
}

void TTerminal::Send(int channel, std::string_view frame, bool& accepted)
{
    FRun->Send(channel, frame, accepted);
}

void TTerminal::Connect()
{
    FRun->Connect();
}

void TTerminal::Disconnect()
{
    FRun->Disconnect();
}
