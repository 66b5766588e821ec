/*
 * Checks a beeper by the tones it asks for: a speaker that writes text takes the place of the real
 * one, and the tests compare its log with the expected starts and stops. A value enters through
 * SetValue, is posted as a message and takes effect in Pump, so the order of Pump, Connect and
 * StreamStop decides what sounds. Timer->Step stands for one elapsed period, except in the last
 * test, which waits for the real timer. Heard empties the log, so its result covers only what came
 * after the previous call.
 */
#include "support/element_fixture.h"

#include "elements/indicators/uBRBeep.h"
#include "foundation/uConsoleSpeaker.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QElapsedTimer>

#include <string>
#include <vector>

namespace {

// Writes "start <hz>" and "stop" instead of sounding.
class TRecordingSpeaker final : public TConsoleSpeaker {
public:
    // Keeps a reference to the fixture's vector, so the speaker must not be used once the fixture
    // is gone; TearDown replaces it for that reason.
    explicit TRecordingSpeaker(std::vector<std::string>& log) : FLog(log) {}
    void StartTone(int hz) override { FLog.push_back("start " + std::to_string(hz)); }
    void StopTone() override { FLog.push_back("stop"); }

private:
    std::vector<std::string>& FLog;
};

class BeepTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TConsoleSpeaker::Install(std::make_unique<TRecordingSpeaker>(Log));
        // The lambda captures this fixture, so TearDown has to clear the sink before the fixture
        // is destroyed.
        TPropertyEditor::MessageSink = [this](const QString& text) { Messages.push_back(text); };
        TBRBeep::BuildFLSet();
        TBRBeep::BuildListing();
        Beep = NewBeep(500);
    }
    void TearDown() override
    {
        // The recorder and the message sink stay in place until the base class has finished, so a
        // tone or message during its teardown still lands in Log or Messages.
        Terminal.Connected.store(false);
        ElementClassTest::TearDown();
        TPropertyEditor::MessageSink = nullptr;
        TConsoleSpeaker::Install(nullptr);
    }
    TBRBeep* NewBeep(int hz)
    {
        auto* b = static_cast<TBRBeep*>(TBRBeep::ElemCreate());
        b->SetFrequency(hz);
        return b;
    }
    void Connect()
    {
        // The flag is set before the elements start, and the loop covers the whole sheet, so
        // beepers added by NewBeep are started too.
        Terminal.Connected.store(true);
        for (TBRElement* e : TSheet::CurrentSheet()->Elements)
            e->StreamStart();
    }
    void Mode(TBRBeep* b, int mode) { b->SetMode(mode); }
    // Every log line since the last call, joined.
    std::string Heard()
    {
        std::string joined;
        for (const std::string& line : Log)
            joined += (joined.empty() ? "" : ", ") + line;
        Log.clear();
        return joined;
    }

    std::vector<std::string> Log;
    std::vector<QString> Messages;
    TBRBeep* Beep = nullptr;
};

TEST_F(BeepTest, NewBeeperSectionAndLooks)
{
    EXPECT_EQ(Beep->Kind, 16);
    EXPECT_EQ(Beep->TypeName, "BRBeep");
    EXPECT_EQ(Beep->size(), QSize(120, 40));
    EXPECT_EQ(Beep->FrameWidth, 4);
    EXPECT_EQ(Beep->Denom, "Tongeber");
    EXPECT_EQ(Beep->Frame.BrushColor, 0xC0C0C0u);
    EXPECT_FALSE(uBuiltInImages::Find("brbeep").isNull());
    EXPECT_EQ(uBuiltInImages::Find("brbeep").size(), QSize(24, 20));
    EXPECT_EQ(KeysOf(SaveSection(Beep)),
              (std::vector<std::string>{"BRBEEP", "disabled", "denom", "source", "showDenom", "position", "size",
                                        "mode", "onTime", "frequency", "hideInRun", "showAnim"}));
    EXPECT_EQ(TBRBeep::Listing()->Entries.size(), 18u);
    // SetFrequency writes the value it kept back into its argument: 50 comes back as 120 and 20000
    // as 15000.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{50, 120}, {20000, 15000}}) {
        int hz = asked;
        Beep->SetFrequency(hz);
        EXPECT_EQ(hz, kept);
    }
    double onTime = 0;
    Beep->SetOnTime(onTime);
    EXPECT_EQ(onTime, 0.1);

    std::string formula = "#4";
    Beep->SetSource(formula);
    bool on = false;
    // Without the name the beeper shrinks from 40 to 20 pixels in height, and the name label shows
    // the source, "=#4", while the formula label is hidden.
    Beep->SetShowDenom(on);
    EXPECT_EQ(Beep->height(), 20);
    EXPECT_EQ(Beep->NameLabel->text(), "=#4");
    EXPECT_TRUE(Beep->FormulaLabel->isHidden());
}

