#pragma once
// The objects a running port needs, built the way the start-up routine wires
// them: a channel bus, the terminal view's buffers, the connection cycle with
// the port registry behind it. Tear-down disconnects and frees every port.
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "ports/uPortRegistry.h"
#include "ports/uTerm.h"
#include "support/pty_fixture.h"
#include "support/thread_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

class TPortBusFixture : public ::testing::Test {
protected:
    TTerminal Terminal;
    TTerm Term;
    TRunCycle& Cycle = Terminal.Run();
    std::vector<int> States;
    int TabRequests = 0;

    void SetUp() override;
    void TearDown() override;

    // Runs the GUI event loop until the condition holds or the limit passes.
    template <typename Condition>
    bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        return WaitUntil([&] {
            PumpOnce();
            return condition();
        }, limit);
    }
    static void PumpOnce();
};
