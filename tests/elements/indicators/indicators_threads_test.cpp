#include "support/element_fixture.h"
#include "support/udp_peer_fixture.h"

#include "elements/indicators/uBRBeep.h"
#include "elements/indicators/uBRBlinkLED.h"
#include "elements/indicators/uBRMultiLED.h"
#include "elements/indicators/uBRPicture.h"
#include "elements/indicators/uBRRemoteLabel.h"
#include "elements/indicators/uBRled.h"
#include "foundation/uConsoleSpeaker.h"

#include <QApplication>

#include <atomic>
#include <string>
#include <thread>

namespace {

class TSilentSpeaker final : public TConsoleSpeaker {
public:
    void StartTone(int) override {}
    void StopTone() override {}
};

// Counts the tones started; the GUI thread writes and reads it.
class TCountingSpeaker final : public TConsoleSpeaker {
public:
    explicit TCountingSpeaker(int& starts) : FStarts(starts) {}
    void StartTone(int) override { ++FStarts; }
    void StopTone() override {}

private:
    int& FStarts;
};

// A port thread feeds every indicator while the GUI thread handles their
// messages, ticks and timers; the last values show in the end.
TEST_F(ElementClassTest, IndicatorsTakeValuesFromAPortThreadWhileTheGuiRuns)
{
    TConsoleSpeaker::Install(std::make_unique<TSilentSpeaker>());
    TBRRemoteLabel::BuildFLSet();
    TBRled::BuildFLSet();
    TBRBlinkLED::BuildFLSet();
    TBRPicture::BuildFLSet();
    TBRMultiLED::BuildFLSet();
    TBRBeep::BuildFLSet();
    const auto make = [](TBRElement* element, std::string source) {
        element->SetSource(source);
        return element;
    };
    auto* label = static_cast<TBRRemoteLabel*>(make(TBRRemoteLabel::ElemCreate(), "#6"));
    auto* led = static_cast<TBRled*>(make(TBRled::ElemCreate(), "#5"));
    auto* blink = static_cast<TBRBlinkLED*>(make(TBRBlinkLED::ElemCreate(), "#5"));
    make(TBRPicture::ElemCreate(), "#5");
    auto* bar = static_cast<TBRMultiLED*>(make(TBRMultiLED::ElemCreate(), "#5"));
    auto* beep = static_cast<TBRBeep*>(make(TBRBeep::ElemCreate(), "#5"));
    int mode = TBRBeep::bmImpuls;
    beep->SetMode(mode);
    PrepareRun();
    Terminal.Connected.store(true);
    TBRElement::StreamStartAll();

    constexpr int Frames = 2000;
    std::atomic<bool> done{false};
    std::thread port([&] {
        for (int i = 1; i <= Frames; ++i) {
            Terminal.ReceiveFrame("#5F" + std::to_string(i % 3) + ";", nullptr, true);
            Terminal.ReceiveFrame("#6STxt" + std::to_string(i) + ";", nullptr, true);
        }
        done = true;
    });
    while (!done.load()) {
        Pump();
        Terminal.Run().RefreshTimerTick();
        blink->BlinkTimer->Step();
        beep->Timer->Step();
    }
    port.join();
    Pump();
    Terminal.Run().RefreshTimerTick();
    EXPECT_EQ(label->Label->text(), QString("Txt%1").arg(Frames));
    EXPECT_EQ(bar->LedRow->Value(), static_cast<std::uint32_t>(Frames % 3));
    EXPECT_EQ(led->Frame.BrushColor, led->ColorAt(TBRled::ColorIndex(Frames % 3, 1)));
    TBRElement::StreamStopAll();
    Terminal.Connected.store(false);
    Pump();
    EXPECT_FALSE(blink->BlinkTimer->Running());
    EXPECT_FALSE(beep->Timer->Running());
    TConsoleSpeaker::Install(nullptr);
}

// A port thread's burst posts one message, which shows the latest value; a
// value after the message was taken posts the next.
TEST_F(ElementClassTest, ABurstOfLedBarValuesPostsOneMessage)
{
    TBRMultiLED::BuildFLSet();
    auto* bar = static_cast<TBRMultiLED*>(TBRMultiLED::ElemCreate());
    struct TCounter : QObject {
        int Messages = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            Messages += event->type() == TValueMessageEvent::EventType;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    std::thread port([bar] {
        for (int i = 1; i <= 1000; ++i)
            bar->SetValue(i);
    });
    port.join();
    Pump();
    EXPECT_EQ(counter.Messages, 1);
    EXPECT_EQ(bar->LedRow->Value(), 1000u);
    bar->SetValue(3);
    Pump();
    EXPECT_EQ(counter.Messages, 2);
    EXPECT_EQ(bar->LedRow->Value(), 3u);
    qApp->removeEventFilter(&counter);
}

// On-values for a beeper in impuls mode come from a device over UDP, so the
// port thread's own timing decides which of them find a message still on its
// way: each on-value while idle is a pulse, and any number of them during a
// pulse owe exactly one more.
TEST_F(UdpPeerTest, ABeeperInImpulsModeLosesNoPulseToABurst)
{
    int starts = 0;
    TConsoleSpeaker::Install(std::make_unique<TCountingSpeaker>(starts));
    TBRBeep::BuildFLSet();
    auto* beep = static_cast<TBRBeep*>(TBRBeep::ElemCreate());
    std::string source = "#5";
    beep->SetSource(source);
    int mode = TBRBeep::bmImpuls;
    beep->SetMode(mode);
    double onTime = 0.2;
    beep->SetOnTime(onTime);
    PrepareRun();
    ASSERT_TRUE(Connect());
    TBRElement::StreamStartAll();
    const auto idle = [beep] { return beep->State() == TBRBeep::szIdle && !beep->Timer->Running(); };

    ASSERT_TRUE(Device.SendFrame("#5F1;#5F1;"));
    ASSERT_TRUE(PumpUntil([&] { return starts == 2 && idle(); }));
    EXPECT_EQ(starts, 2) << "one datagram with two on-values";

    starts = 0;
    ASSERT_TRUE(Device.SendFrame("#5F1;"));
    ASSERT_TRUE(PumpUntil([&] { return beep->State() == TBRBeep::szEin; }));
    ASSERT_TRUE(Device.SendFrame("#5F1;#5F2;"));
    ASSERT_TRUE(Device.SendFrame("#5F3;"));
    ASSERT_TRUE(Device.SendFrame("#5F4;"));
    ASSERT_TRUE(PumpUntil([&] { return beep->Pending(); }));
    ASSERT_TRUE(PumpUntil([&] { return starts == 2 && idle(); }));
    for (int i = 0; i < 20; ++i)
        PumpOnce();
    EXPECT_EQ(starts, 2) << "four on-values during one pulse";

    TBRElement::StreamStopAll();
    TConsoleSpeaker::Install(nullptr);
}

} // namespace
