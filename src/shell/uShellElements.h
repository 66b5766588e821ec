#pragma once
// The shell's one road to the elements and sheets: the run cycle's view of
// the elements, the run preparation of the formula engine, and the class
// procedures that start-up, tab switching and the main window call.
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"

class QWidget;
class TRunSheet;

class TShellElements final : public TRunElements {
public:
    void HideCompileStateAll() override;
    void StreamStartAll() override;
    void StreamStopAll() override;
    void RefreshChanged() override;

    // Start-up: the element and sheet-editor state inside the host form,
    // whose keys and menu commands go to the sheet editor.
    static void EditPanelInit(TRunSheet* hostForm);
    static void InitSheets();
    // The sheet tab strip along the host form's bottom edge (height 20),
    // following the host's width and height.
    static void CreateTabStrip(TRunSheet* hostForm);
    static void CreateRefreshList();
    static void ReleaseAll();
    // The current sheet's edit handles follow their elements; repaint.
    static void SyncHandles();

    static void EnterRunMode();
    static void EnterEditMode();
    static bool EditMode();
    static void SetHiddenElementsVisible(bool visible);
    static void ShowCompileStateAll();
    static void HideCompileState();
    static void SetCompileStateDisplay(bool on);
    static bool CompileStateDisplay();
    // ResetValue of every element of every sheet.
    static void ResetAllValues();
    // The sheet tab strip's popup menu is allowed (edit mode) or not.
    static void SetTabStripPopup(bool on);
    static bool TabStripPopup();
    // The tab strip's popup texts in the language in force.
    static void TabStripLangUpdate();

    // The formula engine's run preparation; counted, so that a test can see
    // that start-up runs none.
    static void PrepareRun();
    // Evaluates an element's formula when one of its channels changed.
    static TEvaluator& Evaluator();
    static int PrepareRunCount();
};
