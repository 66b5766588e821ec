/*
 * Switches the main window between its five tabs: TabChange turns the bar's index into a call of
 * one Select method, which arranges pages, mode and port displays. Run and Edit share the run
 * sheet and differ in mode, while the other three tabs have a page of their own. Run, Console and
 * Terminal change the page first and then prepare the run if nothing is connected; Edit
 * disconnects instead.
 */
#include "shell/uSheetSelect.h"

#include "foundation/uDebugLog.h"
#include "foundation/uRunCycle.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/core/uRunSheet.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uInit.h"
#include "shell/uMain.h"
#include "shell/uTrafficBinding.h"
#include "shell/uShellElements.h"

#include <QApplication>
#include <QStackedWidget>

namespace {

// Shows exactly one of the four page-area forms.
void ShowPage(QWidget* shown)
{
    // The cast gives the braced list one element type, which its deduction needs. Hiding comes
    // first, so the old page is gone before the new one appears; a null argument leaves every
    // existing page hidden.
    for (QWidget* page : {static_cast<QWidget*>(TGlobal::RunSheet()), TGlobal::InterfaceSheet(),
                          TGlobal::TerminalSheet(), TGlobal::ConsoleSheet()})
        if (page && page != shown)
            page->hide();
    if (shown)
        shown->show();
}

void CloseEditorAndChannelTable()
{
    TPropertyEditor::CloseEditor();
    uTrafficBinding::ChannelTableHide();
}

// The formulas are compiled only while no port is connected (the run
// preparation itself checks that again).
void PrepareRunUnlessConnected()
{
    const TRunCycle* cycle = TGlobal::Cycle();
    // A missing cycle counts as not connected, so the run is prepared then too.
    if (!cycle || !cycle->IsConnected())
        TShellElements::PrepareRun();
}

} // namespace

void TSheetSelect::TabChange(TTabBar* sender)
{
    if (!sender)
        return;
    const int index = sender->TabIndex();
    // An index outside the stack leaves the stack alone but still reaches the switch: with 4 stack
    // pages, index 4 changes nothing here.
    if (TMainForm* form = TGlobal::MainForm(); form && index >= 0 && index < form->MenueBar->count())
        form->MenueBar->setCurrentIndex(index);
    switch (index) {
    case TabRun:
        SelectRun();
        break;
    case TabEdit:
        SelectEdit();
        break;
    case TabConsole:
        SelectConsole();
        break;
    case TabTerminal:
        SelectTerminal();
        break;
    case TabInterface:
        SelectInterface();
        break;
    default:
        break;
    }
}

void TSheetSelect::SelectRun()
{
    uDebugLog::DebugLn("TSheetSelect.SelectRun");
    CloseEditorAndChannelTable();
    ShowPage(TGlobal::RunSheet());
    TShellElements::EnterRunMode();
    TShellElements::SetHiddenElementsVisible(false);
    PrepareRunUnlessConnected();
    TShellElements::ShowCompileStateAll();
    TBRPort::UpdateAllBoxes();
    TShellElements::SetTabStripPopup(false);
}

void TSheetSelect::SelectEdit()
{
    uDebugLog::DebugLn("TSheetSelect.SelectEdit");
    if (TRunCycle* cycle = TGlobal::Cycle())
        cycle->Disconnect();
    TShellElements::HideCompileState();
    ShowPage(TGlobal::RunSheet());
    TShellElements::SetHiddenElementsVisible(true);
    TShellElements::EnterEditMode();
    TBRPort::UpdateAllBoxes();
    TShellElements::SetTabStripPopup(true);
}

void TSheetSelect::SelectConsole()
{
    uDebugLog::DebugLn("TSheetSelect.SelectConsole");
    CloseEditorAndChannelTable();
    ShowPage(TGlobal::ConsoleSheet());
    uTrafficBinding::ConsScrollToEnd();
    PrepareRunUnlessConnected();
    TBRPort::UpdateAllBoxes();
}

void TSheetSelect::SelectTerminal()
{
    uDebugLog::DebugLn("TSheetSelect.SelectTerminal");
    CloseEditorAndChannelTable();
    ShowPage(TGlobal::TerminalSheet());
    // Handles queued events, such as the painting of the new page, before the run preparation
    // starts. Other waiting events are handled here as well.
    QApplication::processEvents();
    PrepareRunUnlessConnected();
    TBRPort::UpdateAllBoxes();
    uTrafficBinding::TermFillPortChoice();
}

void TSheetSelect::SelectInterface()
{
    uDebugLog::DebugLn("TSheetSelect.SelectInterface");
    CloseEditorAndChannelTable();
    // The pages are hidden one by one instead of through ShowPage, because the port boxes are
    // unselected and updated between hiding the old page and showing the new one.
    if (TRunSheet* sheet = TGlobal::RunSheet())
        sheet->hide();
    if (QWidget* page = TGlobal::TerminalSheet())
        page->hide();
    if (QWidget* page = TGlobal::ConsoleSheet())
        page->hide();
    uTrafficBinding::PortBoxUnselectAll();
    uTrafficBinding::PortBoxUpdateAll();
    if (QWidget* page = TGlobal::InterfaceSheet())
        page->show();
    uTrafficBinding::InterfaceSheetUpdateAdresses();
}
