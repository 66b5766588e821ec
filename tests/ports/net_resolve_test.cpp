/*
 * Tests name resolution with both real and substituted lookup commands. Each case reads the result
 * of Resolve, and those that start a process then check through LastLookupProcess that it has
 * gone.
 */
#include "ports/uNetResolve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

using namespace std::chrono_literals;

class NetResolveTest : public ::testing::Test {
protected:
    // The lookup command outlives a test, so it is reset here even when an assertion ended the
    // test early.
    void TearDown() override { uNetResolve::SetLookupCommand({}); }
    // Signal 0 only asks whether the process exists. An unreaped child still exists, so ESRCH
    // proves it was waited for; pid > 0 keeps kill from addressing a process group.
    static bool Gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }
};

TEST_F(NetResolveTest, NamesGoToTheLookupLiteralsDoNot)
{
    const auto literal = uNetResolve::Resolve("127.0.0.1", "7000", AF_INET);
    ASSERT_TRUE(literal.Ok());
    EXPECT_TRUE(literal.Literal);
    const auto named = uNetResolve::Resolve("localhost", "7000", AF_INET);
    ASSERT_TRUE(named.Ok()) << named.ErrorText;
    EXPECT_FALSE(named.Literal);
    // The family is asserted first, because the cast to sockaddr_in below is valid only for an
    // IPv4 address.
    ASSERT_EQ(named.Addresses[0].Family(), AF_INET);
    EXPECT_EQ(uNetResolve::AddressText(named.Addresses[0]), "127.0.0.1");
    const auto* in = reinterpret_cast<const sockaddr_in*>(&named.Addresses[0].Storage);
    EXPECT_EQ(ntohs(in->sin_port), 7000);
    EXPECT_TRUE(Gone(uNetResolve::LastLookupProcess())) << "the lookup's process is reaped";
    EXPECT_EQ(uNetResolve::Resolve("localhost", "x", AF_INET).Error, uNetResolve::ErrBadPort);
}

// A lookup that never answers is ended at the bound or when the asker gives
// up, and leaves no process behind, so nothing outlives the port.
TEST_F(NetResolveTest, AnUnansweredLookupIsEndedAndLeavesNothing)
{
    uNetResolve::SetLookupCommand({"sleep", "30"});
    auto start = std::chrono::steady_clock::now();
    const auto late = uNetResolve::Resolve("silent.example", "80", AF_INET, false, 300ms);
    EXPECT_EQ(late.Error, uNetResolve::ErrLookupTimeout);
    // Leaves 200 ms beyond the 300 ms bound for ending the process, far below the command's 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(Gone(uNetResolve::LastLookupProcess()));

    std::atomic<int> asked{0};
    start = std::chrono::steady_clock::now();
    const auto cancelled =
        uNetResolve::Resolve("silent.example", "80", AF_INET, false, 10s, [&asked] { return ++asked > 3; });
    EXPECT_EQ(cancelled.Error, uNetResolve::ErrLookupTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(Gone(uNetResolve::LastLookupProcess()));

    // A lookup that cannot start fails at once.
    uNetResolve::SetLookupCommand({"/nonexistent/lookup"});
    EXPECT_EQ(uNetResolve::Resolve("any.example", "80", AF_INET).Error, uNetResolve::ErrHostNotFound);
}

} // namespace
