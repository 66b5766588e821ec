#pragma once
// The element fixture with a real connection: one UDP port on 127.0.0.1
// whose other end is the device simulator, wired to the bus the way
// start-up wires it.
#include "support/element_fixture.h"

#include "ports/uPortRegistry.h"
#include "ports/uTerm.h"
#include "ports/uUDPPort.h"
#include "uDeviceSim.h"

#include <string>
#include <vector>

class UdpPeerTest : public ElementClassTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the port and starts the run, and aims the device at the port
    // it bound (a new one on each connect); true when connected.
    bool Connect();
    // Runs the event loop until the condition holds (at most 5 s).
    template <typename Condition>
    bool PumpUntil(Condition condition)
    {
        for (int i = 0; i < 1000; ++i) { // 5 ms each
            if (condition())
                return true;
            PumpOnce();
        }
        return condition();
    }
    static void PumpOnce();

    // Every frame the device received up to a marker frame that is sent
    // after them (on broadcast channel 9), in order; the marker itself is
    // left out.
    std::vector<std::string> FramesAtDevice();

    TTerm Term;
    TDeviceSim Device;
    TUDPPort* Port = nullptr;
};
