#pragma once
// Decoded pictures shared by all their uses. A project may name one large
// picture file for many elements or sheets; each use holds the same decoded
// image (Qt's images share their data), so memory grows with the distinct
// pictures and not with their uses. A picture is known by its file's path,
// size and modification time: a changed file or another name is read anew.
// An entry that no use holds any more is dropped at the next look-up, or
// at once by Release when a project is closed. GUI thread only.
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace uPictureCache {

// The picture in the file; a null image when the file is no regular file
// or does not decode. Never waits on a FIFO or device.
QImage Open(const QString& name);

// A picture made from picture at size (a scaled copy, say), made once by
// make and shared as long as some use holds it. The picture itself when it
// already has that size.
QImage Derived(const QImage& picture, QSize size, const std::function<QImage()>& make);

// Drops every picture that no use holds any more: a closed project's
// pictures are given back before the next project looks any up, or when
// none does.
void Release();

// The number of pictures held now, used or not (for tests).
int Count();

} // namespace uPictureCache
