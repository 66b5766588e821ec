#include "support/udp_peer_fixture.h"

#include "elements/charts/uBRXYChart.h"
#include "foundation/uNotifys.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

class XYChartPeerTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRXYChart::BuildFLSet();
        Chart = static_cast<TBRXYChart*>(TBRXYChart::ElemCreate());
        int two = 2;
        Chart->SetCurveQty(two);
        std::string x = "#1";
        Chart->SetSource(x);
        for (int i = 1; i <= 2; ++i) {
            TFileLoad::EntryIndex = i;
            std::string y = "#" + std::to_string(i + 1);
            Chart->SetCurveSource(y);
        }
        std::string control = "#7";
        Chart->SetControlSource(control);
        PrepareRun();
    }
    // Waits, without running the event loop, until the port thread has
    // taken the row of this x.
    bool WaitForX(double x)
    {
        for (int i = 0; i < 1000; ++i) {
            if (Chart->GetValue() == x)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    TBRXYChart* Chart = nullptr;
};

// The GUI thread is held between two refreshes while the device sends 1000
// X values: a buffer side keeps 999 rows and the rest is reported lost.
TEST_F(XYChartPeerTest, ABlockedGuiKeeps999RowsAndReportsTheLoss)
{
    ASSERT_TRUE(Connect());
    TNotifys::Reset();
    Device.SendFrame("#2F7;");
    for (int i = 1; i <= 1000; ++i) {
        Device.SendFrame("#1F" + std::to_string(i) + ";");
        if (i % 50 == 0) { // the socket never overflows
            ASSERT_TRUE(WaitForX(i));
        }
    }
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->Count(), 999u);
    EXPECT_EQ(Chart->Curve(2)->Count(), 999u);
    EXPECT_EQ(Chart->Curve(1)->Y(0), 7);
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    Terminal.Disconnect();
    TNotifys::Reset();
}

// The device floods X values and control commands while the GUI thread
// refreshes, resets the values and runs the commands.
TEST_F(XYChartPeerTest, ResetWhileTheDeviceFloods)
{
    ASSERT_TRUE(Connect());
    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; !done.load(); ++i) {
            Device.SendFrame("#2F" + std::to_string(-i) + ";");
            Device.SendFrame("#1F" + std::to_string(i) + ";");
            if (i % 300 == 0)
                Device.SendFrame(i % 600 == 0 ? "#7Sclear;" : "#7SReset;");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; clock.elapsed() < 600; ++round) {
        PumpOnce();
        Chart->UpdateDisplay();
        if (round % 10 == 9) {
            Chart->ResetValue();
            EXPECT_EQ(Chart->Curve(1)->Count(), 0u);
            EXPECT_EQ(Chart->Curve(2)->Count(), 0u);
        }
    }
    done = true;
    device.join();
    Terminal.Disconnect();
    QCoreApplication::sendPostedEvents();
    Chart->UpdateDisplay();
    EXPECT_EQ(Chart->Curve(1)->Count(), Chart->Curve(2)->Count());
}

// A device repeating "clear" while the GUI thread is busy elsewhere: the
// port thread posts one message, not one per frame, and the chart is
// cleared once the GUI thread gets to it.
TEST_F(XYChartPeerTest, RepeatedControlTextsPostOneMessage)
{
    for (int i = 0; i < 5; ++i)
        Chart->Curve(1)->AddPoint(i, i);
    struct TCounter : QObject {
        std::atomic<int> Messages{0};
        bool eventFilter(QObject*, QEvent* event) override
        {
            Messages += event->type() == TValueMessageEvent::EventType;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    std::thread port([this] {
        for (int i = 0; i < 10000; ++i)
            Terminal.ReceiveFrame("#7Sclear;", nullptr, true);
    });
    port.join();
    EXPECT_EQ(Chart->Curve(1)->Count(), 5u) << "nothing happens before the message runs";
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(counter.Messages.load(), 2);
    EXPECT_EQ(Chart->Curve(1)->Count(), 0u);
    qApp->removeEventFilter(&counter);
}

} // namespace
