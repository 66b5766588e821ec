#include "shell/uShellElements.h"

#include "framework/uBRControls.h"
#include "framework/uEditMode.h"
#include "framework/uRunPreparation.h"
#include "framework/uElementContext.h"
#include "framework/uSheet.h"

#include <memory>

namespace {

struct TState {
    std::unique_ptr<TElementContext> Context;
    bool TabStripPopup = false;
    int PrepareRuns = 0;
};

TState State;

} // namespace

void TShellElements::HideCompileStateAll()
{
    HideCompileState();
}

void TShellElements::StreamStartAll()
{
    TBRElement::StreamStartAll();
}

void TShellElements::StreamStopAll()
{
    TBRElement::StreamStopAll();
}

void TShellElements::RefreshChanged()
{
    TBRElement::RefreshChanged();
}

void TShellElements::EditPanelInit(QWidget* hostForm)
{
    State.Context.reset();
    State.Context = std::make_unique<TElementContext>(hostForm);
    TEditPanel::Init();
}

void TShellElements::InitSheets()
{
    TSheet::InitSheets();
}

void TShellElements::CreateRefreshList()
{
    TBRElement::CreateRefreshList();
}

void TShellElements::ReleaseAll()
{
    State.Context.reset();
    State = TState{};
}

void TShellElements::SyncHandles()
{
    TSheet* sheet = TSheet::CurrentSheet();
    if (!sheet)
        return;
    if (sheet->EditPanel) {
        sheet->EditPanel->SyncHandles();
        sheet->EditPanel->raise();
    }
    sheet->update();
}

void TShellElements::EnterRunMode()
{
    TSheet::EnterRunMode();
}

void TShellElements::EnterEditMode()
{
    TSheet::EnterEditMode();
}

bool TShellElements::EditMode()
{
    return TEditPanel::EditMode();
}

void TShellElements::SetHiddenElementsVisible(bool visible)
{
    UCalculate::SetHiddenElementsVisible(visible);
}

void TShellElements::ShowCompileStateAll()
{
    TBRElement::ShowCompileStateAll();
}

void TShellElements::HideCompileState()
{
    TBRElement::HideCompileStateAll();
}

void TShellElements::SetCompileStateDisplay(bool on)
{
    TBRElement::SetCompileStateDisplay(on);
}

bool TShellElements::CompileStateDisplay()
{
    return TBRElement::CompileStateDisplay();
}

void TShellElements::ResetAllValues()
{
    for (TSheet* sheet : TSheet::SheetList())
        for (TBRElement* element : sheet->Elements)
            element->ResetValue();
}

void TShellElements::SetTabStripPopup(bool on)
{
    State.TabStripPopup = on;
}

bool TShellElements::TabStripPopup()
{
    return State.TabStripPopup;
}

TEvaluator& TShellElements::Evaluator()
{
    return UCalculate::ElementEvaluator();
}

void TShellElements::PrepareRun()
{
    ++State.PrepareRuns;
    UCalculate::PrepareRun();
}

int TShellElements::PrepareRunCount()
{
    return State.PrepareRuns;
}
