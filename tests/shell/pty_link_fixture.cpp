// The pseudo-terminal pair of the port tests, compiled into the shell tests
// too, so that the main window's commands can reach a real serial port.
#include "ports/pty_fixture.cpp"
