/*
 * Wires one shared registry object, the ports' static pointers and the project-saving hook to a
 * terminal, and clears them all again.
 */
#include "ports/uPortRegistry.h"

#include "foundation/uFileLoad.h"
#include "foundation/uTerminal.h"

namespace {

TBRPortRegistry& Registry()
{
    static TBRPortRegistry registry;
    return registry;
}

} // namespace

void TBRPortRegistry::Install(TTerminal& terminal, TTerm* term)
{
    TBRPort::SetBus(&terminal);
    TBRPort::SetTerm(term);
    TBRPort::SetRunCycle(&terminal.Run());
    terminal.Run().SetPorts(&Registry());
    TFileLoad::PortWalk = [] { return TBRPort::SaveItems(); };
}

void TBRPortRegistry::Uninstall(TTerminal& terminal)
{
    // The cycle lets go of the registry first, before the ports lose their pointers.
    terminal.Run().SetPorts(nullptr);
    TBRPort::SetRunCycle(nullptr);
    TBRPort::SetTerm(nullptr);
    TBRPort::SetBus(nullptr);
    TFileLoad::PortWalk = nullptr;
}
