/*
 * Builds the traffic sheets into the host pages, puts view objects over the terminal and console
 * sheets, and lends raw pointers to the ports, the channel bus and the run cycle. Construction
 * goes from sheet to view to RunViews, since each step is handed the one before. The set keeps
 * owning the views, so Unhook has to run before it is destroyed.
 */
#include "ports/views/uTrafficViewSet.h"

#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "ports/uBRPort.h"

#include <QGridLayout>
#include <QScrollArea>

namespace {

// The sheet fills its page.
template <class Sheet>
Sheet* FillPage(QWidget* page, Sheet* sheet)
{
    // The page must not have a layout yet, as Qt refuses a second one; adding the sheet makes the
    // page its owner.
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet, 0, 0);
    sheet->setFont(page->font());
    return sheet;
}

QWidget* ChannelArea(QScrollArea* scroll)
{
    auto* area = new QWidget;
    area->resize(400, 0);
    scroll->setWidget(area);
    return area;
}

} // namespace

TTrafficViewSet::TTrafficViewSet(const TViewHosts& hosts, TTerm& term) : Hosts(hosts)
{
    Channels = std::make_unique<TChannelTable>(hosts.ChannelPanel, ChannelArea(hosts.ChannelScroll));
    Interface = FillPage(hosts.InterfacePage, new TInterfaceSheet(hosts.InterfacePage));
    TermSheet = FillPage(hosts.TerminalPage, new TTerminalSheet(hosts.TerminalPage));
    TermView = std::make_unique<TTermView>(term, *TermSheet, hosts.Term);
    TermView->ClearAll();
    ConsSheet = FillPage(hosts.ConsolePage, new TConsoleSheet(hosts.ConsolePage));
    Cons = std::make_unique<TCons>(*ConsSheet, hosts.Cons);
    Cons->Clear();
    RunViews = std::make_unique<TTrafficViews>(*TermView, term, *Cons);
}

TTrafficViewSet::~TTrafficViewSet() = default;

void TTrafficViewSet::HookPorts()
{
    TBRPort::SetBoxFactory(Interface.data());
}

void TTrafficViewSet::HookBus(TTerminal& terminal)
{
    terminal.SetConsole(Cons.get());
}

void TTrafficViewSet::HookRun(TRunCycle& cycle)
{
    cycle.SetViews(RunViews.get());
}

TGeneralSettingsTarget& TTrafficViewSet::SettingsTarget(TGeneralSettingsTarget& compileState)
{
    // A second call destroys the earlier target, so a reference returned before must no longer be
    // bound.
    Settings = std::make_unique<TConsSettingsTarget>(*Cons, Hosts.Cons, compileState);
    return *Settings;
}

void TTrafficViewSet::Unhook(TTerminal* terminal, TRunCycle* cycle)
{
    TBRPort::SetBoxFactory(nullptr);
    if (terminal)
        terminal->SetConsole(nullptr);
    if (cycle)
        cycle->SetViews(nullptr);
}
