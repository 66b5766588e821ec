#pragma once
// Whether the channel bus is connected, as the views ask for it. The views
// are built before the bus exists, so they ask each time.
#include <functional>

using TConnectedQuery = std::function<bool()>;

namespace uBusState {

// The program's bus (uTerminal::Terminal()); false while there is none.
bool ProgramBusConnected();

} // namespace uBusState
