/*
 * Clicks a two-position picture switch and checks that each left click flips it, sends the new
 * position and changes the pictures. The position is kept in the switch itself and flips whether
 * or not the frame goes out; saving, loading and cloning leave it behind and start at 0. Pictures
 * 1 and 2 stand for the two positions, and 3 and 4 are their marked forms, shown along with them
 * while the mouse is over the element. The fixture resolves picture names in a temporary project
 * directory through static TFileLoad state.
 */
#include "support/mouse_events.h"
#include "support/picture_files.h"
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRBmpSwitch.h"
#include "foundation/uGlobalSettings.h"

#include <QTemporaryDir>

namespace {

namespace m = uMouseEvents;

class BmpSwitchTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRBmpSwitch::BuildFLSet();
        TBRBmpSwitch::BuildListing();
        ASSERT_TRUE(Project.isValid());
        TFileLoad::ProjectPath = Project.path().toStdString() + "/";
    }
    void TearDown() override
    {
        TFileLoad::ProjectPath.clear();
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    TBRBmpSwitch* NewSwitch(std::string source = "")
    {
        auto* s = static_cast<TBRBmpSwitch*>(TBRBmpSwitch::ElemCreate());
        s->SetSource(source);
        return s;
    }
    static void SetFile(TBRBmpSwitch* s, int i, const std::string& name)
    {
        // The index is static and has to be set before SetFileImage, which reads which of the four
        // pictures is meant from it.
        TFileLoad::EntryIndex = i;
        std::string value = name;
        s->SetFileImage(value);
    }
    // The visible pictures, as a string of the picture numbers.
    static std::string Visible(const TBRBmpSwitch* s)
    {
        // Unlike a single number, the string can hold several pictures: 13 means that picture 1
        // and its marked form 3 are both on show.
        std::string shown;
        for (int i = 1; i <= 4; ++i)
            if (!s->Image(i)->isHidden())
                shown += std::to_string(i);
        return shown;
    }

    QTemporaryDir Project;
};

TEST_F(BmpSwitchTest, NewSwitchHasTheClassDefaults)
{
    TBRBmpSwitch* s = NewSwitch();
    EXPECT_EQ(s->Kind, 20);
    EXPECT_EQ(s->TypeName, "BRBmpSwitch");
    EXPECT_EQ(s->size(), QSize(55, 88));
    EXPECT_EQ(s->Frame.BrushColor, 0x707070u);
    EXPECT_EQ(s->Denom, "Schalter");
    EXPECT_EQ(s->Caption->text(), "") << "the name is not shown";
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(Visible(s), "1");
    // The position key is not the switch's state: it is in the section although a switch saved at
    // position 1 loads at 0.
    EXPECT_EQ(KeysOf(SaveSection(s)),
              (std::vector<std::string>{"BRBmpSwitch", "disabled", "denom", "source", "showDenom", "showSource",
                                        "position", "mode", "fileImage1", "fileImage2", "fileImage3", "fileImage4",
                                        "font", "frameColor", "framewidth", "showAnim"}));
}

