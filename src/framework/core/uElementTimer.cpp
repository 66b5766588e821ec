/*
 * Calls one callback periodically. A period that fits an int repeats on the system timer itself;
 * for a longer one timerEvent re-arms shorter waits until the deadline has passed, and only then
 * runs Step.
 */
#include "framework/core/uElementTimer.h"

#include "framework/core/uBRControls.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

TElementTimer::TElementTimer(TBRElement* owner, TTick onTick) : QObject(owner), FOnTick(std::move(onTick))
{
}

void TElementTimer::Start(std::int64_t intervalMs, Qt::TimerType type)
{
    FInterval = std::max<std::int64_t>(intervalMs, 1);
    FType = type;
    if (Chained())
        FDeadline = QDeadlineTimer(FInterval, FType);
    Arm(FInterval);
}

void TElementTimer::Arm(std::int64_t waitMs)
{
    // A period of 3000000000 ms waits 2147483647 ms first, then the remaining 852516353.
    FArmed = static_cast<int>(std::clamp<std::int64_t>(waitMs, 0, MaxWait));
    FTimer.start(FArmed, FType, this);
}

void TElementTimer::Stop()
{
    FTimer.stop();
}

void TElementTimer::Step()
{
    if (FOnTick)
        FOnTick();
}

void TElementTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != FTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (Chained()) {
        if (!FDeadline.hasExpired()) {
            Arm(FDeadline.remainingTime());
            return;
        }
        FDeadline.setDeadline(FDeadline.deadline() + FInterval, FType);
        Arm(FDeadline.remainingTime());
    }
    // Runs after re-arming, so a Stop or Start inside the callback has the last word.
    Step();
}
