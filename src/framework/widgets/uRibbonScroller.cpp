#include "framework/widgets/uRibbonScroller.h"

#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

TRibbonScroller::TRibbonScroller(QWidget* parent)
    : QWidget(parent), FLeft(new QToolButton(this)), FRight(new QToolButton(this))
{
    for (QToolButton* arrow : {FLeft, FRight}) {
        arrow->setArrowType(arrow == FLeft ? Qt::LeftArrow : Qt::RightArrow);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->hide();
        connect(arrow, &QToolButton::clicked, this, [this, arrow] { ScrollBy(arrow == FLeft ? -Step : Step); });
    }
}

void TRibbonScroller::SetContent(QWidget* content)
{
    FContent = content;
    content->setParent(this);
    content->show();
    FOffset = 0;
    Relayout();
}

int TRibbonScroller::ContentWidth() const
{
    int widest = 0;
    if (!FContent)
        return widest;
    for (const QWidget* page : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        widest = std::max(widest, page->childrenRect().right() + 1);
    return widest;
}

int TRibbonScroller::MaxOffset() const
{
    const int overflow = ContentWidth() - width();
    return overflow > 0 ? overflow + 2 * ArrowWidth : 0;
}

void TRibbonScroller::ScrollBy(int dx)
{
    FOffset += dx;
    Relayout();
}

void TRibbonScroller::EnsureVisible(const QWidget* widget)
{
    if (!FContent || !FContent->isAncestorOf(widget))
        return;
    if (MaxOffset() == 0)
        return;
    // Between the arrows the strip shows the ribbon from Offset on.
    const int left = widget->mapTo(FContent, QPoint(0, 0)).x();
    const int right = left + widget->width();
    const int shown = width() - 2 * ArrowWidth;
    if (left < FOffset)
        FOffset = left;
    else if (right > FOffset + shown)
        FOffset = right - shown;
    Relayout();
}

void TRibbonScroller::Relayout()
{
    if (!FContent)
        return;
    const int maxOffset = MaxOffset();
    FOffset = std::clamp(FOffset, 0, maxOffset);
    // The pages move; the ribbon keeps at least the strip's width.
    const int shift = maxOffset > 0 ? ArrowWidth - FOffset : 0;
    FContent->setGeometry(shift, 0, std::max(width(), ContentWidth()), height());
    FLeft->setGeometry(0, 0, ArrowWidth, height());
    FRight->setGeometry(width() - ArrowWidth, 0, ArrowWidth, height());
    FLeft->setVisible(maxOffset > 0);
    FRight->setVisible(maxOffset > 0);
    FLeft->setEnabled(FOffset > 0);
    FRight->setEnabled(FOffset < maxOffset);
    FLeft->raise();
    FRight->raise();
}

void TRibbonScroller::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void TRibbonScroller::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int steps = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
    if (steps == 0 || MaxOffset() == 0) {
        event->ignore();
        return;
    }
    ScrollBy(-steps * Step / 2);
    event->accept();
}
