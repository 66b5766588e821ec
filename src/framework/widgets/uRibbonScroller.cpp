/*
 * Setting the content, scrolling and resizing all end in Relayout, which measures the pages,
 * limits FOffset to the scrollable range and places the content and both arrows. ScrollBy can
 * therefore add to FOffset without checking it. The arrows and the wheel share ScrollBy.
 */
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
    // Giving a widget a new parent hides it, hence the show() that follows.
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
    // Pages not on display count too, so the range does not depend on the current page. right() is
    // the last column inside the rectangle, hence the + 1.
    for (const QWidget* page : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        widest = std::max(widest, page->childrenRect().right() + 1);
    return widest;
}

void TRibbonScroller::ScrollBy(int dx)
{
    FOffset += dx;
    Relayout();
}

void TRibbonScroller::Relayout()
{
    if (!FContent)
        return;
    // Overflowing, the ribbon scrolls until its right end stands just left
    // of the right arrow; the pages move, the ribbon keeps at least the
    // strip's width.
    const int widest = ContentWidth();
    const int maxOffset = widest > width() ? widest - width() + 2 * ArrowWidth : 0;
    FOffset = std::clamp(FOffset, 0, maxOffset);
    // With width 800 and widest 1000, maxOffset is 232: offset 0 puts the content at 16, beside
    // the left arrow, and offset 232 puts it at -216, so that its right end stands at 784.
    const int shift = maxOffset > 0 ? ArrowWidth - FOffset : 0;
    FContent->setGeometry(shift, 0, std::max(width(), widest), height());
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
    if (steps == 0 || FRight->isHidden()) { // the ribbon fits
        event->ignore();
        return;
    }
    // One wheel notch reports 120 and moves the ribbon 60 pixels; a positive delta lowers the
    // offset.
    ScrollBy(-steps * Step / 2);
    event->accept();
}
