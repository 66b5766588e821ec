#pragma once
// The send animation: a short coloured bar runs along the top edge of a
// control for six ticks of 25 ms; its colour tells what became of a send
// (1 sent, 2 not connected or no port admits the channel, 3 not bound).
// The animation frees itself after its last tick. The bar belongs to the
// animated control, so a control destroyed mid-run takes the bar with it and
// the animation stops without touching it again.
#include "foundation/uTypes.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class TBRElement;

// Asks the GUI thread for a send animation on an element: the element's
// serial number and the kind, posted to the sheet host form.
class TAnimMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 101);
    TAnimMessageEvent(std::uint64_t serial, int kind) : QEvent(EventType), Serial(serial), Kind(kind) {}
    const std::uint64_t Serial;
    const int Kind;
};

class TAnim : public QObject {
public:
    static constexpr int Steps = 6;
    static constexpr int Interval = 25;
    static constexpr int BarWidth = 40;
    static constexpr TColor SentColor = 0x008000;
    static constexpr TColor NotSentColor = 0x00FFFF;
    static constexpr TColor UnboundColor = 0x0000FF;
    static constexpr TColor OtherColor = 0xFFFFFF;

    // GUI thread: starts an animation on `parent`; x is the right end of the
    // run (callers pass the control's width), height the bar height.
    static TAnim* CreateAnim(QWidget* parent, int x, int height, int kind);
    static TColor KindColor(int kind);
    // Any thread; never waits. The host form starts the animation later in
    // the GUI thread when the element still lies on the current sheet.
    static void PostAnim(TBRElement* element, int kind);
    // GUI thread: handles one posted animation message. True when it was one.
    static bool DispatchAnimMessage(QEvent* event);

    // One tick; the timer calls it, tests may call it directly.
    void Step();

    QWidget* Shape() const { return FShape.data(); }
    int Count() const { return FCount; }
    int StepWidth() const { return FStepWidth; }
    // The number of animations alive now (for tests).
    static int Running();

    ~TAnim() override;

private:
    TAnim(QWidget* parent, int x, int height, int kind);

    QPointer<QWidget> FShape;
    QTimer Timer;
    int FCount = 0;
    int FStepWidth = 0;
};
