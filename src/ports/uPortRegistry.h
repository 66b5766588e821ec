#pragma once
// The port registry behind the connection cycle's interface: the start-up
// routine hands one of these to the cycle.
#include "foundation/uRunCycle.h"
#include "ports/uBRPort.h"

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
};
