#pragma once
// The port registry behind the connection cycle's interface, and the one
// call that wires the ports to the program's channel bus.
#include "foundation/uRunCycle.h"
#include "ports/uBRPort.h"

class TTerm;
class TTerminal;

class TBRPortRegistry final : public TPortRegistry {
public:
    bool ConnectAll() override { return TBRPort::ConnectAll(); }
    void DisconnectAll() override { TBRPort::DisconnectAll(); }
    void StartAll() override { TBRPort::StartAll(); }
    bool CanSend(int channel) override { return TBRPort::CanSend(channel); }
    void SendToPorts(int channel, std::string_view frame) override { TBRPort::SendToPorts(channel, frame); }
    bool CheckAll() override { return TBRPort::CheckAll(); }
    bool AnyConnected() override { return TBRPort::AnyConnected(); }
    void UpdateAllBoxes() override { TBRPort::UpdateAllBoxes(); }
    bool Testing() override { return TBRPort::Testing(); }

    // Start-up: the bus's cycle reaches the ports through the one registry,
    // the ports reach the bus, the terminal view and the cycle, and a saved
    // project walks the ports. Uninstall undoes it (tests, shutdown).
    static void Install(TTerminal& terminal, TTerm* term);
    static void Uninstall(TTerminal& terminal);
};
