// Two writers saving the same file in place at the same moment, round after
// round, as two instances of the program closing at once do.
#include "inplace_save_fixture.h"

#include "foundation/uFileReplace.h"

#include <QFile>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when the thread sleeps between two requests for the file's lock: a
// save asks without blocking and sleeps between its requests, and nothing
// else on its way sleeps.
bool WaitsForTheLock(pid_t thread)
{
    QFile wchan(QStringLiteral("/proc/self/task/%1/wchan").arg(thread));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("nanosleep");
}

// A lock wait long enough for any save of the test's own writers, however
// crowded the machine: what is tested here is that they never interleave.
class TLongLockWait {
public:
    TLongLockWait() : old_(TFileReplace::LockWait) { TFileReplace::LockWait = std::chrono::minutes(5); }
    ~TLongLockWait() { TFileReplace::LockWait = old_; }
    TLongLockWait(const TLongLockWait&) = delete;
    TLongLockWait& operator=(const TLongLockWait&) = delete;

private:
    std::chrono::milliseconds old_;
};

TEST_F(InPlaceSaveTest, WritersAtOnceNeverTearTheFile)
{
    // As many lines each, so that either may finish first.
    const std::string longer = Text(3, 'a', 300);
    const std::string shorter = Text(3, 'b', 20);
    const std::string name = Name().toStdString();
    const TLongLockWait wait;
    constexpr int Rounds = 100;
    // The two writers and this thread, which reads the file between rounds.
    std::barrier sync(3);
    std::atomic<int> failed{0};
    const auto writer = [&](const std::string& text) {
        TSectionFile file;
        for (int round = 0; round < Rounds; ++round) {
            sync.arrive_and_wait();
            bool saved = file.OpenWrite(name);
            if (saved) {
                WriteText(file, text);
                saved = file.CloseFile();
            }
            if (!saved)
                ++failed;
            sync.arrive_and_wait();
        }
    };
    int torn = 0;
    {
        const std::jthread first(writer, std::cref(longer));
        const std::jthread second(writer, std::cref(shorter));
        for (int round = 0; round < Rounds; ++round) {
            sync.arrive_and_wait();
            sync.arrive_and_wait();
            const std::string now = Read();
            if (now != longer && now != shorter)
                ++torn;
        }
    }
    EXPECT_EQ(torn, 0) << "of " << Rounds << " rounds";
    EXPECT_EQ(failed.load(), 0);
}

// Another writer is in the middle of its in-place write: the save waits
// for it to end, and then writes its own text whole over the other's.
TEST_F(InPlaceSaveTest, ASaveWaitsForAnotherWriterToEnd)
{
    const std::string mine = Text(3, 'b', 20);
    const std::string other = Text(3, 'a', 300);
    QFile writer(Name()); // the other writer, holding the file's lock
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    const int fd = writer.handle();
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    const TLongLockWait wait;
    std::atomic<pid_t> thread{0};
    std::atomic<bool> done{false};
    bool saved = false;
    std::jthread saver([&] {
        thread = ::gettid();
        TSectionFile file;
        saved = file.OpenWrite(Name().toStdString());
        if (saved) {
            WriteText(file, mine);
            saved = file.CloseFile();
        }
        done = true;
    });
    // Bounded only against a hang: a save that never asks for the lock
    // ends the wait there.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool waiting = false;
    while (!done && !(waiting = thread != 0 && WaitsForTheLock(thread)) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done) << "the save did not wait for the other writer";
    EXPECT_TRUE(waiting) << "the save was not seen waiting for the lock within 60 s";
    // The other writer's text goes in whole meanwhile.
    EXPECT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(other.size())), 0);
    EXPECT_EQ(Read(), other);
    ::flock(fd, LOCK_UN);
    saver.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(Read(), mine);
}

} // namespace
