#pragma once
// The spine of the program: the one-time construction of every single
// object in a fixed order (Init), the second stage on the first turn of the
// event loop (SecondInit) and the shutdown when the main window closes.
// Everything runs in the GUI thread. Init is called once per main window;
// Release frees what Init built (at the end of the program, and between
// tests), while the main window still exists.
#include <QString>

#include <string>
#include <vector>

class QWidget;
class TEmbeddedModalFormItem;
class TEmbeddedModalFormManager;
class TMainForm;
class TRunCycle;
class TRunSheet;
class TTabBar;
class TTerm;
class TTerminal;
class TVirtualTickcount64;

class TGlobal {
public:
    // The pause after the sheet tab strip (milliseconds); tests set 0.
    static inline int PauseMs = 500;

    static void Init(TMainForm& mainForm);
    static void SecondInit();
    static void Shutdown();
    static void Release();

    // ---- the single objects (null before Init and after Release) ----
    static TMainForm* MainForm();
    static TRunSheet* RunSheet();
    static TTabBar* TabBar();
    static QWidget* InterfaceSheet();
    static QWidget* TerminalSheet();
    static QWidget* ConsoleSheet();
    static TEmbeddedModalFormManager* ModalHost();
    static TEmbeddedModalFormItem* AboutItem();
    static TEmbeddedModalFormItem* SettingsItem();
    static QWidget* FormAbout();
    static QWidget* FormGlobalSettings();
    static TTerminal* Terminal();
    static TRunCycle* Cycle();
    static TVirtualTickcount64* TickCounter();

    // The steps that Init and SecondInit ran, in order (names of the calls).
    static const std::vector<std::string>& StartupTrace();
    static int SecondInitCount();
    // True once the second stage has run to its end.
    static bool Ready();
    static int ShutdownCount();
};
