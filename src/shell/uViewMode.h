#pragma once
// The two views for operating a panel on a small display: full window hides
// the top area of the main window, full screen also makes the window
// borderless and as large as its monitor. In either view a small floating
// panel at the top right keeps connect, disconnect and leave. One view is
// never entered from the other. GUI thread only.
class TViewMode {
public:
    enum TState : int { vsNormal = 0, vsFullWindow = 1, vsFullScreen = 2 };

    static TState State();
    // Each enter acts only in the normal view, each leave only in a view.
    static void EnterFullWindow();
    static void LeaveFullWindow();
    static void EnterFullScreen();
    static void LeaveFullScreen();
    // The normal view without touching the window (a new main window).
    static void Reset();
};
