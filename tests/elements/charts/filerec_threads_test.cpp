#include "support/udp_peer_fixture.h"

#include "elements/charts/uBRFileRec.h"

#include <QDir>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

// A device floods channels 1 and 2 while the panel connects and
// disconnects twenty times: every line of the file is whole and in order.
TEST_F(UdpPeerTest, RecorderUnderAFloodAcrossConnects)
{
    QTemporaryDir project;
    ASSERT_TRUE(project.isValid());
    TFileLoad::ProjectPath = project.path().toStdString() + "/";
    TBRFileRec::BuildFLSet();
    auto* rec = static_cast<TBRFileRec*>(TBRFileRec::ElemCreate());
    int two = 2;
    rec->SetChannelQty(two);
    std::string first = "#1";
    rec->SetSource(first);
    TFileLoad::EntryIndex = 2;
    std::string second = "#2";
    rec->SetChannelSource(second);
    bool on = true;
    rec->SetTimestamp(on);
    PrepareRun();
    // Channel 2 holds a number before the first row: a frame of channel 1
    // may arrive first, and a channel that never had a value records an
    // empty cell.
    Terminal.ReceiveFrame("#2F0;", nullptr, true);

    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; !done.load(); ++i) {
            Device.SendFrame("#2F" + std::to_string(i) + ";");
            Device.SendFrame("#1F" + std::to_string(i) + ";");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(Connect());
        for (int i = 0; i < 6; ++i)
            PumpOnce();
        Terminal.Disconnect();
    }
    done = true;
    device.join();

    QFile file(QDir(project.path()).filePath("record.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::istringstream lines(file.readAll().toStdString());
    std::string line;
    long counter = 0;
    double time = 0;
    int starts = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("--- ", 0) == 0) {
            ++starts;
            continue;
        }
        std::istringstream cells(line);
        long n = 0;
        double t = 0;
        std::string a;
        std::string b;
        std::string rest;
        ASSERT_TRUE(static_cast<bool>(cells >> n >> t >> a >> b)) << line;
        EXPECT_FALSE(static_cast<bool>(cells >> rest)) << line;
        EXPECT_EQ(n, counter + 1) << line;
        EXPECT_GE(t, time) << line;
        counter = n;
        time = t;
    }
    EXPECT_EQ(starts, 20);
    EXPECT_GT(counter, 0);
    TFileLoad::ProjectPath.clear();
}

} // namespace
