#include "ports/port_fixture.h"

#include "foundation/uNotifys.h"

#include <QCoreApplication>

#include <thread>

void TPortBusFixture::SetUp()
{
    uTerminal::SetTerminal(&Terminal);
    TBRPortRegistry::Install(Terminal, &Term);
    QObject::connect(&Cycle, &TRunCycle::StateShown,
                     [this](int state, TColor, const QString&, bool) { States.push_back(state); });
    QObject::connect(&Cycle, &TRunCycle::InterfaceTabRequested, [this] { ++TabRequests; });
    TNotifys::Reset();
    // A sanitizer starts a helper thread at the first thread creation; let
    // that happen before a test takes its thread count.
    std::thread([] {}).join();
}

void TPortBusFixture::TearDown()
{
    Cycle.Disconnect();
    TBRPort::DisconnectAll();
    TBRPort::FreeAll();
    TBRPortRegistry::Uninstall(Terminal);
    uTerminal::SetTerminal(nullptr);
}

void TPortBusFixture::PumpOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
