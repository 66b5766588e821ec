/*
 * Builds a complete set of traffic views into bare pages and checks that they work together. The
 * first test runs one path through: the widgets are built, the bus and run are hooked, a frame
 * goes in, a flush shows it, and a setting switches the console off. The second checks geometry
 * when pages become visible only after the sheets were built. Ports and their box factory are
 * static state, so each test has to undo what it registered there.
 */
#include "foundation/uRunCycle.h"
#include "foundation/uSettings.h"
#include "foundation/uTerminal.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uTerm.h"
#include "views/uTrafficViewSet.h"
#include "views/uViewColours.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

TEST(TrafficViewSet, BuildsIntoThePagesAndHooksIn)
{
    QWidget window;
    auto* interfacePage = new QWidget(&window);
    // Widgets parented to `window`, directly or through a panel, are freed with it. `set` is
    // declared later and so goes first, while the pages it was built into still exist.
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
    // Emptying the console first makes the received text the front line in the check below.
    set.Cons->Clear();

    EXPECT_EQ(set.Interface->parentWidget(), interfacePage);
    EXPECT_EQ(set.Channels->Area(), channelScroll->widget());

    // The port is created after the interface was built, so its box can only come from the sheet
    // reacting to new ports. FreeAll at the end must remove the box the same way.
    TComPort::PortCreate();
    EXPECT_EQ(set.Interface->BoxList().size(), 1u);

    set.HookBus(terminal);
    set.Cons->SetActive(true);
    // The console is hooked and active before the frame arrives. The doubled backslash puts a
    // backslash and an "n" into the frame, not a line feed.
    EXPECT_TRUE(terminal.ReceiveFrame("#0SHallo\\n;", nullptr, true));
    set.HookRun(terminal.Run(), term);
    // The 100 ms flush of a connected run, called directly.
    set.RunViews->Flush();
    EXPECT_EQ(set.Cons->Lines().front(), QStringLiteral(" Hallo"));

    TGeneralSettingsHolder compile;
    TProjectGeneralSettings settings;
    // With the view set as target, one setting must reach the view, the check box and the status
    // colour together.
    settings.SetTarget(&set.SettingsTarget(compile));
    bool on = false;
    settings.SetConsoleActive(on);
    EXPECT_FALSE(set.Cons->Active());
    EXPECT_FALSE(cons.CheckBoxConsActive->isChecked());
    EXPECT_EQ(uViewColours::PenColor(cons.StatusFrame1), 0xB4B4B4);

    // The hooks are removed while `terminal` and its run still exist.
    set.Unhook(&terminal, &terminal.Run());
    TBRPort::FreeAll();
    EXPECT_TRUE(set.Interface->BoxList().empty());
}

} // namespace

namespace {

// The sheets are built into pages that are not shown yet; their scroll boxes
// get their sizes only when the page shows. Frame, memo and box panel must
// follow then.
TEST(TrafficViewSet, SheetsFillPagesThatShowLater)
{
    QStackedWidget window;
    auto* first = new QWidget;
    auto* interfacePage = new QWidget;
    auto* consolePage = new QWidget;
    // The first page added becomes the current one, so both sheets are built on hidden pages.
    for (QWidget* page : {first, interfacePage, consolePage})
        window.addWidget(page);
    TTrafficViewSet set;
    set.BuildInterface(interfacePage);
    set.BuildConsole(consolePage, {});
    window.resize(1000, 600);
    window.show();

    window.setCurrentWidget(consolePage);
    // Layout requests are posted events; without this call the sizes could still be the old ones.
    QCoreApplication::processEvents();
    const TConsoleSheet& cons = *set.ConsSheet;
    EXPECT_EQ(cons.size(), QSize(1000, 600));
    EXPECT_EQ(cons.ScrollBox1->geometry(), cons.rect());
    EXPECT_EQ(cons.Shape1->geometry(), QRect(16, 16, 1000 - 32, 600 - 32));
    // The frame spans x 16 to 984 and y 16 to 584. The memo starts 8 further in at the left and
    // top and ends 8 above the frame's bottom, but reaches its right edge: 24 + 960 = 984.
    EXPECT_EQ(cons.Memo1->geometry(), QRect(24, 24, 1000 - 40, 600 - 48));

    window.setCurrentWidget(interfacePage);
    QCoreApplication::processEvents();
    const TInterfaceSheet& sheet = *set.Interface;
    EXPECT_EQ(sheet.Background->geometry(), sheet.rect());
    EXPECT_EQ(sheet.PanelPB->geometry(), QRect(16, 16, 352, 600 - 32));
    EXPECT_EQ(sheet.ScrollBoxPB->height(), 600 - 32);
    EXPECT_GE(sheet.BoxArea->height(), 600 - 32);
    window.resize(1000, 400); // never shorter than designed
    QCoreApplication::processEvents();
    // Following the window would give 400 - 32 = 368, so the minimum height of 470 applies.
    EXPECT_EQ(sheet.PanelPB->height(), 470);
    // The factory is set on TBRPort itself and would outlive this test's sheet, so ports created
    // by later tests could call into it.
    TBRPort::SetBoxFactory(nullptr);
}

} // namespace
