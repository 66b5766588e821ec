/*
 * Draws a picture on a coloured ground and emits clicked when the left button is pressed and
 * released on it. The scaled, keyed copy in FBuffer is rebuilt when the picture, the key colour or
 * the size changes, so painting only copies it. Hover and press work by replacing FColor and
 * putting back the colour saved before, which ties the enter, leave, press and release handlers
 * together.
 */
#include "framework/widgets/IconButton.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The panel's default colour: the system's button face.
constexpr TColor clBtnFace = uDrawHelpers::SysColorBase | 15;

// A pixel of the scaled picture shows the button colour exactly when its
// colour equals the key; the other pixels stay opaque.
void ClearKeyColour(QImage& image, QRgb key)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The key's own alpha is ignored. With a black key 0xFF000000 becomes 0, fully
            // transparent, while 0xFF000001 stays; pixels that are already translucent are left
            // alone.
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
        }
    }
}

} // namespace

TIconButton::TIconButton(QWidget* owner)
    : QFrame(owner), FColorBeforeHover(clBtnFace), FColorBeforePress(clBtnFace), FColor(clBtnFace)
{
    uDebugLog::DebugLn("TIconButton.Create");
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(1);
}

void TIconButton::SetColor(TColor color)
{
    FColor = color;
    update();
}

void TIconButton::SetAlpha(TColor alpha)
{
    FAlpha = alpha;
    RebuildBuffer();
    update();
}

void TIconButton::SetPicture(const QImage& picture)
{
    FPicture = picture;
    RebuildBuffer();
    update();
}

void TIconButton::RebuildBuffer()
{
    // One pixel is lost on each side: a button of 26 x 26 gets a buffer of 24 x 24, drawn at (1,
    // 1). A button without room for a picture gets a null buffer, which paintEvent skips.
    const QSize inner(width() - 2, height() - 2);
    if (FPicture.isNull() || inner.width() <= 0 || inner.height() <= 0) {
        FBuffer = QImage();
        return;
    }
    // Nearest-neighbour scaling keeps the key colour exact at the edges.
    FBuffer = FPicture.convertToFormat(QImage::Format_ARGB32)
                  .scaled(inner, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ClearKeyColour(FBuffer, uDrawHelpers::ToQColor(FAlpha).rgb());
}

void TIconButton::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    RebuildBuffer();
}

void TIconButton::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before QFrame paints, as a widget takes one active painter at a
        // time. The frame comes last and lies over the ground.
        QPainter p(this);
        p.fillRect(rect(), uDrawHelpers::ToQColor(FColor));
        if (!FPicture.isNull() && !FBuffer.isNull())
            p.drawImage(1, 1, FBuffer);
    }
    QFrame::paintEvent(event);
}

void TIconButton::SetLowered(bool lowered)
{
    setFrameStyle(lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

void TIconButton::enterEvent(QEnterEvent* event)
{
    FColorBeforeHover = FColor;
    SetColor(HoverColor);
    QFrame::enterEvent(event);
}

void TIconButton::leaveEvent(QEvent* event)
{
    SetColor(FColorBeforeHover);
    // A release that arrives after the mouse has left then restores the normal colour and not the
    // hover colour saved by the press.
    FColorBeforePress = FColorBeforeHover;
    QFrame::leaveEvent(event);
}

void TIconButton::mousePressEvent(QMouseEvent* event)
{
    // Any mouse button makes the button look pressed; only the left one prepares a click.
    SetLowered(true);
    // Taken here, so that the release comes back to this button.
    event->accept();
    if (event->button() == Qt::LeftButton)
        FLeftDown = true;
    FColorBeforePress = FColor;
    SetColor(PressedColor);
}

void TIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    SetLowered(false);
    SetColor(FColorBeforePress);
    // Worked out before FLeftDown is cleared. Dragging off the button before letting go gives no
    // click.
    const bool click = FLeftDown && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        FLeftDown = false;
    event->accept();
    // Emitted last, so slots find the button already back in its released state.
    if (click)
        emit clicked();
}
