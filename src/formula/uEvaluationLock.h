#pragma once
// The one lock that makes formula evaluations exclusive: the receive lock of
// the program's terminal. Code that changes state an evaluation may read
// (memory-function state, the table functions) from the GUI thread takes it.
#include "foundation/uTerminal.h"

#include <mutex>

namespace uEvaluationLock {

// Holds the receive lock of uTerminal::Terminal(), or nothing while the
// program has no terminal (then no port can evaluate either).
inline std::unique_lock<std::recursive_mutex> Lock()
{
    TTerminal* terminal = uTerminal::Terminal();
    if (terminal == nullptr)
        return {};
    return std::unique_lock(terminal->ReceiveLock);
}

} // namespace uEvaluationLock
