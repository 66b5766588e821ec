#include "foundation/uRunCycle.h"
#include "foundation/uSettings.h"
#include "foundation/uTerminal.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uTerm.h"
#include "ports/views/uTrafficViewSet.h"
#include "ports/views/uViewColours.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>

namespace {

TEST(TrafficViewSet, BuildsIntoThePagesAndHooksIn)
{
    QWidget window;
    TViewHosts hosts;
    hosts.InterfacePage = new QWidget(&window);
    hosts.TerminalPage = new QWidget(&window);
    hosts.ConsolePage = new QWidget(&window);
    hosts.ChannelPanel = new QWidget(&window);
    hosts.ChannelScroll = new QScrollArea(hosts.ChannelPanel);
    hosts.Cons.CheckBoxConsActive = new QCheckBox(&window);
    hosts.Cons.StatusFrame1 = new QFrame(&window);
    hosts.Term.ComboPortChoice = new QComboBox(&window);
    TTerm term;
    TTerminal terminal;
    TTrafficViewSet set(hosts, term);

    EXPECT_EQ(set.Interface->parentWidget(), hosts.InterfacePage);
    EXPECT_EQ(set.ConsSheet->Memo1->toPlainText(), QStringLiteral(" "));
    EXPECT_EQ(set.Channels->Area(), hosts.ChannelScroll->widget());

    set.HookPorts();
    TComPort::PortCreate();
    EXPECT_EQ(set.Interface->BoxList().size(), 1u);

    set.HookBus(terminal);
    set.Cons->SetActive(true);
    EXPECT_TRUE(terminal.ReceiveFrame("#0SHallo\\n;", nullptr, true));
    set.HookRun(terminal.Run());
    // The 100 ms flush of a connected run, called directly.
    set.RunViews->Flush();
    EXPECT_EQ(set.Cons->Lines().front(), QStringLiteral(" Hallo"));

    TGeneralSettingsHolder compile;
    TProjectGeneralSettings settings;
    settings.SetTarget(&set.SettingsTarget(compile));
    bool on = false;
    settings.SetConsoleActive(on);
    EXPECT_FALSE(set.Cons->Active());
    EXPECT_FALSE(hosts.Cons.CheckBoxConsActive->isChecked());
    EXPECT_EQ(uViewColours::PenColor(hosts.Cons.StatusFrame1), 0xB4B4B4);

    set.Unhook(&terminal, &terminal.Run());
    TBRPort::FreeAll();
    EXPECT_TRUE(set.Interface->BoxList().empty());
}

} // namespace
