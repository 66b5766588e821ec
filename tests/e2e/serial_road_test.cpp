// The send simulation over a real serial port on a pseudo-terminal.
#include "support/shell_fixture.h"

#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "support/pty_fixture.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "shell/uInit.h"

#include <QLineEdit>

#include <mutex>

namespace {

using SerialRoadTest = ShellTest;

TEST_F(SerialRoadTest, SendSimulationReachesTheConnectedPort)
{
    // The test holds the other end of the pair and plays the device; the port opens the slave side
    // by its name.
    TPtyPair pty;
    // Ports left from the set-up go first, so connecting involves just the one created here.
    TBRPort::FreeAll();
    TComPort& port = TComPort::PortCreate();
    port.Port = pty.SlaveName();
    form->ButtonConnectClick();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());

    form->BitBtnSendSimuClick();
    EXPECT_EQ(AnimColour(form->PanelSendSimu), QColor(0, 0x80, 0));
    // Nine bytes are the whole frame, from "#" to ";".
    EXPECT_EQ(pty.Receive(9), "#25STest;");

    form->ButtonDisconnectClick();
    EXPECT_FALSE(TGlobal::Cycle()->IsConnected());
    // The same click without a connection turns the panel yellow instead of green.
    form->BitBtnSendSimuClick();
    EXPECT_EQ(AnimColour(form->PanelSendSimu), QColor(255, 255, 0));
}

TEST_F(SerialRoadTest, AFrameFromThePortReachesTheChannelTable)
{
    TPtyPair pty;
    TBRPort::FreeAll();
    TComPort::PortCreate().Port = pty.SlaveName();
    form->ButtonConnectClick();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());
    pty.Send("#3F4;");
    TTerminal* terminal = TGlobal::Terminal();
    // The frame arrives at its own time, so the value is polled, under the lock that guards the
    // channel table. 4.0 is exact in binary, so == is fine.
    EXPECT_TRUE(WaitUntil([terminal] {
        std::lock_guard<std::recursive_mutex> lock(terminal->ReceiveLock);
        return terminal->Channels[3].Value == 4.0;
    }));
}

TEST_F(SerialRoadTest, CloseWhileConnectedToAPortEndsItsThreads)
{
    TPtyPair pty;
    TBRPort::FreeAll();
    TComPort::PortCreate().Port = pty.SlaveName();
    form->ButtonConnectClick();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());
    // Closes without disconnecting first: the close itself has to end the connection and the
    // transmit thread.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(TGlobal::Cycle()->IsConnected());
    EXPECT_FALSE(TGlobal::Cycle()->TransmitThreadExists());
    EXPECT_FALSE(TBRPort::PortAt(0)->Connected.load());
    EXPECT_EQ(SettingsLines().size(), 8U);
}

} // namespace
