/*
 * Forwards the shell's calls to the element, sheet, edit panel and formula classes, and keeps the
 * shell's own state in one file-level object. EditPanelInit fills in the element context and
 * CreateTabStrip the strip; the popup flag and the run counter live beside them. ReleaseAll drops
 * everything again, after which the strip functions do nothing or fall back on the stored flag.
 */
#include "shell/uShellElements.h"

#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uRunPreparation.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheet.h"
#include "framework/core/uTabLeiste.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QEvent>
#include <QPointer>

#include <memory>

namespace {

// Keeps the tab strip along the bottom edge of the host form.
class TStripAnchor : public QObject {
public:
    // The host is the QObject parent, so it deletes the anchor; nothing else keeps a pointer to
    // it.
    TStripAnchor(QWidget* host, QWidget* strip) : QObject(host), FHost(host), FStrip(strip)
    {
        host->installEventFilter(this);
        Place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FHost && event->type() == QEvent::Resize)
            Place();
        // False lets the host go on to handle its own resize.
        return false;
    }

private:
    void Place()
    {
        // One pixel row stays free below the strip: in a host 600 high it covers rows 579 to 598.
        if (FStrip)
            FStrip->setGeometry(0, FHost->height() - 21, FHost->width(), 20);
    }
    QWidget* FHost;
    // Goes null when ReleaseAll deletes the strip, while the anchor still lives and still sees
    // resizes.
    QPointer<QWidget> FStrip;
};

struct TState {
    std::unique_ptr<TElementContext> Context;
    QPointer<TTabLeiste> Strip;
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

void TShellElements::EditPanelInit(TRunSheet* hostForm)
{
    // Destroys the old context before the new one is constructed; the assignment alone would let
    // the two overlap.
    State.Context.reset();
    State.Context = std::make_unique<TElementContext>(hostForm);
    State.Context->CloseEditor = [] { TPropertyEditor::CloseEditor(); };
    TEditPanel::Init();
    if (hostForm)
        TEditPanel::ConnectHost(*hostForm);
}

// Needs a real host: the anchor uses it at once to place the strip.
void TShellElements::CreateTabStrip(TRunSheet* hostForm)
{
    auto* strip = new TTabLeiste(hostForm);
    new TStripAnchor(hostForm, strip);
    strip->show();
    TSheet::ConnectTabStrip(*strip);
    State.Strip = strip;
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
    // Clears the QPointer as well, and does nothing if the host has already deleted the strip.
    delete State.Strip.data();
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
        // Raised above its sibling widgets, so that elements do not cover the handles.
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
    if (State.Strip)
        State.Strip->Initialized = on;
}

void TShellElements::TabStripLangUpdate()
{
    if (State.Strip)
        State.Strip->LangUpdate();
}

bool TShellElements::TabStripPopup()
{
    // An existing strip answers with its own flag; the stored one counts only without a strip.
    return State.Strip ? State.Strip->Initialized : State.TabStripPopup;
}

TEvaluator& TShellElements::Evaluator()
{
    return UCalculate::ElementEvaluator();
}

void TShellElements::PrepareRun()
{
    // Counts calls made through here only; the channel table's default preparation calls
    // UCalculate directly and is not counted.
    ++State.PrepareRuns;
    UCalculate::PrepareRun();
}

int TShellElements::PrepareRunCount()
{
    return State.PrepareRuns;
}
