#pragma once
// The pictures of the main window's buttons, painted by the program and kept
// in the built-in picture registry under their names. The icon buttons of the
// top bar get 27 x 27 pictures (their inner size, so nothing is stretched) on
// black, the ribbon buttons 24 x 24 pictures on silver: those are the colours
// each kind of button draws transparent.
#include "foundation/uTypes.h"

#include <QImage>
#include <QString>

#include <vector>

namespace uMainPictures {

constexpr TColor IconKey = 0x000000;
constexpr TColor RibbonKey = 0xC0C0C0;

// Every picture name, registered on the first call of any function here.
const std::vector<QString>& Names();

// The picture for a button of the main window, looked up by the button's
// object name; a null image for a button without one.
QImage ForButton(const QString& buttonName);

} // namespace uMainPictures
