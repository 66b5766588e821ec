#include "foundation/uConvert.h"
#include "foundation/uGlobalSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Sending threads read the separator while the settings dialog changes it:
// every reader sees one of the two valid texts.
TEST(GlobalSettingsThreads, SeparatorIsSafeToReadWhileSet)
{
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 20000 && !stop.load(); ++i) {
                const std::string text = uConvert::RealToText(2.5);
                if (text != "2.5" && text != "2,5") {
                    bad.fetch_add(1);
                }
            }
        });
    }
    for (int i = 0; i < 20000; ++i) {
        TGlobalSettings::SetDecimalSeparator(i % 2 == 0 ? dsKomma : dsPoint);
    }
    stop.store(true);
    for (std::thread& reader : readers) {
        reader.join();
    }
    TGlobalSettings::SetDecimalSeparator(dsSystem);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(TGlobalSettings::DecimalSeparator(), '.');
}
