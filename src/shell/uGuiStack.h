#pragma once
// Room on the GUI thread's stack for painting a crowded sheet. Qt paints a
// widget's children with one nested call per child that lies in the painted
// area (a few hundred bytes each), so a sheet with tens of thousands of
// elements in view needs more than the usual 8 MB. The main thread's stack
// grows on demand up to the soft limit the kernel checks at each growth, so
// raising that limit early in the program is enough; threads started later
// keep the default stack size the C library read at the program's start.
#include <cstddef>

namespace uGuiStack {

// The stack the GUI thread may grow to: enough for a few hundred thousand
// elements in view, far more than the memory of a small board holds.
inline constexpr std::size_t WantedBytes = std::size_t{64} << 20;

// Raises the soft stack limit to WantedBytes (at most to the hard limit,
// never lower than it is); the limit in effect afterwards, the largest
// size when there is none.
std::size_t Raise();

} // namespace uGuiStack
