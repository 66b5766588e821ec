#pragma once
// Component texts that follow the language: a binding remembers the object,
// how its text is set and the keyed text, sets the text at once and again on
// every Reapply (after a catalogue was loaded). A binding is dropped with its
// object. GUI thread only.
#include "foundation/uKeyedText.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace uTextBindings {

// Binds any setter of the object's text.
void Bind(QObject* object, std::function<void(const QString&)> setter, const TKeyedText& text);

// The common kinds.
void Caption(QAbstractButton* button, const TKeyedText& text);
void Caption(QLabel* label, const TKeyedText& text);
void Caption(QAction* action, const TKeyedText& text);
void Title(QMenu* menu, const TKeyedText& text);
void Hint(QWidget* widget, const TKeyedText& text);

// Sets every bound text again from the texts in force.
void Reapply();
// The bindings whose objects still live (for the tests).
int Count();

} // namespace uTextBindings
