#pragma once
// The program's traffic views (interface sheet, terminal view, console,
// channel table): built by the start-up routine into the main window's pages
// and hooked into the ports, the channel bus, the run cycle and the
// project's general section. The main window's handlers and the tab switch
// reach them through the calls below.
class QWidget;
class TGeneralSettingsTarget;
class TMainForm;
class TRunCycle;
class TTerm;
class TTerminal;
class TTrafficViewSet;

namespace uTrafficBinding {

void CreateChannelTable(TMainForm& form);
void CreateInterfaceSheet(QWidget* page);
void CreateTerminalView(QWidget* page, TMainForm& form, TTerm& term);
void CreateConsole(QWidget* page, TMainForm& form);
// Once the channel bus and its run cycle exist.
void HookBus(TTerminal& terminal, TRunCycle& cycle, TTerm& term);
// The general section's target: the console's values here, the compile
// state in `compileState`.
TGeneralSettingsTarget& SettingsTarget(TGeneralSettingsTarget& compileState);
// Unhooks and frees the views (the main window still exists).
void Release(TTerminal* terminal, TRunCycle* cycle);

// The views; null before start-up and after Release.
TTrafficViewSet* Views();

// ---- channel table view ----
void ChannelTableCreate();
void ChannelTableHide();
void ChannelTableShow();

// ---- interface sheet and port boxes ----
void InterfaceSheetInit();
void InterfaceSheetUpdateAdresses();
void PortBoxUnselectAll();
void PortBoxUpdateAll();
void PortBoxDeleteMarked();
void AddSerialDeviceNames();

// ---- terminal and console views ----
void TermClearAll();
void TermFillPortChoice();
void TermUpdateActive();
void TermPortChoiceChange();
void ConsClear();
void ConsSetActive(bool on);
void ConsSetRecording(bool on);
void ConsChooseFont();
void ConsChooseRecordFile();
void ConsChooseFontColor();
void ConsChooseBackColor();
void ConsScrollToEnd();

// A language switch: the interface sheet's words and port boxes, the
// channel table's titles.
void InterfaceSheetLangUpdate();
void ChannelTableLangUpdate();

// Second start-up stage: the views' small fonts.
void AdaptFontSizes();

} // namespace uTrafficBinding
