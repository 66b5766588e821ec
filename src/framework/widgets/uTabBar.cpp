/*
 * The owner fills Widths and Captions and calls UpdateLayout, which computes the positions, hands
 * each tab its caption and click callback, and has it draw its two pictures. After that a change
 * of selection flips the Active flags, moves two tabs and fires OnChange, without redrawing the
 * pictures. Clicks and SetTabIndex meet in ChangeTo. Both lists must keep at least one entry per
 * tab, as they are indexed without a check.
 */
#include "framework/widgets/uTabBar.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"

#include <QMouseEvent>
#include <QPainter>

using uDrawHelpers::LineTo;
using uDrawHelpers::ToQColor;

namespace {

QColor Grey(int level)
{
    return QColor(level, level, level);
}

void DrawCentredCaption(QImage& image, const QString& caption, const QFont& font)
{
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const int x = (image.width() - metrics.horizontalAdvance(caption)) / 2;
    const int y = (image.height() - metrics.height()) / 2;
    p.drawText(QRect(x, y, metrics.horizontalAdvance(caption) + 1, metrics.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, caption);
}

} // namespace

TTabElement::TTabElement(QWidget* bar) : QWidget(bar)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// UpdateLayout places every tab as unselected before this call and enlarges the selected one
// afterwards: the active picture is derived from the unselected size, 4 pixels larger each way,
// which is the size PlaceSelected gives.
void TTabElement::PrepareBitmaps()
{
    const int w = width();
    const int h = height();
    const QColor edge = ToQColor(TTabBar::EdgeColor);

    InactiveBitmap = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    InactiveBitmap.fill(Qt::white);
    {
        QPainter p(&InactiveBitmap);
        p.setPen(edge);
        p.drawRect(0, 0, w - 1, h - 1);
        for (int y = 2; y <= 9 && y < h - 1; ++y) {
            p.setPen(Grey(245 - 3 * (y - 2)));
            LineTo(p, 1, y, w - 2, y);
        }
        // A tab of 13 pixels or less has no lower gradient; the divisor would
        // be zero or negative there.
        const int divisor = h - 13;
        for (int y = 11; y <= h - 2 && divisor > 0; ++y) {
            // At h = 40 the divisor is 27, so the grey runs from 220 at y = 11 to 205 at y = 38,
            // the last row above the edge.
            p.setPen(Grey(220 + ((y - 11) * -15) / divisor));
            LineTo(p, 1, y, w - 2, y);
        }
    }

    ActiveBitmap = QImage(w + 4, h + 4, QImage::Format_RGB32);
    ActiveBitmap.fill(Qt::white);
    {
        QPainter p(&ActiveBitmap);
        p.setPen(edge);
        // Left, top and right only: the selected tab has no bottom line, so it interrupts the edge
        // that RebuildBackground draws along the bar.
        LineTo(p, 0, h + 4, 0, 0);
        LineTo(p, 0, 0, w + 3, 0);
        LineTo(p, w + 3, 0, w + 3, h + 4);
    }
    DrawCentredCaption(InactiveBitmap, Caption, font());
    DrawCentredCaption(ActiveBitmap, Caption, font());
    update();
}

void TTabElement::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Active ? ActiveBitmap : InactiveBitmap);
}

void TTabElement::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (OnMouseDown)
        OnMouseDown(this);
}

TTabBar::TTabBar(QWidget* owner, int count) : QWidget(owner)
{
    uDebugLog::DebugLn("TTabBar.Create");
    setAttribute(Qt::WA_OpaquePaintEvent);
    const int n = std::max(count, 0);
    Widths.assign(static_cast<std::size_t>(n), 100);
    Captions.assign(static_cast<std::size_t>(n), QString());
    FPositions.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        auto* tab = new TTabElement(this);
        tab->Index = i;
        tab->PrepareBitmaps();
        Tabs.push_back(tab);
    }
    RebuildBackground();
}

void TTabBar::SetColor(TColor color)
{
    FColor = color;
    RebuildBackground();
    update();
}

void TTabBar::RebuildBackground()
{
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    Background = QImage(w, h, QImage::Format_RGB32);
    Background.fill(ToQColor(FColor));
    QPainter p(&Background);
    p.setPen(ToQColor(EdgeColor));
    LineTo(p, 0, h - 1, w, h - 1);
}

void TTabBar::UpdateLayout()
{
    RebuildBackground();
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        // Widths of 100 and 80 give positions 2 and 103, and a third tab would start at 184: one
        // pixel stays free after each tab. The first 2 pixels leave room for a selected first tab,
        // which grows that far to the left.
        FPositions[i] = i == 0 ? 2 : FPositions[i - 1] + Widths[i - 1] + 1;
    }
    for (int i = 0; i < Count(); ++i) {
        TTabElement* tab = Tab(i);
        tab->Index = i;
        tab->Caption = Captions[static_cast<std::size_t>(i)];
        tab->OnMouseDown = [this](TTabElement* t) { TabMouseDown(t); };
        tab->Active = false;
        PlaceUnselected(i);
        tab->PrepareBitmaps();
    }
    if (FTabIndex >= 0 && FTabIndex < Count()) {
        Tab(FTabIndex)->Active = true;
        PlaceSelected(FTabIndex);
        Tab(FTabIndex)->raise();
    }
    update();
}

void TTabBar::PlaceUnselected(int index)
{
    const auto i = static_cast<std::size_t>(index);
    Tab(index)->setGeometry(FPositions[i], 4, Widths[i], height() - 4);
}

void TTabBar::PlaceSelected(int index)
{
    const auto i = static_cast<std::size_t>(index);
    Tab(index)->setGeometry(FPositions[i] - 2, 0, Widths[i] + 4, height());
}

void TTabBar::SelectTab(int index)
{
    TTabElement* tab = Tab(index);
    // Hidden while it is moved and raised, so that no half-changed state is painted. It has to be
    // raised because it covers one pixel column of each neighbour.
    tab->hide();
    tab->Active = true;
    PlaceSelected(index);
    tab->raise();
    tab->show();
}

void TTabBar::DeselectTab(int index)
{
    TTabElement* tab = Tab(index);
    tab->hide();
    tab->Active = false;
    PlaceUnselected(index);
    tab->show();
}

void TTabBar::ChangeTo(int index)
{
    // The deselection needs the old index, and the new one is stored before OnChange fires, so
    // that a handler reading TabIndex gets the new tab. Both indices must be valid here.
    DeselectTab(FTabIndex);
    FTabIndex = index;
    SelectTab(index);
    if (OnChange)
        OnChange(this);
}

void TTabBar::TabMouseDown(TTabElement* tab)
{
    if (tab->Index != FTabIndex)
        ChangeTo(tab->Index);
}

void TTabBar::SetTabIndex(int index)
{
    if (index == FTabIndex || index < 0 || index >= Count())
        return;
    ChangeTo(index);
}

void TTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Background);
}

void TTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the background is fitted to the new size here; placing the tabs is left to
    // UpdateLayout.
    RebuildBackground();
}
