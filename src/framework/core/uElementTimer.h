#pragma once
// A periodic GUI-thread timer that belongs to one element: the element starts
// and stops it itself (on a value, or when the run starts), the end of a run
// stops it whatever the element did, and it dies with the element. A test
// steps it with Step instead of waiting for the clock.
#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QObject>

#include <cstdint>
#include <functional>

class TBRElement;

class TElementTimer : public QObject {
    Q_OBJECT

public:
    using TTick = std::function<void()>;

    // A child of `owner`; `onTick` runs in the GUI thread at every period.
    TElementTimer(TBRElement* owner, TTick onTick);

    // (Re)starts with the period in milliseconds (at least 1). A precise
    // timer keeps to the millisecond; a coarse one may be 5 % late, which
    // lets the system bundle wake-ups. Periods beyond what one system timer
    // takes (about 24.8 days) run as a chain of shorter waits towards a
    // deadline; each period's deadline follows from the last one's, so the
    // chain does not drift.
    void Start(std::int64_t intervalMs, Qt::TimerType type = Qt::CoarseTimer);
    void Stop();
    bool Running() const { return FTimer.isActive(); }
    std::int64_t Interval() const { return FInterval; }
    // The wait the system timer was last armed with, in milliseconds.
    int ArmedWait() const { return FArmed; }
    int TimerId() const { return FTimer.timerId(); }
    Qt::TimerType Type() const { return FType; }
    // Runs one period's work now, as the clock would.
    void Step();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The longest wait one system timer takes.
    static constexpr std::int64_t MaxWait = 2147483647;
    bool Chained() const { return FInterval > MaxWait; }
    void Arm(std::int64_t waitMs);

    QBasicTimer FTimer;
    TTick FOnTick;
    std::int64_t FInterval = 0;
    int FArmed = 0;
    QDeadlineTimer FDeadline;
    Qt::TimerType FType = Qt::CoarseTimer;
};
