/*
 * Plays sequences of tab clicks, connects and disconnects, and compares the shell's whole visible
 * state after each step. The rows of a sequence build on one another: each starts from the state
 * its predecessor left, and the run count adds up over the sequence. Moving or removing a row can
 * therefore change what later rows must expect.
 */
#include "support/shell_fixture.h"

#include "foundation/uRunCycle.h"
#include "framework/core/uRunSheet.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uInit.h"
#include "shell/uShellElements.h"

#include <QStackedWidget>

namespace {

// One step and the complete state expected after it, including what the step must leave alone.
struct TabRow {
    const char* action; // "tab N" clicks tab N, "connect", "disconnect"
    int tab;
    int page;
    const char* visible;
    bool editMode;
    bool connected;
    bool popup;
    int prepareRuns; // run preparations so far
};

class TabSequenceTest : public ShellTest {
protected:
    const char* PageName() const
    {
        QWidget* page = VisiblePage();
        if (page == TGlobal::RunSheet())
            return "run";
        if (page == TGlobal::ConsoleSheet())
            return "console";
        if (page == TGlobal::TerminalSheet())
            return "terminal";
        if (page == TGlobal::InterfaceSheet())
            return "interface";
        return "none";
    }

    void Play(const std::vector<TabRow>& rows)
    {
        for (const TabRow& row : rows) {
            // Copied into a std::string so that the comparisons below look at the text and not at
            // pointer addresses.
            const std::string action = row.action;
            if (action == "connect")
                TGlobal::Cycle()->Connect();
            else if (action == "disconnect")
                TGlobal::Cycle()->Disconnect();
            else
                ClickTab(std::stoi(action.substr(4)));
            SCOPED_TRACE(action);
            EXPECT_EQ(TGlobal::TabBar()->TabIndex(), row.tab);
            EXPECT_EQ(form->MenueBar->currentIndex(), row.page);
            EXPECT_STREQ(PageName(), row.visible);
            EXPECT_EQ(TShellElements::EditMode(), row.editMode);
            EXPECT_EQ(TGlobal::Cycle()->IsConnected(), row.connected);
            EXPECT_EQ(TShellElements::TabStripPopup(), row.popup);
            EXPECT_EQ(TShellElements::PrepareRunCount(), row.prepareRuns);
        }
    }
};

// Without a connection, entering tab 0, 2 or 3 prepares a run, while clicking the current tab
// again or going to tab 4 or 1 does not. Tab 0 turns the edit mode off and tab 1 turns it on; the
// others keep it, so the console shows with either value.
TEST_F(TabSequenceTest, NotConnected)
{
    Play({
        {"tab 0", 0, 0, "run", false, false, false, 1},
        {"tab 0", 0, 0, "run", false, false, false, 1},
        {"tab 2", 2, 2, "console", false, false, false, 2},
        {"tab 3", 3, 3, "terminal", false, false, false, 3},
        {"tab 4", 4, 4, "interface", false, false, false, 3},
        {"tab 1", 1, 1, "run", true, false, true, 3},
        {"tab 2", 2, 2, "console", true, false, true, 4},
        {"tab 4", 4, 4, "interface", true, false, true, 4},
        {"tab 1", 1, 1, "run", true, false, true, 4},
    });
}

// While connected, changing tabs prepares nothing, so the count stays at 1 from the first click.
// Clicking tab 1 disconnects, but a connect made on tab 1 holds, also on the way to tab 3, until
// tab 1 is clicked again.
TEST_F(TabSequenceTest, ConnectedWithoutPorts)
{
    TBRPort::FreeAll();
    Play({
        {"tab 0", 0, 0, "run", false, false, false, 1},
        {"connect", 0, 0, "run", false, true, false, 1},
        {"tab 2", 2, 2, "console", false, true, false, 1},
        {"tab 3", 3, 3, "terminal", false, true, false, 1},
        {"tab 4", 4, 4, "interface", false, true, false, 1},
        {"tab 0", 0, 0, "run", false, true, false, 1},
        {"tab 1", 1, 1, "run", true, false, true, 1},
        {"connect", 1, 1, "run", true, true, true, 1},
        {"tab 3", 3, 3, "terminal", true, true, true, 1},
        {"tab 1", 1, 1, "run", true, false, true, 1},
    });
}

} // namespace
