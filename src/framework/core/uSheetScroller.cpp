#include "framework/core/uSheetScroller.h"

#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

TSheet* Current()
{
    const TElementContext* context = TElementContext::Current();
    return context ? context->CurrentSheet : nullptr;
}

} // namespace

TSheetScroller::TSheetScroller(QWidget* host) : QAbstractScrollArea(host)
{
    setObjectName(QStringLiteral("SheetScroller"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sheets paint everything of the visible area.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(WheelStep);
    verticalScrollBar()->setSingleStep(WheelStep);
    FollowHost();
    Fit();
    show();
}

void TSheetScroller::FollowHost()
{
    const QWidget* host = parentWidget();
    if (host)
        setGeometry(0, 0, host->width(), std::max(host->height() - TabStripBand, 0));
}

QSize TSheetScroller::ContentExtent(const TSheet& sheet)
{
    int right = 0;
    int bottom = 0;
    for (const TBRElement* element : sheet.Elements) {
        if (element->Attached)
            continue; // a chart's hidden channel
        const QRect r = element->geometry();
        right = std::max(right, r.x() + r.width());
        bottom = std::max(bottom, r.y() + r.height());
    }
    return {right, bottom};
}

void TSheetScroller::Fit()
{
    FFitPending = false;
    TSheet* sheet = Current();
    const QSize content = sheet ? ContentExtent(*sheet) : QSize();
    // The bars take room from the visible area: a bar that shows can make
    // the other one needed.
    QSize view = maximumViewportSize();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = content.width() > view.width();
    bool needV = content.height() > view.height();
    if (needH && !needV)
        needV = content.height() > view.height() - barWidth;
    if (needV && !needH)
        needH = content.width() > view.width() - barWidth;
    view -= QSize(needV ? barWidth : 0, needH ? barWidth : 0);
    FVisible = view;
    FContent = content;
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(content.width() - view.width(), 0));
    verticalScrollBar()->setRange(0, std::max(content.height() - view.height(), 0));
    PlaceSheet();
}

void TSheetScroller::ScheduleFit()
{
    if (FFitPending || TFileLoad::Loading)
        return;
    FFitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FFitPending)
                Fit();
        },
        Qt::QueuedConnection);
}

void TSheetScroller::ScrollHome()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Fit(); // places the sheet with its own extent
}

void TSheetScroller::HoldBack(bool hold)
{
    viewport()->setVisible(!hold);
}

void TSheetScroller::FollowDrag(QPoint global)
{
    Fit();
    const QPoint at = viewport()->mapFromGlobal(global);
    const QRect view = viewport()->rect();
    const auto overshoot = [](int p, int low, int high) { return p < low ? p - low : p > high ? p - high : 0; };
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(h->value() + overshoot(at.x(), view.left(), view.right()));
    v->setValue(v->value() + overshoot(at.y(), view.top(), view.bottom()));
}

void TSheetScroller::PlaceSheet()
{
    TSheet* sheet = Current();
    if (!sheet)
        return;
    // The extent the last fit found: scrolling moves the sheet and shows
    // what comes into view.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    sheet->setGeometry(QRect(-scrolled, FVisible.expandedTo(FContent)));
    sheet->ShowOnly(QRect(scrolled, FVisible));
    // A sheet not shown yet gets its resize event only when shown; its
    // edit panel must cover it at once.
    if (sheet->EditPanel)
        sheet->EditPanel->setGeometry(sheet->rect());
}

void TSheetScroller::scrollContentsBy(int, int)
{
    PlaceSheet();
}

void TSheetScroller::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Fit();
    // The other sheets take the visible area's size, ready to be shown.
    const TElementContext* context = TElementContext::Current();
    if (!context)
        return;
    for (TSheet* sheet : context->SheetList)
        if (sheet != context->CurrentSheet)
            sheet->PlaceInHost();
}

void TSheetScroller::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    const int amount = sideways ? delta.x() : delta.y();
    const bool horizontal = sideways || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int lines = QApplication::wheelScrollLines();
    bar->setValue(bar->value() - amount * lines * bar->singleStep() / 120);
    event->accept();
}
