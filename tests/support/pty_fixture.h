#pragma once
// A pseudo-terminal pair for serial tests: the port opens the slave by its
// name, the test plays the device on the master. All waits are bounded.
#include <chrono>
#include <string>
#include <string_view>

class TPtyPair {
public:
    TPtyPair();
    ~TPtyPair();
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    const std::string& SlaveName() const { return Slave; }
    int MasterFd() const { return Master; }

    // Writes all bytes to the master (the device sends them).
    void Send(std::string_view bytes);
    // Reads from the master until `count` bytes have come or the time is up.
    std::string Receive(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads whatever arrives within the time (for "nothing more came").
    std::string Drain(std::chrono::milliseconds wait);
    // Closes the master: the slave side sees a hang-up.
    void HangUp();

private:
    int Master = -1;
    int KeepSlave = -1; // keeps the slave alive between port opens
    std::string Slave;
};

void WaitOneMillisecond();

// Polls `condition` every millisecond until it holds or the limit passes.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        WaitOneMillisecond();
    }
    return true;
}
