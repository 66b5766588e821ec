/*
 * Feeds a TTerm directly and checks its three buffers, for characters, received commands and sent
 * commands. The first test fills each one to its last free place and shows that the next entry
 * raises the loss notice of its direction. The second shows how Clearing and Dirty act on the
 * three Add calls, then reads entries back, with Swap called before Get.
 */
#include "foundation/uNotifys.h"
#include "ports/uTerm.h"

#include <gtest/gtest.h>

namespace {

using N = TNotifys::TNotice;

TEST(TermProducer, EachBufferRaisesItsLossFlagWhenFull)
{
    TNotifys::Reset();
    TTerm term;
    for (int i = 0; i < 999; ++i)
        term.AddChars("a");
    EXPECT_FALSE(TNotifys::IsPending(N::ReceiveLoss));
    term.AddChars("b");
    EXPECT_TRUE(TNotifys::IsPending(N::ReceiveLoss));

    TNotifys::Reset();
    for (int i = 0; i < 99; ++i)
        term.AddReceivedCommand("'#1F1;'", true);
    EXPECT_FALSE(TNotifys::IsPending(N::ReceiveLoss));
    // The refused entry is the 100th; it raises the flag although its second argument differs from
    // that of the 99 before it.
    term.AddReceivedCommand("'#1F1;'", false);
    EXPECT_TRUE(TNotifys::IsPending(N::ReceiveLoss));

    TNotifys::Reset();
    for (int i = 0; i < 301; ++i)
        term.AddSentCommand("'#1F1;'");
    EXPECT_FALSE(TNotifys::IsPending(N::SendLoss));
    term.AddSentCommand("'#1F1;'");
    EXPECT_TRUE(TNotifys::IsPending(N::SendLoss));
    EXPECT_FALSE(TNotifys::IsPending(N::ReceiveLoss));
}

TEST(TermProducer, ClearingDropsCharactersOnlyAndDirtyFollowsTheRules)
{
    TTerm term;
    term.Clearing = true;
    term.AddChars("x");
    EXPECT_FALSE(term.Dirty);
    term.AddReceivedCommand("'#1F1;'", true); // neither tests Clearing nor sets Dirty
    EXPECT_FALSE(term.Dirty);
    term.AddSentCommand("'#1F1;'"); // no Clearing test, sets Dirty
    EXPECT_TRUE(term.Dirty);
    term.Clearing = false;

    // Swap finds nothing, because "x" was dropped on arrival while Clearing was set.
    EXPECT_FALSE(term.CharBuffer.Swap());
    ASSERT_TRUE(term.ReceivedBuffer.Swap());
    std::string text;
    bool processed = false;
    ASSERT_TRUE(term.ReceivedBuffer.Get(text, processed));
    EXPECT_EQ(text, "'#1F1;'");
    EXPECT_TRUE(processed);

    term.Dirty = false;
    term.AddChars("y");
    EXPECT_TRUE(term.Dirty);
    ASSERT_TRUE(term.CharBuffer.Swap());
    char c = 0;
    ASSERT_TRUE(term.CharBuffer.Get(c));
    EXPECT_EQ(c, 'y');
}

} // namespace
