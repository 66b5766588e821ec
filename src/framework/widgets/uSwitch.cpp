/*
 * At each paint the state decides which of two faces is drawn afresh at the current size; the
 * caption is put on it and the picture goes to the screen. SetPressed keeps FPressed and FState in
 * step. The mouse handlers work out whether a press and a release of the left button belong
 * together, and emit clicked without touching the look.
 */
#include "framework/widgets/uSwitch.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor ReleasedShade = 0xA0A0A0;
constexpr TColor PressedFill = 0xFAB387;
constexpr TColor PressedOuterDark = 0xB09C82;
constexpr TColor PressedOuterLight = 0xF5EDE2;
constexpr TColor PressedInnerDark = 0xB8A78F;
constexpr TColor PressedInnerLight = 0xEBDBC7;

QColor Grey(int v)
{
    return QColor(v, v, v);
}

// One light top-left and one dark bottom-right outline, inset by `inset`.
void DrawEdges(QPainter& p, int w, int h, int inset, TColor light, TColor dark)
{
    const int l = inset, t = inset, r = w - 1 - inset, b = h - 1 - inset;
    p.setPen(uDrawHelpers::ToQColor(light));
    uDrawHelpers::LineTo(p, l, t, r, t);
    uDrawHelpers::LineTo(p, l, t, l, b);
    // Drawn second, the dark lines take the top-right and bottom-left corners, where both colours
    // meet.
    p.setPen(uDrawHelpers::ToQColor(dark));
    uDrawHelpers::LineTo(p, r, t, r, b);
    uDrawHelpers::LineTo(p, r, b, l - 1, b);
}

} // namespace

TSwitch::TSwitch(QWidget* owner) : QWidget(owner)
{
    uDebugLog::DebugLn("TSwitch.Create");
}

void TSwitch::SetPressed(bool value)
{
    if (value == FPressed)
        return;
    FPressed = value;
    FState = value ? StatePressed : StateReleased;
    repaint();
}

void TSwitch::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TSwitch::paintEvent(QPaintEvent*)
{
    QImage* face = nullptr;
    if (FState == StatePressed) {
        face = &PressedBitmap;
        *face = QImage(size(), QImage::Format_RGB32);
        DrawPressedFace(*face);
    } else if (FState == StateReleased) {
        face = &ReleasedBitmap;
        *face = QImage(size(), QImage::Format_RGB32);
        DrawReleasedFace(*face);
    } else {
        return;
    }
    // A width or height of zero yields a null picture, which has nothing to show.
    if (face->isNull())
        return;
    DrawCaption(*face);
    QPainter(this).drawImage(0, 0, *face);
}

void TSwitch::DrawReleasedFace(QImage& face) const
{
    const int w = face.width(), h = face.height();
    // The upper part takes about 40 percent of the rows between the edges. With h = 30 that is 11
    // rows, shaded from 245 down to 221, and the remaining 17 run from 220 down to 205. The
    // minimum of 2 keeps the divisors h1 - 1 and h2 - 1 from being zero.
    const int h1 = std::max(2, static_cast<int>(std::lround(0.4 * (h - 2))));
    const int h2 = std::max(2, h - 2 - h1);
    face.fill(uDrawHelpers::ToQColor(clWhite));
    QPainter p(&face);
    DrawEdges(p, w, h, 0, clWhite, ReleasedShade);
    // The rows stop above the bottom edge also when the minimum part heights
    // add up to more than the switch offers.
    const int lastRow = h - 2;
    for (int y = 1; y <= std::min(h1, lastRow); ++y) {
        p.setPen(Grey((y - 1) * (-24) / (h1 - 1) + 245));
        uDrawHelpers::LineTo(p, 1, y, w - 1, y);
    }
    for (int y = h1 + 1; y <= lastRow; ++y) {
        p.setPen(Grey((y - h1 - 1) * (-15) / (h2 - 1) + 220));
        uDrawHelpers::LineTo(p, 1, y, w - 1, y);
    }
}

void TSwitch::DrawPressedFace(QImage& face) const
{
    const int w = face.width(), h = face.height();
    face.fill(uDrawHelpers::ToQColor(PressedFill));
    QPainter p(&face);
    // The dark colour goes in as the light one and the reverse, so the top-left is dark and the
    // face looks sunken.
    DrawEdges(p, w, h, 0, PressedOuterDark, PressedOuterLight);
    DrawEdges(p, w, h, 1, PressedInnerDark, PressedInnerLight);
}

void TSwitch::DrawCaption(QImage& face) const
{
    if (FCaption.isEmpty())
        return;
    QPainter p(&face);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(FCaption);
    const int th = metrics.height();
    const int x = (face.width() - tw) / 2;
    const int y = (face.height() - th) / 2;
    // This form of drawText takes the baseline, not the top of the text, so the ascent is added to
    // the centred top.
    p.drawText(x, y + metrics.ascent(), FCaption);
}

void TSwitch::resizeEvent(QResizeEvent* event)
{
    uDebugLog::DebugLn("TSwitch.SwitchResize");
    QWidget::resizeEvent(event);
}

void TSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FMouseDown = true;
    // Taken here, so that the release comes back to this switch.
    event->accept();
}

void TSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = FMouseDown && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        FMouseDown = false;
    event->accept();
    // Emitted last, once FMouseDown is cleared, so that a slot finds the switch ready for the next
    // press.
    if (click)
        emit clicked();
}

void TSwitch::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a quick pair as a double-click; without this call FMouseDown
    // would stay false and the second release would not click.
    mousePressEvent(event);
}
