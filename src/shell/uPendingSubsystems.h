#pragma once
// Entry points of parts of the program that do not exist yet. Start-up, tab
// switching and the main window call each of them at its fixed place; until
// its part is built, the entry point does nothing (or reports "not
// available"). When a part arrives, its real call takes the place of the
// entry point here, without moving the call site.
#include <string>

namespace uPendingSubsystems {

// ---- second start-up stage ----
inline void CmdArgsEvaluate()
{
}

// ---- view modes ----
inline void EnterFullWindow()
{
}
inline void EnterFullScreen()
{
}
inline void LeaveFullWindow()
{
}
inline void LeaveFullScreen()
{
}

} // namespace uPendingSubsystems
