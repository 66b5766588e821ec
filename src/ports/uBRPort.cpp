/*
 * Keeps the one list of ports and runs the group operations over it by index, leaving the device
 * work to each port's virtual methods. A received frame passes through HandleFrame to the bus and
 * then, if the port is monitored, to the terminal view. An outgoing frame goes through SendToPorts
 * to the Send of each connected port whose filter admits it. Box, box factory, bus and terminal
 * view may each be absent, so they are tested before use.
 */
#include "ports/uBRPort.h"

// uBuffers.h (through uRunCycle.h) names a parameter "slots", which Qt's
// keyword macros from uFileLoad.h would replace: it comes first.
#include "foundation/uRunCycle.h"

#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uNotifys.h"
#include "foundation/uTerminal.h"
#include "ports/uTerm.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <string>

namespace {

// The lowest byte holds red, so 0x0000FF is red and not blue.
constexpr TColor LedGreen = 0x008000;
constexpr TColor LedRed = 0x0000FF;

// The ports in creation order; the registry owns them.
std::vector<std::unique_ptr<TBRPort>>& Ports()
{
    // Built on the first call, so code that runs during static initialisation can already use the
    // list.
    static std::vector<std::unique_ptr<TBRPort>> ports;
    return ports;
}

void ProcessPendingMessages()
{
    // User input stays queued, so a click cannot start another command in the middle of a port
    // test, while repaints of the lamps get through.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TBRPort::~TBRPort() = default;

void TBRPort::Append(std::unique_ptr<TBRPort> port)
{
    Ports().push_back(std::move(port));
}

int TBRPort::PortCount()
{
    return static_cast<int>(Ports().size());
}

TBRPort* TBRPort::PortAt(int index)
{
    if (index < 0 || index >= PortCount())
        return nullptr;
    return Ports()[static_cast<std::size_t>(index)].get();
}

void TBRPort::FreePort(TBRPort* port)
{
    auto& ports = Ports();
    // Compares addresses only; a pointer that is not in the list changes nothing.
    const auto it = std::find_if(ports.begin(), ports.end(), [port](const auto& p) { return p.get() == port; });
    if (it == ports.end())
        return;
    // Leave the list first, so that nothing finds the port while it goes.
    std::unique_ptr<TBRPort> owned = std::move(*it);
    ports.erase(it);
    owned.reset();
    uDebugLog::DebugLn("Remaining Ports:", std::to_string(ports.size()));
}

void TBRPort::FreeAll()
{
    if (BoxFactory)
        BoxFactory->BeforeFreeAll();
    auto& ports = Ports();
    // Each pass removes the last element, which FreePort is sure to find, so the loop ends.
    while (!ports.empty())
        FreePort(ports.back().get());
    if (BoxFactory)
        BoxFactory->AfterFreeAll();
}

void TBRPort::AttachBox()
{
    if (!BoxFactory)
        return;
    // The factory may return no box; the port then works without one.
    FBox = BoxFactory->CreateBox(*this);
    if (FBox)
        FBox->UpdatePB();
}

void TBRPort::SetDisabled(bool& value)
{
    // Only sets the flag and greys the box; a link that is already open stays open.
    Disabled = value;
    if (FBox)
        FBox->SetChildrenEnabled(!Disabled);
}

void TBRPort::Connect()
{
    // The call is virtual, so a kind whose open failed also gives up what it had built by then,
    // such as the serial port's thread.
    if (!Connected)
        Disconnect();
    ShowBoxLed(Connected);
    // During a test this lets the lamp show its colour before the next port is tried.
    if (Testing())
        ProcessPendingMessages();
}

void TBRPort::ShowBoxLed(bool on)
{
    if (FBox)
        FBox->ShowLed(on ? LedGreen : LedRed);
}

void TBRPort::HideBoxLed()
{
    if (FBox)
        FBox->HideLed();
}

std::string TBRPort::QuotedFrame(std::string_view frame)
{
    std::string text;
    text.reserve(frame.size() + 2);
    text += '\'';
    text += frame;
    text += '\'';
    // The cut comes after the closing quote: a frame of 253 bytes fits with both quotes, one of
    // 254 loses the closing one.
    if (text.size() > 255)
        text.resize(255);
    return text;
}

void TBRPort::HandleFrame(std::string_view frame, bool calculate)
{
    // Stays false without a bus or after an exception; the terminal view still gets the frame,
    // marked as not processed.
    bool processed = false;
    if (Bus) {
        try {
            processed = Bus->ReceiveFrame(frame, &Filter, calculate);
        } catch (const std::exception& e) {
            uDebugLog::DebugLn("TBRPort.HandleFrame", "evaluation failed:", e.what());
        } catch (...) {
            uDebugLog::DebugLn("TBRPort.HandleFrame", "evaluation failed");
        }
    }
    if (Monitor.load(std::memory_order_acquire) && Term)
        Term->AddReceivedCommand(QuotedFrame(frame), processed);
}

void TBRPort::EchoChar(char byte)
{
    EchoBlock(std::string_view(&byte, 1));
}

void TBRPort::EchoBlock(std::string_view bytes)
{
    if (Monitor.load(std::memory_order_acquire) && Term)
        Term->AddChars(bytes);
}

bool TBRPort::ConnectAll()
{
    uDebugLog::DebugLn("TBRPort.ConnectAll", "Ports:", std::to_string(PortCount()));
    bool any = false;
    bool all = true;
    for (int i = 0; i < PortCount(); ++i) {
        TBRPort* port = PortAt(i);
        if (port->Disabled)
            continue;
        port->Connect();
        const bool c = port->Connected;
        if (!c)
            TNotifys::ConnectionLost();
        any = any || c;
        all = all && c;
    }
    // With no enabled port, any is false but all is still true, which counts as success. With one
    // of two connected, any alone decides; with both failed, both are false.
    const bool outcome = any || all;
    FPortsConnected = outcome;
    if (!outcome)
        DisconnectAll();
    return outcome;
}

void TBRPort::DisconnectAll()
{
    uDebugLog::DebugLn("TBRPort.DisconnectAll");
    // Disabled ports are included, and closing one that is already closed must do no harm.
    for (int i = 0; i < PortCount(); ++i)
        PortAt(i)->Disconnect();
}

void TBRPort::StartAll()
{
    for (int i = 0; i < PortCount(); ++i) {
        TBRPort* port = PortAt(i);
        if (!port->Disabled && port->Connected)
            port->Start();
    }
}

bool TBRPort::CheckAll()
{
    bool result = false;
    for (int i = 0; i < PortCount(); ++i) {
        TBRPort* port = PortAt(i);
        if (!port->Connected)
            continue;
        // Called before the results are combined, so that one lost link does not keep the
        // remaining ports from being checked.
        const bool lost = port->CheckLost();
        result = result || lost;
        if (lost) {
            TNotifys::ConnectionLost();
            port->Disconnect();
        }
    }
    return result;
}

bool TBRPort::AnyConnected()
{
    for (int i = 0; i < PortCount(); ++i)
        if (PortAt(i)->Connected)
            return true;
    return false;
}

void TBRPort::SetMonitorPort(int n)
{
    // Writes the flag of every port, so the earlier choice is cleared as well: n = 2 sets it at
    // index 1 only.
    for (int i = 0; i < PortCount(); ++i)
        PortAt(i)->Monitor = (i + 1 == n);
}

void TBRPort::SendToPorts(int channel, std::string_view frame)
{
    for (int i = 0; i < PortCount(); ++i) {
        TBRPort* port = PortAt(i);
        // CanSend applies the same two conditions; keep them alike, or it will promise a send that
        // reaches no port.
        if (!port->Connected || !port->Filter.Admits(channel))
            continue;
        port->Send(frame);
        if (port->Monitor && Term)
            Term->AddSentCommand(QuotedFrame(frame));
    }
}

bool TBRPort::CanSend(int channel)
{
    for (int i = 0; i < PortCount(); ++i) {
        const TBRPort* port = PortAt(i);
        if (port->Connected && port->Filter.Admits(channel))
            return true;
    }
    return false;
}

void TBRPort::UpdateAllBoxes()
{
    for (int i = 0; i < PortCount(); ++i)
        PortAt(i)->HideBoxLed();
}

void TBRPort::TestAll()
{
    // Testing() also stops a second test that is started from the events processed while the first
    // one runs.
    const TRunCycle* cycle = RunCycle;
    if ((cycle && (cycle->IsConnected() || cycle->Busy())) || Testing())
        return;
    // Set before ConnectAll, because the base Connect processes events only while this flag is on.
    FTesting = true;
    UpdateAllBoxes();
    ProcessPendingMessages();
    ConnectAll();
    DisconnectAll();
    FTesting = false;
}

std::vector<TFLSaveItem> TBRPort::SaveItems()
{
    std::vector<TFLSaveItem> items;
    for (int i = 0; i < PortCount(); ++i) {
        TBRPort* port = PortAt(i);
        items.push_back({port->FLSet, TFLObjectRef(port), false});
    }
    return items;
}

void TBRPort::AddLeadingEntries()
{
    TFLEBool::Create("disabled", &TBRPort::GetDisabled, &TBRPort::SetDisabled);
}

void TBRPort::AddTrailingEntries()
{
    TFLEBool::Create("filterActive", &TBRPort::GetFilterActive, &TBRPort::SetFilterActive);
    // One key carries both bounds, the low one first.
    TFLEIntXY::Create("filterBounds", &TBRPort::GetFilterLow, &TBRPort::SetFilterLow, &TBRPort::GetFilterHigh,
                      &TBRPort::SetFilterHigh);
}
