// Run preparation and evaluation: what each direction makes of a formula,
// whom the channels recompute, and what an element receives.
#include "calculate_fixture.h"

#include "foundation/uNotifys.h"
#include "formula/uMemFunctions.h"

#include <string>
#include <vector>

namespace {

// One formula in one direction and the state that Prepare must leave behind. inChannels keeps
// every read in order, repeats included, while listensOn names each channel once: "#5+#5" gives
// {5, 5} and {5}.
struct TDirectionCase {
    int direction;
    const char* formula;
    bool compiled;
    bool neutral;
    int outChannel;
    std::vector<int> inChannels;
    std::vector<int> listensOn; // channels that list the element once
    // Compared only for compiled fdNumberText rows, so the other rows leave it at its default.
    bool isExpression = false;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its direction and
// formula instead of dumping its bytes.
void PrintTo(const TDirectionCase& c, std::ostream* os) { *os << c.direction << " '" << c.formula << "'"; }

class DirectionTable : public CalculateTest, public ::testing::WithParamInterface<TDirectionCase> {
};

TEST_P(DirectionTable, CompilesAndRegisters)
{
    const TDirectionCase& c = GetParam();
    TBRElement& element = Add(c.direction, c.formula);
    element.OutChannel = 77; // whatever the last run left
    // Both members start out wrong on purpose. Rows that expect channel 0 or a bare channel then
    // pass only if Prepare really writes them, not because a fresh element happens to hold the
    // same value.
    element.IsExpression = true;
    Prepare();
    EXPECT_EQ(element.Compiled, c.compiled);
    EXPECT_EQ(element.Neutral, c.neutral);
    EXPECT_EQ(element.OutChannel, c.outChannel);
    EXPECT_EQ(element.InChannels.Items(), c.inChannels);
    // Walks the whole channel table, so a listing on an unexpected channel fails too. Comparing
    // with a one-element vector also catches an element that is listed twice.
    for (int channel = 0; channel < TTerminal::ChannelCount; ++channel) {
        const bool listens = std::find(c.listensOn.begin(), c.listensOn.end(), channel) != c.listensOn.end();
        EXPECT_EQ(Listeners(channel), listens ? std::vector<TBRElement*>{&element} : std::vector<TBRElement*>{})
            << "channel " << channel;
        // The check of c.compiled matters for channel 0: "#12+1" fails with outChannel 0, and
        // without the check the loop would expect a trigger there.
        const bool triggers = c.direction == fdOut && channel == c.outChannel && c.compiled;
        EXPECT_EQ(Triggers(channel), triggers ? std::vector<TBRElement*>{&element} : std::vector<TBRElement*>{})
            << "channel " << channel;
    }
    if (c.direction == fdNumberText && c.compiled) {
        EXPECT_EQ(element.IsExpression, c.isExpression);
    }
}

// An empty formula is neutral, not failed. A formula that fails in the parser, such as "#1+",
// still reports the channels it read but is listed on none. Only a bare channel counts as no
// expression: "#3" gives false, "(#3)" gives true.
INSTANTIATE_TEST_SUITE_P(
    Directions, DirectionTable,
    ::testing::Values(
        TDirectionCase{fdNumberIn, "#5+#5", true, false, 0, {5, 5}, {5}},
        TDirectionCase{fdNumberIn, "#5*2", true, false, 0, {5}, {5}},
        // ";" ends the expression, but every channel read is listened to
        TDirectionCase{fdNumberIn, "#1;#2", true, false, 0, {1, 2}, {1, 2}},
        TDirectionCase{fdNumberIn, "#1+", false, false, 0, {1}, {}},
        TDirectionCase{fdNumberIn, "", false, true, 0, {}, {}},
        TDirectionCase{fdNumberIn, "ans()+1", true, false, 0, {}, {}},
        TDirectionCase{fdTextIn, "#07", true, false, 0, {7}, {7}},
        TDirectionCase{fdTextIn, "#7+1", false, false, 0, {7}, {}},
        TDirectionCase{fdTextIn, "'x'", false, false, 0, {}, {}},
        TDirectionCase{fdTextIn, "", false, true, 0, {}, {}},
        TDirectionCase{fdOut, "#12", true, false, 12, {}, {}},
        TDirectionCase{fdOut, "#12+1", false, false, 0, {}, {}},
        TDirectionCase{fdOut, "", false, true, 0, {}, {}},
        TDirectionCase{fdOut, "#1000", false, false, 0, {}, {}},
        TDirectionCase{fdNumberText, "#3", true, false, 0, {3}, {3}, false},
        TDirectionCase{fdNumberText, "#3*10", true, false, 0, {3}, {3}, true},
        TDirectionCase{fdNumberText, "(#3)", true, false, 0, {3}, {3}, true},
        TDirectionCase{fdNumberText, "#3*", false, false, 0, {3}, {}}));

TEST_F(CalculateTest, ElementsThatDoNotCalculateAreCompiledButNotListening)
{
    TBRElement& number = Add(fdNumberIn, "#5");
    TBRElement& text = Add(fdTextIn, "#6");
    TBRElement& both = Add(fdNumberText, "#7");
    for (TBRElement* element : {&number, &text, &both})
        element->Calculated = false;
    Prepare();
    for (TBRElement* element : {&number, &text, &both})
        EXPECT_TRUE(element->Compiled);
    EXPECT_FALSE(both.IsExpression);
    for (int channel : {5, 6, 7})
        EXPECT_TRUE(Listeners(channel).empty()) << channel;
}

TEST_F(CalculateTest, ListenersAreRecomputedInListOrder)
{
    TBRElement& first = Add(fdNumberIn, "#4+1");
    TBRElement& second = Add(fdNumberIn, "#4*2");
    TBRElement& sender = Add(fdOut, "#4");
    Prepare();
    EXPECT_EQ(Listeners(4), (std::vector<TBRElement*>{&first, &second}));
    EXPECT_EQ(Triggers(4), std::vector<TBRElement*>{&sender});
    SetChannel(4, 0.0);
    // With 3 on channel 4 the listeners get 3+1 = 4 and 3*2 = 6. The sender shares the channel but
    // is only a trigger, so no value comes back to it.
    EXPECT_TRUE(Frame("#4F3;"));
    EXPECT_EQ(first.GetValue(), 4.0);
    EXPECT_EQ(second.GetValue(), 6.0);
    EXPECT_EQ(sender.Values.load(), 0);
}

TEST_F(CalculateTest, NumbersAndTextsReachTheDirectionsThatTakeThem)
{
    TBRElement& gauge = Add(fdNumberIn, "#5*2");
    TBRElement& label = Add(fdTextIn, "#5");
    TBRElement& lone = Add(fdNumberText, "#5");
    TBRElement& scaled = Add(fdNumberText, "#5*10");
    Prepare();

    // A number goes to the number directions: 3*2 = 6, the bare 3, and 3*10 = 30. The text input
    // gets no SetValue call.
    EXPECT_TRUE(Frame("#5F3;"));
    EXPECT_EQ(gauge.GetValue(), 6.0);
    EXPECT_EQ(label.Values.load(), 0);
    EXPECT_EQ(lone.GetValue(), 3.0);
    EXPECT_EQ(scaled.GetValue(), 30.0);

    // A text goes to the text input and to the fdNumberText element with a bare channel. "#5*10"
    // is an expression and takes no text, and the number stored by the frame before stays 3.
    EXPECT_TRUE(Frame("#5Shallo welt;"));
    EXPECT_EQ(gauge.GetValue(), 6.0);
    EXPECT_EQ(gauge.Texts.load(), 0);
    EXPECT_EQ(label.Text(), QString("hallo welt"));
    EXPECT_EQ(lone.Text(), QString("hallo welt"));
    EXPECT_EQ(scaled.Texts.load(), 0);
    EXPECT_EQ(Terminal->Channels[5].Value, 3.0);
}

TEST_F(CalculateTest, StoredFramesDoNotRecompute)
{
    TBRElement& gauge = Add(fdNumberIn, "#5*2");
    Prepare();
    // The value 4 is stored, but the gauge is not called; a frame without the slash would have
    // given it 4*2 = 8.
    EXPECT_FALSE(Frame("/#5F4;"));
    EXPECT_EQ(gauge.Values.load(), 0);
    EXPECT_EQ(Terminal->Channels[5].Value, 4.0);
}

TEST_F(CalculateTest, CalculateActsOnlyOnCompiledNumberInputs)
{
    SetChannel(1, 2.0);
    TBRElement& broken = Add(fdNumberIn, "#1+");
    TBRElement& label = Add(fdTextIn, "#1");
    TBRElement& sender = Add(fdOut, "#1");
    Prepare();
    // Each element is passed over for its own reason: a failed compilation, a text input, an
    // output.
    for (TBRElement* element : {&broken, &label, &sender}) {
        element->SetValue(9.0);
        // Setting the marker 9 counted as a call itself, so the counter goes back to zero. An
        // evaluation of "#1" would show twice, in the counter and as the value 2 in place of 9.
        element->Values = 0;
        UCalculate::Calculate(*element);
        EXPECT_EQ(element->Values.load(), 0);
        EXPECT_EQ(element->GetValue(), 9.0);
    }
}

TEST_F(CalculateTest, AnsIsTheElementsValueBeforeTheEvaluation)
{
    TBRElement& element = Add(fdNumberIn, "ans()*2+#1");
    Prepare();
    element.SetValue(5.0);
    SetChannel(1, 1.0);
    // ans() reads the 5 set above, so the result is 5*2+1 = 11.
    Terminal->CalculateLocked(element);
    EXPECT_EQ(element.GetValue(), 11.0);
}

TEST_F(CalculateTest, DisabledAndFormulalessElementsKeepTheirState)
{
    TBRElement& element = Add(fdNumberIn, "#2+1");
    TBRElement& table = Add(fdNone, "#4");
    Prepare();
    ASSERT_TRUE(element.Compiled);
    EXPECT_FALSE(table.Compiled);
    EXPECT_TRUE(table.InChannels.Items().empty());

    element.Disabled = true;
    // This source could not compile. If Prepare touched the disabled element, Compiled would turn
    // false and channel 3 would replace channel 2.
    element.Source = "#3+";
    Prepare();
    EXPECT_EQ(element.Prepares, 2); // the hook runs for disabled elements too
    EXPECT_EQ(table.Prepares, 2);
    EXPECT_TRUE(element.Compiled);
    EXPECT_FALSE(element.Neutral);
    EXPECT_EQ(element.InChannels.Items(), std::vector<int>{2});
    // The channel, the number and the operator of the old "#2+1".
    EXPECT_EQ(element.UpnList.size(), 3u);
    // The channel lists are rebuilt without the disabled element, so its earlier listing is gone
    // although its own compiled state stays. The frame below therefore finds nobody to recompute.
    EXPECT_TRUE(Listeners(2).empty());
    EXPECT_TRUE(Listeners(3).empty());
    EXPECT_FALSE(Frame("#2F1;"));
}

TEST_F(CalculateTest, NothingChangesWhileConnected)
{
    TBRElement& element = Add(fdNumberIn, "#2+1");
    Prepare();
    element.Source = "#3";
    // A pending notice serves as a marker: a Prepare that does its work clears it, so finding it
    // still pending shows that the connected call left even this alone.
    TNotifys::ReceiveLoss();
    Terminal->Connected = true;
    Prepare();
    Terminal->Connected = false;
    EXPECT_EQ(element.Prepares, 1);
    EXPECT_EQ(element.InChannels.Items(), std::vector<int>{2});
    EXPECT_EQ(Listeners(2), std::vector<TBRElement*>{&element});
    EXPECT_TRUE(Listeners(3).empty());
    EXPECT_EQ(Rebuilds, 1);
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    // The same call after disconnecting picks up the waiting source "#3", moves the listing from
    // channel 2 to 3 and clears the notice.
    Prepare();
    EXPECT_FALSE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    EXPECT_EQ(Listeners(3), std::vector<TBRElement*>{&element});
    EXPECT_TRUE(Listeners(2).empty());
}

TEST_F(CalculateTest, EveryRunStartsFromEmptyLists)
{
    TBRElement& element = Add(fdNumberIn, "#2");
    TBRElement& sender = Add(fdOut, "#9");
    Prepare();
    element.Source = "#4";
    // A text is no valid output target, so the compilation fails. The old trigger on channel 9
    // must go all the same, and OutChannel returns to 0.
    sender.Source = "'x'";
    Prepare();
    EXPECT_TRUE(Listeners(2).empty());
    EXPECT_EQ(Listeners(4), std::vector<TBRElement*>{&element});
    EXPECT_TRUE(Triggers(9).empty());
    EXPECT_FALSE(sender.Compiled);
    EXPECT_EQ(sender.OutChannel, 0);
    EXPECT_EQ(Rebuilds, 2);
}

// A failed tokenising frees the tokens: the postfix list that referred to
// them goes too, whatever the direction.
TEST_F(CalculateTest, FailedTokenisingLeavesNoPostfixList)
{
    TBRElement& element = Add(fdNumberText, "#1*2");
    Prepare();
    ASSERT_FALSE(element.UpnList.empty());
    // The unclosed quote has to stop the lexer. A plain "#1*" would pass it and fail only in the
    // parser, which is a different path.
    element.Source = "#1*'";
    Prepare();
    EXPECT_FALSE(element.Compiled);
    EXPECT_TRUE(element.UpnList.empty());
}

TEST_F(CalculateTest, ADeletedElementIsNoLongerRecomputed)
{
    Add(fdNumberIn, "#5");
    TBRElement& kept = Add(fdNumberIn, "#5*2");
    Prepare();
    // Destroys the first element while channel 5 still lists it. Its pointer must leave the list,
    // or the next frame would call a dead object. The reference kept stays valid, because the
    // vector moves only the owning pointers.
    Elements.erase(Elements.begin());
    EXPECT_EQ(Listeners(5), std::vector<TBRElement*>{&kept});
    EXPECT_TRUE(Frame("#5F2;"));
    EXPECT_EQ(kept.GetValue(), 4.0);
}

} // namespace