// Steps: 'v' a value (posted and handled), 't' one timer period.
TEST_F(BeepTest, ModesSoundAsTheyShould)
{
    struct Row {
        const char* name;
        int mode;
        std::vector<std::pair<char, double>> steps;
        std::string heard;
    };
    // In the impuls row the first 1 starts the tone and the next three values together owe one
    // pulse. The first period stops the tone, the second starts the owed one, the third stops it,
    // and the last two add nothing. In the pulsed row the 0 arrives in a pause, so no further stop
    // is logged.
    const Row rows[] = {
        {"continuous: one tone for 1, 1, 1; the 0 stops it",
         TBRBeep::bmCont,
         {{'v', 1}, {'v', 1}, {'v', 1}, {'v', 0}},
         "start 500, stop"},
        {"pulsed: tone, pause, tone until the 0, also in a pause",
         TBRBeep::bmPulsed,
         {{'v', 1}, {'t', 0}, {'t', 0}, {'t', 0}, {'v', 0}},
         "start 500, stop, start 500, stop"},
        {"impuls: three values during the tone give one more pulse",
         TBRBeep::bmImpuls,
         {{'v', 1}, {'v', 1}, {'v', 2}, {'v', 3}, {'t', 0}, {'t', 0}, {'t', 0}, {'t', 0}, {'t', 0}},
         "start 500, stop, start 500, stop"},
        {"impuls: a 0 cuts the tone short", TBRBeep::bmImpuls, {{'v', 1}, {'v', 0}}, "start 500, stop"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mode(Beep, row.mode);
        Connect();
        // Drops whatever starting the elements may have logged, so the row is compared with its
        // own steps only.
        Heard();
        for (const auto& [kind, value] : row.steps) {
            if (kind == 'v') {
                Beep->SetValue(value);
                Pump();
            } else {
                Beep->Timer->Step();
            }
        }
        EXPECT_EQ(Heard(), row.heard);
        // The rows share one beeper, so a 0 silences it before the next row changes the mode.
        Beep->SetValue(0);
        Pump();
        Heard();
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(BeepTest, NothingSoundsWhileDisconnectedNorAfterTheRunEnded)
{
    // With no connection the value is handled by Pump but must leave the log empty.
    Beep->SetValue(1);
    Pump();
    EXPECT_EQ(Heard(), "");
    Connect();
    Beep->SetValue(1); // posted, handled after the disconnect
    Terminal.Connected.store(false);
    // The run ends before Pump, so the posted 1 is handled too late and must neither sound nor
    // start the timer.
    Beep->StreamStop();
    Pump();
    EXPECT_EQ(Heard(), "");
    EXPECT_FALSE(Beep->Timer->Running());

    Connect();
    Beep->SetValue(1);
    Pump();
    EXPECT_EQ(Beep->Frame.BrushColor, 0xFFFFFFu) << "white while sounding";
    Terminal.Connected.store(false);
    // StreamStop silences a sounding beeper and restores its colour directly; no Pump is needed
    // before the checks.
    Beep->StreamStop();
    EXPECT_EQ(Heard(), "start 500, stop");
    EXPECT_EQ(Beep->Frame.BrushColor, 0xC0C0C0u);
}

TEST_F(BeepTest, TheStackHearsTheNewestAndResumesTheOneBelow)
{
    TBRBeep* b = NewBeep(1000);
    Connect();
    Heard();
    Beep->SetValue(1);
    b->SetValue(1);
    Pump();
    b->SetValue(0);
    Pump();
    // A newer tone replaces the older one without a stop between them, and when the newer ends the
    // one below is started again. A stop is logged only once nobody is left on the stack.
    EXPECT_EQ(Heard(), "start 500, start 1000, start 500");
    Beep->SetValue(0);
    Pump();
    EXPECT_EQ(Heard(), "stop");

    Beep->SetValue(1);
    b->SetValue(1);
    Pump();
    Beep->SetValue(0); // the lower one stops silently
    Pump();
    EXPECT_EQ(Heard(), "start 500, start 1000");
    b->SetValue(0);
    Pump();
    EXPECT_EQ(Heard(), "stop");

    // A beeper freed while it sounds leaves the stack as a stop would.
    Beep->SetValue(1);
    b->SetValue(1);
    Pump();
    Heard();
    // The destructor has to take the beeper off the stack, or the manager would keep a dangling
    // pointer. Beep, still below it, is heard again and is the one entry left.
    delete b;
    EXPECT_EQ(Heard(), "start 500");
    EXPECT_EQ(TSoundManager::Instance().Count(), 1);
    Beep->SetValue(0);
    Pump();
    EXPECT_EQ(TSoundManager::Instance().Count(), 0);
}

TEST_F(BeepTest, TheTwentyFirstReplacesTheTopAndACallTwiceIsReported)
{
    TSoundManager& manager = TSoundManager::Instance();
    std::vector<TBRBeep*> beepers;
    for (int i = 0; i < 21; ++i)
        beepers.push_back(NewBeep(200 + i));
    // StartSound is called directly, so neither values nor a connection are needed to fill the
    // stack.
    for (TBRBeep* b : beepers)
        manager.StartSound(b);
    EXPECT_EQ(manager.Count(), 20);
    // The stack holds 20. The first 20 beepers take places 0 to 19, then beepers[20] takes place
    // 19 and beepers[19] is dropped, while the lower ones stay.
    EXPECT_EQ(manager.At(19), beepers[20]);
    EXPECT_EQ(manager.IndexOf(beepers[19]), -1);
    manager.StartSound(beepers[0]);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Internal Error: TSoundManager.StartSound: Called twice.");
    // Forget also gets beepers[19], which is no longer on the stack, and must accept that.
    // Removing the last entry ends in a stop.
    for (TBRBeep* b : beepers)
        manager.Forget(b);
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(Log.back(), "stop");
}

TEST_F(BeepTest, RealTimerPulsesAtItsIntervalAndStopsOnZero)
{
    Mode(Beep, TBRBeep::bmPulsed);
    double onTime = 0.1;
    Beep->SetOnTime(onTime);
    Connect();
    Heard();
    Beep->SetValue(1);
    Pump();
    EXPECT_EQ(Beep->Timer->Interval(), 100);
    EXPECT_EQ(Beep->Timer->Type(), Qt::PreciseTimer) << "a coarse timer may be 5 % off at a phase edge";
    QElapsedTimer clock;
    clock.start();
    // Ends at the third log line; the 5 seconds only keep a timer that never fires from hanging
    // the test.
    while (Log.size() < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Heard(), "start 500, stop, start 500");
    // Two periods of 100 ms lie between the first and third lines, about 200 ms; 150 leaves slack
    // because the clock starts after the first tone.
    EXPECT_GE(clock.elapsed(), 150);
    Beep->SetValue(0);
    Pump();
    EXPECT_FALSE(Beep->Timer->Running());
}

} // namespace
