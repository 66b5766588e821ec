/*
 * Checks the icon button's colours, frame, clicks and picture by sending it made-up mouse events
 * and reading pixels from a grabbed image, without showing it. The pointer state sets the button
 * colour, and that colour also shows wherever the picture has its key colour, so the pixel checks
 * cover both together.
 */
#include "framework/widgets/IconButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

constexpr TColor Start = 0x123456;
constexpr TColor Key = 0xC0C0C0;
constexpr QRgb Black = 0;

// TColor keeps red in the low byte, the reverse of QRgb: 0x123456 becomes red 0x56, green 0x34,
// blue 0x12. The alpha byte is masked off to match PixelAt.
QRgb Rgb(TColor bbggrr)
{
    return qRgb(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF) & 0xFFFFFF;
}

class IconButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One pixel of border on each side leaves 27, exactly three times the 9 pixels of the test
        // picture.
        button.resize(29, 29);
        button.SetColor(Start);
        QObject::connect(&button, &TIconButton::clicked, [this] { ++clicks; });
    }

    void Enter()
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&button, &event);
    }
    void Leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&button, &event);
    }
    void Mouse(QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), button.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    // Grabbing paints the button into a pixmap, so it works on a hidden widget.
    QRgb PixelAt(int x, int y) { return button.grab().toImage().pixel(x, y) & 0xFFFFFF; }

    TIconButton button;
    int clicks = 0;
};

// A 9 x 9 picture in the key colour with one black pixel in the middle.
QImage DotPicture()
{
    QImage picture(9, 9, QImage::Format_RGB32);
    picture.fill(Rgb(Key));
    picture.setPixel(4, 4, qRgb(0, 0, 0));
    return picture;
}

} // namespace

TEST_F(IconButtonTest, HoverPressReleaseLeave)
{
    Enter();
    EXPECT_EQ(button.Color(), TIconButton::HoverColor);
    Mouse(QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(button.Color(), TIconButton::PressedColor);
    EXPECT_EQ(button.frameShadow(), QFrame::Sunken);
    EXPECT_NE(button.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(clicks, 0);
    Mouse(QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(button.Color(), TIconButton::HoverColor);
    EXPECT_EQ(button.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(clicks, 1);
    Leave();
    EXPECT_EQ(button.Color(), Start);
    EXPECT_EQ(clicks, 1);
}

TEST_F(IconButtonTest, LeavingWhilePressedGivesNoClick)
{
    Enter();
    Mouse(QEvent::MouseButtonPress, {5, 5});
    Leave();
    EXPECT_EQ(button.Color(), Start);
    // Outside the 29 by 29 button, yet sent to it, as Qt does for the widget where the press
    // began.
    Mouse(QEvent::MouseButtonRelease, {60, 60});
    EXPECT_EQ(button.Color(), Start);
    EXPECT_EQ(button.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(clicks, 0);
}

TEST_F(IconButtonTest, PictureKeyColourShowsTheButtonColour)
{
    // Without a picture the whole button is the plain panel colour.
    EXPECT_EQ(PixelAt(14, 14), Rgb(Start));

    button.SetAlpha(Key);
    button.SetPicture(DotPicture());
    // Stretched three times: the dot covers 12..14 of the inner area, 13..15 of the button.
    EXPECT_EQ(PixelAt(3, 3), Rgb(Start));
    EXPECT_EQ(PixelAt(14, 14), Black);
    EXPECT_EQ(PixelAt(16, 16), Rgb(Start));

    Enter();
    EXPECT_EQ(PixelAt(3, 3), Rgb(TIconButton::HoverColor));
    Leave();

    // Another key colour rebuilds the picture at once.
    button.SetAlpha(0x000000);
    // Now black is the key, so the grey is painted as it is and the dot lets the button colour
    // through.
    EXPECT_EQ(PixelAt(3, 3), Rgb(Key));
    EXPECT_EQ(PixelAt(14, 14), Rgb(Start));

    // So does a new size: six times now, the dot at 25..30.
    button.SetAlpha(Key);
    // 56 - 2 = 54 is six times 9, and the dot starts at 1 + 4 * 6 = 25.
    button.resize(56, 56);
    EXPECT_EQ(PixelAt(27, 27), Black);
    EXPECT_EQ(PixelAt(14, 14), Rgb(Start));
}
