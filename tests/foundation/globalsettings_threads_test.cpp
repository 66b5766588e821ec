#include "foundation/uConvert.h"
#include "foundation/uGlobalSettings.h"
#include "foundation/task_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

// Sending threads read the separator while the settings dialog changes it:
// every reader sees one of the two valid texts.
TEST(GlobalSettingsThreads, SeparatorIsSafeToReadWhileSet)
{
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    TTaskGroup readers;
    for (int t = 0; t < 3; ++t) {
        readers.Add([&] {
            for (int i = 0; i < 20000 && !stop.load(); ++i) {
                const std::string text = uConvert::RealToText(2.5);
                if (text != "2.5" && text != "2,5") {
                    bad.fetch_add(1);
                }
            }
        });
    }
    readers.StartAll();
    for (int i = 0; i < 20000; ++i) {
        TGlobalSettings::SetDecimalSeparator(i % 2 == 0 ? dsKomma : dsPoint);
    }
    stop.store(true);
    readers.JoinAll();
    TGlobalSettings::SetDecimalSeparator(dsSystem);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(TGlobalSettings::DecimalSeparator(), '.');
}
