// The send simulation over a real serial port on a pseudo-terminal.
#include "shell_fixture.h"

#include "foundation/uRunCycle.h"
#include "ports/pty_fixture.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "shell/uInit.h"

#include <QLineEdit>

namespace {

using SerialRoadTest = ShellTest;

TEST_F(SerialRoadTest, SendSimulationReachesTheConnectedPort)
{
    TPtyPair pty;
    // The start-up ports are freed first, so the port created next is the one at index 0 and the
    // pseudo-terminal is the sole way out.
    TBRPort::FreeAll();
    TComPort& port = TComPort::PortCreate();
    port.Port = pty.SlaveName();
    form->ButtonConnectClick();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());

    form->BitBtnSendSimuClick();
    EXPECT_EQ(AnimColour(form->PanelSendSimu), QColor(0, 0x80, 0));
    // The expected text is exactly 9 bytes long, from the # to the closing semicolon, so the count
    // asked for must match it.
    EXPECT_EQ(pty.Receive(9), "#25STest;");

    form->ButtonDisconnectClick();
    EXPECT_FALSE(TGlobal::Cycle()->IsConnected());
    form->BitBtnSendSimuClick();
    // Yellow marks a send that found no connection, green one that went out.
    EXPECT_EQ(AnimColour(form->PanelSendSimu), QColor(255, 255, 0));
}

TEST_F(SerialRoadTest, CloseWhileConnectedToAPortEndsItsThreads)
{
    TPtyPair pty;
    TBRPort::FreeAll();
    TComPort::PortCreate().Port = pty.SlaveName();
    form->ButtonConnectClick();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(TGlobal::Cycle()->IsConnected());
    EXPECT_FALSE(TGlobal::Cycle()->TransmitThreadExists());
    // The port object outlives the closed window, so its flag can still be read.
    EXPECT_FALSE(TBRPort::PortAt(0)->Connected.load());
    EXPECT_EQ(SettingsLines().size(), 8U);
}

} // namespace
