// The built-in pictures of the elements drawn from pictures: a button in
// three states, a toggle switch in two positions and a slider's track and
// handle. The marked pictures are see-through highlights that lie over the
// normal ones.
#include "elements/senders/uBmpElement.h"

#include "framework/widgets/uBuiltInImages.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The fill is needed because a new QImage holds undefined pixels; what no later drawing covers
// stays see-through.
QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// With a pen one pixel wide drawRect covers one pixel more than the given width and height, so 85
// and 27 put the edge on the last column and row of the 86 x 28 picture.
QImage ButtonFace(QColor top, QColor bottom, QColor edge)
{
    QImage image = Blank(86, 28);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 28);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(image.rect(), fill);
    p.setPen(edge);
    p.drawRect(0, 0, 85, 27);
    return image;
}

// A toggle: a dark plate with a lever that points up (on) or down (off).
QImage Switch(bool on)
{
    QImage image = Blank(43, 76);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient plate(0, 0, 43, 0);
    plate.setColorAt(0, QColor(0x50, 0x50, 0x50));
    plate.setColorAt(0.5, QColor(0x78, 0x78, 0x78));
    plate.setColorAt(1, QColor(0x40, 0x40, 0x40));
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(1.5, 1.5, 40, 73), 6, 6);
    p.setBrush(QColor(0x18, 0x18, 0x18));
    p.drawEllipse(QPointF(21.5, 38), 9, 9);
    const double tip = on ? 12 : 64;
    QLinearGradient lever(14, 0, 29, 0);
    lever.setColorAt(0, QColor(0xD0, 0xD0, 0xD0));
    lever.setColorAt(1, QColor(0x90, 0x90, 0x90));
    p.setBrush(lever);
    p.setPen(QColor(0x30, 0x30, 0x30));
    // The lever joins the pivot at y 38 to the tip. The smaller of the two is the top, so the
    // height is never negative: on gives top 12 and height 26, off gives top 38 and height 26.
    p.drawRoundedRect(QRectF(16, std::min(tip, 38.0), 11, std::abs(38 - tip)), 4, 4);
    p.drawEllipse(QPointF(21.5, tip), 7, 7);
    p.setBrush(on ? QColor(0x30, 0xD0, 0x40) : QColor(0x40, 0x50, 0x40));
    // The lamp sits at the end the lever leaves free: at 68 when the tip is at 12, at 8 when it is
    // at 64.
    p.drawEllipse(QPointF(21.5, on ? 68 : 8), 3, 3);
    return image;
}

// A see-through highlight frame.
QImage Marked(int w, int h)
{
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setPen(QPen(QColor(0x50, 0xA0, 0xFF, 0xE0), 2));
    p.setBrush(QColor(0x80, 0xC0, 0xFF, 0x30));
    // The pen is two pixels wide and centred on the outline, so the inset of one keeps the whole
    // frame inside the picture: for w 43 it covers 0 to 2 and 41 to 43.
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    return image;
}

// The vertical track: a groove along the middle with a scale beside it.
QImage Track()
{
    QImage image = Blank(60, 219);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0x90, 0x90, 0x90));
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.drawRect(0, 0, 59, 218);
    p.fillRect(QRect(27, 30, 6, 159), QColor(0x20, 0x20, 0x20));
    p.setPen(QColor(0x30, 0x30, 0x30));
    for (int k = 0; k <= 10; ++k) {
        // Multiplying before dividing keeps the rounding from adding up: k 1 gives 35 + 14 = 49, k
        // 5 gives 109 and k 10 gives 184. Dividing first would step by 14 and end at 175.
        const int y = 35 + k * 149 / 10;
        const int length = k % 5 == 0 ? 12 : 7;
        p.drawLine(4, y, 4 + length, y);
        p.drawLine(55 - length, y, 55, y);
    }
    return image;
}

QImage Handle()
{
    QImage image = Blank(30, 71);
    QPainter p(&image);
    QLinearGradient body(0, 0, 0, 71);
    body.setColorAt(0, QColor(0xE8, 0xE8, 0xE8));
    body.setColorAt(0.5, QColor(0xB0, 0xB0, 0xB0));
    body.setColorAt(1, QColor(0x80, 0x80, 0x80));
    p.fillRect(image.rect(), body);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 29, 70);
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    p.drawLine(2, 35, 27, 35);
    return image;
}

} // namespace

namespace uBmpElement {

void RegisterBuiltIns()
{
    // The initialiser of a local static runs once, so later calls draw nothing again. The Marked
    // sizes repeat those of the pictures they cover, 43 x 76, 60 x 219 and 30 x 71; as pictures
    // are shown unscaled, a size changed in one place only would leave the highlight off.
    static const bool done = [] {
        using uBuiltInImages::Register;
        Register(QStringLiteral("BRBmpButtonUp"),
                 ButtonFace(QColor(0xF4, 0xF4, 0xF4), QColor(0xC4, 0xC4, 0xC4), QColor(0x80, 0x80, 0x80)));
        Register(QStringLiteral("BRBmpButtonDown"),
                 ButtonFace(QColor(0xB8, 0xD8, 0xF8), QColor(0x78, 0xB0, 0xE8), QColor(0x40, 0x70, 0xB0)));
        Register(QStringLiteral("BRBmpButtonOver"),
                 ButtonFace(QColor(0xEC, 0xF6, 0xFF), QColor(0xC4, 0xE0, 0xFA), QColor(0x70, 0xA0, 0xD0)));
        Register(QStringLiteral("BRBmpSwitchOff"), Switch(false));
        Register(QStringLiteral("BRBmpSwitchOn"), Switch(true));
        Register(QStringLiteral("BRBmpSwitchMarked"), Marked(43, 76));
        Register(QStringLiteral("BRBmpSliderBar"), Track());
        Register(QStringLiteral("BRBmpSliderHandle"), Handle());
        Register(QStringLiteral("BRBmpSliderMarked"), Marked(60, 219));
        Register(QStringLiteral("BRBmpSliderHandleMarked"), Marked(30, 71));
        return true;
    }();
    (void)done;
}

} // namespace uBmpElement
