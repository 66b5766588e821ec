#pragma once
// The small pictures of the add-element menu items, one per element class,
// drawn by the program as vector art: each icon is painted at the size and
// device-pixel ratio it is shown at, so it stays sharp on a scaled screen.
#include "framework/core/uElementClass.h"

#include <QIcon>
#include <QImage>

namespace uMenuPictures {

// The menu items' logical size.
inline constexpr int Size = 16;

// The picture as an icon (the same icon object on every call).
QIcon Icon(TMenuPicture picture);
// The picture painted into a square image of `pixels` pixels.
QImage Paint(TMenuPicture picture, int pixels);

} // namespace uMenuPictures
