/*
 * Builds the traffic views one by one into the caller's pages, then lends plain pointers to them
 * to the bus and the run cycle. BuildTerminal and BuildConsole come before HookRun, which
 * dereferences both views, and BuildConsole also before HookBus and SettingsTarget. Unhook takes
 * the lent pointers back while the views still exist.
 */
#include "views/uTrafficViewSet.h"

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
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet, 0, 0);
    sheet->setFont(page->font());
    return sheet;
}

QWidget* ChannelArea(QScrollArea* scroll)
{
    // Created without a parent: setWidget hands it to the scroll area, which deletes it.
    auto* area = new QWidget;
    area->resize(400, 0);
    scroll->setWidget(area);
    return area;
}

} // namespace

// Members go in reverse order of declaration, so Settings and RunViews end before the Cons and
// TermView they were built on. The sheets belong to their pages.
TTrafficViewSet::~TTrafficViewSet() = default;

void TTrafficViewSet::BuildChannelTable(QWidget* panel, QScrollArea* scroll)
{
    Channels = std::make_unique<TChannelTable>(panel, ChannelArea(scroll));
}

void TTrafficViewSet::BuildInterface(QWidget* page)
{
    Interface = FillPage(page, new TInterfaceSheet(page));
    TBRPort::SetBoxFactory(Interface.data());
}

void TTrafficViewSet::BuildTerminal(QWidget* page, TTerm& term, const TTermControls& controls)
{
    TermSheet = FillPage(page, new TTerminalSheet(page));
    TermView = std::make_unique<TTermView>(term, *TermSheet, controls);
}

void TTrafficViewSet::BuildConsole(QWidget* page, const TConsControls& controls)
{
    ConsControls = controls;
    ConsSheet = FillPage(page, new TConsoleSheet(page));
    Cons = std::make_unique<TCons>(*ConsSheet, controls);
}

void TTrafficViewSet::HookBus(TTerminal& terminal)
{
    terminal.SetConsole(Cons.get());
}

void TTrafficViewSet::HookRun(TRunCycle& cycle, TTerm& term)
{
    RunViews = std::make_unique<TTrafficViews>(*TermView, term, *Cons);
    cycle.SetViews(RunViews.get());
}

TGeneralSettingsTarget& TTrafficViewSet::SettingsTarget(TGeneralSettingsTarget& compileState)
{
    // A second call frees the earlier target, so a reference returned before dangles.
    Settings = std::make_unique<TConsSettingsTarget>(*Cons, ConsControls, compileState);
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
