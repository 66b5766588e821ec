/*
 * Mouse events choose a set of three colours, which UseColours stores and paints at once, while
 * key and focus events set flags or ask for a later repaint. A paint goes through ComposeBuffer,
 * which merges the stored colours with the key and focus state and builds the whole button off
 * screen. Mouse and Enter clicks both end in Click. A new picture or transparent colour rebuilds
 * PictureBitmap, so painting does not compute the mask.
 */
#include "framework/widgets/uRibbonButton.h"

#include "foundation/uDrawHelpers.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using uDrawHelpers::LineTo;
using uDrawHelpers::MixColors;
using uDrawHelpers::ToQColor;

namespace {

bool IsEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A caption wider than its room is set in a narrower cut of the same font,
// so that it is not cut off at the frame.
QFont FittingFont(QFont font, const QString& text, int room, QPaintDevice* device)
{
    // The width is measured before each narrowing, so a caption that fits keeps the font as it
    // came. The last cut is returned unmeasured: a very long caption can still be wider than the
    // room.
    for (const int stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        if (QFontMetrics(font, device).horizontalAdvance(text) <= room)
            break;
        font.setStretch(stretch);
    }
    return font;
}

} // namespace

TRibbonButton::TRibbonButton(QWidget* owner) : QWidget(owner)
{
    // Qt then skips clearing the background, which works because Buffer covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    resize(100, 50);
}

void TRibbonButton::SetPicture(const QImage& picture)
{
    FPicture = picture;
    RefreshPictureBitmap();
    update();
}

void TRibbonButton::SetAlpha(TColor alpha)
{
    FAlpha = alpha;
    RefreshPictureBitmap();
    update();
}

void TRibbonButton::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TRibbonButton::RefreshPictureBitmap()
{
    if (FPicture.isNull()) {
        PictureBitmap = QImage();
        return;
    }
    PictureBitmap = FPicture.convertToFormat(QImage::Format_ARGB32);
    // The comparison runs on a copy without alpha, so a pixel matches by red, green and blue
    // alone; matching pixels come out transparent in the mask.
    const QImage mask = FPicture.convertToFormat(QImage::Format_RGB32)
                            .createMaskFromColor(ToQColor(FAlpha).rgb(), Qt::MaskOutColor);
    PictureBitmap.setAlphaChannel(mask);
}

void TRibbonButton::Click()
{
    setFocus(Qt::OtherFocusReason);
    emit clicked();
}

void TRibbonButton::UseColours(TColor top, TColor bottom, TColor frame)
{
    CurTop = top;
    CurBottom = bottom;
    CurFrame = frame;
    repaint();
}

