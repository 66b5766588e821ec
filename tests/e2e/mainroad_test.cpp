// The first panel end to end: a numeric display on "#5+1" and a push button
// on "#7", first with the receive simulation, then connected over UDP to the
// device simulator.
#include "support/udp_peer_fixture.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "elements/senders/uBRButton.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Both tests start from the same panel, with the port side coming from UdpPeerTest. SetUp here
// builds the field lists before creating the elements, sets their sources and only then prepares
// the run, so a test can simulate frames at once.
class MainRoadTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRNumericDisp::BuildFLSet();
        TBRButton::BuildFLSet();
        Display = static_cast<TBRNumericDisp*>(TBRNumericDisp::ElemCreate());
        Button = static_cast<TBRButton*>(TBRButton::ElemCreate());
        std::string source = "#5+1";
        Display->SetSource(source);
        source = "#7";
        Button->SetSource(source);
        PrepareRun();
    }

    TBRNumericDisp* Display = nullptr;
    TBRButton* Button = nullptr;
};

TEST_F(MainRoadTest, ReceivedNumberIsShownAndPressedButtonSends)
{
    // Without a compiled source the display could not compute "#5+1", so the test stops here
    // rather than fail on every later value.
    ASSERT_TRUE(Display->Compiled);
    ASSERT_TRUE(Button->Compiled);
    EXPECT_EQ(Button->OutChannel, 7);

    // A comma is taken as decimal separator: 12,3 is read as 12.3, plus 1 gives 13.3.
    Simulate("#5F12,3;");
    EXPECT_EQ(Display->ValueText->text(), "13.3");
    // A text frame on the same channel leaves the last number standing.
    Simulate("#5SHallo;");
    EXPECT_EQ(Display->ValueText->text(), "13.3");
    int decimal = 3;
    TBRNumericDisp::DecimalField.Set(Display, decimal);
    bool fixed = true;
    TBRNumericDisp::FixedDecimalField.Set(Display, fixed);
    // With three fixed decimals the reset zero keeps its trailing places, "0.000"; without the
    // fixed setting it reads "0" further down.
    Display->ResetValue();
    EXPECT_EQ(Display->ValueText->text(), "0.000");
    decimal = 2;
    TBRNumericDisp::DecimalField.Set(Display, decimal);
    fixed = false;
    TBRNumericDisp::FixedDecimalField.Set(Display, fixed);

    ASSERT_TRUE(Connect());
    // Cleared before sending, so that a flag left by the steps above cannot end the wait early.
    Display->Changed = false;
    ASSERT_TRUE(Device.SendFrame("#5F12.3;"));
    // The port thread stores the number; nothing shows before the tick.
    for (int i = 0; i < 500 && !Display->Changed.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 500 rounds of 10 ms, about 5 s, so a lost frame fails here instead
    // of hanging.
    ASSERT_TRUE(Display->Changed.load());
    EXPECT_EQ(Display->ValueText->text(), "0");
    Terminal.Run().RefreshTimerTick();
    EXPECT_EQ(Display->ValueText->text(), "13.3");

    Button->B1->click();
    // Comparing the whole list also proves that one click sends a single frame.
    EXPECT_EQ(FramesAtDevice(), std::vector<std::string>{"#7F1;"});
    EXPECT_EQ(Button->LastSend.Kind, skSent);
}

// The shipped example opens into the same panel.
TEST_F(MainRoadTest, ExampleProjectHoldsTheDisplayAndTheButton)
{
    const std::filesystem::path example = std::filesystem::path(BRENLO_EXAMPLES_DIR) / "first-panel/first-panel.brlo";
    ASSERT_TRUE(std::filesystem::exists(example)) << example;
    // Empties the sheet that SetUp filled, so the count of two below covers the example's elements
    // alone.
    TSheet::DeleteElements(Sheet(0));
    TUDPPort::BuildFLSet();
    TFileLoad::FileName = example.string();
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(TBRPort::PortCount(), 2); // the fixture's port and the example's
    auto* udp = dynamic_cast<TUDPPort*>(TBRPort::PortAt(1));
    ASSERT_NE(udp, nullptr);
    EXPECT_EQ(udp->Ip, "127.0.0.1");
    EXPECT_EQ(udp->Port, "15005");
    EXPECT_EQ(udp->ClientIp, "127.0.0.1");
    EXPECT_EQ(udp->ClientPort, "15006");
    const auto& elements = Sheet(0)->Elements;
    ASSERT_EQ(elements.size(), 2u);
    // The size check above keeps both indexes in range; a wrong type or order in the project gives
    // a null pointer here.
    auto* display = dynamic_cast<TBRNumericDisp*>(elements[0]);
    auto* button = dynamic_cast<TBRButton*>(elements[1]);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(display->Source, "#5");
    EXPECT_EQ(display->NameText->text(), "Messwert=#5=");
    EXPECT_EQ(button->Source, "#7");
    EXPECT_EQ(button->B1->text(), "Taster =>#7");
    // The run prepared in SetUp predates the loaded elements, so it is prepared again.
    PrepareRun();
    Simulate("#5F12.3;");
    // This source is plain "#5" with nothing added, so 12.3 stays 12.3, followed by the unit.
    EXPECT_EQ(display->ValueText->text(), "12.3 V");
}

} // namespace
