#pragma once
// Picture files for the elements drawn from pictures: a plain image of a
// given size in a directory.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

namespace uPictureFiles {

inline bool Write(const QString& dir, const QString& name, int w, int h, QColor color = Qt::darkGreen)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image.save(QDir(dir).filePath(name));
}

} // namespace uPictureFiles
