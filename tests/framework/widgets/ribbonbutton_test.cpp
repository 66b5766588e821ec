/*
 * Checks the ribbon button by its painted pixels and its click count, driven by mouse and key
 * events sent straight to it. Pixels near the top and bottom rows tell the gradient of the current
 * state, and those on the edge tell the frame colour. The later tests cover how picture and
 * caption are placed inside that frame.
 */
#include "framework/widgets/uRibbonButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Takes the channels in the order red, green, blue and drops alpha, so that the result compares
// with Pixel.
QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

class RibbonButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        button = new TRibbonButton(&window);
        button->setGeometry(10, 10, 130, 30);
        QObject::connect(button, &TRibbonButton::clicked, [this] { ++clicks; });
    }

    void Enter()
    {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button, &e);
    }
    void Leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
    void Mouse(QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, QPointF(at), button->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    // Qt flags both the presses and the releases that a held key generates as auto-repeat, so the
    // flag applies to either type.
    void Key(QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(button, &e);
    }
    QRgb Pixel(int x, int y) { return button->grab().toImage().pixel(x, y) & 0xFFFFFF; }

    QWidget window;
    TRibbonButton* button = nullptr;
    int clicks = 0;
};

TEST_F(RibbonButtonTest, IdleGradientAndFrame)
{
    EXPECT_EQ(Pixel(5, 1), Rgb(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(Pixel(5, 26), Rgb(0xE2, 0xE2, 0xE2));
    EXPECT_EQ(Pixel(0, 5), Rgb(0xB4, 0xB4, 0xB4));
    // The last pixel of the 130 by 30 button, which shows that the frame reaches the far corner.
    EXPECT_EQ(Pixel(129, 29), Rgb(0xB4, 0xB4, 0xB4));
}

TEST_F(RibbonButtonTest, HoverColours)
{
    Enter();
    EXPECT_EQ(Pixel(5, 1), Rgb(224, 241, 254));
    EXPECT_EQ(Pixel(5, 26), Rgb(218, 239, 254));
    EXPECT_EQ(Pixel(0, 5), Rgb(134, 168, 208));
    Leave();
    EXPECT_EQ(Pixel(5, 1), Rgb(0xEE, 0xEE, 0xEE));
}

TEST_F(RibbonButtonTest, PressLeaveAndReturnWhileHeld)
{
    Enter();
    Mouse(QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(Pixel(5, 1), Rgb(0xBD, 0xE2, 0xFD));
    // Leaving only suspends the pressed look: the button paints as idle while the pointer is away,
    // and coming back with the mouse button still held shows it pressed again. The release inside
    // then counts as a click.
    Leave();
    EXPECT_EQ(Pixel(5, 1), Rgb(0xEE, 0xEE, 0xEE));
    Enter();
    EXPECT_EQ(Pixel(5, 1), Rgb(0xBD, 0xE2, 0xFD));
    Mouse(QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pixel(5, 1), Rgb(224, 241, 254));
}

TEST_F(RibbonButtonTest, ReleaseOutsideDoesNotClick)
{
    Mouse(QEvent::MouseButtonPress, {5, 5});
    // The button is 130 wide, so x = 200 lies outside it.
    Mouse(QEvent::MouseButtonRelease, {200, 5});
    EXPECT_EQ(clicks, 0);
}

TEST_F(RibbonButtonTest, FocusFrame)
{
    window.show();
    button->setFocus();
    QApplication::processEvents();
    // Stops the test here if the window did not become active, since the frame colour would then
    // say nothing.
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(Pixel(0, 5), Rgb(0, 157, 217));
}

TEST_F(RibbonButtonTest, EnterClicksOncePerPressAndPaintsPressedWhileHeld)
{
    window.show();
    button->setFocus();
    Key(QEvent::KeyPress, false);
    EXPECT_EQ(clicks, 1) << "the first press clicks at once";
    EXPECT_EQ(Pixel(5, 1), Rgb(0xBD, 0xE2, 0xFD));
    // A held key arrives as pairs of release and press marked as repeats. They must neither click
    // again nor end the pressed look; only the unmarked release below does that.
    Key(QEvent::KeyRelease, true);
    Key(QEvent::KeyPress, true);
    Key(QEvent::KeyRelease, true);
    Key(QEvent::KeyPress, true);
    EXPECT_EQ(Pixel(5, 1), Rgb(0xBD, 0xE2, 0xFD));
    Key(QEvent::KeyRelease, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pixel(5, 1), Rgb(0xEE, 0xEE, 0xEE));
}

TEST_F(RibbonButtonTest, PictureKeyColourShowsTheGradient)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(192, 192, 192));
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    button->SetAlpha(0xC0C0C0);
    button->SetPicture(picture);
    button->PicLeft = 3;
    button->PicTop = 3;
    // The picture starts at (3, 3), so its black pixel (1, 1) lands on (4, 4), while (3, 3) has
    // the key colour and lets the gradient through.
    EXPECT_EQ(Pixel(4, 4), Rgb(0, 0, 0));
    EXPECT_NE(Pixel(3, 3), Rgb(192, 192, 192));
}

TEST_F(RibbonButtonTest, StackedLayoutCentresThePicture)
{
    QImage picture(10, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    button->SetAlpha(0xC0C0C0);
    button->SetPicture(picture);
    button->AlignHorz = false;
    // The 10 pixel wide picture is centred in 130: (130 - 10) / 2 = 60, so it covers columns 60 to
    // 69 and leaves 59 and 70 free.
    EXPECT_EQ(Pixel(60, 2), Rgb(0, 0, 0));
    EXPECT_EQ(Pixel(69, 2), Rgb(0, 0, 0));
    EXPECT_NE(Pixel(59, 2), Rgb(0, 0, 0));
    EXPECT_NE(Pixel(70, 2), Rgb(0, 0, 0));
}

// The design fixes the button sizes; a caption a little too wide for the
// room right of the picture is narrowed rather than cut off at the frame.
TEST_F(RibbonButtonTest, WideCaptionStaysInsideTheFrame)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    button->setFont(font);
    button->setGeometry(10, 10, 90, 30);
    button->TextLeft = 30;
    // Taken with the same font and geometry but no caption, so any difference later comes from the
    // text alone.
    const QImage empty = button->grab().toImage();
    button->SetCaption(QStringLiteral("Entfernen"));
    const QImage captioned = button->grab().toImage();
    // Column 88 is the last one inside the frame of the 90 pixel wide button; text there would
    // mean the caption runs into the frame.
    for (int y = 2; y < 28; ++y)
        EXPECT_EQ(captioned.pixel(88, y), empty.pixel(88, y)) << "row " << y;
    // Without this count the test would also pass if no caption were painted at all. Row 15 runs
    // through the middle of the button, where the letters have to leave some pixels.
    int inked = 0;
    for (int x = 30; x < 88; ++x)
        inked += captioned.pixel(x, 15) != empty.pixel(x, 15);
    EXPECT_GT(inked, 0);
}

} // namespace
