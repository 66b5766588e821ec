/*
 * Checks the divisor computed for a tone frequency and that pipes, pseudo-terminals and an invalid
 * descriptor do not qualify as a console.
 */
#include "foundation/uConsoleSpeaker.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

TEST(ConsoleSpeaker, ToneArgumentIsTheClockDividedByTheFrequency)
{
    // Quotients are truncated: 1193180 / 15000 is 79.5 and gives 79. Zero and negative frequencies
    // give 0 instead of dividing.
    const std::pair<int, int> rows[] = {{500, 2386}, {120, 9943}, {15000, 79}, {1193180, 1}, {0, 0}, {-5, 0}};
    for (const auto& [hz, argument] : rows)
        EXPECT_EQ(TSystemSpeaker::ToneArgument(hz), argument) << hz;
}

TEST(ConsoleSpeaker, PipesAndPseudoTerminalsAreNoConsole)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_FALSE(TSystemSpeaker::Qualifies(fds[1]));
    ::close(fds[0]);
    ::close(fds[1]);
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    // The slave side can be opened only after the master is unlocked.
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    EXPECT_FALSE(TSystemSpeaker::Qualifies(slave));
    EXPECT_FALSE(TSystemSpeaker::Qualifies(master));
    ::close(slave);
    ::close(master);
    EXPECT_FALSE(TSystemSpeaker::Qualifies(-1));
}

} // namespace
