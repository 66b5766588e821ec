/*
 * Follows messages posted to an element until the sheet form handles them. A posted message waits
 * in the event queue until Pump runs it; the form then goes by the element's serial, drops the
 * message when the element is gone, and starts an animation only for an element on the current
 * sheet. The last test covers the gate that holds back repeats, which works without any form.
 */
#include "framework/core/uRunSheet.h"
#include "framework/core/uSendAnim.h"
#include "support/element_probes.h"

#include <QApplication>

namespace {

// The sheet host form as host of the element context, with two sheets.
class RunSheetMessageTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        Strip.AddTab();
    }
    std::unique_ptr<QWidget> MakeHost() override { return std::make_unique<TRunSheet>(nullptr); }
    // The cast holds because MakeHost builds the host as a TRunSheet.
    TRunSheet* RunSheet() const { return static_cast<TRunSheet*>(Host.get()); }

    static int Animations(QWidget* w)
    {
        int n = 0;
        for (QObject* child : w->children())
            if (dynamic_cast<TAnim*>(child))
                ++n;
        return n;
    }
};

TEST_F(RunSheetMessageTest, AnimationStartsOnlyOnTheCurrentSheet)
{
    TProbeElement* here = NewProbe();
    here->resize(200, 40);
    Strip.SetActiveTab(1);
    TProbeElement* there = NewProbe();
    Strip.SetActiveTab(0);

    TAnim::PostAnim(here, 1);
    TAnim::PostAnim(there, 2);
    EXPECT_EQ(Animations(here), 0); // posted, not yet handled
    Pump();
    // Must stop the test on failure: with no animation the loop below would check nothing.
    ASSERT_EQ(Animations(here), 1);
    EXPECT_EQ(Animations(there), 0);
    for (QObject* child : here->children()) {
        if (auto* anim = dynamic_cast<TAnim*>(child)) {
            EXPECT_EQ(anim->Shape()->geometry(), QRect(120, 0, 40, 6));
        }
    }
    // Switching to the other sheet later shows nothing either.
    Strip.SetActiveTab(1);
    Pump();
    EXPECT_EQ(Animations(there), 0);
}

TEST_F(RunSheetMessageTest, MessagesForADeletedElementAreDropped)
{
    TProbeElement* probe = NewProbe();
    TAnim::PostAnim(probe, 1);
    TBRElement::PostValueMessage(probe, 7);
    delete probe;
    Pump();
    // A new element may get the freed address; it must not receive what was meant for the old one.
    TProbeElement* other = NewProbe();
    Pump();
    EXPECT_TRUE(other->HandledArgs.empty());
    EXPECT_EQ(Animations(other), 0);
}

TEST_F(RunSheetMessageTest, ValueMessagesFromAnotherThreadArriveInOrderInTheGuiThread)
{
    TProbeElement* probe = NewProbe();
    std::thread poster([probe] {
        for (int arg = 1; arg <= 5; ++arg)
            TBRElement::PostValueMessage(probe, arg);
    });
    // All five are queued before the first is handled, so the order seen is the order of posting.
    poster.join();
    Pump();
    EXPECT_EQ(probe->HandledArgs, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(probe->HandledInGui);
}

TEST_F(RunSheetMessageTest, HandlersAreTheHostFormsOwn)
{
    TProbeElement* probe = NewProbe();
    // Events on the stack, handed straight to the handlers: no queue and no Pump is involved.
    TValueMessageEvent value(probe->Serial(), 3);
    RunSheet()->ValueMessage(&value);
    TAnimMessageEvent anim(probe->Serial(), 3);
    RunSheet()->AnimMessage(&anim);
    EXPECT_EQ(probe->HandledArgs, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(Animations(probe), 1);
}

} // namespace

namespace {

// The gate in the order a port thread and the GUI thread meet it.
TEST(MessageGate, RepeatsOfAMessageOnItsWayAreHeldBack)
{
    TMessageGate gate;
    EXPECT_TRUE(gate.Take(1));
    EXPECT_FALSE(gate.Take(1)) << "the first is still on its way";
    EXPECT_TRUE(gate.Take(0)) << "another message passes";
    // The gate remembers only the last message taken: 0 has replaced 1, so 1 passes although its
    // first copy is still queued.
    EXPECT_TRUE(gate.Take(1));
    gate.Handled(1); // the first 1: a later one is still queued
    EXPECT_TRUE(gate.Take(1)) << "at worst one repeat too many, never one too few";
    gate.Handled(0);
    gate.Handled(1);
    EXPECT_TRUE(gate.Take(1));
    gate.Reset(); // the message never arrived
    EXPECT_TRUE(gate.Take(1));
}

} // namespace
