#pragma once
// The debug-trace facade: every operation may report what it is doing through
// these routines, and every routine discards its input. They take views, so a
// caller that passes literals builds no string; the calls compile to nothing.
#include <string_view>

namespace uDebugLog {

inline void DebugInit() noexcept {}
inline void DebugNewLine() noexcept {}
inline void DebugLn(std::string_view) noexcept {}
inline void DebugLn(std::string_view, std::string_view) noexcept {}
inline void DebugLn(std::string_view, std::string_view, std::string_view) noexcept {}
inline void DebugLn(std::string_view, std::string_view, std::string_view, std::string_view) noexcept {}
inline void DebugWrite(std::string_view) noexcept {}

} // namespace uDebugLog
