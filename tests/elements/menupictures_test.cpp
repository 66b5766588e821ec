/*
 * Goes through the element catalogue and checks the menu picture of each class: it has to exist,
 * be drawn for the scale of the screen, differ from the others and look different when disabled.
 * When a directory is given in the environment, the pictures are also saved together on one sheet.
 */
#include "elements/uElementCatalogue.h"
#include "elements/uMenuPictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace {

// The share of pixels that a picture covers.
double Covered(const QImage& image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    // Partly transparent pixels count as covered too. The cast keeps this from being an integer
    // division, which would give 0 for a picture not fully covered.
    return covered / static_cast<double>(image.width() * image.height());
}

TEST(MenuPictures, EveryClassHasItsOwnPictureDrawnAtEveryScale)
{
    // BRENLO_GRAB_DIR keeps the pictures as PNG files for a look.
    const QString grab = qEnvironmentVariable("BRENLO_GRAB_DIR");
    std::set<QByteArray> seen;
    for (const TElementClass& c : uElementCatalogue::Classes()) {
        SCOPED_TRACE(c.ClassName);
        const QIcon icon = uMenuPictures::Icon(c.MenuPicture);
        ASSERT_FALSE(icon.isNull());
        for (const qreal dpr : {1.0, 2.0, 3.0}) {
            // A scaled screen gets a pixmap drawn for its pixels, not a
            // stretched 16 x 16 one.
            const QPixmap pixmap = icon.pixmap(QSize(uMenuPictures::Size, uMenuPictures::Size), dpr);
            EXPECT_EQ(pixmap.width(), qRound(uMenuPictures::Size * dpr));
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), dpr);
        }
        const QImage image = uMenuPictures::Paint(c.MenuPicture, uMenuPictures::Size);
        EXPECT_GT(Covered(image), 0.15);
        EXPECT_LT(Covered(image), 1.0) << "a picture leaves its corners free";
        // Copies the raw pixels as a key for the set. A second insert of equal bytes fails, which
        // reveals two classes with one picture.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_TRUE(seen.insert(bytes).second) << "the picture of another class";
        const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
        // Images in different formats would compare as unequal anyway, so the disabled one is
        // converted first.
        EXPECT_NE(disabled.convertToFormat(image.format()), image);
    }
    if (!grab.isEmpty()) {
        // One sheet: each picture large, at 16 pixels, and disabled.
        QImage sheet(11 * 72, 2 * 100, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter p(&sheet);
        for (const TElementClass& c : uElementCatalogue::Classes()) {
            // Eleven cells of 72 x 100 pixels to a row: number 12 goes to column 0 of the second
            // row, at 4, 104.
            const QPoint at(((c.Number - 1) % 11) * 72 + 4, ((c.Number - 1) / 11) * 100 + 4);
            p.drawImage(at, uMenuPictures::Paint(c.MenuPicture, 64));
            p.drawPixmap(at + QPoint(4, 72), uMenuPictures::Icon(c.MenuPicture).pixmap(16, 16));
            p.drawPixmap(at + QPoint(28, 72),
                         uMenuPictures::Icon(c.MenuPicture).pixmap(QSize(16, 16), 1.0, QIcon::Disabled));
        }
        // The painter has to let go of the image before it is saved.
        p.end();
        sheet.save(QDir(grab).filePath("menu-pictures.png"));
    }
}

} // namespace
