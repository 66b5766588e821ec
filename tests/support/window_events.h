#pragma once
// Pointer and key events as the platform hands them to a top-level window:
// Qt itself picks the widget that gets each one (the pointer grab of a
// pressed button, enter and leave, the focus a press gives, the widget that
// has the keys), and passes an ignored wheel on to the parents, as it does
// for a real pointer.
#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace uWindowEvents {

inline QWindow* WindowOf(QWidget* widget)
{
    return widget->window()->windowHandle();
}

inline QPointF InWindow(QWindow* window, QPoint global)
{
    return QPointF(window->mapFromGlobal(global));
}

// The pointer at `global` with `held` buttons down; `button` is the one that
// changed (Qt::NoButton for a move).
inline void Mouse(QWidget* top, QEvent::Type type, QPoint global, Qt::MouseButtons held,
                  Qt::MouseButton button = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWindow* window = WindowOf(top);
    QCursor::setPos(global);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, InWindow(window, global), QPointF(global), held, button, type, mods);
}
inline void Press(QWidget* top, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(top, QEvent::MouseButtonPress, global, button, button);
}
inline void MoveTo(QWidget* top, QPoint global, Qt::MouseButtons held = Qt::NoButton)
{
    Mouse(top, QEvent::MouseMove, global, held);
}
inline void Release(QWidget* top, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(top, QEvent::MouseButtonRelease, global, Qt::NoButton, button);
}
inline void Click(QWidget* top, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    Press(top, global, button);
    Release(top, global, button);
}
// One wheel notch (120 per notch) at `global`.
inline void Wheel(QWidget* top, QPoint global, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWindow* window = WindowOf(top);
    QCursor::setPos(global);
    QWindowSystemInterface::handleWheelEvent(window, InWindow(window, global), QPointF(global), QPoint(), delta, mods);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// A key pressed and let go; it goes to the widget that has the keys.
inline void Key(QWidget* top, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QWindow* window = WindowOf(top);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, QEvent::KeyPress, key,
                                                                                        mods, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, QEvent::KeyRelease, key,
                                                                                        mods, text);
}

} // namespace uWindowEvents
