#pragma once
// Routines that depend on the Linux target. Here: which serial lines exist.
#include <string>
#include <string_view>

namespace uPlatform {

// The device files of the serial lines present, joined by ","; empty when
// there are none. Lines without a driver (virtual consoles, pseudo terminals)
// are left out, and so are lines of the PC UART driver that have no UART
// behind them or whose device file cannot be opened.
std::string ScanSerialPorts();

// The same over another tree: ttyClassDir stands for /sys/class/tty and
// devDir for /dev (tests use a fake tree).
std::string ScanSerialPorts(std::string_view ttyClassDir, std::string_view devDir);

} // namespace uPlatform
