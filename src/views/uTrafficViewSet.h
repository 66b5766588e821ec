#pragma once
// The traffic views of the program built together: interface sheet,
// terminal view, console and channel table, placed into the pages and panel
// that the main window provides and bound to its ribbon controls. The
// start-up routine builds one set and hooks it into the ports, the channel
// bus, the run cycle and the project's general section.
#include "views/uChannelTable.h"
#include "views/uConsoleSheet.h"
#include "views/uInterfaceSheet.h"
#include "views/uTermSheet.h"

#include <QPointer>

#include <memory>

class QScrollArea;
class TRunCycle;
class TTerm;
class TTerminal;

class TTrafficViewSet {
public:
    TTrafficViewSet() = default;
    ~TTrafficViewSet();
    TTrafficViewSet(const TTrafficViewSet&) = delete;
    TTrafficViewSet& operator=(const TTrafficViewSet&) = delete;

    // The start-up routine builds the views one by one, each into what the
    // main window provides. `panel` is PanelChannelArea, `scroll` its
    // ScrollBox1.
    void BuildChannelTable(QWidget* panel, QScrollArea* scroll);
    // The ports get their boxes from the new interface sheet.
    void BuildInterface(QWidget* page);
    // The producer half must outlive the set.
    void BuildTerminal(QWidget* page, TTerm& term, const TTermControls& controls);
    void BuildConsole(QWidget* page, const TConsControls& controls);

    // The channel bus hands its channel-0 texts to the console.
    void HookBus(TTerminal& terminal);
    // The run cycle flushes the terminal view and the console and reports
    // the run to them.
    void HookRun(TRunCycle& cycle, TTerm& term);
    // The general section reads and writes the console's values here; the
    // compile-state values go to `compileState`. Returns the target to bind.
    TGeneralSettingsTarget& SettingsTarget(TGeneralSettingsTarget& compileState);
    // Undoes the hooks (before the objects go).
    void Unhook(TTerminal* terminal, TRunCycle* cycle);

    QPointer<TInterfaceSheet> Interface;
    QPointer<TTerminalSheet> TermSheet;
    QPointer<TConsoleSheet> ConsSheet;
    std::unique_ptr<TTermView> TermView;
    std::unique_ptr<TCons> Cons;
    std::unique_ptr<TChannelTable> Channels;
    std::unique_ptr<TTrafficViews> RunViews;

private:
    TConsControls ConsControls;
    std::unique_ptr<TConsSettingsTarget> Settings;
};
