#include "foundation/uDebugLog.h"

#include <gtest/gtest.h>

#include <type_traits>

// The facade must be callable from any thread and never throw.
TEST(DebugLog, RoutinesAreNoexcept)
{
    static_assert(noexcept(uDebugLog::DebugLn("a", "b", "c", "d")));
    static_assert(noexcept(uDebugLog::DebugWrite("x")));
    uDebugLog::DebugInit();
    uDebugLog::DebugNewLine();
    uDebugLog::DebugLn("TTerminal.Disconnect");
    SUCCEED();
}
