/*
 * Exercises an element that takes numbers or texts from an input channel, or the result of an
 * input formula, and passes them on to an output channel. Tests set both sources, compile with
 * PrepareRun and mostly connect before frames arrive. Forward sends real frames from the UDP
 * device and collects what returns, while Simulate feeds a frame in without needing a connection.
 * Besides the frames, the tests watch the stored value and a running count of posted animations,
 * which depends on visibility and on the showAnim setting.
 */
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRInOut.h"
#include "foundation/uGlobalSettings.h"
#include "framework/core/uSheet.h"
#include "framework/widgets/uBuiltInImages.h"

namespace {

class InOutTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRInOut::BuildFLSet();
        TBRInOut::BuildListing();
        // Outgoing numbers are written with this global separator, so the expected frames need it
        // fixed; TearDown returns it to dsSystem.
        TGlobalSettings::SetDecimalSeparator(dsPoint);
        Io = static_cast<TBRInOut*>(TBRInOut::ElemCreate());
    }
    void TearDown() override
    {
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    void Sources(std::string in, std::string out)
    {
        Io->SetSource(in);
        Io->SetOutSource(out);
    }
    void ShowAnim(bool on) { Io->SetShowAnim(on); }
    // Frames from the device to the port, handled in the port's thread;
    // what reaches the device back within a while.
    std::vector<std::string> Forward(const std::vector<std::string>& frames, std::size_t expected)
    {
        for (const std::string& frame : frames)
            EXPECT_TRUE(Device.SendFrame(frame));
        std::vector<std::string> back;
        // Polls at most 100 times, so a frame that never comes ends in a failed comparison instead
        // of a hang. Whatever a poll returns is kept whole, so surplus frames in the last batch
        // also show up in the result.
        for (int i = 0; i < 100 && back.size() < expected; ++i)
            for (const std::string& frame : Device.Receive(10))
                back.push_back(frame);
        return back;
    }

    TBRInOut* Io = nullptr;
};

TEST_F(InOutTest, NewForwarderLayoutAndSection)
{
    EXPECT_EQ(Io->Kind, 0);
    EXPECT_EQ(Io->TypeName, "BRInOut");
    EXPECT_EQ(Io->Direction, fdNumberText);
    EXPECT_EQ(Io->size(), QSize(120, 60));
    EXPECT_EQ(Io->Frame.PenColor, 0xC0C0C0u);
    EXPECT_EQ(Io->NameLabel->geometry(), QRect(3, 0, 117, 20));
    EXPECT_EQ(Io->InLabel->geometry(), QRect(28, 20, 117, 20));
    EXPECT_EQ(Io->OutLabel->geometry(), QRect(28, 40, 117, 20));
    EXPECT_EQ(Io->Arrow->geometry(), QRect(6, 27, 20, 28));
    EXPECT_EQ(uBuiltInImages::Find("forward").size(), QSize(20, 28));
    EXPECT_EQ(Io->NameLabel->text(), "E/A-Kanal");
    EXPECT_EQ(Io->Output->TypeName, "BRInOutLineOut");
    EXPECT_EQ(Io->Output->Direction, fdOut);
    EXPECT_TRUE(Io->Output->Attached);
    EXPECT_EQ(Io->Output->size(), QSize(0, 0));
    // Set to true first, so that false can only come from the getter.
    bool anim = true;
    Io->GetShowAnim(anim);
    EXPECT_FALSE(anim);
    Sources("#3+1", "#8");
    EXPECT_EQ(Io->InLabel->text(), "#3+1");
    EXPECT_EQ(Io->OutLabel->text(), "#8");
    EXPECT_EQ(KeysOf(SaveSection(Io)),
              (std::vector<std::string>{"BRINOUT", "disabled", "denom", "inSource", "outSource", "showDenom",
                                        "position", "size", "hideInRun", "showAnim"}));
    // The output source is cut to 255 characters.
    std::string longOut(300, '#');
    Io->SetOutSource(longOut);
    EXPECT_EQ(Io->Output->Source.size(), 255);
    EXPECT_EQ(TBRInOut::Listing()->Entries.size(), 14u);
}

