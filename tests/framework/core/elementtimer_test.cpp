/*
 * Checks three things: walks over the elements of the sheets, the timer that belongs to one
 * element, and the payloads a send mode yields. The walk test lets one probe throw and reads its
 * neighbours' counters and the captured messages. The timer tests drive a TElementTimer by direct
 * steps, by hand-made timer events and by the running event loop. The payload test is a plain
 * table and needs no sheet.
 */
#include "support/element_probes.h"

#include "framework/core/uElementTimer.h"
#include "framework/core/uSendSteps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimerEvent>

#include <string>
#include <vector>

namespace {

// Qt's warnings of one test, where the program's fault trace goes.
class TraceCapture {
public:
    // The handler is process-wide; the one found here goes back in the destructor, so nested
    // captures must end in reverse order.
    TraceCapture() { Previous = qInstallMessageHandler(&TraceCapture::Handler); }
    ~TraceCapture() { qInstallMessageHandler(Previous); }
    static std::vector<std::string>& Lines()
    {
        // Static because the handler is a plain function without an object. The lines outlive a
        // capture, so a test clears them first.
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        Lines().push_back(text.toStdString());
    }
    QtMessageHandler Previous;
};

class ElementWalkTest : public ElementTest {
protected:
    TProbeElement* NewProbe() { return TBRElement::CreateOnCurrentSheet<TProbeElement>(); }
};

bool TraceHas(const std::string& text)
{
    for (const std::string& line : TraceCapture::Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

// One element's exception must not skip the elements after it: a failed file
// write in one recorder may not freeze every display of the panel.
TEST_F(ElementWalkTest, AThrowingElementBetweenTwoGoodOnesIsTracedAndSkippedAlone)
{
    TraceCapture trace;
    TraceCapture::Lines().clear();
    TProbeElement* first = NewProbe();
    TProbeElement* bad = NewProbe();
    TProbeElement* last = NewProbe();
    bad->Throws = true;
    for (TProbeElement* e : {first, bad, last}) {
        e->Refresh = true;
        e->Streaming = true;
    }
    TBRElement::RebuildRefreshList();

    for (TProbeElement* e : {first, bad, last})
        e->SetValue(1);
    TBRElement::RefreshChanged();
    EXPECT_EQ(first->UpdateDisplayCount, 1);
    EXPECT_EQ(last->UpdateDisplayCount, 1);
    EXPECT_TRUE(TraceHas("probe redraw failed"));
    // The failed redraw is not repeated on every tick.
    TBRElement::RefreshChanged();
    // The count includes the failed call: still 1 after two walks means the second one left the
    // element alone.
    EXPECT_EQ(bad->UpdateDisplayCount, 1);

    TBRElement::StreamStopAll();
    EXPECT_EQ(first->StreamStops, 1);
    EXPECT_EQ(last->StreamStops, 1);
    EXPECT_TRUE(TraceHas("probe stop failed"));
}

TEST_F(ElementWalkTest, TimerStartsStepsStopsWithTheRunAndDiesWithItsElement)
{
    TProbeElement* probe = NewProbe();
    int ticks = 0;
    QPointer<TElementTimer> timer = new TElementTimer(probe, [&ticks] { ++ticks; });
    EXPECT_FALSE(timer->Running());

    timer->Start(250, Qt::PreciseTimer);
    EXPECT_TRUE(timer->Running());
    EXPECT_EQ(timer->Interval(), 250);
    EXPECT_EQ(timer->Type(), Qt::PreciseTimer);
    timer->Step();
    timer->Step();
    EXPECT_EQ(ticks, 2);
    // A period of 0 becomes 1 ms, and a start without a type goes back to coarse although the last
    // one was precise.
    timer->Start(0);
    EXPECT_EQ(timer->Interval(), 1);
    EXPECT_EQ(timer->Type(), Qt::CoarseTimer);

    // Not streaming, started on a value: the end of the run stops it anyway.
    TBRElement::StreamStopAll();
    EXPECT_FALSE(timer->Running());

    delete probe;
    EXPECT_TRUE(timer.isNull());
}

// Thirty days do not fit one system timer: the timer waits in steps towards
// the deadline and ticks only when it has passed.
TEST_F(ElementWalkTest, PeriodsBeyondOneSystemTimerAreChained)
{
    int ticks = 0;
    auto* timer = new TElementTimer(NewProbe(), [&ticks] { ++ticks; });
    constexpr std::int64_t ThirtyDays = 2'592'000'000;
    timer->Start(ThirtyDays, Qt::PreciseTimer);
    EXPECT_EQ(timer->Interval(), ThirtyDays);
    EXPECT_EQ(timer->ArmedWait(), 2147483647);
    // Stands in for the system timer running out, with no wait; the id is read per call because
    // arming again may change it.
    const auto fire = [timer] {
        QTimerEvent event(timer->TimerId());
        QCoreApplication::sendEvent(timer, &event);
    };
    // Hardly any real time has passed, so about 2592000000 ms remain, more than an int holds, and
    // the wait is cut to 2147483647 again.
    fire();
    EXPECT_EQ(ticks, 0) << "the deadline is still far";
    EXPECT_TRUE(timer->Running());
    EXPECT_EQ(timer->ArmedWait(), 2147483647);
    // This fits one wait, so a single event ticks at once, however little time has really passed.
    timer->Start(2147483647, Qt::PreciseTimer);
    EXPECT_EQ(timer->ArmedWait(), 2147483647) << "the longest single wait is no chain";
    fire();
    EXPECT_EQ(ticks, 1);
    timer->Start(1000);
    EXPECT_EQ(timer->ArmedWait(), 1000);
}

TEST_F(ElementWalkTest, TimerTicksFromTheEventLoop)
{
    int ticks = 0;
    auto* timer = new TElementTimer(NewProbe(), [&ticks] { ++ticks; });
    timer->Start(1, Qt::PreciseTimer);
    QElapsedTimer clock;
    clock.start();
    // The limit of 5 s ends the loop when no ticks come.
    while (ticks < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_GE(ticks, 3);
}

TEST(SendSteps, PayloadsPerMode)
{
    using uSendSteps::PayloadsOf;
    struct Row {
        int Mode;
        std::string Click, Press, Release;
    };
    // Text and number are passed for every row, so the mode alone picks what is used; an unknown
    // mode such as 99 yields three empty payloads.
    const Row rows[] = {
        {uSendSteps::pmStandard, "F1", "", ""},
        {uSendSteps::pmOnOff, "", "F1", "F0"},
        {uSendSteps::pmFreeText, "SAuf zu", "", ""},
        {uSendSteps::pmFreeNumber, "F-2.5", "", ""},
        {99, "", "", ""},
    };
    for (const Row& r : rows) {
        const uSendSteps::TModePayloads p = PayloadsOf(r.Mode, QStringLiteral("Auf zu"), -2.5);
        EXPECT_EQ(p.Click, r.Click) << r.Mode;
        EXPECT_EQ(p.Press, r.Press) << r.Mode;
        EXPECT_EQ(p.Release, r.Release) << r.Mode;
    }
}
