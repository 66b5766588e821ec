#pragma once
// Named pictures built into the program. "ArrowLeft" and "ArrowRight"
// (24 x 24, black background as the transparent colour) are there from the
// first look-up on; they show on the back, open and browse buttons of the
// property editor.
#include <QImage>
#include <QString>

namespace uBuiltInImages {

void Register(const QString& name, const QImage& image);
// A null image when no picture has that name.
QImage Find(const QString& name);

} // namespace uBuiltInImages
