/*
 * Builds the whole traffic view set into plain widgets, as a main window would, and follows one
 * frame from the terminal to a console line. The views are built first, then hooked to the
 * terminal and its run, and unhooked before the ports are freed. The settings target at the end
 * reaches the same console.
 */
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
    auto* interfacePage = new QWidget(&window);
    auto* channelPanel = new QWidget(&window);
    auto* channelScroll = new QScrollArea(channelPanel);
    TConsControls cons;
    cons.CheckBoxConsActive = new QCheckBox(&window);
    cons.StatusFrame1 = new QFrame(&window);
    TTermControls termControls;
    termControls.ComboPortChoice = new QComboBox(&window);
    TTerm term;
    TTerminal terminal;
    TTrafficViewSet set;
    set.BuildChannelTable(channelPanel, channelScroll);
    set.BuildInterface(interfacePage);
    set.BuildTerminal(new QWidget(&window), term, termControls);
    set.BuildConsole(new QWidget(&window), cons);
    set.Cons->Clear();

    EXPECT_EQ(set.Interface->parentWidget(), interfacePage);
    EXPECT_EQ(set.Channels->Area(), channelScroll->widget());

    // The interface view must exist by now, since creating a port adds its box there.
    TComPort::PortCreate();
    EXPECT_EQ(set.Interface->BoxList().size(), 1u);

    set.HookBus(terminal);
    set.Cons->SetActive(true);
    // The text holds a backslash and an n, not a line break; neither shows up in the console line.
    EXPECT_TRUE(terminal.ReceiveFrame("#0SHallo\\n;", nullptr, true));
    set.HookRun(terminal.Run(), term);
    // The 100 ms flush of a connected run, called directly.
    set.RunViews->Flush();
    EXPECT_EQ(set.Cons->Lines().front(), QStringLiteral(" Hallo"));

    TGeneralSettingsHolder compile;
    TProjectGeneralSettings settings;
    settings.SetTarget(&set.SettingsTarget(compile));
    bool on = false;
    // One setting switches the console off, clears its check box and recolours the status frame.
    settings.SetConsoleActive(on);
    EXPECT_FALSE(set.Cons->Active());
    EXPECT_FALSE(cons.CheckBoxConsActive->isChecked());
    EXPECT_EQ(uViewColours::PenColor(cons.StatusFrame1), 0xB4B4B4);

    set.Unhook(&terminal, &terminal.Run());
    TBRPort::FreeAll();
    EXPECT_TRUE(set.Interface->BoxList().empty());
}

} // namespace
