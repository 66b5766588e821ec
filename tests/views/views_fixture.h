#pragma once
// Input for widget tests without QtTest: mouse clicks, key presses and typed
// text sent straight to a widget.
#include <QString>
#include <Qt>

class QWidget;

namespace ViewsInput {

// Press and release of the left button at `at` (the widget's centre when
// `at` is (-1, -1)).
void Click(QWidget* widget, int x = -1, int y = -1);
void Key(QWidget* widget, Qt::Key key, const QString& text = {});
// One key event per character.
void Type(QWidget* widget, const QString& text);
// Focus in, then out: the widget's editing ends.
void Leave(QWidget* widget);

} // namespace ViewsInput
