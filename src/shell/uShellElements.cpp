#include "shell/uShellElements.h"

namespace {

struct TState {
    bool EditMode = false;
    bool CompileStateDisplay = false;
    bool TabStripPopup = false;
    int PrepareRuns = 0;
};

TState State;

} // namespace

void TShellElements::HideCompileStateAll()
{
    HideCompileState();
}

void TShellElements::StreamStartAll() {}

void TShellElements::StreamStopAll() {}

void TShellElements::RefreshChanged() {}

void TShellElements::EditPanelInit(QWidget*)
{
    State.EditMode = false;
}

void TShellElements::InitSheets() {}

void TShellElements::CreateRefreshList() {}

void TShellElements::ReleaseAll()
{
    State = TState{};
}

void TShellElements::SyncHandles() {}

void TShellElements::EnterRunMode()
{
    State.EditMode = false;
}

void TShellElements::EnterEditMode()
{
    State.EditMode = true;
}

bool TShellElements::EditMode()
{
    return State.EditMode;
}

void TShellElements::SetHiddenElementsVisible(bool) {}

void TShellElements::ShowCompileStateAll() {}

void TShellElements::HideCompileState() {}

void TShellElements::SetCompileStateDisplay(bool on)
{
    State.CompileStateDisplay = on;
}

bool TShellElements::CompileStateDisplay()
{
    return State.CompileStateDisplay;
}

void TShellElements::ResetAllValues() {}

void TShellElements::SetTabStripPopup(bool on)
{
    State.TabStripPopup = on;
}

bool TShellElements::TabStripPopup()
{
    return State.TabStripPopup;
}

void TShellElements::PrepareRun()
{
    ++State.PrepareRuns;
}

int TShellElements::PrepareRunCount()
{
    return State.PrepareRuns;
}
