#include "framework/core/uElementTimer.h"

#include "framework/core/uBRControls.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

TElementTimer::TElementTimer(TBRElement* owner, TTick onTick) : QObject(owner), FOnTick(std::move(onTick)) {}

void TElementTimer::Start(int intervalMs, Qt::TimerType type)
{
    FInterval = std::max(intervalMs, 1);
    FType = type;
    FTimer.start(FInterval, FType, this);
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
    if (event->timerId() == FTimer.timerId())
        Step();
    else
        QObject::timerEvent(event);
}
