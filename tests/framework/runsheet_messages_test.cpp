/*
 * Checks that animation and value messages posted to an element wait in the Qt event queue and are
 * then carried out by the sheet host form. A post has no effect until Pump delivers it, so the
 * posting tests post, pump, and then look at the probe for TAnim children or recorded arguments.
 * The fixture builds the host before the element context and takes them down in reverse.
 */
#include "element_probes.h"
#include "framework/uRunSheet.h"
#include "framework/uSendAnim.h"

#include <QApplication>

namespace {

// The sheet host form as host of the element context, with two sheets.
class RunSheetMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFileLoad::Init();
        TSheet::BuildFLSet();
        Host = std::make_unique<TRunSheet>(nullptr);
        Host->resize(800, 621);
        Context = std::make_unique<TElementContext>(Host.get());
        TSheet::ConnectTabStrip(Strip);
        TSheet::InitSheets();
        Strip.AddTab();
        uTerminal::SetTerminal(&Terminal);
        TProbeElement::Set();
    }
    void TearDown() override
    {
        Context.reset();
        uTerminal::SetTerminal(nullptr);
        Host.reset();
    }

    TProbeElement* NewProbe() { return TBRElement::CreateOnCurrentSheet<TProbeElement>(); }
    // Delivers what is queued for objects of this thread without running an event loop.
    static void Pump() { QCoreApplication::sendPostedEvents(); }
    static int Animations(QWidget* w)
    {
        int n = 0;
        for (QObject* child : w->children())
            if (dynamic_cast<TAnim*>(child))
                ++n;
        return n;
    }

    std::unique_ptr<TRunSheet> Host;
    std::unique_ptr<TElementContext> Context;
    TFakeTabStrip Strip;
    TTerminal Terminal;
};

TEST_F(RunSheetMessageTest, AnimationStartsOnlyOnTheCurrentSheet)
{
    TProbeElement* here = NewProbe();
    here->resize(200, 40);
    // NewProbe creates on the current sheet, so the tab has to change before the second probe is
    // made.
    Strip.SetActiveTab(1);
    TProbeElement* there = NewProbe();
    Strip.SetActiveTab(0);

    TAnim::PostAnim(here, 1);
    TAnim::PostAnim(there, 2);
    EXPECT_EQ(Animations(here), 0); // posted, not yet handled
    Pump();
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
    // Both messages are still queued here, so delivery finds their target gone.
    delete probe;
    Pump();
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
    // Joining first puts all five messages in the queue before Pump, so the test does not depend
    // on thread timing.
    poster.join();
    Pump();
    EXPECT_EQ(probe->HandledArgs, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(probe->HandledInGui);
}

TEST_F(RunSheetMessageTest, HandlersAreTheHostFormsOwn)
{
    TProbeElement* probe = NewProbe();
    // Events name their element by serial; handing them straight to the host form needs no Pump.
    TValueMessageEvent value(probe->Serial(), 3);
    Host->ValueMessage(&value);
    TAnimMessageEvent anim(probe->Serial(), 3);
    Host->AnimMessage(&anim);
    EXPECT_EQ(probe->HandledArgs, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(Animations(probe), 1);
}

} // namespace
