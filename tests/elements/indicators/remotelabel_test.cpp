/*
 * Checks the remote label, which shows the text frames of a single channel. A frame goes in
 * through Simulate, and the label's text is read straight afterwards. Further tests look at the
 * defaults, the saved keys, the clone and the room that the frame leaves for the label.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRRemoteLabel.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"

namespace {

class RemoteLabelTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRRemoteLabel::BuildFLSet();
        TBRRemoteLabel::BuildListing();
    }
    TBRRemoteLabel* NewLabel() { return static_cast<TBRRemoteLabel*>(TBRRemoteLabel::ElemCreate()); }
};

TEST_F(RemoteLabelTest, NewLabelSectionAndListing)
{
    TBRRemoteLabel* l = NewLabel();
    EXPECT_EQ(l->Kind, 5);
    EXPECT_EQ(l->TypeName, "BRRemoteLabel");
    EXPECT_EQ(l->Direction, fdTextIn);
    EXPECT_EQ(l->size(), QSize(200, 50));
    EXPECT_EQ(l->Label->text(), "leer");
    EXPECT_EQ(l->Label->font().pointSize(), 12);
    EXPECT_TRUE(l->Label->wordWrap());
    EXPECT_EQ(l->Label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(l->Refresh);
    EXPECT_EQ(KeysOf(SaveSection(l)),
              (std::vector<std::string>{"BRREMOTELABEL", "disabled", "denom", "source", "position", "size", "font",
                                        "bckGndColor", "frameColor", "framewidth"}));
    const auto& rows = TBRRemoteLabel::Listing()->Entries;
    // Must hold before rows are taken by index, up to 13 below.
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(dynamic_cast<TEEETitelActive*>(rows[0])->Caption, "Fernanzeige");
    EXPECT_NE(dynamic_cast<TEEEEingang*>(rows[3]), nullptr);
    EXPECT_EQ(dynamic_cast<TEEEBeschreibung*>(rows[13])->height(), 100);

    // Moved away first, so that 0, 0 is seen to be the clone's own place and not a copy of the
    // original's.
    l->move(20, 30);
    l->Clone();
    ASSERT_NE(l->LastClone, nullptr);
    EXPECT_EQ(l->LastClone->pos(), QPoint(0, 0));
    l->move(0, 0);
    EXPECT_EQ(SaveSection(l->LastClone), SaveSection(l));
}

TEST_F(RemoteLabelTest, TextFramesOnOneChannelShowAndResetShowsLeer)
{
    TBRRemoteLabel* l = NewLabel();
    TBRRemoteLabel* sum = NewLabel();
    std::string source = "#5";
    l->SetSource(source);
    source = "#5+1";
    // The second label listens to the same channel through a formula, which can take no text, so
    // it keeps its start text throughout.
    sum->SetSource(source);
    PrepareRun();
    struct Row {
        const char* frame;
        const char* shown;
    };
    // The rows build on each other: a frame that does not concern the label leaves the text of the
    // row before, as the one for channel 6 does.
    const Row rows[] = {
        {"#5SEins;", "Eins"},
        {"#5F12,3;", "Eins"}, // numbers never change the text
        {"#5S<b>fett</b>;", "<b>fett</b>"},
        {"#6SZwei;", "<b>fett</b>"},
    };
    for (const Row& row : rows) {
        Simulate(row.frame);
        EXPECT_EQ(l->Label->text(), row.shown) << row.frame;
        EXPECT_EQ(sum->Label->text(), "leer") << "a formula is no single channel";
    }
    // Plain text is what makes the tags in the third frame appear as characters instead of as bold
    // type.
    EXPECT_EQ(l->Label->textFormat(), Qt::PlainText);
    l->ResetValue();
    EXPECT_EQ(l->Label->text(), "leer");
}

TEST_F(RemoteLabelTest, LabelKeepsTheFrameFree)
{
    TBRRemoteLabel* l = NewLabel();
    EXPECT_EQ(l->Label->geometry(), QRect(6, 6, 188, 38));
    int width = 10;
    l->SetFrameWidth(width);
    l->resize(120, 60);
    l->PanelResize(l); // the resize handler (a hidden test sheet gets no resize events)
    // The frame of 10 is taken off on both sides: 120 - 20 = 100 and 60 - 20 = 40.
    EXPECT_EQ(l->Label->geometry(), QRect(10, 10, 100, 40));
}

} // namespace
