#pragma once
// The program's close request (SIGTERM, SIGINT). Long reads that keep the
// GUI thread from its event loop (a project, the settings, a table file) ask
// it as they go and stop at once, so that the close is obeyed within moments
// wherever the program is reading.
namespace uCloseRequest {

// Async-signal-safe: a signal handler may call it.
void Set(bool requested) noexcept;
bool Requested() noexcept;

} // namespace uCloseRequest