TEST_F(InOutTest, TheNameLineDecidesTheHeightButAStoredHeightWins)
{
    // Hiding the name takes one 20 pixel line away: the height drops from 60 to 40, and both
    // labels and the arrow move up by 20, the arrow from 27 to 7.
    bool off = false;
    Io->SetShowDenom(off);
    EXPECT_TRUE(Io->NameLabel->isHidden());
    EXPECT_EQ(Io->height(), 40);
    EXPECT_EQ(Io->InLabel->y(), 0);
    EXPECT_EQ(Io->OutLabel->y(), 20);
    EXPECT_EQ(Io->Arrow->y(), 7);
    EXPECT_EQ(Io->NameLabel->text(), " ");
    bool on = true;
    Io->SetShowDenom(on);
    EXPECT_EQ(Io->height(), 60);
    EXPECT_EQ(Io->InLabel->y(), 20);
    EXPECT_EQ(Io->Arrow->y(), 27);

    Io->SetShowDenom(off);
    int tall = 60;
    // With the name hidden the natural height is 40, so a stored 60 can be told from a computed
    // one. After loading, the height is the stored 60 while the labels still follow the hidden
    // name line.
    Io->SetElemHeight(tall);
    auto* loaded = static_cast<TBRInOut*>(LoadSection(SaveSection(Io)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->height(), 60);
    EXPECT_EQ(loaded->InLabel->y(), 0);
}

TEST_F(InOutTest, ForwardsNumbersAndTextsInThePortThread)
{
    Sources("#3", "#8");
    PrepareRun();
    ASSERT_TRUE(Io->Compiled && Io->Output->Compiled);
    ASSERT_TRUE(Connect());
    // The number is read and written anew, so a comma on the way in becomes a point on the way
    // out.
    EXPECT_EQ(Forward({"#3F1,25;"}, 1), std::vector<std::string>{"#8F1.25;"});
    EXPECT_EQ(Forward({"#3SHallo Welt;"}, 1), std::vector<std::string>{"#8SHallo Welt;"});
    EXPECT_EQ(Io->GetText(), "Hallo Welt");
    EXPECT_EQ(Io->AnimsPosted(), 0) << "showAnim is off by default";

    Terminal.Disconnect();
    Sources("#3+1", "#8");
    PrepareRun();
    ASSERT_TRUE(Connect());
    // The text stands between two numbers to show that it is dropped without stopping the number
    // after it: 1 + 1 gives 2 and 2.5 + 1 gives 3.5.
    EXPECT_EQ(Forward({"#3F1;", "#3SText;", "#3F2,5;"}, 2), (std::vector<std::string>{"#8F2;", "#8F3.5;"}))
        << "a formula passes no texts";
}

TEST_F(InOutTest, WhatIsNotForwardedAndWhatAnimates)
{
    Host->show();
    ShowAnim(true);
    struct Row {
        const char* in;
        const char* out;
        bool connect;
        int animKind; // 0: no animation
        std::vector<std::string> frames;
    };
    const Row rows[] = {
        {"#3", "#8", false, skNotAccepted, {}},
        {"#3", "#8", true, skSent, {"#8F5;"}},
        {"#3", "", true, 0, {}},             // compute only
        {"#3", "#8+1", true, skUnbound, {}}, // an output that is no channel
        {"#3+", "#8", true, 0, {}},          // an input that did not compile is never computed
    };
    for (const Row& r : rows) {
        // Each row starts disconnected; the first row depends on that to get skNotAccepted.
        Terminal.Disconnect();
        Sources(r.in, r.out);
        PrepareRun();
        if (r.connect) {
            ASSERT_TRUE(Connect());
        }
        // The count runs on through all rows, so only its growth in this row is compared.
        const int before = Io->AnimsPosted();
        Simulate("#3F5;");
        // The input is computed even when nothing can be sent, so the value is 5 also for an empty
        // or unusable output. Comparing with a std::string compares the characters, not the
        // pointers.
        EXPECT_EQ(Io->GetValue(), r.in == std::string("#3+") ? 0.0 : 5.0) << r.in;
        EXPECT_EQ(Io->AnimsPosted() - before, r.animKind ? 1 : 0) << r.in << " -> " << r.out;
        if (r.animKind) {
            EXPECT_EQ(Io->LastAnimKind(), r.animKind) << r.in << " -> " << r.out;
        }
        if (r.connect) {
            EXPECT_EQ(FramesAtDevice(), r.frames) << r.in << " -> " << r.out;
        }
        // Clears the 5 of this row. Otherwise the next row could pass on a stale value, and the
        // input that does not compile would not read 0.
        Io->StoreValue(0);
    }
}

TEST_F(InOutTest, HiddenForwardersForwardWithoutAnimation)
{
    Host->show();
    ShowAnim(true);
    Sources("#3", "#8");
    PrepareRun();
    ASSERT_TRUE(Connect());
    // Forwarding goes on while the sheet or the element is hidden; only the animation is dropped.
    // Each hidden case therefore first waits for its frame and then checks that the count is still
    // 0.
    Io->Sheet()->hide(); // another sheet is shown
    EXPECT_EQ(Forward({"#3F1;"}, 1), std::vector<std::string>{"#8F1;"});
    EXPECT_EQ(Io->AnimsPosted(), 0);
    Io->Sheet()->show();
    Io->hide(); // hidden in run mode
    EXPECT_EQ(Forward({"#3F2;"}, 1), std::vector<std::string>{"#8F2;"});
    EXPECT_EQ(Io->AnimsPosted(), 0);
    Io->show();
    EXPECT_EQ(Forward({"#3F3;"}, 1), std::vector<std::string>{"#8F3;"});
    // Forwarding runs in the port's thread, so a frame back at the device does not prove that the
    // animation has been counted yet. The test waits for the count.
    EXPECT_TRUE(PumpUntil([this] { return Io->AnimsPosted() == 1; }));
    EXPECT_EQ(Io->LastAnimKind(), skSent);
}

TEST_F(InOutTest, CompileStateFrame)
{
    struct Row {
        const char* in;
        const char* out;
        bool disabled;
        TColor pen;
    };
    // Disabled wins over valid sources, and two empty sources are as grey as a disabled element.
    // An input without an output is valid, since it just computes. One source that fails, on
    // either side, turns the frame red.
    const Row rows[] = {
        {"#3", "#8", true, 0xC0C0C0},  {"", "", false, 0xC0C0C0},      {"#3", "", false, 0x85C47D},
        {"#3", "#8", false, 0x85C47D}, {"#3+", "#8", false, 0x2222BD}, {"#3", "#8+1", false, 0x2222BD},
    };
    for (const Row& r : rows) {
        Sources(r.in, r.out);
        bool disabled = r.disabled;
        // Set for every row, because the first row disables the element and the later ones need it
        // enabled again.
        Io->SetDisabled(disabled);
        PrepareRun();
        Io->ShowCompileState();
        EXPECT_EQ(Io->Frame.PenColor, r.pen) << r.in << " -> " << r.out << " " << r.disabled;
    }
}

} // namespace
