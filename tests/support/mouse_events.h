/*
 * Builds mouse, enter and leave events by hand and passes them straight to the given widget, with
 * points in that widget's own coordinates. Button and move helpers all go through one sender,
 * while hovering builds its own events. Delivery is synchronous, so a caller can check the effects
 * as soon as a helper returns.
 */
#pragma once
// Mouse events as the window system delivers them to one widget.
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace uMouseEvents {

inline void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at,
                 Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The buttons still down after the event: a left press reports left, its release reports none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
    // sendEvent does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(w, &event);
}
inline void Press(QWidget* w, Qt::MouseButton button, QPoint at)
{
    Send(w, QEvent::MouseButtonPress, button, at);
}
inline void Release(QWidget* w, Qt::MouseButton button, QPoint at)
{
    Send(w, QEvent::MouseButtonRelease, button, at);
}
inline void Move(QWidget* w, Qt::MouseButton held, QPoint at)
{
    Send(w, QEvent::MouseMove, held, at);
}
// Press, a move half way, a move to the end, release.
inline void Drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to,
                 Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(w, QEvent::MouseButtonPress, button, from, mods);
    // From (10, 10) to (50, 30) this stops at (30, 20).
    Send(w, QEvent::MouseMove, button, (from + to) / 2, mods);
    Send(w, QEvent::MouseMove, button, to, mods);
    Send(w, QEvent::MouseButtonRelease, button, to, mods);
}
inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    // A 100 x 40 widget gives (49, 19).
    const QPoint at = w->rect().center();
    Press(w, button, at);
    Release(w, button, at);
}
// The pointer comes over the widget or leaves it.
inline void Hover(QWidget* w, bool inside)
{
    if (inside) {
        const QPointF at = w->rect().center();
        QEnterEvent event(at, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(w, &event);
    }
}

} // namespace uMouseEvents
