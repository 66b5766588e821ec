/*
 * Tests the layout, captions, saved section and click behaviour of TBRSwitch, a bar of one to ten
 * switches. SetUp makes a new Bar for each test, which then changes it through setters and clicks
 * switches by index. A click updates the pressed states first and then sends a number whose
 * meaning depends on the mode, so the tests compare states and frames together.
 */
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRSwitch.h"

namespace {

class SwitchBarTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRSwitch::BuildFLSet();
        TBRSwitch::BuildListing();
        Bar = static_cast<TBRSwitch*>(TBRSwitch::ElemCreate());
    }
    // The setters take a reference and may correct the value in it. This helper drops the
    // correction; a test that wants to see it calls the setter itself.
    void Set(void (TBRSwitch::*setter)(int&), int value) { (Bar->*setter)(value); }
    void Mode(int mode) { TBRSwitch::ModeField.Set(Bar, mode); }
    std::string Pressed() const
    {
        std::string states;
        // One digit per switch in use, switch 0 first: "01000" means that only switch 1 of five is
        // pressed.
        for (int i = 0; i < Bar->SwitchQty(); ++i)
            states += Bar->Switch(i)->Pressed() ? '1' : '0';
        return states;
    }

    TBRSwitch* Bar = nullptr;
};

TEST_F(SwitchBarTest, NewBarLayoutAndSection)
{
    EXPECT_EQ(Bar->Kind, 7);
    EXPECT_EQ(Bar->TypeName, "BRSwitch");
    EXPECT_EQ(Bar->Frame.BrushColor, 0xEEEEEEu);
    EXPECT_EQ(Bar->Switch(0)->geometry(), QRect(6, 6, 54, 38));
    EXPECT_EQ(Bar->Switch(1)->geometry(), QRect(60, 6, 54, 38));
    EXPECT_EQ(Bar->Switch(0)->Caption(), "Aus");
    EXPECT_EQ(Bar->Switch(1)->Caption(), "Ein");
    EXPECT_EQ(Pressed(), "10");
    // 98 free pixels over 3 switches: 33, 33, 32.
    Bar->resize(110, 50);
    Set(&TBRSwitch::SetSwitchQty, 3);
    // The free width is 110 - 2 * 6 = 98. Divided by 3 it leaves 2 pixels over, which go to the
    // first two switches.
    EXPECT_EQ(Bar->Switch(0)->geometry(), QRect(6, 6, 33, 38));
    EXPECT_EQ(Bar->Switch(1)->geometry(), QRect(39, 6, 33, 38));
    EXPECT_EQ(Bar->Switch(2)->geometry(), QRect(72, 6, 32, 38));
    // The count is held between 1 and 10, and the setter writes the kept value back into its
    // argument.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{0, 1}, {15, 10}}) {
        int qty = asked;
        Bar->SetSwitchQty(qty);
        EXPECT_EQ(qty, kept);
    }
}

TEST_F(SwitchBarTest, OrientationKeepsEachSwitchAndTheLabelGrowsTheElement)
{
    // Each switch stays 54 by 38, so the element changes: upright it is 54 + 12 wide and 2 * 38 +
    // 12 high, lying 2 * 54 + 12 by 38 + 12.
    Set(&TBRSwitch::SetIsVert, 1);
    EXPECT_EQ(Bar->size(), QSize(66, 88));
    EXPECT_EQ(Bar->Switch(1)->geometry(), QRect(6, 44, 54, 38));
    Set(&TBRSwitch::SetIsVert, 0);
    EXPECT_EQ(Bar->size(), QSize(120, 50));
    bool on = true;
    std::string name = "Licht";
    Bar->SetDenom(name);
    TBRSwitch::ShowDenomField.Set(Bar, on);
    EXPECT_EQ(Bar->Caption->text(), "Licht");
    EXPECT_EQ(Bar->height(), 50 + Bar->LabelHeight);
    EXPECT_EQ(Bar->Switch(0)->height(), 38) << "the switches keep their height";

    // The stored size wins over the label and the orientation on load.
    const std::string saved = SaveSection(Bar);
    auto* loaded = static_cast<TBRSwitch*>(LoadSection(saved));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->size(), Bar->size());
    EXPECT_EQ(loaded->Switch(0)->Pressed(), true) << "states are not saved";
}

TEST_F(SwitchBarTest, ClicksSendByMode)
{
    std::string out = "#5";
    Bar->SetSource(out);
    PrepareRun();
    Bar->ButtonClick(1);
    EXPECT_EQ(Bar->LastSend.Kind, skNotAccepted);
    EXPECT_EQ(Pressed(), "01") << "the state stands also when nothing is sent";
    ASSERT_TRUE(Connect());
    Set(&TBRSwitch::SetSwitchQty, 5);
    struct Row {
        int mode;
        int click;
        std::vector<std::string> frames;
        std::string pressed;
    };
    // Each row starts from the states the previous one left, so their order matters. mdXor sends
    // the index. mdSwitchbar sends index * 10 plus the new state: switch 4 on gives 41, switch 3
    // off gives 30. mdDipSwitch sends a bit mask with switch 0 as bit 0: "10001" is 1 + 16 = 17,
    // and switch 2 adds 4.
    const Row rows[] = {
        {TBRSwitch::mdXor, 1, {}, "01000"}, // a click on the pressed one: nothing
        {TBRSwitch::mdXor, 3, {"#5F3;"}, "00010"},
        {TBRSwitch::mdSwitchbar, 4, {"#5F41;"}, "00011"},
        {TBRSwitch::mdSwitchbar, 3, {"#5F30;"}, "00001"},
        {TBRSwitch::mdDipSwitch, 0, {"#5F17;"}, "10001"},
        {TBRSwitch::mdDipSwitch, 2, {"#5F21;"}, "10101"},
    };
    for (const Row& row : rows) {
        Mode(row.mode);
        Bar->ButtonClick(row.click);
        EXPECT_EQ(FramesAtDevice(), row.frames) << row.mode << " " << row.click;
        EXPECT_EQ(Pressed(), row.pressed);
    }
    // Hidden switches keep their state but do not count.
    Set(&TBRSwitch::SetSwitchQty, 3);
    // Switches 0 and 2 are still pressed, so this click gives 1 + 2 + 4 = 7; switch 4 would have
    // added 16.
    Bar->ButtonClick(1);
    EXPECT_EQ(FramesAtDevice(), (std::vector<std::string>{"#5F7;"}));
    EXPECT_TRUE(Bar->Switch(4)->Pressed());
}

TEST_F(SwitchBarTest, CaptionsOnlyForSwitchesInUse)
{
    Set(&TBRSwitch::SetSwitchQty, 4);
    auto* loaded =
        static_cast<TBRSwitch*>(LoadSection("BRSWITCH\nswitchQty 4\ncaption2 \"Zwei\"\ncaption7 \"Sieben\"\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Switch(2)->Caption().toStdString(), "Zwei");
    EXPECT_EQ(loaded->Switch(7)->Caption().toStdString(), "") << "not below the switch count";
    const auto keys = KeysOf(SaveSection(loaded));
    // Saving follows the same limit: caption0 to caption3 are written once each, the others not at
    // all.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "caption" + std::to_string(i)), i < 4 ? 1 : 0) << i;
}

} // namespace
