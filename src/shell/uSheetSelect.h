#pragma once
// The page switch of the main tab bar: each tab shows its ribbon page and its
// page area, and moves the program between edit mode and run mode. Only the
// edit tab disconnects.
class TTabBar;

class TSheetSelect {
public:
    enum TTab { TabRun = 0, TabEdit = 1, TabConsole = 2, TabTerminal = 3, TabInterface = 4 };

    // The tab bar's change handler.
    static void TabChange(TTabBar* sender);

    static void SelectRun();
    static void SelectEdit();
    static void SelectConsole();
    static void SelectTerminal();
    static void SelectInterface();
};
