/*
 * Builds Qt input events on the stack and sends them straight to a widget. QApplication::sendEvent
 * is synchronous, so the widget has handled the input when a helper returns, with no event loop
 * needed.
 */
#include "views/views_fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ViewsInput {

void Click(QWidget* widget, int x, int y)
{
    // A negative x alone selects the centre; y is then ignored.
    const QPointF at = x < 0 ? QPointF(widget->rect().center()) : QPointF(x, y);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // Qt reports the buttons still held after a release, so the left button is the cause but not
    // in the state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void Key(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const QString& text)
{
    // Qt's letter key codes equal the upper-case characters: "a" is sent as Key_A with the text
    // "a".
    for (QChar c : text)
        Key(widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
}

void Leave(QWidget* widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

} // namespace ViewsInput
