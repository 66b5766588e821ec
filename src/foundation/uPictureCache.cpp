/*
 * Keeps two maps of decoded images, one keyed by file state and one by source image and target
 * size. Both look-ups first prune their own map, then return a hit or make and store the picture.
 * Qt's reference count on the shared pixels tells whether a use still holds an entry, so callers
 * need not sign off.
 */
#include "foundation/uPictureCache.h"

#include "foundation/uRegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <map>
#include <tuple>

namespace {

struct TFileKey {
    QString Path;
    qint64 Size = 0;
    qint64 Modified = 0;
    bool operator<(const TFileKey& other) const
    {
        return std::tie(Path, Size, Modified) < std::tie(other.Path, other.Size, other.Modified);
    }
};

using TDerivedKey = std::tuple<qint64, int, int>;

std::map<TFileKey, QImage>& Files()
{
    static std::map<TFileKey, QImage> files;
    return files;
}

std::map<TDerivedKey, QImage>& DerivedImages()
{
    static std::map<TDerivedKey, QImage> derived;
    return derived;
}

// Drops the entries that only the cache still holds.
template <class Map>
void Prune(Map& map)
{
    // A detached image has a reference count of one, the map's own; a copy still sharing the
    // pixels makes it two and keeps the entry.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.isDetached() ? map.erase(it) : std::next(it);
}

} // namespace

namespace uPictureCache {

QImage Open(const QString& name)
{
    QFile file;
    if (!uRegularFile::OpenRead(file, name))
        return {};
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    const TFileKey key{QFileInfo(name).absoluteFilePath(), file.size(), modified.toMSecsSinceEpoch()};
    auto& files = Files();
    Prune(files);
    if (const auto found = files.find(key); found != files.end())
        return found->second;
    QImageReader reader(&file);
    QImage image = reader.read();
    // A failed decode is not stored, so the next call tries the file again.
    if (!image.isNull())
        files.emplace(key, image);
    return image;
}

QImage Derived(const QImage& picture, QSize size, const std::function<QImage()>& make)
{
    if (picture.size() == size)
        return picture;
    auto& derived = DerivedImages();
    Prune(derived);
    // Qt gives altered image data a new cacheKey, so an edited source does not find the old scaled
    // copy.
    const TDerivedKey key{picture.cacheKey(), size.width(), size.height()};
    if (const auto found = derived.find(key); found != derived.end())
        return found->second;
    QImage image = make();
    if (!image.isNull())
        derived.emplace(key, image);
    return image;
}

void Release()
{
    // Derived images go first: one sharing its pixels with a file's picture would otherwise keep
    // that entry alive.
    Prune(DerivedImages());
    Prune(Files());
}

int Count()
{
    return static_cast<int>(Files().size() + DerivedImages().size());
}

} // namespace uPictureCache
