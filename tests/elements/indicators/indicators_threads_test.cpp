#include "support/element_fixture.h"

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

} // namespace
