// Two writers saving the same file in place at the same moment, round after
// round, as two instances of the program closing at once do.
#include "inplace_save_fixture.h"

#include <atomic>
#include <barrier>
#include <thread>

namespace {

TEST_F(InPlaceSaveTest, WritersAtOnceNeverTearTheFile)
{
    // As many lines each, so that either may finish first.
    const std::string longer = Text(3, 'a', 300);
    const std::string shorter = Text(3, 'b', 20);
    const std::string name = Name().toStdString();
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

} // namespace
