/*
 * Draws two arrow pictures on an opaque background of one key colour and registers them, and turns
 * such a picture into a square icon by scaling it first and then masking out that same colour, so
 * both halves depend on the one constant.
 */
#include "elements/senders/uSenderPictures.h"

#include "foundation/uDrawHelpers.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

namespace uSenderPictures {
namespace {

const QColor Transparent(0xDD, 0xDD, 0xDD);

// A rounded plate with an arrow pointing out of it (to the right) or into
// it (from the left), on the transparent colour.
QImage Arrow(bool out)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3C, 0x46, 0x50), 6));
    p.setBrush(QColor(0xF4, 0xF6, 0xF8));
    p.drawRoundedRect(QRectF(10, 24, 62, 72), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(out ? QColor(0x2E, 0x9B, 0x47) : QColor(0x2E, 0x6D, 0xB4));
    // The arrow is 70 long: out puts it at 42 to 112, past the plate's right edge at 72; in puts
    // it at -4 to 66, so its tail is cut off at the picture's edge.
    const double tip = out ? 112 : 66;
    const QPolygonF arrow({QPointF(tip - 34, 44), QPointF(tip - 34, 30), QPointF(tip, 60), QPointF(tip - 34, 90),
                           QPointF(tip - 34, 76), QPointF(tip - 70, 76), QPointF(tip - 70, 44)});
    p.drawPolygon(arrow);
    return image;
}

} // namespace

void RegisterOnce()
{
    static const bool done = [] {
        uBuiltInImages::Register(QStringLiteral("ausgang4"), Arrow(true));
        uBuiltInImages::Register(QStringLiteral("eingang"), Arrow(false));
        return true;
    }();
    (void)done;
}

QIcon ButtonIcon(const QImage& source, int side)
{
    side = std::max(side, 1);
    QImage scaled(side, side, QImage::Format_RGB32);
    uDrawHelpers::SmoothResize(source.isNull() ? QImage(1, 1, QImage::Format_RGB32) : source, scaled);
    QPixmap pixmap = QPixmap::fromImage(scaled);
    // Only pixels of exactly this colour become transparent; a pixel of any blended shade stays
    // opaque.
    pixmap.setMask(pixmap.createMaskFromColor(Transparent));
    return QIcon(pixmap);
}

} // namespace uSenderPictures
