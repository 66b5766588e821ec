#pragma once
// The traffic views of the program built together: interface sheet,
// terminal view, console and channel table, placed into the pages and panel
// that the main window provides and bound to its ribbon controls. The
// start-up routine builds one set and hooks it into the ports, the channel
// bus, the run cycle and the project's general section.
#include "ports/views/uChannelTable.h"
#include "ports/views/uConsoleSheet.h"
#include "ports/views/uInterfaceSheet.h"
#include "ports/views/uTermSheet.h"

#include <QPointer>

#include <memory>

class QScrollArea;
class TRunCycle;
class TTerm;
class TTerminal;

// What the main window hands to the views.
struct TViewHosts {
    QWidget* InterfacePage = nullptr;
    QWidget* TerminalPage = nullptr;
    QWidget* ConsolePage = nullptr;
    QWidget* ChannelPanel = nullptr;   // PanelChannelArea
    QScrollArea* ChannelScroll = nullptr; // ScrollBox1
    TConsControls Cons;
    TTermControls Term;
};

class TTrafficViewSet {
public:
    // Builds the sheets into the pages; the producer half of the terminal
    // view must outlive the set.
    TTrafficViewSet(const TViewHosts& hosts, TTerm& term);
    ~TTrafficViewSet();
    TTrafficViewSet(const TTrafficViewSet&) = delete;
    TTrafficViewSet& operator=(const TTrafficViewSet&) = delete;

    // The ports get their boxes from the interface sheet.
    void HookPorts();
    // The channel bus hands its channel-0 texts to the console.
    void HookBus(TTerminal& terminal);
    // The run cycle flushes the views and reports the run to them.
    void HookRun(TRunCycle& cycle);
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
    TViewHosts Hosts;
    std::unique_ptr<TConsSettingsTarget> Settings;
};
