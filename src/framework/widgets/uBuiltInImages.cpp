/*
 * Keeps a table of pictures by name, filled at its first use with two arrows drawn in code.
 * Register adds a picture or replaces the one of the same name, and Find returns it.
 */
#include "framework/widgets/uBuiltInImages.h"

#include <QPainter>
#include <QPolygon>

#include <map>

namespace uBuiltInImages {
namespace {

// An arrow pointing left or right on black, which the buttons draw
// transparent.
QImage Arrow(bool right)
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Smoothed edges would blend with the black ground, and those pixels would no longer match the
    // exact key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x40, 0x80));
    QPolygon shape;
    shape << QPoint(4, 12) << QPoint(12, 4) << QPoint(12, 9) << QPoint(20, 9) << QPoint(20, 15)
          << QPoint(12, 15) << QPoint(12, 20);
    if (right) {
        for (QPoint& pt : shape) {
            // Mirrors about x = 12: the tip moves from 4 to 20 and the shaft's end from 20 to 4.
            pt.setX(24 - pt.x());
        }
    }
    p.drawPolygon(shape);
    return image;
}

std::map<QString, QImage>& Registry()
{
    static std::map<QString, QImage> registry{
        {QStringLiteral("ArrowLeft"), Arrow(false)},
        {QStringLiteral("ArrowRight"), Arrow(true)},
    };
    return registry;
}

} // namespace

void Register(const QString& name, const QImage& image)
{
    Registry()[name] = image;
}

QImage Find(const QString& name)
{
    const auto& registry = Registry();
    const auto it = registry.find(name);
    return it == registry.end() ? QImage() : it->second;
}

} // namespace uBuiltInImages
