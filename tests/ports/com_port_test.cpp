#include "ports/uComPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(ComPort, AvailablePortsFromScanText)
{
    std::string many;
    Lines hundred;
    for (int i = 0; i < 120; ++i) {
        many += (i ? "," : "") + std::string("/dev/ttyUSB") + std::to_string(i);
        if (i < 100)
            hundred.push_back("/dev/ttyUSB" + std::to_string(i));
    }
    const std::pair<std::string, Lines> rows[] = {
        {"", {"-"}},
        {"/dev/ttyUSB0", {"/dev/ttyUSB0"}},
        {"/dev/ttyUSB0,/dev/ttyACM1", {"/dev/ttyUSB0", "/dev/ttyACM1"}},
        {"a,,b,", {"a", "", "b", ""}},
        {many, hundred},
    };
    for (const auto& [scan, lines] : rows)
        EXPECT_EQ(TComPort::AvailablePortsFromScan(scan), lines) << scan.substr(0, 40);
}

TEST(ComPort, DefaultsAndDescription)
{
    TComPort port;
    EXPECT_EQ(port.Port, "COM5");
    EXPECT_EQ(port.Baudrate, 115200);
    EXPECT_EQ(port.Databit, 8);
    EXPECT_EQ(port.Parity, 'N');
    EXPECT_EQ(port.Stopbit, 0);
    EXPECT_FALSE(port.Disabled);
    EXPECT_FALSE(port.Filter.FilterActive);
    EXPECT_EQ(port.Filter.FilterLow, 50);
    EXPECT_EQ(port.Filter.FilterHigh, 999);
    EXPECT_EQ(port.GetDescription(), "COM5 | 115200");
}

TEST(ComPort, EmptyParityKeepsTheLetter)
{
    TComPort port;
    std::string text = "E";
    port.SetParity(text);
    EXPECT_EQ(port.Parity, 'E');
    text.clear();
    port.SetParity(text);
    EXPECT_EQ(port.Parity, 'E');
    port.GetParity(text);
    EXPECT_EQ(text, "E");
}

} // namespace