TEST_F(BmpSwitchTest, EachClickFlipsAndSendsThePosition)
{
    TBRBmpSwitch* s = NewSwitch("#5");
    PrepareRun();
    ASSERT_TRUE(Connect());
    using V = std::vector<std::string>;
    struct Row {
        int mode;
        const char* text;
        double number;
        TDecimalSeparator separator;
        V frames; // two clicks
    };
    // The position is added as a digit to the end of the payload text: X gives X1 and X0, 2.5 with
    // a comma gives 2,51 and 2,50, and 2 gives 21 and 20. It is not added to the number. Two
    // clicks bring the switch back to 0, so the next row starts from there.
    const Row rows[] = {
        {0, "", 0, dsSystem, V{"#5F1;", "#5F0;"}},   {1, "X", 0, dsSystem, V{"#5SX1;", "#5SX0;"}},
        {1, "", 0, dsSystem, V{"#5S1;", "#5S0;"}},   {2, "", 2.5, dsKomma, V{"#5F2,51;", "#5F2,50;"}},
        {2, "", 2, dsSystem, V{"#5F21;", "#5F20;"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "mode " << r.mode << " " << r.text << r.number);
        int mode = r.mode;
        s->SetMode(mode);
        std::string text = r.text;
        s->SetFreeText(text);
        double number = r.number;
        s->SetFreeNumber(number);
        TGlobalSettings::SetDecimalSeparator(r.separator);
        m::Click(s->Caption);
        EXPECT_EQ(Visible(s), "2");
        m::Click(s->Caption);
        EXPECT_EQ(Visible(s), "1");
        EXPECT_EQ(FramesAtDevice(), r.frames);
    }
    // A right click does nothing; a click while disconnected still flips.
    m::Click(s->Caption, Qt::RightButton);
    EXPECT_EQ(s->Position(), 0);
    Terminal.Disconnect();
    int standard = 0;
    // The last row left mode 2; mode 0 makes the payload the bare position again.
    s->SetMode(standard);
    m::Click(s->Caption);
    EXPECT_EQ(s->Position(), 1);
    EXPECT_EQ(s->LastSend.Kind, skNotAccepted);
    ASSERT_TRUE(Connect());
    m::Click(s->Caption);
    // The click made while disconnected moved the switch to 1, so this one sends 0. The earlier
    // frame does not arrive late.
    EXPECT_EQ(FramesAtDevice(), V{"#5F0;"});
}

TEST_F(BmpSwitchTest, MarkedPicturesWhileHovered)
{
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "off.png", 40, 100));
    ASSERT_TRUE(uPictureFiles::Write(Project.path(), "mark.png", 40, 100));
    struct Row {
        const char* pos0;
        const char* marked0;
        const char* marked1;
        std::string hovered0; // visible when hovered at position 0
        std::string hovered1; // and at position 1
    };
    // A built-in position picture comes with its built-in marked form. Once off.png replaces
    // picture 1, a marked form shows for a position only if a file was given for it, so the third
    // row expects 13 at position 0 but just 2 at position 1.
    const Row rows[] = {
        {"", "", "", "13", "24"},
        {"off.png", "", "", "1", "2"},
        {"off.png", "mark.png", "", "13", "2"},
        {"off.png", "", "mark.png", "1", "24"},
        {"", "mark.png", "", "13", "24"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.pos0 << "/" << r.marked0 << "/" << r.marked1);
        // A new switch for each row, since files and position would otherwise carry over.
        TBRBmpSwitch* s = NewSwitch();
        SetFile(s, 1, r.pos0);
        SetFile(s, 3, r.marked0);
        SetFile(s, 4, r.marked1);
        m::Hover(s->Caption, true);
        EXPECT_EQ(Visible(s), r.hovered0);
        // Flips the switch with the mouse still over it, so the marked picture has to change along
        // with the position.
        s->B1MouseClick();
        EXPECT_EQ(Visible(s), r.hovered1);
        m::Hover(s->Caption, false);
        EXPECT_EQ(Visible(s), "2");
    }
    // Only the position-0 picture sizes the element.
    TBRBmpSwitch* s = NewSwitch();
    SetFile(s, 2, "off.png");
    EXPECT_EQ(s->size(), QSize(55, 88));
    SetFile(s, 1, "off.png");
    // The own picture plus the frame of 6 on both sides: 40 + 12 by 100 + 12. The same file as
    // picture 2 left the built-in size alone.
    EXPECT_EQ(s->size(), QSize(52, 112));
}

TEST_F(BmpSwitchTest, ThePositionIsNeverSaved)
{
    TBRBmpSwitch* s = NewSwitch("#5");
    int mode = 2;
    s->SetMode(mode);
    double number = 4.5;
    s->SetFreeNumber(number);
    s->B1MouseClick();
    // Without a position of 1 at this point, the zeros expected after loading and cloning would
    // prove nothing.
    ASSERT_EQ(s->Position(), 1);
    const std::string section = SaveSection(s);
    const auto keys = KeysOf(section);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "freeNumber"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "freeText"), keys.end());
    auto* loaded = static_cast<TBRBmpSwitch*>(LoadSection(section));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Position(), 0);
    EXPECT_EQ(SaveSection(loaded), section);
    s->Clone();
    ASSERT_NE(s->LastClone, nullptr);
    // The clone is taken from a switch standing at 1, so 0 shows that the position is not copied
    // either.
    EXPECT_EQ(static_cast<TBRBmpSwitch*>(s->LastClone)->Position(), 0);
    EXPECT_EQ(SaveSection(s->LastClone), section);
}

} // namespace
