/*
 * Checks that the interface, terminal and console views are built into their pages and stay tied
 * to the rest of the shell. Frames come in through the terminal bus, project settings through
 * their setters, and the tests read the result from the views and the form's controls. All of it
 * needs a completed start, which the fixture provides.
 */
#include "foundation/uSettings.h"
#include "foundation/uTerminal.h"
#include "framework/core/uElementContext.h"
#include "ports/uBRPort.h"
#include "views/uTrafficViewSet.h"
#include "shell/uInit.h"
#include "shell/uSheetSelect.h"
#include "shell/uTrafficBinding.h"
#include "support/shell_fixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

class TrafficViewsTest : public ShellTest {
protected:
    // Dereferences without a check, so it may be called only while the views exist, that is
    // between start-up and release.
    TTrafficViewSet& Views() { return *uTrafficBinding::Views(); }
};

TEST_F(TrafficViewsTest, StartUpBuildsTheViewsIntoTheirPages)
{
    ASSERT_NE(uTrafficBinding::Views(), nullptr);
    EXPECT_EQ(Views().Interface->parentWidget(), TGlobal::InterfaceSheet());
    EXPECT_EQ(Views().TermSheet->parentWidget(), TGlobal::TerminalSheet());
    EXPECT_EQ(Views().ConsSheet->parentWidget(), TGlobal::ConsoleSheet());
    // The default serial port has its box; the device choice holds the 15 names.
    EXPECT_EQ(Views().Interface->BoxList().size(), 1u);
    EXPECT_EQ(Views().Interface->ComboBoxPort->count(), 15);
    // An empty console holds one space, not an empty text; received lines begin with the same
    // space, as " Eins" does in the next test.
    EXPECT_EQ(Views().ConsSheet->Memo1->toPlainText(), QStringLiteral(" "));
}

TEST_F(TrafficViewsTest, ConsoleTakesChannelZeroThroughTheBus)
{
    TTerminal* bus = TGlobal::Terminal();
    ASSERT_NE(bus, nullptr);
    EXPECT_FALSE(bus->ReceiveFrame("#0SEins\\n;", nullptr, true));
    form->CheckBoxConsActive->setChecked(true);
    EXPECT_TRUE(Views().Cons->Active());
    EXPECT_TRUE(bus->ReceiveFrame("#0SEins\\n;", nullptr, true));
    // The views are flushed before the console's lines are read.
    Views().RunViews->Flush();
    EXPECT_EQ(Views().Cons->Lines().front(), QStringLiteral(" Eins"));
}

TEST_F(TrafficViewsTest, GeneralSectionReachesTheConsole)
{
    bool on = true;
    // One setter must reach both places: the check box the user sees and the console that records.
    TProjectGeneralSettings::Instance->SetConsoleRecActive(on);
    EXPECT_TRUE(form->CheckBoxConsRec->isChecked());
    EXPECT_TRUE(Views().Cons->Recording());
    std::string file = "log.txt";
    TProjectGeneralSettings::Instance->SetConsoleRecFile(file);
    EXPECT_EQ(Views().Cons->RecordFile, "log.txt");
}

TEST_F(TrafficViewsTest, TerminalTabFillsThePortChoice)
{
    ClickTab(TSheetSelect::TabTerminal);
    EXPECT_EQ(form->ComboPortChoice->count(), TBRPort::PortCount());
    // The entries count from 1 while the combo box counts from 0, so item 0 starts with "1: ".
    EXPECT_TRUE(form->ComboPortChoice->itemText(0).startsWith(QStringLiteral("1: ")));
}

TEST_F(TrafficViewsTest, SheetEditorHidesTheChannelTable)
{
    // Shown first, so that the hiding below is a real change and not the state the panel already
    // had.
    Views().Channels->Show();
    EXPECT_FALSE(form->PanelChannelArea->isHidden());
    TElementContext* context = TElementContext::Current();
    // The context and its hook are both checked, as the hook is called directly below.
    ASSERT_TRUE(context && context->HideChannelTable);
    context->HideChannelTable();
    EXPECT_TRUE(form->PanelChannelArea->isHidden());
}

} // namespace
