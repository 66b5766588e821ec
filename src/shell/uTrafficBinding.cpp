/*
 * Owns the single set of traffic views and lets the rest of the shell reach it without holding a
 * pointer. The Create functions make the set on first use and build one view each into it; HookBus
 * then ties the finished views to the bus and the run cycle, and Release undoes this and frees the
 * set. The entry points in the second half look the set up on each call and do nothing while their
 * view is absent, so they may be called before start-up and after Release.
 */
#include "shell/uTrafficBinding.h"

#include "framework/core/uElementContext.h"
#include "shell/uAbout.h"
#include "shell/uInit.h"
#include "shell/uMain.h"
#include "views/uChannelTable.h"
#include "views/uInterfaceSheet.h"
#include "views/uPlatformForms.h"
#include "views/uTrafficViewSet.h"

#include <memory>

namespace {

// A function-local static, constructed at the first call; it holds null until Built fills it.
std::unique_ptr<TTrafficViewSet>& Set()
{
    static std::unique_ptr<TTrafficViewSet> set;
    return set;
}

// Only the Create functions come through here. Everything else uses Set or Views, which create
// nothing, so a late call cannot bring the set back after Release.
TTrafficViewSet& Built()
{
    if (!Set())
        Set() = std::make_unique<TTrafficViewSet>();
    return *Set();
}

} // namespace

namespace uTrafficBinding {

void CreateChannelTable(TMainForm& form)
{
    // The hook below is installed only if an element context exists at this moment; a context made
    // later does not get it. The lambda captures nothing and finds the table on each call, so it
    // stays harmless after Release.
    Built().BuildChannelTable(form.PanelChannelArea, form.ScrollBox1);
    // The sheet editor hides the table when the user works on the sheet.
    if (TElementContext* context = TElementContext::Current())
        context->HideChannelTable = [] { uTrafficBinding::ChannelTableHide(); };
}

void CreateInterfaceSheet(QWidget* page)
{
    Built().BuildInterface(page);
}

void CreateTerminalView(QWidget* page, TMainForm& form, TTerm& term)
{
    // The check box, port choice and status frame belong to the main window's form; the view is
    // handed pointers to them.
    TTermControls controls;
    controls.CheckBox1 = form.CheckBox1;
    controls.ComboPortChoice = form.ComboPortChoice;
    controls.StatusFrame = form.StatusFrame;
    Built().BuildTerminal(page, term, controls);
}

void CreateConsole(QWidget* page, TMainForm& form)
{
    TConsControls controls;
    controls.CheckBoxConsActive = form.CheckBoxConsActive;
    controls.CheckBoxConsRec = form.CheckBoxConsRec;
    controls.StatusFrame1 = form.StatusFrame1;
    controls.StatusFrameConsRec = form.StatusFrameConsRec;
    controls.ConsFontColor = form.ConsFontColor;
    controls.ConsBackColor = form.ConsBackColor;
    Built().BuildConsole(page, controls);
}

void HookBus(TTerminal& terminal, TRunCycle& cycle, TTerm& term)
{
    // All or nothing: unless both the console and the terminal view are built, neither the bus nor
    // the run cycle is hooked.
    if (!Set() || !Set()->Cons || !Set()->TermView)
        return;
    Set()->HookBus(terminal);
    Set()->HookRun(cycle, term);
}

TGeneralSettingsTarget& SettingsTarget(TGeneralSettingsTarget& compileState)
{
    // Without a console the caller gets its own object back, so the reference is valid in either
    // case.
    if (!Set() || !Set()->Cons)
        return compileState;
    return Set()->SettingsTarget(compileState);
}

void Release(TTerminal* terminal, TRunCycle* cycle)
{
    if (!Set())
        return;
    // Must come before the reset: unhooking is done by the set itself, which is gone afterwards.
    Set()->Unhook(terminal, cycle);
    Set().reset();
}

TTrafficViewSet* Views()
{
    return Set().get();
}

} // namespace uTrafficBinding

// The entry points of the main window and the tab switch.
namespace uTrafficBinding {

namespace {
// Null while there is no set. Callers also test the view they need, since the set can exist before
// that view is built.
TTrafficViewSet* V()
{
    return uTrafficBinding::Views();
}
} // namespace

void ChannelTableCreate()
{
    // Does nothing until the main window is there.
    if (TMainForm* form = TGlobal::MainForm())
        uTrafficBinding::CreateChannelTable(*form);
}
void ChannelTableHide()
{
    if (V() && V()->Channels)
        V()->Channels->Hide();
}
void ChannelTableShow()
{
    if (V() && V()->Channels)
        V()->Channels->Show();
}

void InterfaceSheetInit()
{
    if (QWidget* page = TGlobal::InterfaceSheet())
        uTrafficBinding::CreateInterfaceSheet(page);
}
void InterfaceSheetUpdateAdresses()
{
    if (V() && V()->Interface)
        V()->Interface->UpdateAdresses();
}
void PortBoxUnselectAll()
{
    if (V() && V()->Interface)
        V()->Interface->UnselectAll();
}
void PortBoxUpdateAll()
{
    if (V() && V()->Interface)
        V()->Interface->UpdateAll();
}
void PortBoxDeleteMarked()
{
    if (V() && V()->Interface)
        V()->Interface->DeleteMarked();
}
void AddSerialDeviceNames()
{
    // The platform helper takes the sheet by reference, so its existence is settled first.
    if (V() && V()->Interface)
        uPlatform::AddSerialDeviceNames(*V()->Interface);
}
void InterfaceSheetLangUpdate()
{
    if (TTrafficViewSet* views = Views(); views && views->Interface)
        views->Interface->LangUpdate();
}

void ChannelTableLangUpdate()
{
    if (TTrafficViewSet* views = Views(); views && views->Channels)
        views->Channels->LangUpdate();
}

void AdaptFontSizes()
{
    // Works from the two forms and not from the set, so the call is made whether or not views are
    // built.
    uPlatform::AdaptFontSizes(TGlobal::MainForm(), TGlobal::FormAbout());
}

void TermClearAll()
{
    if (V() && V()->TermView)
        V()->TermView->ClearAll();
}
void TermFillPortChoice()
{
    if (V() && V()->TermView)
        V()->TermView->FillPortChoice();
}
void TermUpdateActive()
{
    if (V() && V()->TermView)
        V()->TermView->UpdateActive();
}
void TermPortChoiceChange()
{
    if (V() && V()->TermView)
        V()->TermView->PortChoiceChange();
}

void ConsClear()
{
    if (V() && V()->Cons)
        V()->Cons->Clear();
}
void ConsSetActive(bool on)
{
    if (V() && V()->Cons)
        V()->Cons->SetActive(on);
}
void ConsSetRecording(bool on)
{
    if (V() && V()->Cons)
        V()->Cons->SetRecording(on);
}
void ConsChooseFont()
{
    if (V() && V()->Cons)
        V()->Cons->ChooseFont();
}
void ConsChooseRecordFile()
{
    if (V() && V()->Cons)
        V()->Cons->ChooseRecordFile();
}
void ConsChooseFontColor()
{
    if (V() && V()->Cons)
        V()->Cons->ChooseFontColor();
}
void ConsChooseBackColor()
{
    if (V() && V()->Cons)
        V()->Cons->ChooseBackColor();
}
void ConsScrollToEnd()
{
    if (V() && V()->Cons)
        V()->Cons->ScrollToEnd();
}

} // namespace uTrafficBinding
