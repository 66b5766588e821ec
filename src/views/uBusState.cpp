/*
 * Looks up the bus and its flag on each call, caching nothing.
 */
#include "views/uBusState.h"

#include "foundation/uTerminal.h"

namespace uBusState {

bool ProgramBusConnected()
{
    const TTerminal* terminal = uTerminal::Terminal();
    return terminal && terminal->Connected.load();
}

} // namespace uBusState