void TRibbonButton::ComposeBuffer()
{
    const int w = width();
    const int h = height();
    // A held Enter overrides the mouse's gradient colours and the focus overrides its frame. The
    // stored colours stay untouched, so the mouse look returns by itself when either ends.
    const TColor top = KeyHeld ? PressedTop : CurTop;
    const TColor bottom = KeyHeld ? PressedBottom : CurBottom;
    const TColor frame = hasFocus() ? FocusFrame : CurFrame;

    Buffer = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    Buffer.fill(ToQColor(bottom));
    QPainter p(&Buffer);
    p.setPen(ToQColor(top));
    LineTo(p, 0, 1, w, 1);
    p.setPen(ToQColor(MixColors(top, bottom, 0.9)));
    LineTo(p, 0, 2, w, 2);
    LineTo(p, 0, 3, w, 3);
    int k = 2;
    p.setPen(ToQColor(MixColors(top, bottom, 0.8)));
    // The mix factor drops by 0.1 per band, at most one band per row. With h = 50 the quotient
    // first exceeds 2 at y = 13 (100 / 45), giving k = 3 and factor 0.7. At the last row it is
    // exactly 10, so k cannot pass 10. For h of 5 or less the loop does not run, so the divisor is
    // never zero.
    for (int y = 4; y <= h - 2; ++y) {
        if ((y - 3) * 10.0 / (h - 5) > k) {
            ++k;
            p.setPen(ToQColor(MixColors(top, bottom, 1.0 - k / 10.0)));
        }
        LineTo(p, 0, y, w, y);
    }
    p.setPen(ToQColor(frame));
    LineTo(p, 0, 0, 0, h - 1);
    LineTo(p, 0, h - 1, w - 1, h - 1);
    LineTo(p, w - 1, h - 1, w - 1, 0);
    LineTo(p, w - 1, 0, 0, 0);
    if (hasFocus()) {
        p.setPen(ToQColor(MixColors(FocusFrame, top, 0.3)));
        LineTo(p, 1, 1, 1, h - 2);
        LineTo(p, 1, h - 2, w - 2, h - 2);
        LineTo(p, w - 2, h - 2, w - 2, 1);
        LineTo(p, w - 2, 1, 1, 1);
    }
    if (!PictureBitmap.isNull()) {
        const int x = AlignHorz ? PicLeft : (w - PictureBitmap.width()) / 2;
        p.drawImage(x, PicTop, PictureBitmap);
    }
    if (!FCaption.isEmpty()) {
        // The room inside the frame, right of the picture or across the button.
        const int room = (AlignHorz ? w - TextLeft : w) - 2;
        // With w = 100 and TextLeft = 30 the room is 68 pixels. The metrics are taken after this
        // line, so that centring uses the narrowed font.
        p.setFont(FittingFont(font(), FCaption, room, &Buffer));
        p.setPen(palette().color(QPalette::ButtonText));
        const QFontMetrics metrics = p.fontMetrics();
        const int tw = metrics.horizontalAdvance(FCaption);
        const int x = AlignHorz ? TextLeft : (w - tw) / 2;
        const int y = AlignHorz ? (h - metrics.height()) / 2 : TextTop;
        p.drawText(QRect(x, y, tw + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   FCaption);
    }
}

void TRibbonButton::paintEvent(QPaintEvent*)
{
    ComposeBuffer();
    QPainter p(this);
    p.drawImage(0, 0, Buffer);
}

void TRibbonButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    Hover = true;
    // Pressed outlives a leave, so an enter before the release shows the pressed look again.
    if (Pressed)
        UseColours(PressedTop, PressedBottom, PressedFrame);
    else
        UseColours(HoverTop, HoverBottom, HoverFrame);
}

void TRibbonButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Hover = false;
    UseColours(NormalTop, NormalBottom, NormalFrame);
}

void TRibbonButton::mousePressEvent(QMouseEvent* event)
{
    Pressed = true;
    UseColours(PressedTop, PressedBottom, PressedFrame);
    emit mouseDown(event);
}

void TRibbonButton::mouseReleaseEvent(QMouseEvent* event)
{
    Pressed = false;
    if (Hover)
        UseColours(HoverTop, HoverBottom, HoverFrame);
    else
        UseColours(NormalTop, NormalBottom, NormalFrame);
    emit mouseUp(event);
    // As with any push button, a release outside the button cancels the click.
    if (rect().contains(event->position().toPoint()))
        Click();
}

void TRibbonButton::keyPressEvent(QKeyEvent* event)
{
    if (!IsEnter(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    KeyHeld = true;
    update();
    // One click per press: the repeats of a held key do not click again.
    if (!event->isAutoRepeat())
        Click();
}

void TRibbonButton::keyReleaseEvent(QKeyEvent* event)
{
    // The releases that accompany auto-repeat do not end the hold.
    if (event->isAutoRepeat())
        return;
    KeyHeld = false;
    update();
    QWidget::keyReleaseEvent(event);
}

void TRibbonButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TRibbonButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Without the focus the release of Enter goes elsewhere, so the hold has to end here or the
    // button would stay looking pressed.
    KeyHeld = false;
    update();
}
