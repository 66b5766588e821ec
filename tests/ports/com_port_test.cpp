/*
 * Covers a serial port's settings: splitting a scan text into port names, the defaults, the parity
 * letter rule, and saving to and loading from a project file. The file tests create ports in a
 * shared port list or write the file text by hand, then go through TFileLoad and look at the list
 * or at the file again. They empty that list between saving and reloading, so that what they find
 * afterwards was read from the file.
 */
#include "ports/uComPort.h"
#include "ports/port_section_fixture.h"

#include "foundation/uFileLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(ComPort, AvailablePortsFromScanText)
{
    std::string many;
    Lines hundred;
    for (int i = 0; i < 120; ++i) {
        // Puts a comma before each name except the first. The text holds 120 names but just the
        // first 100 are expected back, which pins the upper limit of the list.
        many += (i ? "," : "") + std::string("/dev/ttyUSB") + std::to_string(i);
        if (i < 100)
            hundred.push_back("/dev/ttyUSB" + std::to_string(i));
    }
    // An empty scan gives the single entry "-", not an empty list. Empty fields are kept, also
    // after a trailing comma: "a,,b," gives four entries.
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
    // The bounds have values even while the filter is off, and they are saved with the port.
    EXPECT_EQ(port.Filter.FilterLow, 50);
    EXPECT_EQ(port.Filter.FilterHigh, 999);
    EXPECT_EQ(port.GetDescription(), "COM5 | 115200");
}

// The first character of the text when it is a parity letter; any other
// text keeps the letter the port has (a new port's "N").
TEST(ComPort, ParityTakesOnlyAParityLetter)
{
    // Matching is case-sensitive and looks at the first byte without skipping blanks, so "e" and "
    // E" change nothing. The escaped rows start with bytes of multi-byte UTF-8 characters, one of
    // them cut short; none may end up as the parity.
    const std::pair<std::string, char> rows[] = {
        {"E", 'E'}, {"Odd", 'O'}, {"M", 'M'}, {"S", 'S'}, {"N", 'N'}, {"", 'N'},
        {"\xC3\x89ven", 'N'}, {"\xC3", 'N'}, {"\xEF\xBF\xBD", 'N'}, {"e", 'N'}, {"X", 'N'}, {" E", 'N'},
    };
    for (const auto& [given, kept] : rows) {
        TComPort port;
        // A modifiable copy, because GetParity writes its answer into the string it is given.
        std::string text = given;
        port.SetParity(text);
        EXPECT_EQ(port.Parity, kept) << given;
        port.GetParity(text);
        EXPECT_EQ(text, std::string(1, kept)) << given;
    }
    // Starting from E tells keeping the port's own letter apart from falling back to N, which the
    // rows above cannot do on a new port.
    TComPort port;
    std::string text = "E";
    port.SetParity(text);
    for (std::string other : {"", "\xC3\x89ven"}) {
        port.SetParity(other);
        EXPECT_EQ(port.Parity, 'E');
    }
}

class ComPortSection : public PortSectionFixture {
protected:
    // Sets up the field table that saving and loading of BRCOMPORT sections work from.
    void BuildSets() override { TComPort::BuildFLSet(); }
};

TEST_F(ComPortSection, DefaultPortSavesTheNineLines)
{
    TComPort::PortCreate();
    ASSERT_TRUE(TFileLoad::SaveProject());
    // Compares the whole text, so order and spelling of the lines are part of the format. Texts
    // are quoted, numbers and booleans are not, and both filter bounds share one line.
    EXPECT_EQ(FileText(), "BRCOMPORT\n"
                          "disabled false\n"
                          "port \"COM5\"\n"
                          "baudrate 115200\n"
                          "databit 8\n"
                          "parity \"N\"\n"
                          "stopbit 0\n"
                          "filterActive false\n"
                          "filterBounds x=50 y=999\n");
}

TEST_F(ComPortSection, LoadingRestoresEveryField)
{
    auto& saved = TComPort::PortCreate();
    // Every value differs from its default, so a field lost on saving or loading shows up as a
    // default below.
    saved.Disabled = true;
    saved.Port = "/dev/ttyUSB1";
    saved.Baudrate = 7200;
    saved.Databit = 7;
    saved.Parity = 'M';
    saved.Stopbit = 2;
    saved.Filter = {true, 100, 200};
    ASSERT_TRUE(TFileLoad::SaveProject());
    // From here on the test looks at the list again and no longer uses the saved reference.
    TBRPort::FreeAll();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TBRPort::PortCount(), 1);
    // The cast also checks that the loader made a port of the right type.
    auto* port = dynamic_cast<TComPort*>(TBRPort::PortAt(0));
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->Disabled);
    EXPECT_EQ(port->Port, "/dev/ttyUSB1");
    EXPECT_EQ(port->Baudrate, 7200);
    EXPECT_EQ(port->Databit, 7);
    EXPECT_EQ(port->Parity, 'M');
    EXPECT_EQ(port->Stopbit, 2);
    EXPECT_TRUE(port->Filter.FilterActive);
    EXPECT_EQ(port->Filter.FilterLow, 100);
    EXPECT_EQ(port->Filter.FilterHigh, 200);
    EXPECT_EQ(port->FLSet, TComPort::ComSet);
}

// "Éven" in a file loads as the default letter and saves as it, so the
// second round trip gives the first one's file.
TEST_F(ComPortSection, AParityTextOfAnotherCharacterSurvivesRoundTrips)
{
    // Fields left out of a section are allowed; the file still loads.
    WriteFile("BRCOMPORT\nparity \"\xC3\x89ven\"\n");
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TBRPort::PortCount(), 1);
    EXPECT_EQ(dynamic_cast<TComPort*>(TBRPort::PortAt(0))->Parity, 'N');
    ASSERT_TRUE(TFileLoad::SaveProject());
    const std::string first = FileText();
    EXPECT_NE(first.find("parity \"N\"\n"), std::string::npos) << first;
    // Without emptying the list, the second file could hold more than the one section it is
    // compared with.
    TBRPort::FreeAll();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_TRUE(TFileLoad::SaveProject());
    EXPECT_EQ(FileText(), first);
}

TEST_F(ComPortSection, HandEditedValues)
{
    // Each BRCOMPORT line opens a new port, so the second parity belongs to the second port and
    // leaves the first alone.
    WriteFile("BRCOMPORT\nparity \"\"\nstopbit 1\nBRCOMPORT\nparity \"Even\"\n");
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TBRPort::PortCount(), 2);
    auto* first = static_cast<TComPort*>(TBRPort::PortAt(0));
    EXPECT_EQ(first->Parity, 'N'); // an empty letter keeps the port's own
    EXPECT_EQ(first->Stopbit, 1);
    EXPECT_EQ(static_cast<TComPort*>(TBRPort::PortAt(1))->Parity, 'E');
}

} // namespace
