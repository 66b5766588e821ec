#pragma once
// A periodic GUI-thread timer that belongs to one element: the element starts
// and stops it itself (on a value, or when the run starts), the end of a run
// stops it whatever the element did, and it dies with the element. A test
// steps it with Step instead of waiting for the clock.
#include <QBasicTimer>
#include <QObject>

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
    // lets the system bundle wake-ups.
    void Start(int intervalMs, Qt::TimerType type = Qt::CoarseTimer);
    void Stop();
    bool Running() const { return FTimer.isActive(); }
    int Interval() const { return FInterval; }
    Qt::TimerType Type() const { return FType; }
    // Runs one period's work now, as the clock would.
    void Step();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer FTimer;
    TTick FOnTick;
    int FInterval = 0;
    Qt::TimerType FType = Qt::CoarseTimer;
};
