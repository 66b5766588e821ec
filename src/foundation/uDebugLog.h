#pragma once
// The debug-trace facade: every operation may report what it is doing through
// these routines, and every routine discards its input. They take views, so a
// caller that passes literals builds no string; the calls compile to nothing.
// Only Fault writes something.
#include <string_view>

namespace uDebugLog {

inline void DebugInit() noexcept {}
inline void DebugNewLine() noexcept {}
inline void DebugLn(std::string_view) noexcept {}
inline void DebugLn(std::string_view, std::string_view) noexcept {}
inline void DebugLn(std::string_view, std::string_view, std::string_view) noexcept {}
inline void DebugLn(std::string_view, std::string_view, std::string_view, std::string_view) noexcept {}
inline void DebugWrite(std::string_view) noexcept {}

// A fault that the program caught and went on after (an exception out of one
// element's redraw, say). Unlike the debug lines above, faults always reach
// Qt's message log as warnings, so they are never silently lost.
void Fault(std::string_view where, std::string_view what) noexcept;

} // namespace uDebugLog
